#include "platform/db/conexao.h"
#include "platform/db/forma_comando.h"
#include "platform/db/traducao_tsql.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cctype>
#include <optional>
#include <unordered_map>
#include <utility>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

// The embedded engine: SQLite with the SQL Server dialect translated (traducao_tsql) and the
// helper functions the translation calls (vt_*) registered on every connection.

namespace db {

namespace {

const QString EstadoSintaxe = QStringLiteral("42000");

// ---------- dates as the stand-in databases keep them: 'yyyy-MM-dd HH:mm:ss' ----------

struct DataHora {
    int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, ms = 0;
    bool valida() const {
        return QDate::isValid(ano, mes, dia) && hora >= 0 && hora < 24 && minuto >= 0 && minuto < 60 &&
               segundo >= 0 && segundo < 60;
    }
    QDateTime paraQt(Qt::TimeSpec spec = Qt::LocalTime) const {
        return QDateTime(QDate(ano, mes, dia), QTime(hora, minuto, segundo, ms), spec);
    }
    static DataHora de(const QDateTime& d) {
        const QDate a = d.date();
        const QTime h = d.time();
        return {a.year(), a.month(), a.day(), h.hour(), h.minute(), h.second(), h.msec()};
    }
};

inline bool digito(char c) { return c >= '0' && c <= '9'; }

// Reads `n` digits at s[pos].
bool numero(const char* s, int tam, int& pos, int n, int& v) {
    if (pos + n > tam) return false;
    v = 0;
    for (int i = 0; i < n; ++i) {
        if (!digito(s[pos + i])) return false;
        v = v * 10 + (s[pos + i] - '0');
    }
    pos += n;
    return true;
}

// " HH:mm[:ss[.fff]]" from s[pos] to the end.
bool analisaHora(const char* s, int n, int pos, DataHora& r) {
    if (pos == n) return true;
    if (s[pos] != ' ' && s[pos] != 'T') return false;
    ++pos;
    int tamHora = (pos + 1 < n && s[pos + 1] == ':') ? 1 : 2;
    if (!numero(s, n, pos, tamHora, r.hora) || pos >= n || s[pos++] != ':' || !numero(s, n, pos, 2, r.minuto)) return false;
    if (pos < n && s[pos] == ':') {
        ++pos;
        if (!numero(s, n, pos, 2, r.segundo)) return false;
        if (pos < n && s[pos] == '.') {
            ++pos;
            int casas = 0, ms = 0;
            while (pos < n && digito(s[pos])) {
                if (casas < 3) ms = ms * 10 + (s[pos] - '0');
                ++casas;
                ++pos;
            }
            if (casas == 0) return false;
            for (int i = casas; i < 3; ++i) ms *= 10;
            r.ms = ms;
        }
    }
    return pos == n;
}

// 'yyyy-MM-dd' optionally followed by the time.
bool analisaIso(const char* s, int n, DataHora& r) {
    if (n < 10 || s[4] != '-' || s[7] != '-') return false;
    int pos = 0;
    r = {};
    if (!numero(s, n, pos, 4, r.ano) || !(++pos, numero(s, n, pos, 2, r.mes)) || !(++pos, numero(s, n, pos, 2, r.dia)))
        return false;
    return analisaHora(s, n, pos, r) && r.valida();
}

enum class Ordem { Mdy, Dmy };

// A text written in one of the forms SQL Server takes for a date: ISO, yyyymmdd, or three numbers
// separated by / . or - in the order the style asks (month first when none does).
bool analisaDataTexto(QByteArray s, int estilo, DataHora& r) {
    s = s.trimmed();
    const char* d = s.constData();
    const int n = int(s.size());
    r = {};
    if (analisaIso(d, n, r)) return true;
    int pos = 0;
    if (n >= 8 && std::all_of(d, d + 8, digito) && (n == 8 || d[8] == ' ')) {
        numero(d, n, pos, 4, r.ano);
        numero(d, n, pos, 2, r.mes);
        numero(d, n, pos, 2, r.dia);
        return analisaHora(d, n, pos, r) && r.valida();
    }
    const Ordem ordem = (estilo == 3 || estilo == 4 || estilo == 5 || estilo == 103 || estilo == 104 || estilo == 105)
                            ? Ordem::Dmy
                            : Ordem::Mdy;
    int partes[3] = {0, 0, 0};
    int tamanhos[3] = {0, 0, 0};
    char sep = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= n || (sep && d[pos] != sep) || (d[pos] != '/' && d[pos] != '.' && d[pos] != '-')) return false;
            sep = d[pos++];
        }
        while (pos < n && digito(d[pos]) && tamanhos[i] < 4) {
            partes[i] = partes[i] * 10 + (d[pos++] - '0');
            ++tamanhos[i];
        }
        if (tamanhos[i] == 0) return false;
    }
    r.mes = ordem == Ordem::Mdy ? partes[0] : partes[1];
    r.dia = ordem == Ordem::Mdy ? partes[1] : partes[0];
    r.ano = partes[2];
    if (tamanhos[2] <= 2) r.ano += r.ano < 50 ? 2000 : 1900;
    return analisaHora(d, n, pos, r) && r.valida();
}

QByteArray formataIso(const DataHora& d) {
    const auto doisDigitos = [](int v) { return v >= 0 && v < 100; };
    if (d.ano < 0 || d.ano > 9999 || !doisDigitos(d.mes) || !doisDigitos(d.dia) || !doisDigitos(d.hora) || !doisDigitos(d.minuto) ||
        !doisDigitos(d.segundo)) {
        char b[96];
        const int n = std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", d.ano, d.mes, d.dia, d.hora, d.minuto, d.segundo);
        return QByteArray(b, n);
    }
    // By hand: every GETDATE() and every bound date comes through here, and snprintf costs more
    // than the rest of it.
    char b[19];
    const auto poe = [&](int pos, int v) {
        b[pos] = char('0' + v / 10);
        b[pos + 1] = char('0' + v % 10);
    };
    poe(0, d.ano / 100);
    poe(2, d.ano % 100);
    b[4] = '-';
    poe(5, d.mes);
    b[7] = '-';
    poe(8, d.dia);
    b[10] = ' ';
    poe(11, d.hora);
    b[13] = ':';
    poe(14, d.minuto);
    b[16] = ':';
    poe(17, d.segundo);
    return QByteArray(b, sizeof b);
}

