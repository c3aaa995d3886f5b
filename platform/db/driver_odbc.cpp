// ODBC engine behind Conexao (every Data Source other than "sqlite").
//
// Environment:
//   VORTELO_ODBC_DRIVER     name of the ODBC driver as registered in odbcinst.ini (default FreeTDS).
//   VORTELO_ODBC_ATRIBUTOS  extra attributes appended to the ODBC connection string
//                           (default "TDS_Version=7.4;ClientCharset=UTF-8"; set but empty = none).
//
// Wide calls only: with unixODBC SQLWCHAR is UTF-16, the same storage as QString, so texts pass
// through without conversion. The driver manager converts for narrow drivers using the locale's
// character set, hence the UTF-8 locale.
#include "platform/db/driver_odbc.h"
#include "platform/db/conexao.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <strings.h>
#include <vector>

// wide() and deWide() treat QString's UTF-16 storage as SQLWCHAR, which only works when SQLWCHAR
// is 2 bytes.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC must use 2-byte SQLWCHAR");

namespace db {

namespace odbc {

// ODBC quoting, which differs from the OLE DB rule: the value goes in braces and every '}' is
// doubled. Example: a;b becomes {a;b} and x}y becomes {x}}y}. A value with no ; { } and no blank
// at either end stays plain.
QString citaValor(const QString& valor) {
    const bool precisa = valor.contains(';') || valor.contains('{') || valor.contains('}') ||
                         (!valor.isEmpty() && (valor.front().isSpace() || valor.back().isSpace()));
    if (!precisa) return valor;
    QString v = valor;
    v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return '{' + v + '}';
}

// Builds DRIVER, SERVER, DATABASE, UID and PWD pairs, each ending in ';', followed by the extra
// attributes. Example: the driver name {FreeTDS} with attributes ;TDS_Version=7.4 gives
// DRIVER={FreeTDS}; … PWD=x;TDS_Version=7.4;
QString montaStringOdbc(const ParametrosConexao& p, const QString& nomeDriver, const QString& atributos) {
    QString nome = nomeDriver.trimmed();
    // A name that is already in braces loses them, so it is not wrapped twice; any '}' left inside
    // is then doubled.
    if (nome.startsWith('{') && nome.endsWith('}') && nome.size() >= 2) nome = nome.mid(1, nome.size() - 2);
    nome.replace(QStringLiteral("}"), QStringLiteral("}}"));
    QString s = QStringLiteral("DRIVER={%1};").arg(nome);
    s += QStringLiteral("SERVER=") + citaValor(p.servidor) + ';';
    s += QStringLiteral("DATABASE=") + citaValor(p.banco) + ';';
    s += QStringLiteral("UID=") + citaValor(p.usuario) + ';';
    s += QStringLiteral("PWD=") + citaValor(p.senha) + ';';
    QString extra = atributos.trimmed();
    while (extra.startsWith(';')) extra.remove(0, 1);
    if (!extra.isEmpty()) {
        s += extra;
        if (!extra.endsWith(';')) s += ';';
    }
    return s;
}

QString nomeDriverDoAmbiente() {
    // A blank or unset variable falls back to FreeTDS.
    const QString n = qEnvironmentVariable("VORTELO_ODBC_DRIVER").trimmed();
    return n.isEmpty() ? QStringLiteral("FreeTDS") : n;
}

QString atributosDoAmbiente() {
    // A variable that is set but empty returns an empty string, which montaStringOdbc turns into
    // no attributes; only an unset variable gives the default.
    if (qEnvironmentVariableIsSet("VORTELO_ODBC_ATRIBUTOS")) return qEnvironmentVariable("VORTELO_ODBC_ATRIBUTOS");
    return QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8");
}

QString stringOdbcDoAmbiente(const ParametrosConexao& p) {
    return montaStringOdbc(p, nomeDriverDoAmbiente(), atributosDoAmbiente());
}

// Maps an SQLSTATE to the numbers callers test for: the listed connection states and HYT01 mean a
// lost link, HYT00 a time-out, 42S02 a missing table, class 23 integrity and class 22 conversion;
// anything else is Sintaxe. Example: 23000 gives Integridade, and HY000 with no such table in the
// message gives TabelaInexistente.
std::int32_t numeroDoEstado(const QString& estadoSql, const QString& mensagem) {
    // Trimmed and upper-cased before comparing, so lower-case states still match.
    const QString e = estadoSql.trimmed().toUpper();
    static const QStringList perdida{"08S01", "08003", "08001", "08004", "08007", "HYT01"};
    if (perdida.contains(e)) return erro::ConexaoPerdida;
    if (e == QLatin1String("HYT00")) return erro::TempoEsgotado;
    if (e == QLatin1String("42S02")) return erro::TabelaInexistente;
    if (e.startsWith(QLatin1String("23"))) return erro::Integridade;
    if (e.startsWith(QLatin1String("22"))) return erro::ConversaoInvalida;
    if (e == QLatin1String("HY000")) {
        // The SQLite ODBC driver gives no SQLSTATE class; the engine's message does.
        if (mensagem.contains(QLatin1String("no such table"), Qt::CaseInsensitive)) return erro::TabelaInexistente;
        if (mensagem.contains(QLatin1String("constraint failed"), Qt::CaseInsensitive)) return erro::Integridade;
    }
    return erro::Sintaxe;
}

// Makes the C library's character set UTF-8 for the driver manager's narrow conversions. It tries
// the environment's LC_CTYPE first, then C.UTF-8; if neither gives UTF-8, the locale stays as it
// ended up and no error is raised.
void garanteLocaleUtf8() {
    auto ehUtf8 = [] {
        const char* c = nl_langinfo(CODESET);
        return c && (strcasecmp(c, "UTF-8") == 0 || strcasecmp(c, "utf8") == 0);
    };
    if (ehUtf8()) return;
    // Only the character type: numbers keep the C formatting the drivers expect.
    std::setlocale(LC_CTYPE, "");
    if (ehUtf8()) return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

namespace {
// Process-wide. Each DriverOdbc copies it when it opens, so a change affects only later opens.
std::optional<FonteSubstituta>& fonteSubstituta() {
    static std::optional<FonteSubstituta> f;
    return f;
}
}  // namespace

void defineFonteSubstituta(std::optional<FonteSubstituta> f) { fonteSubstituta() = std::move(f); }

}  // namespace odbc

namespace {

// Points into the QString's own buffer, so it is valid only while that QString lives unchanged.
// The const_cast is there for the ODBC prototypes, which take non-const pointers.
SQLWCHAR* wide(const QString& s) { return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(s.utf16())); }

// Copies exactly n code units; no terminator is needed or read.
QString deWide(const SQLWCHAR* p, qsizetype n) {
    return QString(reinterpret_cast<const QChar*>(p), n);
}

// SQL_SUCCESS_WITH_INFO counts as success. Its diagnostic records are collected separately as
// warnings.
bool ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Frees a statement handle on every way out of executa.
struct Comando {
    SQLHSTMT h = SQL_NULL_HSTMT;
    ~Comando() {
        if (h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
};

// Storage of one bound parameter; must outlive SQLExecDirectW.
struct Parametro {
    SQLSMALLINT tipoC = SQL_C_WCHAR;
    SQLSMALLINT tipoSql = SQL_WVARCHAR;
    // The column size is at least 1, even for an empty value.
    SQLULEN tamanho = 1;
    SQLSMALLINT decimais = 0;
    SQLPOINTER valor = nullptr;
    SQLLEN comprimento = 0;
    // Holds the byte length or SQL_NULL_DATA. Its address is bound, so the driver reads it at
    // execute time.
    SQLLEN indicador = 0;
    SQLBIGINT inteiro = 0;
    double real = 0;
    SQL_TIMESTAMP_STRUCT data{};
    QString texto;
    QByteArray binario;
};

// Fills p according to the QVariant's type: every integer width and bool becomes BIGINT, double
// and float become DOUBLE, QDate and QDateTime become a timestamp with milliseconds, QByteArray
// becomes binary, and anything else becomes wide text through toString. The value pointers set
// here point into p itself.
void preparaParametro(const QVariant& v, Parametro& p) {
    // A null keeps the default wide-text types and only marks the indicator.
    if (!v.isValid() || v.isNull()) {
        p.indicador = SQL_NULL_DATA;
        p.valor = &p.inteiro;  // some drivers reject a null pointer even with SQL_NULL_DATA
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Every integer type is widened to a 64-bit BIGINT.
        p.tipoC = SQL_C_SBIGINT;
        p.tipoSql = SQL_BIGINT;
        p.tamanho = 19;
        p.inteiro = v.toLongLong();
        p.valor = &p.inteiro;
        p.comprimento = sizeof(p.inteiro);
        p.indicador = sizeof(p.inteiro);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        p.tipoC = SQL_C_DOUBLE;
        p.tipoSql = SQL_DOUBLE;
        p.tamanho = 15;
        p.real = v.toDouble();
        p.valor = &p.real;
        p.comprimento = sizeof(p.real);
        p.indicador = sizeof(p.real);
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        // A QDate becomes midnight of that day.
        const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        const QDate d = dt.date();
        const QTime t = dt.time();
        p.data.year = SQLSMALLINT(d.year());
        p.data.month = SQLUSMALLINT(d.month());
        p.data.day = SQLUSMALLINT(d.day());
        p.data.hour = SQLUSMALLINT(t.hour());
        p.data.minute = SQLUSMALLINT(t.minute());
        p.data.second = SQLUSMALLINT(t.second());
        // The fraction is in nanoseconds: 250 ms gives 250000000.
        p.data.fraction = SQLUINTEGER(t.msec()) * 1000000u;
        p.tipoC = SQL_C_TYPE_TIMESTAMP;
        p.tipoSql = SQL_TYPE_TIMESTAMP;
        p.tamanho = 23;   // yyyy-mm-dd hh:mm:ss.fff
        p.decimais = 3;
        p.valor = &p.data;
        p.comprimento = sizeof(p.data);
        p.indicador = sizeof(p.data);
        return;
    }
    case QMetaType::QByteArray:
        p.binario = v.toByteArray();
        p.tipoC = SQL_C_BINARY;
        // Values above 8000 bytes use the long binary type; example: 9000 bytes bind as
        // SQL_LONGVARBINARY.
        p.tipoSql = p.binario.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
        p.tamanho = std::max<SQLULEN>(1, p.binario.size());
        p.valor = p.binario.data();
        p.comprimento = p.binario.size();
        p.indicador = p.binario.size();
        return;
    default:
        p.texto = v.toString();
        p.tipoC = SQL_C_WCHAR;
        // Values above 4000 UTF-16 units use the long wide type. The byte length is twice the unit
        // count, so 10 characters give 20.
        p.tipoSql = p.texto.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
        p.tamanho = std::max<SQLULEN>(1, p.texto.size());
        p.valor = wide(p.texto);
        p.comprimento = SQLLEN(p.texto.size() * sizeof(SQLWCHAR));
        p.indicador = p.comprimento;
        return;
    }
}

// How a result column is fetched, chosen once per column from its SQL type.
enum class Leitura { Inteiro, Real, Data, Hora, DataHora, Binario, Texto };

// Integers of every width are read as 64-bit, DECIMAL and NUMERIC as double, and any type not
// listed as wide text.
Leitura leituraDoTipo(SQLSMALLINT tipo) {
    switch (tipo) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return Leitura::Inteiro;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return Leitura::Real;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return Leitura::Data;
    case SQL_TYPE_TIME:
    case SQL_TIME:
    case -154:  // SQL_SS_TIME2
        return Leitura::Hora;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return Leitura::DataHora;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return Leitura::Binario;
    default:
        return Leitura::Texto;  // char, wide char, GUID and whatever the driver can render as text
    }
}

// One ODBC connection: environment and connection handles live from abre until libera, each batch
// gets its own statement handle, and autocommit is off during a transaction and switched back on
// when it ends.
class DriverOdbc final : public Driver {
public:
    DriverOdbc() { odbc::garanteLocaleUtf8(); }
    ~DriverOdbc() override { libera(); }

