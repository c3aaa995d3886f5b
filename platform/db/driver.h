#pragma once
#include "platform/db/erro_banco.h"
#include "platform/db/recordset.h"
#include <QDateTime>
#include <QVariantList>
#include <functional>

namespace db {

// SQLite's savepoint statements (the embedded engine, and an ODBC source that is SQLite).
inline QString sqlPontoSqlite(int p, const QString& nome) {
    static const char* const prefixo[] = {"SAVEPOINT ", "ROLLBACK TO ", "RELEASE "};
    return QString::fromLatin1(prefixo[p]) + nome;
}

// The no-lock read as the program sends it: a transaction of its own at READ UNCOMMITTED around the
// SELECT, and after its COMMIT the level put back, since SQL Server keeps a level for the session.
inline constexpr QStringView PrefixoSemBloqueio = u"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN;";
inline constexpr QStringView NivelPadraoSessao = u"SET TRANSACTION ISOLATION LEVEL READ COMMITTED;";

// What the connection string says, already split by Conexao.
struct ParametrosConexao {
    QString servidor;   // Data Source
    QString banco;      // Initial Catalog (for the embedded engine: the file, already resolved)
    QString usuario;    // User ID
    QString senha;      // PWD
    int tempoLimite = 30;  // seconds the open may wait for a busy database, 0 = the engine's own bound
};

// The result of one execute: the first rowset of the batch (closed when none) and the rows touched.
struct ResultadoExecucao {
    Recordset recordset;
    long long registrosAfetados = 0;
};

// One database engine behind a Conexao. Every failure is thrown as ErroBanco, numbered as
// the callers expect (see erro_banco.h). Informational messages go to `avisos`.
class Driver {
public:
    virtual ~Driver() = default;
    virtual void abre(const ParametrosConexao& p) = 0;
    virtual void fecha() = 0;
    virtual bool estaAberta() const = 0;
    // Runs a batch (one or more statements). `tempoLimite` in seconds, 0 = none.
    // `parametros` bind to the `?` markers in order.
    virtual ResultadoExecucao executa(const QString& sql, const QVariantList& parametros, int tempoLimite,
                                      QList<ErroInfo>& avisos) = 0;
    virtual void iniciaTransacao() = 0;
    virtual void confirmaTransacao() = 0;
    virtual void desfazTransacao() = 0;

    // Savepoints inside the open transaction, as statements of the engine's dialect. The default
    // is SQL Server's: SAVE TRANSACTION / ROLLBACK TRANSACTION name, and nothing to release.
    enum class Ponto { Marca, Volta, Libera };
    virtual QString sqlPonto(Ponto p, const QString& nome) const {
        switch (p) {
            case Ponto::Marca: return QStringLiteral("SAVE TRANSACTION ") + nome;
            case Ponto::Volta: return QStringLiteral("ROLLBACK TRANSACTION ") + nome;
            case Ponto::Libera: break;
        }
        return QString();
    }

    // What ends a no-lock read that failed, run before anything else on the connection; empty when
    // nothing is left. The default is SQL Server's: the batch stopped before its COMMIT, so its BEGIN
    // TRAN and its level outlive it. Without a transaction of the program's (`transacaoPropria`) the
    // batch's is rolled back; inside one only the nesting the batch added is closed (a nested COMMIT
    // just counts down), so that the program's own commit still commits and its roll back undoes all.
    virtual QString sqlAposLeituraFalha(bool transacaoPropria) const {
        QString sql = transacaoPropria ? QStringLiteral("IF @@TRANCOUNT > 1 COMMIT TRANSACTION;")
                                       : QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION;");
        return sql.append(NivelPadraoSessao);
    }

    // Sees every statement as it goes to the engine (after translation): benchmarks replay them.
    std::function<void(const QString&)> observador;
    // The server clock the engine reports (GETDATE()); only the embedded engine can honour it.
    std::function<QDateTime()> relogio;
};

}  // namespace db