// CONVERT(char, date, style). Empty when the style is not one SQL Server has.
QByteArray formataEstilo(const DataHora& d, int estilo) {
    static const char* const meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char b[48];
    int n = -1;
    const int a4 = d.ano, a2 = d.ano % 100;
    const bool quatro = estilo >= 100;
    const int ano = quatro ? a4 : a2;
    const char* fa = quatro ? "%04d" : "%02d";
    char f[48];
    switch (estilo % 100) {
    case 1: std::snprintf(f, sizeof f, "%%02d/%%02d/%s", fa); n = std::snprintf(b, sizeof b, f, d.mes, d.dia, ano); break;
    case 2: std::snprintf(f, sizeof f, "%s.%%02d.%%02d", fa); n = std::snprintf(b, sizeof b, f, ano, d.mes, d.dia); break;
    case 3: std::snprintf(f, sizeof f, "%%02d/%%02d/%s", fa); n = std::snprintf(b, sizeof b, f, d.dia, d.mes, ano); break;
    case 4: std::snprintf(f, sizeof f, "%%02d.%%02d.%s", fa); n = std::snprintf(b, sizeof b, f, d.dia, d.mes, ano); break;
    case 5: std::snprintf(f, sizeof f, "%%02d-%%02d-%s", fa); n = std::snprintf(b, sizeof b, f, d.dia, d.mes, ano); break;
    case 8: n = std::snprintf(b, sizeof b, "%02d:%02d:%02d", d.hora, d.minuto, d.segundo); break;
    case 10: std::snprintf(f, sizeof f, "%%02d-%%02d-%s", fa); n = std::snprintf(b, sizeof b, f, d.mes, d.dia, ano); break;
    case 11: std::snprintf(f, sizeof f, "%s/%%02d/%%02d", fa); n = std::snprintf(b, sizeof b, f, ano, d.mes, d.dia); break;
    case 12: std::snprintf(f, sizeof f, "%s%%02d%%02d", fa); n = std::snprintf(b, sizeof b, f, ano, d.mes, d.dia); break;
    default: break;
    }
    if (n < 0) switch (estilo) {
        case 0: case 100: {
            const int h12 = d.hora % 12 == 0 ? 12 : d.hora % 12;
            n = std::snprintf(b, sizeof b, "%s %2d %04d %2d:%02d%s", meses[d.mes - 1], d.dia, a4, h12, d.minuto,
                              d.hora < 12 ? "AM" : "PM");
            break;
        }
        case 20: case 120: n = std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", a4, d.mes, d.dia, d.hora, d.minuto, d.segundo); break;
        case 21: case 121: n = std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d.%03d", a4, d.mes, d.dia, d.hora, d.minuto, d.segundo, d.ms); break;
        case 23: n = std::snprintf(b, sizeof b, "%04d-%02d-%02d", a4, d.mes, d.dia); break;
        case 126: n = std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d", a4, d.mes, d.dia, d.hora, d.minuto, d.segundo); break;
        default: break;
        }
    return n < 0 ? QByteArray() : QByteArray(b, n);
}

// ---------- the helper SQL functions ----------

QString textoDe(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}
QByteArray bytesDe(sqlite3_value* v) {
    return QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}