    void abre(const ParametrosConexao& p) override;
    void fecha() override { libera(); }
    bool estaAberta() const override { return conectado_; }
    ResultadoExecucao executa(const QString& sql, const QVariantList& parametros, int tempoLimite,
                              QList<ErroInfo>& avisos) override;
    void iniciaTransacao() override;
    void confirmaTransacao() override;
    void desfazTransacao() override;
    QString sqlPonto(Ponto p, const QString& nome) const override {
        return sgbd_ == Sgbd::Sqlite ? sqlPontoSqlite(int(p), nome) : Driver::sqlPonto(p, nome);
    }
    QString sqlAposLeituraFalha(bool transacaoPropria) const override {
        return sgbd_ == Sgbd::SqlServer ? Driver::sqlAposLeituraFalha(transacaoPropria) : QString();
    }

private:
    void libera();
    QList<ErroInfo> diagnosticos(SQLSMALLINT tipo, SQLHANDLE h) const;
    [[noreturn]] void lancaDe(SQLSMALLINT tipo, SQLHANDLE h, SQLRETURN rc, const QString& operacao) const;
    void guardaAvisos(SQLSMALLINT tipo, SQLHANDLE h, QList<ErroInfo>& avisos) const;
    void verificaAberta() const;
    // Runs `f`; a lost link closes the connection before the error goes on.
    template <typename F> auto protegido(F&& f);
    void autoCommit(bool ligado);
    void terminaTransacao(SQLSMALLINT como);
    ResultadoExecucao roda(const QString& sql, const QVariantList& parametros, int tempoLimite,
                           QList<ErroInfo>& avisos);
    Recordset leLinhas(SQLHSTMT st, SQLSMALLINT colunas, QList<ErroInfo>& avisos);
    QVariant leValor(SQLHSTMT st, SQLUSMALLINT coluna, Leitura como);
    QString semSenha(QString texto) const;

    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    bool conectado_ = false;
    // What the source speaks, by its DBMS name: SQLite is the test driver's.
    enum class Sgbd { SqlServer, Sqlite, Outro } sgbd_ = Sgbd::Outro;
    // Copied from fonteSubstituta() at open. When set, it supplies the DBMS name and can rewrite
    // each statement before it is sent.
    std::optional<odbc::FonteSubstituta> substituta_;
    // Kept so that diagnostic texts can be masked.
    QString senha_;
};

// Masks the plain form first, then the ODBC braced form; passwords shorter than three characters
// are not masked.
QString DriverOdbc::semSenha(QString texto) const {
    if (senha_.size() >= 3) {
        texto.replace(senha_, QStringLiteral("****"));
        const QString citada = odbc::citaValor(senha_);
        if (citada != senha_) texto.replace(citada, QStringLiteral("****"));
    }
    return texto;
}

// Can run repeatedly: it disconnects only a connected handle, then frees and nulls both handles.
// It runs from fecha, the destructor, a failed open and a lost link.
void DriverOdbc::libera() {
    if (dbc_ != SQL_NULL_HDBC) {
        if (conectado_) SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = SQL_NULL_HDBC;
    }
    if (env_ != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
        env_ = SQL_NULL_HENV;
    }
    conectado_ = false;
}

// Reads up to 64 diagnostic records of the handle and stops at the first read that fails or finds
// no record. Example: a 1500-character message overflows the 1024-unit buffer, so tam reports its
// length, the buffer grows to tam + 1 and the record is read again.
QList<ErroInfo> DriverOdbc::diagnosticos(SQLSMALLINT tipo, SQLHANDLE h) const {
    QList<ErroInfo> r;
    if (h == SQL_NULL_HANDLE) return r;
    for (SQLSMALLINT i = 1; i <= 64; ++i) {
        SQLWCHAR estado[6] = {};
        SQLINTEGER nativo = 0;
        std::vector<SQLWCHAR> msg(1024);
        SQLSMALLINT tam = 0;
        SQLRETURN rc = SQLGetDiagRecW(tipo, h, i, estado, &nativo, msg.data(), SQLSMALLINT(msg.size()), &tam);
        if (rc == SQL_SUCCESS_WITH_INFO && tam >= SQLSMALLINT(msg.size())) {
            msg.resize(size_t(tam) + 1);
            rc = SQLGetDiagRecW(tipo, h, i, estado, &nativo, msg.data(), SQLSMALLINT(msg.size()), &tam);
        }
        if (!ok(rc)) break;
        ErroInfo e;
        e.origem = OrigemProvedor;
        // An SQLSTATE has five characters; estado has room for a sixth, the terminator.
        e.estadoSql = deWide(estado, 5);
        e.nativo = int(nativo);
        // The length is capped to the buffer in case the second read was still truncated.
        e.descricao = semSenha(deWide(msg.data(), std::min<qsizetype>(tam, qsizetype(msg.size()) - 1)));
        r.append(e);
    }
    return r;
}

// Number 0 marks an entry as informational rather than an error.
void DriverOdbc::guardaAvisos(SQLSMALLINT tipo, SQLHANDLE h, QList<ErroInfo>& avisos) const {
    for (ErroInfo& e : diagnosticos(tipo, h)) {
        e.numero = 0;
        avisos.append(e);
    }
}

// Example: records 01000 and 23000 throw the 23000 entry, numbered Integridade. If there are only
// warnings, the first one is thrown. With no record at all, a made-up HY000 naming the failed call
// and its return code is thrown and numbered from its text.
void DriverOdbc::lancaDe(SQLSMALLINT tipo, SQLHANDLE h, SQLRETURN rc, const QString& operacao) const {
    const QList<ErroInfo> d = diagnosticos(tipo, h);
    // Warnings (class 01) may precede the error itself.
    ErroInfo e;
    bool achou = false;
    for (const ErroInfo& i : d) {
        if (!i.estadoSql.startsWith(QLatin1String("01"))) {
            e = i;
            achou = true;
            break;
        }
    }
    if (!achou && !d.isEmpty()) e = d.first();
    if (d.isEmpty()) {
        e.origem = OrigemProvedor;
        e.estadoSql = QStringLiteral("HY000");
        e.descricao = QStringLiteral("%1 failed (ODBC return code %2) with no diagnostic record.").arg(operacao).arg(rc);
    }
    e.numero = odbc::numeroDoEstado(e.estadoSql, e.descricao);
    throw ErroBanco(e);
}

// The driver's own guard, used by executa and the transaction calls after fecha or a lost link.
void DriverOdbc::verificaAberta() const {
    if (!conectado_)
        throw ErroBanco(erro::ConexaoFechada, OrigemAdo, QStringLiteral("Operation is not allowed when the object is closed."));
}

// Releasing the handles on a lost link makes estaAberta false, which is how Conexao::lanca knows
// to drop its transaction flag.
template <typename F> auto DriverOdbc::protegido(F&& f) {
    try {
        return f();
    } catch (const ErroBanco& e) {
        if (e.numero() == erro::ConexaoPerdida) libera();
        throw;
    }
}

// Handles are built in this order: environment, ODBC 3 version, connection, connect. Any failure
// along the way lands in the catch, which frees whatever was made.
void DriverOdbc::abre(const ParametrosConexao& p) {
    // Reopening first discards any earlier handles.
    libera();
    senha_ = p.senha;
    odbc::garanteLocaleUtf8();
    try {
        if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
            // Nulled so that libera does not try to free a handle that was never allocated.
            env_ = SQL_NULL_HENV;
            throw ErroBanco(erro::ConexaoPerdida, OrigemProvedor,
                            QStringLiteral("Could not allocate the ODBC environment."), QStringLiteral("HY001"));
        }
        SQLRETURN rc = SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!ok(rc)) lancaDe(SQL_HANDLE_ENV, env_, rc, QStringLiteral("SQLSetEnvAttr"));
        rc = SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
        if (!ok(rc)) {
            // Same as for the environment: an allocation that failed must not be freed later.
            dbc_ = SQL_NULL_HDBC;
            lancaDe(SQL_HANDLE_ENV, env_, rc, QStringLiteral("SQLAllocHandle"));
        }
        const QString cs = odbc::stringOdbcDoAmbiente(p);
        // No window and no prompt, so a missing attribute makes the connect fail instead of asking
        // for it.
        rc = SQLDriverConnectW(dbc_, nullptr, wide(cs), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        if (!ok(rc)) lancaDe(SQL_HANDLE_DBC, dbc_, rc, QStringLiteral("SQLDriverConnect"));
        SQLWCHAR nomeSgbd[64] = {};
        SQLSMALLINT tamanho = 0;
        // Read once here. A substitute's DBMS name takes the place of the driver's own answer.
        substituta_ = odbc::fonteSubstituta();
        QString nome;
        if (substituta_)
            nome = substituta_->nomeSgbd;
        else if (ok(SQLGetInfoW(dbc_, SQL_DBMS_NAME, nomeSgbd, sizeof nomeSgbd, &tamanho)))
            nome = QString::fromUtf16(reinterpret_cast<const char16_t*>(nomeSgbd));
        // The DBMS name picks the dialect: SQL Server uses its savepoints and the no-lock cleanup,
        // SQLite uses SQLite savepoints, and any other source uses SQL Server's savepoints with no
        // cleanup.
        sgbd_ = nome.contains(QStringLiteral("SQL Server"), Qt::CaseInsensitive) ? Sgbd::SqlServer
                : nome.contains(QStringLiteral("SQLite"), Qt::CaseInsensitive)   ? Sgbd::Sqlite
                                                                                 : Sgbd::Outro;
        // Set before SET DATEFORMAT, because executa refuses a driver that is not connected.
        conectado_ = true;
        // SQL Server reads a 'mm/dd/yyyy' literal by the session's DATEFORMAT, which follows the
        // login's language; ours are always month first.
        if (sgbd_ == Sgbd::SqlServer) {
            QList<ErroInfo> avisos;
            // Its warnings are discarded. A failure here fails the open, and the catch frees the
            // handles.
            executa(QStringLiteral("SET DATEFORMAT mdy"), {}, p.tempoLimite, avisos);
        }
    } catch (...) {
        libera();
        throw;
    }
}

ResultadoExecucao DriverOdbc::executa(const QString& sql, const QVariantList& parametros, int tempoLimite,
                                      QList<ErroInfo>& avisos) {
    verificaAberta();
    // The observer sees the text as Conexao passed it, before any substitute rewrites it.
    if (observador) observador(sql);
    const QString* enviado = &sql;
    QString naFonte;
    if (substituta_ && substituta_->fonte) {
        naFonte = substituta_->fonte(sql);
        // An empty rewrite skips the engine and returns the default result, with no rowset and
        // zero rows affected.
        if (naFonte.isEmpty()) return {};
        enviado = &naFonte;
    }
    // If the link drops during the batch, protegido frees the handles before the error goes on.
    return protegido([&] { return roda(*enviado, parametros, tempoLimite, avisos); });
}

ResultadoExecucao DriverOdbc::roda(const QString& sql, const QVariantList& parametros, int tempoLimite,
                                   QList<ErroInfo>& avisos) {
    // Freed by Comando's destructor on every return or throw.
    Comando st;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st.h);
    if (!ok(rc)) {
        st.h = SQL_NULL_HSTMT;
        lancaDe(SQL_HANDLE_DBC, dbc_, rc, QStringLiteral("SQLAllocHandle"));
    }
    // Drivers that cannot honour a time-out (the SQLite one) just say so; that is no failure.
    SQLSetStmtAttrW(st.h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(std::max(0, tempoLimite))),
                    SQL_IS_UINTEGER);

    // Sized once and never grown. The bound value and indicator pointers point into these elements
    // and must not move before the execute.
    std::vector<Parametro> ps(size_t(parametros.size()));
    for (size_t i = 0; i < ps.size(); ++i) {
        Parametro& p = ps[i];
        preparaParametro(parametros[qsizetype(i)], p);
        // Markers are numbered from 1, in the order of parametros.
        rc = SQLBindParameter(st.h, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, p.tipoC, p.tipoSql, p.tamanho, p.decimais,
                              p.valor, p.comprimento, &p.indicador);
        if (!ok(rc)) lancaDe(SQL_HANDLE_STMT, st.h, rc, QStringLiteral("SQLBindParameter"));
    }

    ResultadoExecucao r;
    bool temRecordset = false;
    // A batch can give several results. The loop handles each one, then moves on with
    // SQLMoreResults.
    rc = SQLExecDirectW(st.h, wide(sql), SQL_NTS);
    // SQL_NO_DATA here is a searched UPDATE/DELETE that touched nothing; later results may follow.
    for (;;) {
        // An error in a later result also throws, even after earlier results were read.
        if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE || rc == SQL_NEED_DATA)
            lancaDe(SQL_HANDLE_STMT, st.h, rc, QStringLiteral("SQLExecDirect"));
        if (rc == SQL_SUCCESS_WITH_INFO) guardaAvisos(SQL_HANDLE_STMT, st.h, avisos);
        if (rc != SQL_NO_DATA) {
            SQLSMALLINT colunas = 0;
            // The column count tells a rowset (more than zero columns) from a row count.
            rc = SQLNumResultCols(st.h, &colunas);
            if (!ok(rc)) lancaDe(SQL_HANDLE_STMT, st.h, rc, QStringLiteral("SQLNumResultCols"));
            if (colunas > 0) {
                // Only the first rowset is read. Later ones are skipped unread by SQLMoreResults.
                if (!temRecordset) {
                    r.recordset = leLinhas(st.h, colunas, avisos);
                    temRecordset = true;
                }
            } else {
                SQLLEN n = -1;
                // Counts add up over the batch; an unknown count (-1) and 0 add nothing. Example:
                // an UPDATE of 3 rows followed by a DELETE of 2 gives 5.
                if (ok(SQLRowCount(st.h, &n)) && n > 0) r.registrosAfetados += n;
            }
        }
        rc = SQLMoreResults(st.h);
        // Any other status from SQLMoreResults is checked at the top of the loop, like the first
        // execute.
        if (rc == SQL_NO_DATA) break;
    }
    return r;
}

