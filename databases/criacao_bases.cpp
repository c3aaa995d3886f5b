#include "databases/criacao_bases.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <mutex>
#include <sqlite3.h>
#include <stdexcept>

// The core library is static: without this reference the linker leaves the compiled-in schema out.
// Q_INIT_RESOURCE must be used outside any namespace.
static void iniciaRecursosBases() { Q_INIT_RESOURCE(bases); }

namespace bases {

namespace {

// Every error path in this file ends here, so callers only ever see std::runtime_error carrying
// the message text.
[[noreturn]] void falha(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// call_once registers the resources a single time, even under concurrent calls, before any
// ":/bases" path is read; Tipo::Erp picks erp and any other value picks wms.
QString pastaRecursos(Tipo tipo) {
    static std::once_flag iniciado;
    std::call_once(iniciado, iniciaRecursosBases);
    return tipo == Tipo::Erp ? QStringLiteral(":/bases/erp") : QStringLiteral(":/bases/wms");
}

QString leRecurso(const QString& caminho) {
    QFile f(caminho);
    // A missing resource throws with its path; its content is taken as UTF-8.
    if (!f.open(QIODevice::ReadOnly)) falha(QStringLiteral("recurso ausente: %1").arg(caminho));
    return QString::fromUtf8(f.readAll());
}

// Owns one sqlite3 connection, closed in the destructor; copying is deleted so the connection is
// closed exactly once, and opening creates the file if it is absent.
class Banco {
public:
    explicit Banco(const QString& arquivo) {
        const int rc = sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite can return an error handle that carries the message and must still be closed; a
        // null handle means allocation failed, and the destructor will not run because the
        // constructor throws.
        if (rc != SQLITE_OK) {
            const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("sem memória");
            sqlite3_close(db_);
            db_ = nullptr;
            falha(QStringLiteral("não foi possível criar %1: %2").arg(arquivo, msg));
        }
    }
    ~Banco() { sqlite3_close(db_); }
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;

    // Runs a whole script that may hold several statements; origem prefixes the error so the
    // message names which script failed.
    void executa(const QString& sql, const QString& origem) {
        char* erro = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(erro ? erro : sqlite3_errmsg(db_));
            sqlite3_free(erro);
            falha(QStringLiteral("%1: %2").arg(origem, msg));
        }
    }

    // Binds each value as text to ?1, ?2… in list order; SQLITE_TRANSIENT makes SQLite copy the
    // bytes before the temporary QByteArray goes away, and only SQLITE_DONE counts as success.
    void insere(const QString& sql, const QStringList& valores, const QString& origem) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            falha(QStringLiteral("%1: %2").arg(origem, QString::fromUtf8(sqlite3_errmsg(db_))));
        for (int i = 0; i < valores.size(); ++i) {
            const QByteArray v = valores[i].toUtf8();
            sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) falha(QStringLiteral("%1: %2").arg(origem, QString::fromUtf8(sqlite3_errmsg(db_))));
    }

private:
    sqlite3* db_ = nullptr;
};

// An absent file counts as removed; a file that exists but cannot be removed makes the result
// false, while the loop still tries the remaining suffixes.
bool removeArquivos(const QString& arquivo) {
    // What an older file left beside it belongs to that file, not to the new one.
    bool ok = true;
    for (const QString& sufixo : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString nome = arquivo + sufixo;
        if (QFileInfo::exists(nome) && !QFile::remove(nome)) ok = false;
    }
    return ok;
}

// vt_objetos stores each parsed object under a case-insensitively unique name with tipo limited to
// P or F; vt_servidor holds the banner row.
const char* const TabelasMecanismo =
    "CREATE TABLE vt_objetos (\n"
    "    nome  TEXT PRIMARY KEY COLLATE NOCASE,\n"
    "    tipo  TEXT NOT NULL CHECK (tipo IN ('P', 'F')),\n"
    "    corpo TEXT NOT NULL\n"
    ");\n"
    "CREATE TABLE vt_servidor (versao TEXT);\n";

}  // namespace