void resultaTexto(sqlite3_context* c, const QByteArray& s) { sqlite3_result_text(c, s.constData(), int(s.size()), SQLITE_TRANSIENT); }
void resultaTexto(sqlite3_context* c, const QString& s) { resultaTexto(c, s.toUtf8()); }
void resultaErro(sqlite3_context* c, const QString& msg, int codigo = SQLITE_ERROR) {
    const QByteArray u = msg.toUtf8();
    sqlite3_result_error(c, u.constData(), int(u.size()));
    if (codigo != SQLITE_ERROR) sqlite3_result_error_code(c, codigo);
}
bool algumNulo(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

void parte(sqlite3_context* c, int argc, sqlite3_value** argv, bool esquerda) {
    if (algumNulo(argc, argv)) return sqlite3_result_null(c);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return resultaErro(c, QStringLiteral("Invalid length parameter passed to the %1 function.")
                                  .arg(esquerda ? QStringLiteral("left") : QStringLiteral("right")));
    const QString s = textoDe(argv[0]);
    resultaTexto(c, esquerda ? s.left(n) : s.right(n));
}
void fnEsquerda(sqlite3_context* c, int argc, sqlite3_value** argv) { parte(c, argc, argv, true); }
void fnDireita(sqlite3_context* c, int argc, sqlite3_value** argv) { parte(c, argc, argv, false); }

enum class Unidade { Nenhuma, Ano, Trimestre, Mes, Dia, Semana, Hora, Minuto, Segundo, Milissegundo };

Unidade unidade(const QByteArray& u0) {
    const QByteArray u = u0.trimmed().toLower();
    if (u == "year" || u == "yy" || u == "yyyy") return Unidade::Ano;
    if (u == "quarter" || u == "qq" || u == "q") return Unidade::Trimestre;
    if (u == "month" || u == "mm" || u == "m") return Unidade::Mes;
    if (u == "day" || u == "dd" || u == "d" || u == "dayofyear" || u == "dy" || u == "y" || u == "weekday" ||
        u == "dw" || u == "w")
        return Unidade::Dia;
    if (u == "week" || u == "wk" || u == "ww") return Unidade::Semana;
    if (u == "hour" || u == "hh") return Unidade::Hora;
    if (u == "minute" || u == "mi" || u == "n") return Unidade::Minuto;
    if (u == "second" || u == "ss" || u == "s") return Unidade::Segundo;
    if (u == "millisecond" || u == "ms") return Unidade::Milissegundo;
    return Unidade::Nenhuma;
}

const QString ErroConversaoData = QStringLiteral("Conversion failed when converting date and/or time from character string.");

void fnSomaData(sqlite3_context* c, int argc, sqlite3_value** argv) {
    const QByteArray nomeUnidade = bytesDe(argv[0]);
    const Unidade u = unidade(nomeUnidade);
    if (u == Unidade::Nenhuma)
        return resultaErro(c, QStringLiteral("'%1' is not a recognized dateadd option.").arg(QString::fromUtf8(nomeUnidade)));
    if (algumNulo(argc, argv)) return sqlite3_result_null(c);
    const qint64 n = sqlite3_value_int64(argv[1]);
    DataHora d;
    if (!analisaDataTexto(bytesDe(argv[2]), -1, d)) return resultaErro(c, ErroConversaoData, SQLITE_MISMATCH);
    // In UTC the clock has no gaps: a daylight-saving change must not move the result.
    QDateTime t = d.paraQt(Qt::UTC);
    switch (u) {
    case Unidade::Ano: t = t.addYears(int(n)); break;
    case Unidade::Trimestre: t = t.addMonths(int(n * 3)); break;
    case Unidade::Mes: t = t.addMonths(int(n)); break;
    case Unidade::Dia: t = t.addDays(n); break;
    case Unidade::Semana: t = t.addDays(n * 7); break;
    case Unidade::Hora: t = t.addSecs(n * 3600); break;
    case Unidade::Minuto: t = t.addSecs(n * 60); break;
    case Unidade::Segundo: t = t.addSecs(n); break;
    case Unidade::Milissegundo: t = t.addMSecs(n); break;
    case Unidade::Nenhuma: break;
    }
    resultaTexto(c, formataIso(DataHora::de(t)));
}

struct TipoSql {
    QByteArray base;  // upper case, without the length
    int tamanho = -1; // -1: not given; -2: MAX
    int escala = -1;
};

TipoSql analisaTipo(const QByteArray& texto) {
    TipoSql t;
    const int p = texto.indexOf('(');
    t.base = (p < 0 ? texto : texto.left(p)).trimmed().toUpper();
    if (p >= 0) {
        const int f = texto.indexOf(')', p);
        const QList<QByteArray> partes = texto.mid(p + 1, (f < 0 ? texto.size() : f) - p - 1).split(',');
        const QByteArray primeira = partes.value(0).trimmed().toUpper();
        t.tamanho = primeira == "MAX" ? -2 : primeira.toInt();
        if (partes.size() > 1) t.escala = partes[1].trimmed().toInt();
    }
    return t;
}

void fnConverte(sqlite3_context* c, int argc, sqlite3_value** argv) {
    sqlite3_value* x = argv[1];
    if (sqlite3_value_type(x) == SQLITE_NULL) return sqlite3_result_null(c);
    const TipoSql tipo = analisaTipo(bytesDe(argv[0]));
    const int estilo = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? sqlite3_value_int(argv[2]) : -1;
    const QByteArray& b = tipo.base;
    const int tipoValor = sqlite3_value_type(x);

    if (b == "CHAR" || b == "VARCHAR" || b == "NCHAR" || b == "NVARCHAR" || b == "TEXT" || b == "NTEXT") {
        QString r;
        DataHora d;
        const QByteArray bruto = bytesDe(x);
        if (estilo >= 0 && tipoValor == SQLITE_TEXT && analisaIso(bruto.constData(), int(bruto.size()), d)) {
            const QByteArray f = formataEstilo(d, estilo);
            if (f.isEmpty())
                return resultaErro(c, QStringLiteral("%1 is not a valid style number when converting from datetime to a character string.")
                                          .arg(estilo));
            r = QString::fromLatin1(f);
        } else {
            r = QString::fromUtf8(bruto);
        }
        // Without a length CONVERT gives 30 characters. Not padded: SQL Server ignores trailing
        // blanks when it compares, SQLite does not.
        const int tamanho = tipo.tamanho == -1 ? (b.contains("TEXT") ? -2 : 30) : tipo.tamanho;
        if (tamanho >= 0) r.truncate(tamanho);
        return resultaTexto(c, r);
    }
    if (b == "INT" || b == "INTEGER" || b == "BIGINT" || b == "SMALLINT" || b == "TINYINT" || b == "BIT") {
        sqlite3_int64 v = 0;
        if (tipoValor == SQLITE_INTEGER) {
            v = sqlite3_value_int64(x);
        } else if (tipoValor == SQLITE_FLOAT) {
            v = sqlite3_int64(std::trunc(sqlite3_value_double(x)));
        } else {
            bool ok = false;
            const QByteArray s = bytesDe(x).trimmed();
            v = s.toLongLong(&ok);
            if (!ok)
                return resultaErro(c, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                                          .arg(QString::fromUtf8(s), QString::fromLatin1(b.toLower())),
                                   SQLITE_MISMATCH);
        }
        if (b == "BIT") v = v != 0;
        return sqlite3_result_int64(c, v);
    }
    if (b == "DECIMAL" || b == "NUMERIC" || b == "FLOAT" || b == "REAL" || b == "MONEY" || b == "SMALLMONEY") {
        double v;
        if (tipoValor == SQLITE_INTEGER || tipoValor == SQLITE_FLOAT) {
            v = sqlite3_value_double(x);
        } else {
            bool ok = false;
            v = bytesDe(x).trimmed().toDouble(&ok);
            if (!ok)
                return resultaErro(c, QStringLiteral("Error converting data type varchar to %1.").arg(QString::fromLatin1(b.toLower())),
                                   SQLITE_MISMATCH);
        }
        int escala = -1;
        if (b == "DECIMAL" || b == "NUMERIC") escala = tipo.escala < 0 ? 0 : tipo.escala;
        if (b.endsWith("MONEY")) escala = 4;
        if (escala == 0) return sqlite3_result_int64(c, sqlite3_int64(std::llround(v)));
        if (escala > 0) {
            const double f = std::pow(10.0, escala);
            v = std::round(v * f) / f;
        }
        return sqlite3_result_double(c, v);
    }
    if (b == "DATETIME" || b == "SMALLDATETIME" || b == "DATE" || b == "DATETIME2") {
        DataHora d;
        if (tipoValor == SQLITE_INTEGER || tipoValor == SQLITE_FLOAT) {
            // Days since 1900-01-01, as SQL Server counts them.
            const double dias = sqlite3_value_double(x);
            const double inteiros = std::floor(dias);
            const QDateTime t = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC)
                                    .addDays(qint64(inteiros))
                                    .addMSecs(qint64(std::llround((dias - inteiros) * 86400000.0)));
            d = DataHora::de(t);
        } else if (!analisaDataTexto(bytesDe(x), estilo, d)) {
            return resultaErro(c, ErroConversaoData, SQLITE_MISMATCH);
        }
        if (b == "DATE") d.hora = d.minuto = d.segundo = 0;
        return resultaTexto(c, formataIso(d));
    }
    sqlite3_result_value(c, x);
}