// Describes every column first, then fetches all rows, reading each value with SQLGetData
// according to the column's Leitura.
Recordset DriverOdbc::leLinhas(SQLHSTMT st, SQLSMALLINT colunas, QList<ErroInfo>& avisos) {
    QStringList nomes;
    std::vector<Leitura> leituras;
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(colunas); ++c) {
        std::vector<SQLWCHAR> nome(256);
        SQLSMALLINT tam = 0, tipo = 0, decimais = 0, nulavel = 0;
        SQLULEN tamanho = 0;
        SQLRETURN rc = SQLDescribeColW(st, c, nome.data(), SQLSMALLINT(nome.size()), &tam, &tipo, &tamanho, &decimais, &nulavel);
        // A name longer than the 256-unit buffer is read again with a buffer sized to its reported
        // length.
        if (ok(rc) && tam >= SQLSMALLINT(nome.size())) {
            nome.resize(size_t(tam) + 1);
            rc = SQLDescribeColW(st, c, nome.data(), SQLSMALLINT(nome.size()), &tam, &tipo, &tamanho, &decimais, &nulavel);
        }
        if (!ok(rc)) lancaDe(SQL_HANDLE_STMT, st, rc, QStringLiteral("SQLDescribeCol"));
        nomes.append(deWide(nome.data(), std::min<qsizetype>(tam, qsizetype(nome.size()) - 1)));
        leituras.push_back(leituraDoTipo(tipo));
    }
    QVector<QVector<QVariant>> linhas;
    for (;;) {
        SQLRETURN rc = SQLFetch(st);
        if (rc == SQL_NO_DATA) break;
        if (!ok(rc)) lancaDe(SQL_HANDLE_STMT, st, rc, QStringLiteral("SQLFetch"));
        // Warnings from a fetch are kept alongside those of the execute.
        if (rc == SQL_SUCCESS_WITH_INFO) guardaAvisos(SQL_HANDLE_STMT, st, avisos);
        QVector<QVariant> linha;
        linha.reserve(colunas);
        // Columns are read in increasing order from 1, the order SQLGetData accepts from every
        // driver.
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(colunas); ++c) linha.append(leValor(st, c, leituras[c - 1]));
        linhas.append(std::move(linha));
    }
    return Recordset(nomes, std::move(linhas));
}