// Example: "-- soma estoque\r\n-- tipo: f\r\nSELECT 1;\r\n" gives tipo "F", drops the type line,
// keeps the description line and strips the final ';'. The result is corpo "-- soma
// estoque\nSELECT 1".
Objeto analisaObjeto(const QString& nome, const QString& texto) {
    static const QRegularExpression linhaTipo(QStringLiteral("^--\\s*tipo\\s*:\\s*(\\S+)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    Objeto o;
    o.nome = nome;
    QStringList linhas = texto.split(u'\n');
    for (QString& l : linhas)
        if (l.endsWith(u'\r')) l.chop(1);
    // The first line must be a non-empty "--" description and must not itself be the type line.
    if (linhas.isEmpty() || !linhas.front().trimmed().startsWith(QStringLiteral("--"))
        || linhas.front().trimmed().mid(2).trimmed().isEmpty() || linhaTipo.match(linhas.front().trimmed()).hasMatch())
        falha(QStringLiteral("objeto %1: a primeira linha deve ser um comentário dizendo o que ele faz").arg(nome));
    int i = 1;
    // Only the leading run of comment lines is searched, so a type line placed after the first SQL
    // line stays in the body and does not count.
    for (; i < linhas.size() && linhas[i].trimmed().startsWith(QStringLiteral("--")); ++i) {
        const auto m = linhaTipo.match(linhas[i].trimmed());
        if (!m.hasMatch()) continue;
        if (!o.tipo.isEmpty()) falha(QStringLiteral("objeto %1: tipo declarado duas vezes").arg(nome));
        o.tipo = m.captured(1).toUpper();
        // After the removal, i-- lets the loop's ++i look again at the same index, which now holds
        // the next line.
        linhas.removeAt(i--);
    }
    if (o.tipo != QLatin1String("P") && o.tipo != QLatin1String("F"))
        falha(QStringLiteral("objeto %1: falta a linha '-- tipo: P' (procedimento) ou '-- tipo: F' (função de tabela)").arg(nome));
    o.corpo = linhas.join(u'\n').trimmed();
    if (o.tipo == QLatin1String("F")) {
        // It goes into a FROM clause as a subquery.
        while (o.corpo.endsWith(u';')) o.corpo = o.corpo.chopped(1).trimmed();
        // Any remaining semicolon rejects the object, including one inside a string literal or a
        // comment.
        if (o.corpo.contains(u';')) falha(QStringLiteral("objeto %1: uma função de tabela é um único SELECT").arg(nome));
    }
    // Checked after the type line is gone, so a body made only of comments fails even though corpo
    // is not empty.
    const bool temSql = std::any_of(linhas.cbegin(), linhas.cend(), [](const QString& l) {
        const QString t = l.trimmed();
        return !t.isEmpty() && !t.startsWith(QStringLiteral("--"));
    });
    if (!temSql) falha(QStringLiteral("objeto %1: corpo vazio").arg(nome));
    return o;
}

QList<Objeto> objetos(Tipo tipo) {
    QList<Objeto> r;
    const QDir pasta(pastaRecursos(tipo) + QStringLiteral("/objetos"));
    // Only *.sql files directly in objetos, sorted case-insensitively; the object name is the file
    // name without its last extension, and the first bad file aborts the whole list.
    const QStringList arquivos = pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& a : arquivos)
        r.append(analisaObjeto(QFileInfo(a).completeBaseName(), leRecurso(pasta.filePath(a))));
    return r;
}

void cria(Tipo tipo, const QString& arquivo, const QString& banner, bool comDemo) {
    const QString pasta = pastaRecursos(tipo);
    // Read everything first, so that a broken resource leaves the old file alone.
    const QString esquema = leRecurso(pasta + QStringLiteral("/esquema.sql"));
    const QList<Objeto> objs = objetos(tipo);
    QString demo;
    if (comDemo && QFileInfo::exists(pasta + QStringLiteral("/demo.sql"))) demo = leRecurso(pasta + QStringLiteral("/demo.sql"));

    // The old file goes only after every resource has been read and parsed without error.
    if (!removeArquivos(arquivo)) falha(QStringLiteral("não foi possível substituir %1").arg(arquivo));
    try {
        Banco b(arquivo);
        // A file made from scratch needs no crash safety while it is being built.
        b.executa(QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; BEGIN;"), QStringLiteral("início"));
        b.executa(QString::fromLatin1(TabelasMecanismo), QStringLiteral("tabelas do mecanismo"));
        b.executa(esquema, pasta + QStringLiteral("/esquema.sql"));
        for (const Objeto& o : objs)
            b.insere(QStringLiteral("INSERT INTO vt_objetos (nome, tipo, corpo) VALUES (?1, ?2, ?3)"), {o.nome, o.tipo, o.corpo},
                     QStringLiteral("objeto %1").arg(o.nome));
        b.insere(QStringLiteral("INSERT INTO vt_servidor (versao) VALUES (?1)"), {banner}, QStringLiteral("banner"));
        // Demo data runs last, inside the same transaction, so an error in it discards the whole
        // file.
        if (!demo.isEmpty()) b.executa(demo, pasta + QStringLiteral("/demo.sql"));
        b.executa(QStringLiteral("COMMIT;"), QStringLiteral("fim"));
    } catch (...) {
        removeArquivos(arquivo);
        throw;
    }
}

QList<ChaveIni> chavesIni(const ParametrosIni& p) {
    const QString bd = QStringLiteral("Banco de Dados");
    const QString wms = QStringLiteral("WMS");
    const QString outros = QStringLiteral("Outros Parametros");
    QList<ChaveIni> r = {
        {bd, QStringLiteral("Servidor"), QStringLiteral("sqlite")},
        {bd, QStringLiteral("Arquivo Dados"), p.arquivoErp},
        {bd, QStringLiteral("User Name"), p.usuario},
        {bd, QStringLiteral("Password"), p.senha},
        {wms, QStringLiteral("Servidor"), QStringLiteral("sqlite")},
        {wms, QStringLiteral("Arquivo Dados"), p.arquivoWms},
        {wms, QStringLiteral("User Name"), p.usuario},
        {wms, QStringLiteral("Password"), p.senha},
        {outros, QStringLiteral("Intervalo"), QStringLiteral("30")},
        {outros, QStringLiteral("Quantidade digitos pedido"), QStringLiteral("7")},
        {outros, QStringLiteral("Filial Integra Wms"), QStringLiteral("1")},
        {outros, QStringLiteral("CdDeposMonitorar"), QStringLiteral("0")},
        {outros, QStringLiteral("Desabilitar Integracao Ajuste"), QStringLiteral("0")},
        {outros, QStringLiteral("Nao Consolidar"), QStringLiteral("0")},
        {outros, QStringLiteral("Gerar Log Consulta"), QStringLiteral("1")},
    };
    // Extras apply in order. An empty valor removes every key with the same section and key
    // (compared case-insensitively). A known key gets its value replaced, and an unknown key is
    // added.
    for (const ChaveIni& e : p.extras) {
        auto igual = [&e](const ChaveIni& c) {
            return c.secao.compare(e.secao, Qt::CaseInsensitive) == 0 && c.chave.compare(e.chave, Qt::CaseInsensitive) == 0;
        };
        const auto it = std::find_if(r.begin(), r.end(), igual);
        if (!e.valor) {
            r.removeIf(igual);
        } else if (it != r.end()) {
            it->valor = e.valor;
        } else {
            // Beside the other keys of its section, so that the section is written once.
            auto ultima = std::find_if(r.rbegin(), r.rend(),
                                       [&e](const ChaveIni& c) { return c.secao.compare(e.secao, Qt::CaseInsensitive) == 0; });
            // Example: {"WMS","Porta","5"} goes right after WMS/Password, because base() points
            // just past the last WMS key. A section not found yet goes at the end.
            r.insert(ultima == r.rend() ? r.end() : ultima.base(), e);
        }
    }
    return r;
}

QString escreveIni(const QString& pasta, const ParametrosIni& p) {
    QString texto;
    QString secaoAtual;
    bool primeira = true;
    for (const ChaveIni& c : chavesIni(p)) {
        // A header is written whenever the section changes, case-insensitively, with a blank line
        // between sections and CRLF line ends; the output is UTF-8.
        if (primeira || c.secao.compare(secaoAtual, Qt::CaseInsensitive) != 0) {
            if (!primeira) texto += QStringLiteral("\r\n");
            texto += u'[' + c.secao + QStringLiteral("]\r\n");
            secaoAtual = c.secao;
            primeira = false;
        }
        texto += c.chave + u'=' + c.valor.value_or(QString()) + QStringLiteral("\r\n");
    }
    const QString caminho = QDir(pasta).filePath(QStringLiteral("Vortelo.ini"));
    // QSaveFile replaces Vortelo.ini only on commit, so a failed write leaves the earlier file in
    // place.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit())
        falha(QStringLiteral("não foi possível gravar %1").arg(caminho));
    return caminho;
}

}  // namespace bases