// The names of a statement's columns and how each one holds dates: 0 text, 1 declared date, 2 expression.
struct DescricaoColunas {
    QStringList nomes;
    QVarLengthArray<char, 16> tipoData;
};

// A single statement kept prepared after it ran, under the text the caller gave: the program
// sends the same texts over and over (a key's next value, a setting, a savepoint), and the
// translation and the parse are most of what such a statement costs.
struct ComandoGuardado {
    QString sql;                  // as the caller gave it
    size_t hash = 0;
    sqlite3_stmt* st = nullptr;
    QString observado;            // as the observer sees it; made when first asked
    QByteArray traduzido;
    qsizetype fimComando = 0;     // where the engine's reading of the statement ended in it
    DescricaoColunas colunas;     // valid while the engine did not prepare the statement again
    int preparos = -1;
    quint64 uso = 0;              // for dropping the one unused the longest
    bool emUso = false;
};

// A light hash for the few kept texts: Qt's own, seeded against flooding, costs more than the
// rest of a kept statement's run.
struct HashTexto {
    size_t operator()(QStringView s) const noexcept {
        return (*this)(reinterpret_cast<const char*>(s.constData()), size_t(s.size()) * sizeof(QChar));
    }
    size_t operator()(const QByteArray& b) const noexcept { return (*this)(b.constData(), size_t(b.size())); }
    size_t operator()(const char* p, size_t n) const noexcept {
        quint64 h = 0x9e3779b97f4a7c15ULL ^ n;
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            quint64 v;
            std::memcpy(&v, p + i, 8);
            h = (h ^ v) * 0xff51afd7ed558ccdULL;
            h ^= h >> 32;
        }
        if (i < n) {
            quint64 v = 0;
            std::memcpy(&v, p + i, n - i);
            h = (h ^ v) * 0xc4ceb9fe1a85ec53ULL;
            h ^= h >> 29;
        }
        return size_t(h);
    }
};

class DriverSqlite final : public Driver {
public:
    ~DriverSqlite() override { fecha(); }
    void abre(const ParametrosConexao& p) override;
    void fecha() override;
    bool estaAberta() const override { return db_ != nullptr; }
    ResultadoExecucao executa(const QString& sql, const QVariantList& parametros, int tempoLimite,
                              QList<ErroInfo>& avisos) override;
    void iniciaTransacao() override { comandoSimples("BEGIN"); }
    void confirmaTransacao() override;
    void desfazTransacao() override;
    QString sqlPonto(Ponto p, const QString& nome) const override { return sqlPontoSqlite(int(p), nome); }
    // The wrapper is translated away here: a failed read leaves nothing open.
    QString sqlAposLeituraFalha(bool) const override { return {}; }

private:
    static void fnAviso(sqlite3_context* c, int argc, sqlite3_value** argv);
    static void fnAgora(sqlite3_context* c, int argc, sqlite3_value** argv);
    static int progresso(void* p);

    [[noreturn]] void falha(int rc);
    ErroBanco erroDaLigacao(int rc, int& codigo) const;
    ErroBanco erroFechada() const;
    void registraFuncoes();
    void carregaObjetos();
    const ObjetoBanco* objeto(const QString& nome, bool& recarregou);
    const QVector<ColunaBanco>* colunasDe(const QString& tabela);
    void preparaTempoLimite(int segundos);
    void comandoSimples(const char* sql);
    void liga(sqlite3_stmt* st, int indice, const QVariant& v);
    ComandoGuardado* guardado(const QString& sql, size_t hash);
    ComandoGuardado* guardaComando(const QString& sql, size_t hash, sqlite3_stmt* st, QByteArray traduzido, qsizetype fimComando);
    static ComandoGuardado* lugarLivre(std::vector<ComandoGuardado>& lugares, size_t maximo);
    std::optional<ResultadoExecucao> executaForma(const QByteArray& texto, const QVariantList& parametros);
    // `forma`: the values come from it and the caller's, and the observer has already been told.
    ResultadoExecucao executaGuardado(ComandoGuardado& g, const QVariantList& parametros, const FormaComando* forma = nullptr);
    void esqueceGuardados();

    sqlite3* db_ = nullptr;
    // Few: what repeats comes back within a handful of statements; the rest only waits to be dropped.
    static constexpr size_t MaximoGuardados = 24;
    std::vector<ComandoGuardado> guardados_;  // never past its reserve: what runs holds a reference
    // Forms of statements that differ only in their values, under the form's text (`traduzido`).
    static constexpr size_t MaximoFormas = 32;
    std::vector<ComandoGuardado> formas_;
    quint64 usos_ = 0;
    QHash<QString, ObjetoBanco> objetos_;
    QHash<QString, ObjetoBanco> objetosAnteriores_;  // kept alive while a translation may point into them
    bool objetosCarregados_ = false;
    // Declared columns per table (lower case); empty: no such table. A node map: the translation
    // holds pointers into it while it asks for more.
    std::unordered_map<QString, QVector<ColunaBanco>> colunas_;
    int versaoEsquema_ = -1;
    sqlite3_stmt* versaoEsquemaSt_ = nullptr;  // kept prepared: asked once per statement with a date-like text
    bool esquemaConferido_ = false;  // the running statement already compared the schema version
    QList<ErroInfo>* avisos_ = nullptr;
    QByteArray agora_;  // GETDATE() of the running statement: one value per statement, as the server gives
    QElapsedTimer cronometro_;
    qint64 limiteMs_ = 0;
    bool progressoAtivo_ = false;
    int esperaMs_ = -1;
};

// Finalizes on every way out, errors included.
struct Comando {
    sqlite3_stmt* st = nullptr;
    ~Comando() { sqlite3_finalize(st); }
};

bool perdeLigacao(int primario) {
    return primario == SQLITE_CANTOPEN || primario == SQLITE_IOERR || primario == SQLITE_NOTADB || primario == SQLITE_CORRUPT;
}