// Each branch returns an invalid QVariant for NULL.
QVariant DriverOdbc::leValor(SQLHSTMT st, SQLUSMALLINT c, Leitura como) {
    SQLLEN ind = 0;
    SQLRETURN rc;
    auto confere = [&] {
        if (!ok(rc)) lancaDe(SQL_HANDLE_STMT, st, rc, QStringLiteral("SQLGetData"));
    };
    switch (como) {
    case Leitura::Inteiro: {
        SQLBIGINT v = 0;
        rc = SQLGetData(st, c, SQL_C_SBIGINT, &v, sizeof v, &ind);
        confere();
        return ind == SQL_NULL_DATA ? QVariant() : QVariant(qlonglong(v));
    }
    case Leitura::Real: {
        double v = 0;
        rc = SQLGetData(st, c, SQL_C_DOUBLE, &v, sizeof v, &ind);
        confere();
        return ind == SQL_NULL_DATA ? QVariant() : QVariant(v);
    }
    case Leitura::Data: {
        SQL_DATE_STRUCT d{};
        rc = SQLGetData(st, c, SQL_C_TYPE_DATE, &d, sizeof d, &ind);
        confere();
        if (ind == SQL_NULL_DATA) return {};
        // A date on its own comes back as a QDateTime at midnight.
        return QDateTime(QDate(d.year, d.month, d.day), QTime(0, 0));
    }
    case Leitura::Hora: {
        SQL_TIME_STRUCT t{};
        rc = SQLGetData(st, c, SQL_C_TYPE_TIME, &t, sizeof t, &ind);
        confere();
        if (ind == SQL_NULL_DATA) return {};
        // A time alone sits on day zero of the OLE date, as the callers always saw it.
        return QDateTime(QDate(1899, 12, 30), QTime(t.hour, t.minute, t.second));
    }
    case Leitura::DataHora: {
        SQL_TIMESTAMP_STRUCT t{};
        rc = SQLGetData(st, c, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &ind);
        confere();
        if (ind == SQL_NULL_DATA) return {};
        // The nanosecond fraction is cut down to milliseconds: 123456789 gives 123 ms.
        return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000)));
    }
    case Leitura::Binario: {
        QByteArray dados;
        char buf[8192];
        for (;;) {
            rc = SQLGetData(st, c, SQL_C_BINARY, buf, sizeof buf, &ind);
            if (rc == SQL_NO_DATA) break;
            confere();
            if (ind == SQL_NULL_DATA) return {};
            // Example: a 10000-byte value first fills 8192 bytes (ind 10000), then arrives as the
            // remaining 1808 bytes with an exact length, and the loop ends.
            const bool parcial = ind == SQL_NO_TOTAL || ind > SQLLEN(sizeof buf);
            dados.append(buf, parcial ? qsizetype(sizeof buf) : qsizetype(ind));
            if (!parcial) break;
        }
        return dados;
    }
    case Leitura::Texto: {
        // Starts as an empty string rather than a null one, so a non-null empty column can be told
        // apart from NULL.
        QString texto(QLatin1String(""));
        SQLWCHAR buf[2048];
        constexpr SQLLEN bytes = sizeof buf;
        constexpr qsizetype porPedaco = qsizetype(sizeof buf / sizeof(SQLWCHAR)) - 1;  // room for the terminator
        for (;;) {
            rc = SQLGetData(st, c, SQL_C_WCHAR, buf, bytes, &ind);
            if (rc == SQL_NO_DATA) break;
            confere();
            if (ind == SQL_NULL_DATA) return {};
            // Each partial read holds 2047 characters plus the terminator. Example: 3000
            // characters (6000 bytes) arrive as 2047, then the last 953 with ind 1906.
            const bool parcial = ind == SQL_NO_TOTAL || ind >= bytes;
            texto.append(deWide(buf, parcial ? porPedaco : qsizetype(ind / SQLLEN(sizeof(SQLWCHAR)))));
            if (!parcial) break;
        }
        return texto;
    }
    }
    return {};
}

