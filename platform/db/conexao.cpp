/*
 * Implements Conexao on top of an engine Driver chosen when the connection opens, together with
 * the parser and quoter for OLE DB style connection strings. abre splits the string, picks the
 * embedded or the ODBC driver, and must succeed before any other call; calls made before that
 * throw the closed-object error. Every operation clears the error list, passes verificaFalha
 * (closed connection, cut link, test hook) and then calls the driver. Every ErroBanco leaves
 * through lanca, which masks the password, records the entry in erros_ and drops the transaction
 * flag when the driver has closed. emTransacao_ is kept by Conexao itself and is never asked of
 * the driver.
 */
#include "platform/db/conexao.h"
#include "platform/os/sistema.h"
#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace db {

namespace {
// The error reported for a cut link. It carries the ConexaoPerdida number, the same as the lost
// connections the drivers report.
ErroBanco erroPerdida() {
    return ErroBanco(erro::ConexaoPerdida, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                     QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]General network error. Check your network documentation."),
                     QStringLiteral("08S01"));
}
}  // namespace

// Walks the string once with index i. Example: for  Data Source = srv ; PWD="a;""b"  the result
// maps "data source" to srv and "pwd" to a;"b. A segment with no '=', such as foo;, adds nothing.
QMap<QString, QString> analisaStringConexao(const QString& s) {
    QMap<QString, QString> r;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto branco = [&](qsizetype k) { return k < n && (s[k] == u' ' || s[k] == u'\t'); };
    while (i < n) {
        if (s[i] == u';' || branco(i)) {
            ++i;
            continue;
        }
        // The key: "==" stands for an '=' in it.
        QString chave;
        for (; i < n && s[i] != u';'; ++i) {
            if (s[i] == u'=') {
                // Example: the text a==b=c gives the key a=b and the value c.
                if (i + 1 < n && s[i + 1] == u'=') {
                    chave += u'=';
                    ++i;
                    continue;
                }
                break;
            }
            chave += s[i];
        }
        // The key scan stopped at a ';' or at the end. The outer loop resumes there and skips the
        // ';'.
        if (i >= n || s[i] != u'=') continue;  // no '=': not a pair
        ++i;
        while (branco(i)) ++i;
        QString valor;
        if (i < n && (s[i] == u'"' || s[i] == u'\'')) {
            const QChar aspa = s[i++];
            for (; i < n; ++i) {
                if (s[i] == aspa) {
                    // A doubled quote of the same kind stands for one literal quote. The other
                    // kind of quote needs no escape inside the value.
                    if (i + 1 < n && s[i + 1] == aspa) {
                        valor += aspa;
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                valor += s[i];
            }
            while (i < n && s[i] != u';') ++i;  // only blanks belong after the closing quote
        } else {
            const qsizetype ini = i;
            while (i < n && s[i] != u';') ++i;
            // Unquoted values are trimmed at both ends, while quoted values keep their blanks.
            valor = s.mid(ini, i - ini).trimmed();
        }
        // insert replaces any earlier entry, so a key given twice keeps its last value.
        r.insert(chave.trimmed().toLower(), valor);
    }
    return r;
}

// Examples: ab"c becomes 'ab"c'; a'b"c becomes "a'b""c"; a value with a leading or trailing blank
// is put in double quotes; abc stays as it is.
QString citaValorConexao(const QString& valor) {
    const bool precisa = valor.contains(u';') || valor.contains(u'\'') || valor.contains(u'"') || valor.contains(u'=') ||
                         (!valor.isEmpty() && (valor.front().isSpace() || valor.back().isSpace()));
    if (!precisa) return valor;
    if (valor.contains(u'"') && !valor.contains(u'\'')) return u'\'' + valor + u'\'';
    QString v = valor;
    v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

Conexao::Conexao() = default;
Conexao::~Conexao() = default;

QString Conexao::semSenha(QString texto) const {
    // Passwords shorter than three characters are not masked, because replace would otherwise hit
    // every occurrence of those few characters in ordinary message text.
    if (senha_.size() >= 3) {
        // The quoted form first: it holds the password with its quotes doubled.
        const QString citada = citaValorConexao(senha_);
        if (citada != senha_) texto.replace(citada, QStringLiteral("****"));
        texto.replace(senha_, QStringLiteral("****"));
    }
    return texto;
}

// Every failure of Conexao leaves through here. It masks the password in the description and the
// source, appends the entry to erros_ (which the caller cleared beforehand) and throws the masked
// copy.
void Conexao::lanca(ErroBanco e) {
    ErroInfo i = e.info();
    i.descricao = semSenha(i.descricao);
    i.origem = semSenha(i.origem);
    erros_.append(i);
    // A connection that is gone holds no transaction any more.
    if (driver_ && !driver_->estaAberta()) emTransacao_ = false;
    throw ErroBanco(i);
}

ErroBanco Conexao::erroFechada() const {
    return ErroBanco(erro::ConexaoFechada, OrigemAdo,
                     QStringLiteral("Operation is not allowed when the object is closed."));
}

void Conexao::abre(const QString& stringConexao) {
    // Cleared even when the open fails, so that erros() then holds only the open's own error.
    erros_.clear();
    const auto chaves = analisaStringConexao(stringConexao);
    ParametrosConexao p;
    // Each value is read from the first key name and falls back to its alias: data source or
    // server, initial catalog or database, user id or uid, pwd or password.
    p.servidor = chaves.value("data source", chaves.value("server"));
    p.banco = chaves.value("initial catalog", chaves.value("database"));
    p.usuario = chaves.value("user id", chaves.value("uid"));
    p.senha = chaves.value("pwd", chaves.value("password"));
    p.tempoLimite = tempoLimite_;
    // Kept for semSenha, which masks this password in every error from this point on, including a
    // failure of the driver's open.
    senha_ = p.senha;
    // Opening a connection that is already open fails without touching the live driver.
    if (driver_ && driver_->estaAberta())
        lanca(ErroBanco(erro::ConexaoAberta, OrigemAdo, QStringLiteral("Operation is not allowed when the object is open.")));
    const bool embutido = p.servidor.compare(QStringLiteral("sqlite"), Qt::CaseInsensitive) == 0;
    // Only a relative file name for the embedded engine is resolved. An empty catalog is passed on
    // as it is.
    if (embutido && !p.banco.isEmpty() && QFileInfo(p.banco).isRelative())
        p.banco = QDir(os::diretorioWindows()).filePath(p.banco);
    // The previous driver, which the check above has shown is not open, is destroyed when driver_
    // is reassigned.
    driver_ = embutido ? criaDriverSqlite() : criaDriverOdbc();
    // Hooks set before the open are passed on first, so statements the driver runs during its own
    // open are already observed.
    driver_->observador = observador_;
    driver_->relogio = relogio_;
    // State is reset before the driver opens, so a failed open leaves no transaction and no
    // pending cut behind.
    emTransacao_ = false;
    cortada_ = false;
    parametros_ = p;
    try {
        // A driver failure is rethrown through lanca, so its text is masked and recorded like any
        // other error.
        driver_->abre(p);
    } catch (const ErroBanco& e) {
        lanca(e);
    }
}

// Does nothing to the driver before any open. The driver object is kept, so estaAberta afterwards
// reports what the driver says.
void Conexao::fecha() {
    if (driver_) driver_->fecha();
    emTransacao_ = false;
}

bool Conexao::estaAberta() const { return driver_ && driver_->estaAberta(); }

// Checks run in this order: a closed connection, then a pending cut (consumed once, and it closes
// the driver), then the test hook. For statements, the hook sees the number executaLote has
// already counted.
void Conexao::verificaFalha(Operacao op, const QString& sql) {
    if (!estaAberta()) lanca(erroFechada());
    if (cortada_) {
        cortada_ = false;
        driver_->fecha();
        lanca(erroPerdida());
    }
    if (falha_) {
        if (auto e = falha_(op, sql, comandos_)) {
            // A hook that simulates a lost link also closes the driver, so the connection ends up
            // closed, as it would after a real loss.
            if (e->numero() == erro::ConexaoPerdida) driver_->fecha();
            lanca(*e);
        }
    }
}

Recordset Conexao::executa(const QString& sql, long long* afetados) { return executa(sql, {}, afetados); }

Recordset Conexao::executa(const QString& sql, const QVariantList& parametros, long long* afetados) {
    try {
        return executaLote(sql, parametros, afetados);
    } catch (const ErroBanco&) {
        if (sql.startsWith(PrefixoSemBloqueio)) encerraLeituraFalha();
        throw;
    }
}

// Whatever ran next on the connection would run inside what the read left open: writes in
// autocommit would keep their locks and be lost when the connection closes.
void Conexao::encerraLeituraFalha() {
    if (!estaAberta()) return;  // the session went, and what it held with it
    const QString sql = driver_->sqlAposLeituraFalha(emTransacao_);
    if (sql.isEmpty()) return;
    // executaLote clears and refills erros_. The read's error list is saved here and restored
    // after the cleanup.
    const QList<ErroInfo> erros = erros_;
    try {
        // The cleanup runs through executaLote, so it counts as a command and the test hook can
        // make it fail too.
        executaLote(sql, {}, nullptr);
    } catch (const ErroBanco& e) {
        if (e.numero() == erro::ConexaoPerdida) throw;
        // Otherwise the read's own error is the one to report.
    }
    erros_ = erros;
}

// comandos_ is raised before verificaFalha, so the hook matches this statement's number. Example:
// falhaNoComando(1, e) after 5 statements targets 6, which the next call reaches here.
Recordset Conexao::executaLote(const QString& sql, const QVariantList& parametros, long long* afetados) {
    erros_.clear();
    ++comandos_;
    verificaFalha(Operacao::Comando, sql);
    try {
        QList<ErroInfo> avisos;
        ResultadoExecucao r = driver_->executa(sql, parametros, tempoLimite_, avisos);
        // Warnings are masked like errors and stay in erros_ after a successful statement.
        for (auto& a : avisos) {
            a.descricao = semSenha(a.descricao);
            erros_.append(a);
        }
        if (afetados) *afetados = r.registrosAfetados;
        return r.recordset;
    } catch (const ErroBanco& e) {
        lanca(e);
    }
}

// Transaction calls do not raise comandos_; the hook recognises them by their Operacao instead.
void Conexao::iniciaTransacao() {
    erros_.clear();
    verificaFalha(Operacao::Inicio, QStringLiteral("BEGIN TRANSACTION"));
    // Only one transaction at a time is allowed. A nested begin fails before the driver is called.
    if (emTransacao_)
        lanca(ErroBanco(erro::TransacaoAninhada, OrigemProvedor,
                        QStringLiteral("Only one transaction can be active on this session.")));
    try {
        driver_->iniciaTransacao();
    } catch (const ErroBanco& e) {
        lanca(e);
    }
    // Set only after the driver succeeds, so a failed begin leaves no transaction recorded.
    emTransacao_ = true;
}

void Conexao::confirmaTransacao() {
    erros_.clear();
    verificaFalha(Operacao::Confirmacao, QStringLiteral("COMMIT TRANSACTION"));
    if (!emTransacao_) lanca(ErroBanco(erro::SemTransacao, OrigemProvedor, QStringLiteral("No transaction is active.")));
    try {
        driver_->confirmaTransacao();
    } catch (const ErroBanco& e) {
        lanca(e);
    }
    // Cleared only after a successful commit. A failed commit leaves the flag set, unless the
    // driver closed, in which case lanca has already cleared it.
    emTransacao_ = false;
}

void Conexao::desfazTransacao() {
    erros_.clear();
    verificaFalha(Operacao::Desfazimento, QStringLiteral("ROLLBACK TRANSACTION"));
    if (!emTransacao_) lanca(ErroBanco(erro::SemTransacao, OrigemProvedor, QStringLiteral("No transaction is active.")));
    // Cleared before the driver call, so Conexao holds no transaction afterwards even if the
    // rollback fails.
    emTransacao_ = false;
    try {
        driver_->desfazTransacao();
    } catch (const ErroBanco& e) {
        lanca(e);
    }
}

void Conexao::ponto(Driver::Ponto p, const QString& nome) {
    if (!estaAberta()) {
        erros_.clear();
        lanca(erroFechada());
    }
    const QString sql = driver_->sqlPonto(p, nome);
    // A savepoint for which the engine has no statement, such as release on SQL Server, is a
    // no-op, even outside a transaction.
    if (sql.isEmpty()) return;
    if (!emTransacao_) {
        erros_.clear();
        lanca(ErroBanco(erro::SemTransacao, OrigemProvedor, QStringLiteral("No transaction is active.")));
    }
    executa(sql);
}

void Conexao::marcaPonto(const QString& nome) { ponto(Driver::Ponto::Marca, nome); }
void Conexao::voltaAoPonto(const QString& nome) { ponto(Driver::Ponto::Volta, nome); }
void Conexao::liberaPonto(const QString& nome) { ponto(Driver::Ponto::Libera, nome); }

// Counts from now. Example: with comandos_ at 5 and n = 2, statement 7 fails. It replaces any hook
// set earlier and stays installed afterwards, but matches only that one number.
void Conexao::falhaNoComando(int n, ErroBanco e) {
    const int alvo = comandos_ + n;
    defineFalha([alvo, e](Operacao op, const QString&, int numero) -> std::optional<ErroBanco> {
        if (op == Operacao::Comando && numero == alvo) return e;
        return std::nullopt;
    });
}

// Kept for later opens and handed to the current driver at once.
void Conexao::defineObservador(std::function<void(const QString&)> f) {
    observador_ = std::move(f);
    if (driver_) driver_->observador = observador_;
}

void Conexao::defineRelogio(std::function<QDateTime()> f) {
    relogio_ = std::move(f);
    if (driver_) driver_->relogio = relogio_;
}

}  // namespace db