ErroBanco erroDoMotor(int rc, const QString& msg) {
    switch (rc & 0xff) {
    case SQLITE_ERROR:
        if (msg.contains(QLatin1String("no such table")))
            return ErroBanco(erro::TabelaInexistente, OrigemProvedor, msg, QStringLiteral("42S02"), rc);
        return ErroBanco(erro::Sintaxe, OrigemProvedor, msg, EstadoSintaxe, rc);
    case SQLITE_CONSTRAINT:
        // RAISE() in a trigger stands for the server's RAISERROR, not for a broken key.
        if (rc == SQLITE_CONSTRAINT_TRIGGER) return ErroBanco(erro::Sintaxe, OrigemProvedor, msg, EstadoSintaxe, rc);
        return ErroBanco(erro::Integridade, OrigemProvedor, msg, QStringLiteral("23000"), rc);
    case SQLITE_INTERRUPT:
        return ErroBanco(erro::TempoEsgotado, OrigemProvedor, QStringLiteral("Query timeout expired"), QStringLiteral("HYT00"), rc);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErroBanco(erro::TempoEsgotado, OrigemProvedor, msg, QStringLiteral("HYT00"), rc);
    case SQLITE_MISMATCH:
        return ErroBanco(erro::ConversaoInvalida, OrigemProvedor, msg, QStringLiteral("22018"), rc);
    default:
        if (perdeLigacao(rc & 0xff)) return ErroBanco(erro::ConexaoPerdida, OrigemProvedor, msg, QStringLiteral("08S01"), rc);
        return ErroBanco(erro::Sintaxe, OrigemProvedor, msg, EstadoSintaxe, rc);
    }
}

// Without a copy: every result asks this of each of its columns.
bool ehTipoData(const char* declarado) {
    if (!declarado) return false;
    const auto contem = [declarado](const char* palavra) {
        const size_t n = std::strlen(palavra);
        for (const char* c = declarado; *c; ++c)
            if (qstrnicmp(c, palavra, n) == 0) return true;
        return false;
    };
    return contem("DATE") || contem("TIME");
}

QDateTime dataLocal(const DataHora& d, QHash<quint64, QDateTime>& vistas) {
    const quint64 chave = ((((((quint64(d.ano) * 13 + d.mes) * 32 + d.dia) * 24 + d.hora) * 60 + d.minuto) * 60 + d.segundo) * 1000) + d.ms;
    auto it = vistas.constFind(chave);
    if (it != vistas.cend()) return it.value();
    const QDateTime r = d.paraQt();
    if (vistas.size() < 65536) vistas.insert(chave, r);
    return r;
}

void descreveColunas(sqlite3_stmt* st, int colunas, DescricaoColunas& d) {
    d.nomes.clear();
    d.nomes.reserve(colunas);
    d.tipoData.resize(colunas);
    for (int i = 0; i < colunas; ++i) {
        d.nomes << QString::fromUtf8(sqlite3_column_name(st, i));
        const char* declarado = sqlite3_column_decltype(st, i);
        d.tipoData[i] = char(ehTipoData(declarado) ? 1 : declarado ? 0 : 2);
    }
}

// Steps through the rows of a statement into a recordset (set only when every row came).
// `passo` is the result of the step already taken, or -1 to take the first one here.
int leLinhas(sqlite3_stmt* st, const DescricaoColunas& descricao, Recordset& destino, int passo = -1) {
    const int colunas = int(descricao.nomes.size());
    const QVarLengthArray<char, 16>& tipoData = descricao.tipoData;
    // The last short text of each column: a repeated value (a status, a date) shares the
    // previous row's data instead of being decoded again.
    struct Ultimo {
        int n = -1;
        char bytes[24];
        QVariant valor;
    };
    QVarLengthArray<Ultimo, 16> ultimos(colunas);
    // Building a local QDateTime costs a time-zone look-up; a result repeats its dates a lot.
    QHash<quint64, QDateTime> datas;
    QVector<QVector<QVariant>> linhas;
    if (passo < 0) passo = sqlite3_step(st);
    for (; passo == SQLITE_ROW; passo = sqlite3_step(st)) {
        QVector<QVariant> linha(colunas);
        for (int i = 0; i < colunas; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: linha[i] = QVariant(qlonglong(sqlite3_column_int64(st, i))); break;
            case SQLITE_FLOAT: linha[i] = QVariant(sqlite3_column_double(st, i)); break;
            case SQLITE_NULL: break;
            case SQLITE_BLOB:
                linha[i] = QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
                break;
            default: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                const int n = sqlite3_column_bytes(st, i);
                Ultimo& u = ultimos[i];
                if (n == u.n && std::memcmp(t, u.bytes, size_t(n)) == 0) {
                    linha[i] = u.valor;
                    break;
                }
                DataHora d;
                // A date column, or an expression such as GETDATE() or MAX(date), that holds a date.
                if ((tipoData[i] == 1 || (tipoData[i] == 2 && n == 19)) && analisaIso(t, n, d))
                    linha[i] = QVariant(dataLocal(d, datas));
                else
                    linha[i] = QVariant(QString::fromUtf8(t, n));
                if (n <= int(sizeof u.bytes)) {
                    u.n = n;
                    std::memcpy(u.bytes, t, size_t(n));
                    u.valor = linha[i];
                }
            }
            }
        }
        linhas.push_back(std::move(linha));
    }
    if (passo == SQLITE_DONE) destino = Recordset(descricao.nomes, std::move(linhas));
    return passo;
}

int leResultado(sqlite3_stmt* st, int colunas, Recordset& destino) {
    DescricaoColunas d;
    descreveColunas(st, colunas, d);
    return leLinhas(st, d, destino);
}

// The statement as the engine took it, without the empty statements SQLite skips before it.
QString textoDoComando(const char* ini, const char* fim) {
    QString s = QString::fromUtf8(ini, fim - ini).trimmed();
    while (s.startsWith(u';')) s = s.mid(1).trimmed();
    return s;
}


}  // namespace

ErroBanco DriverSqlite::erroFechada() const {
    return ErroBanco(erro::ConexaoFechada, OrigemAdo, QStringLiteral("Operation is not allowed when the object is closed."));
}

// glibc's mktime re-reads the zone file on every call unless TZ is set, and Qt calls it for every
// local QDateTime built: that alone made a result with dates ten times slower to fetch. TZ naming
// the file glibc reads anyway changes nothing else.
static void fixaFusoHorario() {
    static const bool feito = [] {
        if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
        return true;
    }();
    (void)feito;
}

