#pragma once
#include "platform/db/recordset.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The statement routines: every SQL statement of the program is built and run here. Each one
// reports failures its own way, which callers rely on:
//  - GravaRegistro, ProximoCodigo, DataSQL: throw db::ErroBanco to the caller;
//  - GravaRegistrosLote, AlteraRegistro, ExcluiRegistro: return false;
//  - ExecutaConsulta: reconnects after a lost link, else the error dialog;
//  - BuscaValorCampo: a warning message and an empty value.
// The last statement built is always in G().UltimoSQL. ExecutaConsulta and BuscaValorCampo set
// G().UltimaConsultaFalhou when they gave up after an error.

// The connection flag of every routine (UsaWms) and the two read flags of ExecutaConsulta.
constexpr int BancoErp = 0;
constexpr int BancoWms = 1;
constexpr int LeituraSemBloqueio = 1;
constexpr int SemLimiteDeTempo = 1;

// Errors that the routines raise themselves.
constexpr std::int32_t ErroListaConexao = 9999;
inline const QString OrigemErroBanco = QStringLiteral("Erro banco de dados");
// After this many lost links in a row the query runner stops retrying silently and asks. Inside an
// open transaction it never retries: the server dropped the transaction with the link, so repeating
// the query would let the caller go on in autocommit; it reconnects and reports the query failed.
constexpr int TentativasSilenciosas = 10;

bool GravaRegistro(const QString& Tabela, const QVariantList& Colunas, const QVariantList& Valores, bool Reservado,
                   int UsaWms);
bool GravaRegistrosLote(const QString& Tabela, const QStringList& Colunas, const QStringList& Linhas, int UsaWms);
QString ProximoCodigo(const QString& Tabela, const QString& Campo, const QString& Criterio, int UsaWms);
bool AlteraRegistro(const QString& Tabela, const QVariantList& Colunas, const QVariantList& Valores,
                    const QString& Criterio, bool Reservado, int UsaWms);
bool ExecutaConsulta(db::Recordset& Rs, const QString& Tabela, const QString& Campos, const QString& Criterio,
                     const QString& Ordem, int UsaWms, int SemBloqueio = 0, int SemTempoLimite = 0);
bool ExcluiRegistro(const QString& Tabela, const QString& Criterio, bool Reservado, int UsaWms);
QVariant BuscaValorCampo(const QString& Tabela, const QString& Campo, const QString& Criterio, int UsaWms);

// Bound forms: `Parametros` fill the `?` markers of the criterion (or, for the insert, one marker per
// column), so typed text never becomes SQL. UltimoSQL, errors and reconnects as in the forms above.
bool ExecutaConsulta(db::Recordset& Rs, const QString& Tabela, const QString& Campos, const QString& Criterio,
                     const QVariantList& Parametros, const QString& Ordem, int UsaWms, int SemBloqueio = 0,
                     int SemTempoLimite = 0);
QVariant BuscaValorCampo(const QString& Tabela, const QString& Campo, const QString& Criterio,
                         const QVariantList& Parametros, int UsaWms);
// A null value leaves its column (but the first) to the database's default, as "" does in the text form.
bool GravaRegistro(const QString& Tabela, const QStringList& Colunas, const QVariantList& Valores, int UsaWms);
// Every value bound: one marker per column, then the criterion's own `?` markers from `Parametros`.
// Failures give False, as in the text form.
bool AlteraRegistro(const QString& Tabela, const QStringList& Colunas, const QVariantList& Valores,
                    const QString& Criterio, const QVariantList& Parametros, int UsaWms);
// A text matched literally by `LIKE ? ESCAPE '\'` on both engines: %, _, [ and the escape itself escaped.
QString TextoLiteralLike(const QString& Texto);
inline const QString EscapeLike = QStringLiteral(" ESCAPE '\\'");

// A statement of the program's own (a procedure call), run as it stands; failures are thrown.
void ExecutaComando(const QString& Sql, int UsaWms);
// A quoted date literal in G().FormatoData; without a date, the ERP server's current date (and
// time when ComHora), or with SomenteValor that moment as plain text "dd/MM/yyyy hh:mm:ss".
QString DataSQL(const std::optional<QVariant>& Data = std::nullopt, int SomenteValor = 0, bool ComHora = false);
// The value itself; a database null is error 94, as when a null is used where a value must be.
const QVariant& SemNulo(const QVariant& v);
// Waits, keeping the window responsive.
void Aguarda(float Segundos);

// The statement texts, exactly as the routines send them.
QString TextoInsert(const QString& Tabela, const QVariantList& Colunas, const QVariantList& Valores);
QString TextoConsulta(const QString& Tabela, const QString& Campos, const QString& Criterio, const QString& Ordem,
                      bool SemBloqueio);