// With autocommit off, every statement joins one transaction until SQLEndTran ends it.
void DriverOdbc::autoCommit(bool ligado) {
    const SQLRETURN rc = SQLSetConnectAttrW(
        dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(ligado ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
        SQL_IS_UINTEGER);
    if (!ok(rc)) lancaDe(SQL_HANDLE_DBC, dbc_, rc, QStringLiteral("SQLSetConnectAttr"));
}

void DriverOdbc::iniciaTransacao() {
    verificaAberta();
    // Only the attribute changes here; the transaction begins with the next statement.
    protegido([&] { autoCommit(false); });
}

void DriverOdbc::terminaTransacao(SQLSMALLINT como) {
    verificaAberta();
    protegido([&] {
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, como);
        // On failure autocommit stays off: switching it on would commit what is still pending.
        if (!ok(rc)) lancaDe(SQL_HANDLE_DBC, dbc_, rc, QStringLiteral("SQLEndTran"));
        autoCommit(true);
    });
}

void DriverOdbc::confirmaTransacao() { terminaTransacao(SQL_COMMIT); }
void DriverOdbc::desfazTransacao() { terminaTransacao(SQL_ROLLBACK); }

}  // namespace

// The factory Conexao::abre uses for every Data Source other than sqlite.
std::unique_ptr<Driver> criaDriverOdbc() { return std::make_unique<DriverOdbc>(); }

}  // namespace db