void DriverSqlite::abre(const ParametrosConexao& p) {
    fecha();
    fixaFusoHorario();
    // Like a server that refuses the login: the database is named, the password never is.
    const ErroBanco recusa(erro::ConexaoPerdida, OrigemProvedor,
                           QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(p.banco),
                           EstadoSintaxe, 4060);
    if (p.banco.isEmpty()) throw recusa;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(p.banco).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw recusa;
    }
    db_ = db;
    sqlite3_extended_result_codes(db_, 1);
    // The busy wait before the first read: another process writing the file holds it for a moment,
    // and the open waits for it within the command time-out, as any statement does.
    preparaTempoLimite(p.tempoLimite);
    // A file that is not a database only shows on the first read.
    if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int codigo = sqlite3_extended_errcode(db_);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
        fecha();
        // Still busy when the time ran out: the database is there and the login is fine.
        const int primario = codigo & 0xff;
        if (primario == SQLITE_BUSY || primario == SQLITE_LOCKED) throw erroDoMotor(codigo, msg);
        throw recusa;
    }
    // Savepoint undo records kept in a temporary file are never cut back within a transaction, so a
    // step that marks a point per row slows with every row; in memory they go at each release.
    sqlite3_exec(db_, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    registraFuncoes();
    preparaTempoLimite(0);
}

void DriverSqlite::fecha() {
    esqueceGuardados();
    sqlite3_finalize(versaoEsquemaSt_);
    versaoEsquemaSt_ = nullptr;
    if (db_) sqlite3_close_v2(db_);  // v2: a statement still being unwound is finalized afterwards
    db_ = nullptr;
    objetos_.clear();
    objetosAnteriores_.clear();
    objetosCarregados_ = false;
    colunas_.clear();
    versaoEsquema_ = -1;
    progressoAtivo_ = false;
    esperaMs_ = -1;
}

void DriverSqlite::registraFuncoes() {
    const int puras = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // INNOCUOUS also for the two with effects: triggers and views must be able to call them.
    const int impuras = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db_, "vt_left", 2, puras, nullptr, fnEsquerda, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "vt_right", 2, puras, nullptr, fnDireita, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "vt_convert", 2, puras, nullptr, fnConverte, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "vt_convert", 3, puras, nullptr, fnConverte, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "vt_dateadd", 3, puras, nullptr, fnSomaData, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "vt_getdate", 0, impuras, this, fnAgora, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "vt_aviso", 1, impuras, this, fnAviso, nullptr, nullptr, nullptr);
}

void DriverSqlite::fnAviso(sqlite3_context* c, int, sqlite3_value** argv) {
    auto* d = static_cast<DriverSqlite*>(sqlite3_user_data(c));
    if (d->avisos_ && sqlite3_value_type(argv[0]) != SQLITE_NULL)
        d->avisos_->append(ErroInfo{0, OrigemProvedor, textoDe(argv[0]), QStringLiteral("01000"), 0});
    sqlite3_result_null(c);
}

void DriverSqlite::fnAgora(sqlite3_context* c, int, sqlite3_value**) {
    auto* d = static_cast<DriverSqlite*>(sqlite3_user_data(c));
    if (d->agora_.isEmpty()) {
        const QDateTime agora = d->relogio ? d->relogio() : QDateTime::currentDateTime();
        d->agora_ = formataIso(DataHora::de(agora));
    }
    resultaTexto(c, d->agora_);
}

int DriverSqlite::progresso(void* p) {
    const auto* d = static_cast<const DriverSqlite*>(p);
    return d->limiteMs_ > 0 && d->cronometro_.elapsed() > d->limiteMs_ ? 1 : 0;
}

void DriverSqlite::preparaTempoLimite(int segundos) {
    limiteMs_ = segundos > 0 ? qint64(segundos) * 1000 : 0;
    const bool ativo = limiteMs_ > 0;
    if (ativo != progressoAtivo_) {
        sqlite3_progress_handler(db_, ativo ? 1000 : 0, ativo ? &DriverSqlite::progresso : nullptr, this);
        progressoAtivo_ = ativo;
    }
    // Waiting for another connection's lock counts against the same limit; with none, a bound
    // all the same, so that two connections of this one program can never wait on each other forever.
    const int espera = segundos > 0 ? segundos * 1000 : 30000;
    if (espera != esperaMs_) {
        sqlite3_busy_timeout(db_, espera);
        esperaMs_ = espera;
    }
    cronometro_.start();
}

ErroBanco DriverSqlite::erroDaLigacao(int rc, int& codigo) const {
    const int estendido = sqlite3_extended_errcode(db_);
    codigo = estendido ? estendido : rc;
    return erroDoMotor(codigo, QString::fromUtf8(sqlite3_errmsg(db_)));
}

void DriverSqlite::falha(int rc) {
    int codigo = 0;
    const ErroBanco e = erroDaLigacao(rc, codigo);
    if (perdeLigacao(codigo & 0xff)) fecha();
    throw e;
}

void DriverSqlite::carregaObjetos() {
    objetosAnteriores_ = std::move(objetos_);
    objetos_.clear();
    objetosCarregados_ = true;
    Comando c;
    if (sqlite3_prepare_v2(db_, "SELECT nome, tipo, corpo FROM vt_objetos", -1, &c.st, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(c.st) == SQLITE_ROW) {
        const QString nome = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(c.st, 0))).toLower();
        const QByteArray tipo = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(c.st, 1))).trimmed().toUpper();
        if (tipo != "P" && tipo != "F") continue;
        objetos_.insert(nome, ObjetoBanco{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(c.st, 2))), tipo == "F"});
    }
}

const ObjetoBanco* DriverSqlite::objeto(const QString& nome, bool& recarregou) {
    const QString chave = nome.toLower();
    if (!objetosCarregados_) {
        carregaObjetos();
        recarregou = true;
    }
    auto it = objetos_.constFind(chave);
    // An object created since the last load: read the table again, once per statement.
    if (it == objetos_.cend() && !recarregou) {
        carregaObjetos();
        recarregou = true;
        it = objetos_.constFind(chave);
    }
    return it == objetos_.cend() ? nullptr : &it.value();
}

