#pragma once
#include "platform/db/driver.h"
#include <memory>
#include <optional>

namespace db {

// A database connection shaped like the one the system was written against: opened from an
// OLE DB style connection string, client-side results, command time-out, one transaction at a
// time and an error list that holds the informational messages of the last statement.
//
// Data Source "sqlite" (any case) selects the embedded engine, Initial Catalog being the file
// (relative paths resolve against the Windows folder, where the INI file lives); any other
// server goes through ODBC with the driver named by VORTELO_ODBC_DRIVER (default FreeTDS) and
// the extra attributes of VORTELO_ODBC_ATRIBUTOS (default TDS_Version=7.4;ClientCharset=UTF-8).
class Conexao {
public:
    enum class Operacao { Comando, Inicio, Confirmacao, Desfazimento };
    // Returns an error to make that operation fail instead of running it (tests only).
    using Falha = std::function<std::optional<ErroBanco>(Operacao op, const QString& sql, int numeroComando)>;

    Conexao();
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    void abre(const QString& stringConexao);
    void fecha();
    bool estaAberta() const;
    int estado() const { return estaAberta() ? 1 : 0; }

    // A no-lock read (PrefixoSemBloqueio) that fails is ended at once, as the driver says
    // (sqlAposLeituraFalha), before the error goes on; a link lost there is the error that goes on.
    Recordset executa(const QString& sql, long long* registrosAfetados = nullptr);
    Recordset executa(const QString& sql, const QVariantList& parametros, long long* registrosAfetados = nullptr);

    void iniciaTransacao();
    void confirmaTransacao();
    void desfazTransacao();
    bool emTransacao() const { return emTransacao_; }

    // Savepoints inside the open transaction: `voltaAoPonto` undoes what ran since `marcaPonto`
    // and leaves the transaction open; `liberaPonto` forgets the mark (a no-op on SQL Server).
    // They run as statements, so the test hooks see and can fail them like any other.
    void marcaPonto(const QString& nome);
    void voltaAoPonto(const QString& nome);
    void liberaPonto(const QString& nome);

    int tempoLimite() const { return tempoLimite_; }
    void defineTempoLimite(int segundos) { tempoLimite_ = segundos; }

    // Entries left by the last operation (informational messages or the error of a failure).
    const QList<ErroInfo>& erros() const { return erros_; }
    void limpaErros() { erros_.clear(); }

    // Statements run since the connection object was created (tests count with it).
    int comandosExecutados() const { return comandos_; }

    // --- hooks for tests and benchmarks ---
    void defineFalha(Falha f) { falha_ = std::move(f); }
    // The n-th statement from now (1 = the next one) fails with `e`, without running.
    void falhaNoComando(int n, ErroBanco e);
    // The link drops: the next operation fails as a lost connection and the connection closes.
    void corta() { cortada_ = true; }
    void defineObservador(std::function<void(const QString&)> f);
    void defineRelogio(std::function<QDateTime()> f);

    // Replaces the password of the current connection string in a text, as typed or as quoted there.
    QString semSenha(QString texto) const;
    // What the last open gave the driver (tests check that the INI values arrive as written).
    const ParametrosConexao& parametros() const { return parametros_; }

private:
    [[noreturn]] void lanca(ErroBanco e);
    void verificaFalha(Operacao op, const QString& sql);
    ErroBanco erroFechada() const;
    void ponto(Driver::Ponto p, const QString& nome);
    Recordset executaLote(const QString& sql, const QVariantList& parametros, long long* registrosAfetados);
    void encerraLeituraFalha();

    std::unique_ptr<Driver> driver_;
    ParametrosConexao parametros_;
    QString senha_;
    int tempoLimite_ = 30;
    bool emTransacao_ = false;
    bool cortada_ = false;
    int comandos_ = 0;
    QList<ErroInfo> erros_;
    Falha falha_;
    std::function<void(const QString&)> observador_;
    std::function<QDateTime()> relogio_;
};

// Splits an OLE DB style connection string: keys without regard to case, blanks around keys
// and plain values trimmed, quoted values read back as citaValorConexao wrote them (a ';' or '='
// inside quotes is part of the value). Unknown keys are kept; a key given twice keeps the last.
QMap<QString, QString> analisaStringConexao(const QString& s);
// A value as an OLE DB connection string carries it, by the provider's rule: plain when it holds
// no ; ' " = and no blank at either end; otherwise in double quotes with every double quote inside
// doubled, or in single quotes when it holds a double quote but no single quote.
QString citaValorConexao(const QString& valor);

// Factories of the two engines (defined beside each driver).
std::unique_ptr<Driver> criaDriverSqlite();
std::unique_ptr<Driver> criaDriverOdbc();

}  // namespace db