const QVector<ColunaBanco>* DriverSqlite::colunasDe(const QString& tabela) {
    // A table created or altered since the last look (by anyone): the declared types are read again.
    if (!esquemaConferido_) {
        esquemaConferido_ = true;
        int versao = -1;
        if (!versaoEsquemaSt_) sqlite3_prepare_v3(db_, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &versaoEsquemaSt_, nullptr);
        if (versaoEsquemaSt_ && sqlite3_step(versaoEsquemaSt_) == SQLITE_ROW) versao = sqlite3_column_int(versaoEsquemaSt_, 0);
        sqlite3_reset(versaoEsquemaSt_);
        if (versao != versaoEsquema_ || versao < 0) colunas_.clear();
        versaoEsquema_ = versao;
    }
    auto it = colunas_.find(tabela);
    if (it == colunas_.end()) {
        QVector<ColunaBanco> lidas;
        Comando c;
        const QByteArray nome = tabela.toUtf8();
        if (sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?1)", -1, &c.st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(c.st, 1, nome.constData(), int(nome.size()), SQLITE_STATIC);
            while (sqlite3_step(c.st) == SQLITE_ROW)
                lidas.append(ColunaBanco{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(c.st, 0))).toLower(),
                                         ehTipoData(reinterpret_cast<const char*>(sqlite3_column_text(c.st, 1)))});
        }
        it = colunas_.emplace(tabela, std::move(lidas)).first;
    }
    return it->second.isEmpty() ? nullptr : &it->second;
}

void DriverSqlite::liga(sqlite3_stmt* st, int i, const QVariant& v) {
    if (v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Double: case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        return;
    case QMetaType::QDateTime: {
        const QByteArray t = formataIso(DataHora::de(v.toDateTime()));
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDate: {
        const QDate a = v.toDate();
        const QByteArray t = formataIso(DataHora{a.year(), a.month(), a.day()});
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

ResultadoExecucao DriverSqlite::executa(const QString& sql, const QVariantList& parametros, int tempoLimite,
                                        QList<ErroInfo>& avisos) {
    if (!db_) throw erroFechada();
    preparaTempoLimite(tempoLimite);

    struct Avisos {
        QList<ErroInfo>*& alvo;
        ~Avisos() { alvo = nullptr; }
    } guardaAvisos{avisos_};
    avisos_ = &avisos;

    const size_t hash = HashTexto{}(sql);
    ComandoGuardado* const achado = guardado(sql, hash);
    if (achado && !achado->emUso) return executaGuardado(*achado, parametros);

    bool recarregou = false;
    esquemaConferido_ = false;
    // A translation that looked at the database's objects or columns holds only while they stay
    // as they were: such a statement is not kept.
    bool consultou = false;
    const QString traduzido = traduzTsql(
        sql,
        [&](const QString& nome) {
            consultou = true;
            return objeto(nome, recarregou);
        },
        [&](const QString& tabela) {
            consultou = true;
            return colunasDe(tabela);
        });

    ResultadoExecucao r;
    QByteArray texto = traduzido.toUtf8();
    // The engine stops reading at a NUL: what follows it (a WHERE, say) would silently not run.
    if (texto.contains('\0'))
        throw ErroBanco(erro::Sintaxe, OrigemProvedor, QStringLiteral("Incorrect syntax: a NUL character in the statement."),
                        EstadoSintaxe, 102);
    if (auto feito = executaForma(texto, parametros)) return std::move(*feito);
    const char* p = texto.constData();
    const char* const fim = p + texto.size();
    qsizetype proximoParametro = 0;
    while (p < fim) {
        Comando c;
        const char* resto = nullptr;
        // The terminating NUL counted in: otherwise the engine copies the text before parsing it.
        const int rc = sqlite3_prepare_v2(db_, p, int(fim - p) + 1, &c.st, &resto);
        if (rc != SQLITE_OK) {
            if (observador) observador(textoDoComando(p, fim));
            falha(rc);
        }
        if (!c.st) break;  // only blanks and comments were left
        if (!consultou && p == texto.constData() && std::all_of(resto, fim, [](char x) { return x == ';' || std::isspace(uchar(x)); }) &&
            !achado) {
            if (ComandoGuardado* g = guardaComando(sql, hash, c.st, texto, resto - p)) {
                c.st = nullptr;
                return executaGuardado(*g, parametros);
            }
        }
        if (observador) observador(textoDoComando(p, resto));
        p = resto;

        const int marcadores = sqlite3_bind_parameter_count(c.st);
        for (int i = 1; i <= marcadores; ++i) {
            if (proximoParametro >= parametros.size())
                throw ErroBanco(erro::Sintaxe, OrigemProvedor, QStringLiteral("No value given for one or more required parameters."),
                                QStringLiteral("07002"));
            liga(c.st, i, parametros[proximoParametro++]);
        }

        agora_.clear();
        const int colunas = sqlite3_column_count(c.st);
        const bool guarda = colunas > 0 && !r.recordset.aberto();
        const sqlite3_int64 antes = sqlite3_total_changes64(db_);
        int passo;
        if (guarda) {
            passo = leResultado(c.st, colunas, r.recordset);
        } else {
            while ((passo = sqlite3_step(c.st)) == SQLITE_ROW) {
            }
        }
        if (passo != SQLITE_DONE) falha(passo);
        // changes() keeps the count of the last INSERT/UPDATE/DELETE: only trust it when this statement changed something.
        if (!sqlite3_stmt_readonly(c.st) && sqlite3_total_changes64(db_) != antes) r.registrosAfetados += sqlite3_changes64(db_);
    }
    return r;
}

ComandoGuardado* DriverSqlite::guardado(const QString& sql, size_t hash) {
    for (ComandoGuardado& g : guardados_)
        if (g.hash == hash && g.sql == sql) return &g;
    return nullptr;
}

// Takes the statement into a free place, or the place of the one unused the longest; none when
// every one is running.
ComandoGuardado* DriverSqlite::guardaComando(const QString& sql, size_t hash, sqlite3_stmt* st, QByteArray traduzido,
                                             qsizetype fimComando) {
    ComandoGuardado* g = lugarLivre(guardados_, MaximoGuardados);
    if (!g) return nullptr;
    g->sql = sql;
    g->hash = hash;
    g->st = st;
    g->traduzido = std::move(traduzido);
    g->fimComando = fimComando;
    return g;
}

// A free place, or the place of the one unused the longest, emptied; none when every one is running.
ComandoGuardado* DriverSqlite::lugarLivre(std::vector<ComandoGuardado>& lugares, size_t maximo) {
    if (lugares.size() < maximo) {
        lugares.reserve(maximo);
        return &lugares.emplace_back();
    }
    ComandoGuardado* g = nullptr;
    for (ComandoGuardado& c : lugares)
        if (!c.emUso && (!g || c.uso < g->uso)) g = &c;
    if (!g) return nullptr;
    sqlite3_finalize(g->st);
    *g = ComandoGuardado();
    return g;
}

// Runs the statement through the prepared form it shares with the statements that differ from it
// only in their values; none when it has no such form, or the form does not prepare (the plain
// path then runs it, and reports what is wrong with it).
std::optional<ResultadoExecucao> DriverSqlite::executaForma(const QByteArray& texto, const QVariantList& parametros) {
    FormaComando forma;
    if (!FormaParametrizada(texto, forma)) return std::nullopt;
    const size_t hash = HashTexto{}(forma.texto);
    ComandoGuardado* g = nullptr;
    for (ComandoGuardado& c : formas_)
        if (c.hash == hash && c.traduzido == forma.texto) {
            g = &c;
            break;
        }
    if (g && g->emUso) return std::nullopt;
    if (!g) {
        Comando c;
        const char* resto = nullptr;
        if (sqlite3_prepare_v2(db_, forma.texto.constData(), int(forma.texto.size()) + 1, &c.st, &resto) != SQLITE_OK || !c.st ||
            sqlite3_bind_parameter_count(c.st) != int(forma.marcadores.size()) ||
            !std::all_of(resto, forma.texto.constData() + forma.texto.size(), [](char x) { return x == ';' || std::isspace(uchar(x)); }))
            return std::nullopt;
        g = lugarLivre(formas_, MaximoFormas);
        if (!g) return std::nullopt;
        g->hash = hash;
        g->st = std::exchange(c.st, nullptr);
        g->traduzido = forma.texto;
    }
    if (observador) observador(textoDoComando(texto.constData(), texto.constData() + forma.fimComando));
    return executaGuardado(*g, parametros, &forma);
}

void DriverSqlite::esqueceGuardados() {
    for (auto* lugares : {&guardados_, &formas_}) {
        for (ComandoGuardado& g : *lugares) sqlite3_finalize(g.st);
        lugares->clear();
    }
}

// Runs a kept statement as the loop of executa runs one, and leaves it reset (no lock held,
// nothing pending) whatever happens.
ResultadoExecucao DriverSqlite::executaGuardado(ComandoGuardado& g, const QVariantList& parametros, const FormaComando* forma) {
    sqlite3_stmt* const st = g.st;
    g.uso = ++usos_;
    if (observador && !forma) {
        if (g.observado.isNull()) g.observado = textoDoComando(g.traduzido.constData(), g.traduzido.constData() + g.fimComando);
        observador(g.observado);
    }
    struct EmUso {
        ComandoGuardado& g;
        explicit EmUso(ComandoGuardado& c) : g(c) { g.emUso = true; }
        ~EmUso() {
            sqlite3_reset(g.st);
            g.emUso = false;
        }
    };
    int passo;
    int codigo = 0;
    std::optional<ErroBanco> erro;
    ResultadoExecucao r;
    {
        EmUso uso(g);
        const int marcadores = sqlite3_bind_parameter_count(st);
        if (marcadores > 0) sqlite3_clear_bindings(st);
        for (int i = 1; i <= marcadores; ++i) {
            const MarcadorForma* m = forma ? &forma->marcadores[size_t(i - 1)] : nullptr;
            if (m && m->tipo == MarcadorForma::Texto) {
                sqlite3_bind_text(st, i, forma->textos.constData() + m->inicio, int(m->tamanho), SQLITE_TRANSIENT);
                continue;
            }
            if (m && m->tipo == MarcadorForma::Inteiro) {
                sqlite3_bind_int64(st, i, m->inteiro);
                continue;
            }
            const int indice = m ? m->indice : i - 1;
            if (indice >= parametros.size())
                throw ErroBanco(erro::Sintaxe, OrigemProvedor, QStringLiteral("No value given for one or more required parameters."),
                                QStringLiteral("07002"));
            liga(st, i, parametros[indice]);
        }
        agora_.clear();
        const sqlite3_int64 antes = sqlite3_total_changes64(db_);
        if (sqlite3_column_count(st) > 0) {
            // The names after the first step: a schema change makes the engine prepare the statement again there.
            passo = sqlite3_step(st);
            const int preparos = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
            if (preparos != g.preparos || g.colunas.nomes.size() != sqlite3_column_count(st)) {
                descreveColunas(st, sqlite3_column_count(st), g.colunas);
                g.preparos = preparos;
            }
            passo = leLinhas(st, g.colunas, r.recordset, passo);
        } else {
            while ((passo = sqlite3_step(st)) == SQLITE_ROW) {
            }
        }
        if (passo == SQLITE_DONE) {
            if (!sqlite3_stmt_readonly(st) && sqlite3_total_changes64(db_) != antes) r.registrosAfetados = sqlite3_changes64(db_);
            return r;
        }
        erro.emplace(erroDaLigacao(passo, codigo));
    }
    // Taken before the reset; a lost link then closes the connection, and g with it.
    if (perdeLigacao(codigo & 0xff)) fecha();
    throw *erro;
}

void DriverSqlite::comandoSimples(const char* sql) {
    if (!db_) throw erroFechada();
    preparaTempoLimite(0);
    if (observador) observador(QString::fromLatin1(sql));
    Comando c;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &c.st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(c.st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) falha(rc);
}

void DriverSqlite::confirmaTransacao() {
    // The engine rolls the whole transaction back when a write inside it is interrupted: saying
    // "committed" now would be a lie.
    if (db_ && sqlite3_get_autocommit(db_))
        throw ErroBanco(erro::SemTransacao, OrigemProvedor,
                        QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."),
                        EstadoSintaxe, 3902);
    comandoSimples("COMMIT");
}

void DriverSqlite::desfazTransacao() {
    if (db_ && sqlite3_get_autocommit(db_)) return;  // already undone by the engine
    comandoSimples("ROLLBACK");
}

std::unique_ptr<Driver> criaDriverSqlite() { return std::make_unique<DriverSqlite>(); }

}  // namespace db
