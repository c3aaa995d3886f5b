#include "platform/db/traducao_tsql.h"
#include "platform/db/erro_banco.h"
#include <QChar>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

// One pass over the tokens of the statement, splicing replacements into a copy only where
// something changes. Regular expressions would cost more than SQLite's own parse.

namespace db {

namespace {

enum class Tipo : std::uint8_t { Palavra, Numero, Texto, Ident, Param, Simbolo };

// The words the rewrite looks at; everything else is Nenhuma.
enum class Pc : std::uint8_t {
    Nenhuma, Select, Top, Distinct, All, Union, Except, Intersect, From, Join, Apply, Where, Group, Order,
    Having, Limit, Isnull, Left, Right, Getdate, Convert, Dateadd, Versao, Set, Transaction, Tran, Isolation,
    Level, Begin, Commit, Rollback, Exec, Execute, Insert, Update, Delete, Percent, With,
    Into, Values, In, Not, Between, And, As, Cast, Coalesce, Nullif, Max, Min
};

// Small on purpose: a 1000-row INSERT has tens of thousands of tokens.
struct Token {
    std::int32_t ini;
    std::int32_t fim;
    Tipo tipo;
    Pc pc;
    char16_t c;  // first character (the symbol itself for Simbolo)
};

// Token buffers reused between statements, one per nesting level of procedure bodies.
std::vector<Token>& bufferDeTokens(int nivel) {
    thread_local std::deque<std::vector<Token>> buffers;  // a deque: growing it keeps the others in place
    if (int(buffers.size()) <= nivel) buffers.resize(nivel + 1);
    std::vector<Token>& b = buffers[nivel];
    b.clear();
    return b;
}

inline bool ehDigito(char16_t c) { return c >= '0' && c <= '9'; }
// What an ASCII character is to a word, read from a table: every character of every statement is
// asked. 1: starts a word; 2: goes on one.
constexpr std::array<unsigned char, 128> ClassesAscii = [] {
    std::array<unsigned char, 128> t{};
    for (int c = 0; c < 128; ++c) {
        const bool inicio = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '@' || c == '#';
        t[size_t(c)] = (inicio ? 1 : 0) | (inicio || (c >= '0' && c <= '9') || c == '$' ? 2 : 0);
    }
    return t;
}();
inline bool ehInicioPalavra(char16_t c) { return c < 0x80 ? (ClassesAscii[c] & 1) != 0 : QChar(c).isLetter(); }
inline bool ehParteDePalavra(char16_t c) { return c < 0x80 ? (ClassesAscii[c] & 2) != 0 : QChar(c).isLetter(); }

// `kw` in upper case and of the same length as `w`.
bool igual(QStringView w, const char* kw) {
    for (qsizetype i = 0; i < w.size(); ++i) {
        char16_t a = w[i].unicode();
        if (a >= 'a' && a <= 'z') a -= 32;
        if (a != char16_t(kw[i])) return false;
    }
    return true;
}

Pc classifica(QStringView w) {
    switch (w.size()) {
    case 2:
        if (igual(w, "IN")) return Pc::In;
        if (igual(w, "AS")) return Pc::As;
        break;
    case 3:
        if (igual(w, "TOP")) return Pc::Top;
        if (igual(w, "NOT")) return Pc::Not;
        if (igual(w, "AND")) return Pc::And;
        if (igual(w, "MAX")) return Pc::Max;
        if (igual(w, "MIN")) return Pc::Min;
        if (igual(w, "ALL")) return Pc::All;
        if (igual(w, "SET")) return Pc::Set;
        break;
    case 4:
        if (igual(w, "FROM")) return Pc::From;
        if (igual(w, "JOIN")) return Pc::Join;
        if (igual(w, "LEFT")) return Pc::Left;
        if (igual(w, "TRAN")) return Pc::Tran;
        if (igual(w, "EXEC")) return Pc::Exec;
        if (igual(w, "WITH")) return Pc::With;
        if (igual(w, "INTO")) return Pc::Into;
        if (igual(w, "CAST")) return Pc::Cast;
        break;
    case 5:
        if (igual(w, "UNION")) return Pc::Union;
        if (igual(w, "WHERE")) return Pc::Where;
        if (igual(w, "GROUP")) return Pc::Group;
        if (igual(w, "ORDER")) return Pc::Order;
        if (igual(w, "LIMIT")) return Pc::Limit;
        if (igual(w, "RIGHT")) return Pc::Right;
        if (igual(w, "APPLY")) return Pc::Apply;
        if (igual(w, "LEVEL")) return Pc::Level;
        if (igual(w, "BEGIN")) return Pc::Begin;
        break;
    case 6:
        if (igual(w, "SELECT")) return Pc::Select;
        if (igual(w, "HAVING")) return Pc::Having;
        if (igual(w, "EXCEPT")) return Pc::Except;
        if (igual(w, "ISNULL")) return Pc::Isnull;
        if (igual(w, "COMMIT")) return Pc::Commit;
        if (igual(w, "INSERT")) return Pc::Insert;
        if (igual(w, "UPDATE")) return Pc::Update;
        if (igual(w, "DELETE")) return Pc::Delete;
        if (igual(w, "VALUES")) return Pc::Values;
        if (igual(w, "NULLIF")) return Pc::Nullif;
        break;
    case 7:
        if (igual(w, "CONVERT")) return Pc::Convert;
        if (igual(w, "DATEADD")) return Pc::Dateadd;
        if (igual(w, "GETDATE")) return Pc::Getdate;
        if (igual(w, "EXECUTE")) return Pc::Execute;
        if (igual(w, "PERCENT")) return Pc::Percent;
        if (igual(w, "BETWEEN")) return Pc::Between;
        break;
    case 8:
        if (igual(w, "DISTINCT")) return Pc::Distinct;
        if (igual(w, "ROLLBACK")) return Pc::Rollback;
        if (igual(w, "COALESCE")) return Pc::Coalesce;
        break;
    case 9:
        if (igual(w, "INTERSECT")) return Pc::Intersect;
        if (igual(w, "ISOLATION")) return Pc::Isolation;
        if (igual(w, "@@VERSION")) return Pc::Versao;
        break;
    case 11:
        if (igual(w, "TRANSACTION")) return Pc::Transaction;
        break;
    default:
        break;
    }
    return Pc::Nenhuma;
}

// Significant tokens only: blanks and comments are the gaps between them.
void tokeniza(QStringView s, std::vector<Token>& tk) {
    const char16_t* d = s.utf16();
    const std::int32_t n = std::int32_t(s.size());
    std::int32_t i = 0;
    while (i < n) {
        const char16_t c = d[i];
        if (c <= ' ') {
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < n && d[i + 1] == '-') {
            i += 2;
            while (i < n && d[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && d[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(d[i] == '*' && d[i + 1] == '/')) ++i;
            i = std::min(n, i + 2);
            continue;
        }
        Token t{i, 0, Tipo::Simbolo, Pc::Nenhuma, c};
        if (c == '\'' || c == '"' || c == '[') {
            const char16_t fecha = c == '[' ? u']' : c;
            ++i;
            while (i < n) {
                if (d[i] == fecha) {
                    if (i + 1 < n && d[i + 1] == fecha) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            t.tipo = c == '\'' ? Tipo::Texto : Tipo::Ident;
        } else if (c == '?') {
            ++i;
            while (i < n && ehDigito(d[i])) ++i;
            t.tipo = Tipo::Param;
        } else if (ehDigito(c) || (c == '.' && i + 1 < n && ehDigito(d[i + 1]))) {
            ++i;
            while (i < n) {
                const char16_t e = d[i];
                if (ehParteDePalavra(e) || e == '.')
                    ++i;
                else if ((e == '+' || e == '-') && (d[i - 1] == 'e' || d[i - 1] == 'E') && i + 1 < n && ehDigito(d[i + 1]))
                    ++i;
                else
                    break;
            }
            t.tipo = Tipo::Numero;
        } else if (ehInicioPalavra(c)) {
            ++i;
            while (i < n && ehParteDePalavra(d[i])) ++i;
            t.tipo = Tipo::Palavra;
            t.pc = classifica(s.mid(t.ini, i - t.ini));
        } else {
            ++i;
        }
        t.fim = i;
        tk.push_back(t);
    }
}

int diasNoMes(int ano, int mes) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes == 2 && ((ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0)) return 29;
    return dias[mes - 1];
}

void poeDigitos(char16_t*& p, int v, int n) {
    for (int i = n - 1; i >= 0; --i) {
        p[i] = char16_t('0' + v % 10);
        v /= 10;
    }
    p += n;
}

// 'mm/dd/yyyy' or 'mm/dd/yyyy hh:mm[:ss]' (the quotes included) -> 'yyyy-mm-dd hh:mm:ss'.
bool converteDataAmericana(QStringView lit, char16_t* saida) {
    const qsizetype n = lit.size() - 2;
    if (n < 8 || n > 19 || lit.back() != u'\'') return false;
    const char16_t* c = lit.utf16() + 1;
    qsizetype pos = 0;
    auto num = [&](int min, int max, int& v) {
        int d = 0;
        v = 0;
        while (pos < n && d < max && ehDigito(c[pos])) {
            v = v * 10 + (c[pos] - '0');
            ++pos;
            ++d;
        }
        return d >= min;
    };
    auto sep = [&](char16_t s) { return pos < n && c[pos++] == s; };
    int mes, dia, ano, h = 0, mi = 0, se = 0;
    if (!num(1, 2, mes) || !sep('/') || !num(1, 2, dia) || !sep('/') || !num(4, 4, ano)) return false;
    if (pos < n) {
        if (!sep(' ') || !num(1, 2, h) || !sep(':') || !num(2, 2, mi)) return false;
        if (pos < n && (!sep(':') || !num(2, 2, se))) return false;
    }
    if (pos != n || mes < 1 || mes > 12 || dia < 1 || dia > diasNoMes(ano, mes) || h > 23 || mi > 59 || se > 59)
        return false;
    char16_t* p = saida;
    *p++ = '\'';
    poeDigitos(p, ano, 4);
    *p++ = '-';
    poeDigitos(p, mes, 2);
    *p++ = '-';
    poeDigitos(p, dia, 2);
    *p++ = ' ';
    poeDigitos(p, h, 2);
    *p++ = ':';
    poeDigitos(p, mi, 2);
    *p++ = ':';
    poeDigitos(p, se, 2);
    *p++ = '\'';
    return true;
}

bool nivelIsolamento(QStringView w) {
    switch (w.size()) {
    case 4: return igual(w, "READ");
    case 8: return igual(w, "SNAPSHOT");
    case 9: return igual(w, "COMMITTED");
    case 10: return igual(w, "REPEATABLE");
    case 11: return igual(w, "UNCOMMITTED");
    case 12: return igual(w, "SERIALIZABLE");
    default: return false;
    }
}

// Words that may follow a table name and are no alias of it.
bool reservada(QStringView w) {
    static const char* const palavras[] = {
        "WHERE", "ON", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "GROUP", "ORDER", "HAVING",
        "UNION", "EXCEPT", "INTERSECT", "SET", "VALUES", "SELECT", "WITH", "LIMIT", "APPLY", "AS", "USING",
        "NATURAL", "OPTION", "FOR", "INSERT", "UPDATE", "DELETE", "EXEC", "EXECUTE", "BEGIN", "COMMIT",
        "ROLLBACK", "OUTPUT", "DEFAULT", "WHEN", "THEN", "ELSE", "END", "AND", "OR", "NOT", "INTO", "FROM"};
    for (const char* p : palavras)
        if (qsizetype(std::strlen(p)) == w.size() && igual(w, p)) return true;
    return false;
}

// The declared types SQL Server would convert a date text to.
bool tipoDeData(QStringView w) {
    switch (w.size()) {
    case 4: return igual(w, "DATE");
    case 8: return igual(w, "DATETIME");
    case 9: return igual(w, "DATETIME2");
    case 13: return igual(w, "SMALLDATETIME");
    case 14: return igual(w, "DATETIMEOFFSET");
    default: return false;
    }
}

// Words that start a statement: an EXEC's arguments and a TOP's SELECT end before them.
bool iniciaComando(Pc p) {
    switch (p) {
    case Pc::Select: case Pc::Insert: case Pc::Update: case Pc::Delete: case Pc::Begin: case Pc::Commit:
    case Pc::Rollback: case Pc::Exec: case Pc::Execute: case Pc::Set:
        return true;
    default:
        return false;
    }
}

struct Argumento {
    QStringView texto;  // empty: not given
    bool simples = true;
};

class Tradutor {
public:
    Tradutor(const QString& sql, const BuscaObjetoBanco& busca, const BuscaColunasBanco& colunas, int nivel)
        : src_(sql), busca_(busca), colunas_(colunas), nivel_(nivel), tk_(bufferDeTokens(2 * nivel)) {}
    QString traduz();

private:
    struct Quadro {
        int prof;
        QString limite;
        qsizetype posSaida;  // where the SELECT starts in out_
        bool envolvido;      // already inside "SELECT * FROM ("
    };
    // One parenthesis depth (the text outside any is the first).
    struct Nivel {
        enum class Tipo : std::uint8_t { Nenhum, Tupla, Em, Chamada };
        bool emFrom = false;       // inside a FROM clause
        Tipo tipo = Tipo::Nenhum;  // a row of INSERT ... VALUES, an IN list, a function's arguments
        qsizetype ref = -1;        // Em: the last token of the operand; Chamada: the function's name
        int virgulas = 0;          // commas met at this depth
    };
    // The INSERT being read: where its values go.
    struct Insercao {
        bool ativa = false;
        bool valores = false;      // INSERT ... VALUES, else INSERT ... SELECT
        bool listaSelect = false;  // inside the SELECT's list of columns
        bool esperaSelect = false; // the next SELECT at this depth feeds the insert
        int prof = 0;
        qsizetype inicio = 0;      // the VALUES or SELECT token
        int virgulaBase = 0;       // commas at this depth before the SELECT's list
        // Tokens of the table and of the listed columns, named only when a date literal asks.
        qsizetype tabela = -1;
        std::vector<qsizetype> colunas;  // empty: every column of the table, in order
        bool tiposLidos = false;
        const QVector<ColunaBanco>* tipos = nullptr;  // the table's declared columns; none: unknown
    };
    struct Referencia {
        QString tabela;  // lower case; empty for a subquery or a table function
        QString apelido;
    };

    qsizetype total() const { return qsizetype(tk_.size()); }
    QStringView texto(qsizetype ini, qsizetype fim) const { return QStringView(src_).mid(ini, fim - ini); }
    QStringView texto(const Token& t) const { return texto(t.ini, t.fim); }
    bool simbolo(qsizetype k, char16_t c) const {
        return k >= 0 && k < total() && tk_[k].tipo == Tipo::Simbolo && tk_[k].c == c;
    }
    Pc pc(qsizetype k) const { return k >= 0 && k < total() ? tk_[k].pc : Pc::Nenhuma; }
    qsizetype inicio(qsizetype k) const { return k < total() ? tk_[k].ini : src_.size(); }
    bool nome(qsizetype k) const {
        return k >= 0 && k < total() && ((tk_[k].tipo == Tipo::Palavra && tk_[k].c != '@') || tk_[k].tipo == Tipo::Ident);
    }
    QString desaspa(const Token& t) const;
    qsizetype fechamento(qsizetype k) const;
    std::vector<Argumento> argumentos(qsizetype ini, qsizetype fim) const;

    void copiaAte(qsizetype pos) {
        // Room for the usual growth (a date literal gains 9 characters) in one allocation.
        if (!mudou_ && out_.isEmpty()) out_.reserve(src_.size() + src_.size() / 4 + 64);
        if (pos > copiado_) {
            out_.append(texto(copiado_, pos));
            copiado_ = pos;
        }
    }
    void substitui(qsizetype ini, qsizetype fim, QStringView novo) {
        copiaAte(ini);
        out_.append(novo);
        copiado_ = std::max(copiado_, fim);
        mudou_ = true;
    }
    void insere(qsizetype pos, QStringView novo) {
        copiaAte(pos);
        out_.append(novo);
        mudou_ = true;
    }

    bool posicaoDeTabela(qsizetype k) const;
    void terminaQuadros(qsizetype k);
    qsizetype palavra(qsizetype k, bool& emitido);
    qsizetype top(qsizetype k, bool& emitido);
    qsizetype conversao(qsizetype k);
    qsizetype isolamento(qsizetype k, bool& emitido);
    // Past "SET TRANSACTION ISOLATION LEVEL <level>[;]" from token k; k when it is not there.
    qsizetype passaIsolamento(qsizetype k) const;
    qsizetype exec(qsizetype k);
    qsizetype funcaoTabela(qsizetype k);
    QString expande(const ObjetoBanco& obj, const std::vector<Argumento>& args) const;
    void dataLiteral(qsizetype k);

    void abreNivel(qsizetype k);
    void leInsercao(qsizetype k);
    void acompanhaInsercao(qsizetype k);
    bool encontraData(qsizetype k);
    bool itemDoSelect(qsizetype k) const;
    bool colunaInseridaData(int i);
    bool dataAntes(qsizetype e);
    bool dataDepois(qsizetype s);
    bool expressaoData(qsizetype ini, qsizetype fim);
    bool chamadaData(qsizetype nome, qsizetype abre, qsizetype fecha);
    bool primeiroArgumentoData(qsizetype abre, qsizetype fecha);
    bool colunaData(qsizetype qualificador, qsizetype coluna);
    bool colunaDeTabela(const QString& tabela, const QString& coluna, bool& achou) const;
    qsizetype abertura(qsizetype e) const;
    const std::vector<Referencia>& referencias();
    qsizetype leReferencia(qsizetype j);

    const QString& src_;
    const BuscaObjetoBanco& busca_;
    const BuscaColunasBanco& colunas_;
    const int nivel_;
    std::vector<Token>& tk_;
    QString out_;
    qsizetype copiado_ = 0;
    qsizetype fimUltimo_ = 0;  // end of the last significant token that stays
    bool mudou_ = false;
    bool isolamento_ = false;
    bool fim_ = false;
    int prof_ = 0;
    std::vector<Nivel> niveis_;  // per parenthesis depth
    std::vector<Quadro> quadros_;
    Insercao insercao_;
    std::vector<Referencia> refs_;  // the tables the text names, read on the first need
    bool refsLidas_ = false;
};

QString Tradutor::desaspa(const Token& t) const {
    if (t.tipo != Tipo::Ident) return texto(t).toString();
    QString s = texto(t.ini + 1, std::max(t.ini + 1, t.fim - 1)).toString();
    const QChar fecha = t.c == '[' ? QChar(']') : QChar(t.c);
    s.replace(QString(2, fecha), QString(fecha));
    return s;
}

qsizetype Tradutor::fechamento(qsizetype k) const {
    int p = 0;
    for (qsizetype i = k; i < total(); ++i) {
        if (tk_[i].tipo != Tipo::Simbolo) continue;
        if (tk_[i].c == '(')
            ++p;
        else if (tk_[i].c == ')' && --p == 0)
            return i;
    }
    return -1;
}

std::vector<Argumento> Tradutor::argumentos(qsizetype ini, qsizetype fim) const {
    std::vector<Argumento> r;
    if (ini >= fim) return r;
    int p = 0;
    qsizetype a = ini;
    auto fecha = [&](qsizetype f) {
        Argumento arg;
        if (a < f) {
            arg.texto = texto(tk_[a].ini, tk_[f - 1].fim);
            arg.simples = f - a == 1;
        }
        r.push_back(arg);
    };
    for (qsizetype i = ini; i < fim; ++i) {
        if (tk_[i].tipo != Tipo::Simbolo) continue;
        if (tk_[i].c == '(') ++p;
        else if (tk_[i].c == ')') --p;
        else if (tk_[i].c == ',' && p == 0) {
            fecha(i);
            a = i + 1;
        }
    }
    fecha(fim);
    return r;
}

QString Tradutor::traduz() {
    if (nivel_ > 32)
        throw ErroBanco(erro::Sintaxe, OrigemProvedor,
                        QStringLiteral("Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32)."),
                        QStringLiteral("42000"), 217);
    tokeniza(src_, tk_);
    niveis_.push_back({});
    const qsizetype n = total();
    for (qsizetype k = 0; k < n && !fim_; ++k) {
        if (!quadros_.empty()) terminaQuadros(k);
        const Token& t = tk_[k];
        bool emitido = true;
        switch (t.tipo) {
        case Tipo::Simbolo:
            if (t.c == '(') {
                abreNivel(k);
            } else if (t.c == ')') {
                if (prof_ > 0) {
                    --prof_;
                    niveis_.pop_back();
                }
            } else if (t.c == ',') {
                ++niveis_.back().virgulas;
            } else if (t.c == ';') {
                niveis_.back().emFrom = false;
                if (prof_ <= insercao_.prof) insercao_.ativa = false;
            }
            break;
        case Tipo::Texto:
            dataLiteral(k);
            break;
        case Tipo::Palavra:
            k = palavra(k, emitido);
            break;
        case Tipo::Ident:
            if (posicaoDeTabela(k)) k = funcaoTabela(k);
            break;
        default:
            break;
        }
        if (emitido) fimUltimo_ = tk_[k].fim;
    }
    terminaQuadros(n);
    if (!mudou_) return src_;
    copiaAte(src_.size());
    return out_;
}

bool Tradutor::posicaoDeTabela(qsizetype k) const {
    if (k == 0) return false;
    const Token& a = tk_[k - 1];
    if (a.pc == Pc::From || a.pc == Pc::Join || a.pc == Pc::Apply) return true;
    return a.tipo == Tipo::Simbolo && a.c == ',' && niveis_.back().emFrom;
}

// Closes the TOP selects that end at token k (k == total(): the end of the text).
void Tradutor::terminaQuadros(qsizetype k) {
    while (!quadros_.empty()) {
        const Quadro& q = quadros_.back();
        bool composto = false;
        if (k < total()) {
            const Token& t = tk_[k];
            bool termina = false;
            if (t.tipo == Tipo::Simbolo)
                termina = (t.c == ')' || t.c == ';') && prof_ <= q.prof;
            else if (t.pc == Pc::Union || t.pc == Pc::Except || t.pc == Pc::Intersect)
                termina = composto = prof_ <= q.prof;
            else if (iniciaComando(t.pc))
                termina = prof_ <= q.prof;
            if (!termina) return;
        }
        QString fim = QStringLiteral(" LIMIT ") + q.limite;
        if (q.envolvido || composto) fim += u')';
        insere(std::max(fimUltimo_, copiado_), fim);
        // The TOP belongs to this SELECT alone, not to the whole compound.
        if (composto && !q.envolvido) out_.insert(q.posSaida, QStringLiteral("SELECT * FROM ("));
        quadros_.pop_back();
    }
}

qsizetype Tradutor::palavra(qsizetype k, bool& emitido) {
    const Token& t = tk_[k];
    if (insercao_.ativa && prof_ <= insercao_.prof) acompanhaInsercao(k);
    switch (t.pc) {
    case Pc::Select:
        niveis_.back().emFrom = false;
        return top(k, emitido);
    case Pc::From:
        niveis_.back().emFrom = true;
        return k;
    case Pc::Where: case Pc::Group: case Pc::Order: case Pc::Having: case Pc::Limit:
    case Pc::Union: case Pc::Except: case Pc::Intersect:
        niveis_.back().emFrom = false;
        return k;
    case Pc::Insert:
        leInsercao(k);
        return k;
    case Pc::Isnull:
        if (simbolo(k + 1, '(')) substitui(t.ini, t.fim, u"ifnull");
        return k;
    case Pc::Left:
        if (simbolo(k + 1, '(')) substitui(t.ini, t.fim, u"vt_left");
        return k;
    case Pc::Right:
        if (simbolo(k + 1, '(')) substitui(t.ini, t.fim, u"vt_right");
        return k;
    case Pc::Getdate:
        if (simbolo(k + 1, '(')) substitui(t.ini, t.fim, u"vt_getdate");
        return k;
    case Pc::Convert: case Pc::Dateadd:
        return conversao(k);
    case Pc::Versao:
        substitui(t.ini, t.fim, u"(SELECT versao FROM vt_servidor)");
        return k;
    case Pc::Set:
        return isolamento(k, emitido);
    case Pc::Begin:
        // The wrapper's BEGIN TRAN: the batch may already run inside the caller's transaction.
        if (isolamento_ && (pc(k + 1) == Pc::Tran || pc(k + 1) == Pc::Transaction)) {
            qsizetype j = k + 2;
            if (simbolo(j, ';')) ++j;
            substitui(t.ini, inicio(j), {});
            emitido = false;
            return j - 1;
        }
        return k;
    case Pc::Commit:
        if (isolamento_) {
            qsizetype j = k + 1;
            if (pc(j) == Pc::Tran || pc(j) == Pc::Transaction) ++j;
            while (simbolo(j, ';')) ++j;
            // The level the read puts back: the embedded engine never left its own.
            j = passaIsolamento(j);
            if (j == total()) {
                substitui(t.ini, src_.size(), {});
                emitido = false;
                fim_ = true;
                return k;
            }
        }
        return k;
    case Pc::Exec: case Pc::Execute:
        return prof_ == 0 ? exec(k) : k;
    default:
        return posicaoDeTabela(k) ? funcaoTabela(k) : k;
    }
}

qsizetype Tradutor::top(qsizetype k, bool& emitido) {
    qsizetype j = k + 1;
    if (pc(j) == Pc::Distinct || pc(j) == Pc::All) ++j;
    if (pc(j) != Pc::Top) return k;
    const qsizetype m = j + 1;
    qsizetype fimTop;
    QString limite;
    if (simbolo(m, '(')) {
        const qsizetype e = fechamento(m);
        if (e < 0 || e == m + 1) return k;
        // A marker moved to the end would take the value of the caller's later markers.
        for (qsizetype i = m + 1; i < e; ++i)
            if (tk_[i].tipo == Tipo::Param) return k;
        limite = texto(tk_[m + 1].ini, tk_[e - 1].fim).toString();
        fimTop = e;
    } else if (m < total() && tk_[m].tipo == Tipo::Numero) {
        limite = texto(tk_[m]).toString();
        fimTop = m;
    } else {
        return k;
    }
    if (pc(fimTop + 1) == Pc::Percent || pc(fimTop + 1) == Pc::With) return k;  // no LIMIT equivalent

    const Pc antes = pc(k - 1);
    const bool aposComposto = antes == Pc::Union || antes == Pc::Except || antes == Pc::Intersect ||
                              (antes == Pc::All && pc(k - 2) == Pc::Union);
    copiaAte(tk_[k].ini);
    quadros_.push_back({prof_, limite, out_.size(), aposComposto});
    if (aposComposto) out_.append(u"SELECT * FROM (");
    // Drops "TOP n" and the blanks after it.
    copiaAte(tk_[j].ini);
    copiado_ = inicio(fimTop + 1);
    mudou_ = true;
    fimUltimo_ = tk_[j - 1].fim;
    emitido = false;
    return fimTop;
}

// CONVERT(type, x[, style]) -> vt_convert('type', x[, style]); DATEADD(unit, n, x) -> vt_dateadd('unit', n, x).
qsizetype Tradutor::conversao(qsizetype k) {
    if (!simbolo(k + 1, '(')) return k;
    const qsizetype fecha = fechamento(k + 1);
    if (fecha < 0) return k;
    qsizetype v = k + 2;
    int p = 0;
    for (; v < fecha; ++v) {
        if (tk_[v].tipo != Tipo::Simbolo) continue;
        if (tk_[v].c == '(') ++p;
        else if (tk_[v].c == ')') --p;
        else if (tk_[v].c == ',' && p == 0) break;
    }
    if (v >= fecha || v == k + 2) return k;
    QString novo;
    if (tk_[k].pc == Pc::Convert) {
        QString tipo = texto(tk_[k + 2].ini, tk_[v - 1].fim).toString();
        tipo.replace(u'\'', QStringLiteral("''"));
        novo = QStringLiteral("vt_convert('") + tipo + u'\'';
    } else {
        if (v != k + 3 || tk_[k + 2].tipo != Tipo::Palavra) return k;
        novo = QStringLiteral("vt_dateadd('") + texto(tk_[k + 2]).toString() + u'\'';
    }
    substitui(tk_[k].ini, tk_[v].ini, novo);
    ++prof_;  // the call's parenthesis went out with the replaced text
    niveis_.push_back({});
    return v - 1;
}

qsizetype Tradutor::passaIsolamento(qsizetype k) const {
    if (pc(k) != Pc::Set || pc(k + 1) != Pc::Transaction || pc(k + 2) != Pc::Isolation || pc(k + 3) != Pc::Level) return k;
    qsizetype j = k + 4;
    while (j < total() && tk_[j].tipo == Tipo::Palavra && nivelIsolamento(texto(tk_[j]))) ++j;
    if (simbolo(j, ';')) ++j;
    return j;
}

qsizetype Tradutor::isolamento(qsizetype k, bool& emitido) {
    const qsizetype j = passaIsolamento(k);
    if (j == k) return k;
    substitui(tk_[k].ini, inicio(j), {});
    isolamento_ = true;
    emitido = false;
    return j - 1;
}

qsizetype Tradutor::exec(qsizetype k) {
    qsizetype j = k + 1;
    if (!nome(j)) return k;  // EXEC('...'), EXEC @r = ...: not ours
    while (simbolo(j + 1, '.') && nome(j + 2)) j += 2;
    const QString escrito = texto(tk_[k + 1].ini, tk_[j].fim).toString();
    qsizetype m = j + 1;
    int p = 0;
    for (; m < total(); ++m) {
        const Token& a = tk_[m];
        if (a.tipo == Tipo::Simbolo) {
            if (a.c == '(') ++p;
            else if (a.c == ')') --p;
            else if (a.c == ';' && p <= 0) break;
        } else if (p <= 0 && iniciaComando(a.pc)) {
            break;
        }
    }
    const ObjetoBanco* obj = busca_ ? busca_(desaspa(tk_[j])) : nullptr;
    if (!obj || obj->funcao)
        throw ErroBanco(erro::Sintaxe, OrigemProvedor, QStringLiteral("Could not find stored procedure '%1'.").arg(escrito),
                        QStringLiteral("42000"), 2812);
    QString corpo = expande(*obj, argumentos(j + 1, m));
    // The next statement followed without a semicolon.
    if (m < total() && !simbolo(m, ';') && !corpo.isEmpty()) corpo += u';';
    substitui(tk_[k].ini, tk_[m - 1].fim, corpo);
    return m - 1;
}

qsizetype Tradutor::funcaoTabela(qsizetype k) {
    if (!nome(k) || !busca_) return k;
    qsizetype j = k;
    while (simbolo(j + 1, '.') && nome(j + 2)) j += 2;
    if (!simbolo(j + 1, '(')) return k;
    const qsizetype e = fechamento(j + 1);
    if (e < 0) return k;
    const ObjetoBanco* obj = busca_(desaspa(tk_[j]));
    if (!obj || !obj->funcao) return k;
    const QString corpo = expande(*obj, argumentos(j + 2, e));
    substitui(tk_[k].ini, tk_[e].fim, QString(u'(' + corpo + u')'));
    return e;
}

// The body with ?n replaced by the n-th argument (NULL when not given), translated in turn.
QString Tradutor::expande(const ObjetoBanco& obj, const std::vector<Argumento>& args) const {
    const QString& corpo = obj.corpo;
    std::vector<Token>& tk = bufferDeTokens(2 * nivel_ + 1);
    tokeniza(corpo, tk);
    // Up to the last token that is not a semicolon: the body may go inside parentheses.
    qsizetype fim = 0;
    for (auto it = tk.rbegin(); it != tk.rend(); ++it)
        if (!(it->tipo == Tipo::Simbolo && it->c == ';')) {
            fim = it->fim;
            break;
        }
    QString s;
    s.reserve(fim + 16);
    qsizetype copiado = 0;
    for (const Token& t : tk) {
        if (t.fim > fim) break;
        if (t.tipo != Tipo::Param || t.fim - t.ini < 2) continue;
        const int n = QStringView(corpo).mid(t.ini + 1, t.fim - t.ini - 1).toInt();
        s.append(QStringView(corpo).mid(copiado, t.ini - copiado));
        if (n >= 1 && n <= int(args.size()) && !args[n - 1].texto.isEmpty()) {
            const Argumento& a = args[n - 1];
            if (a.simples) {
                s.append(a.texto);
            } else {
                s.append(u'(');
                s.append(a.texto);
                s.append(u')');
            }
        } else {
            s.append(u"NULL");
        }
        copiado = t.fim;
    }
    s.append(QStringView(corpo).mid(copiado, fim - copiado));
    return Tradutor(s, busca_, colunas_, nivel_ + 1).traduz();
}

// SQL Server turns a text into a date only where it meets a date: a date column it is stored in or
// compared with, or a date function. Every other text, however much it looks like a date (a lot
// "01/02/2026"), stays as written. Inside DATEADD and CONVERT the helper functions read the text
// themselves, with the style given.
void Tradutor::dataLiteral(qsizetype k) {
    const Token& t = tk_[k];
    char16_t iso[21];
    if (converteDataAmericana(texto(t), iso) && encontraData(k)) substitui(t.ini, t.fim, QStringView(iso, 21));
}

void Tradutor::abreNivel(qsizetype k) {
    Nivel n;
    const Pc antes = pc(k - 1);
    if (insercao_.ativa && insercao_.valores && prof_ == insercao_.prof && k > insercao_.inicio &&
        (antes == Pc::Values || simbolo(k - 1, ','))) {
        n.tipo = Nivel::Tipo::Tupla;
    } else if (antes == Pc::In) {
        n.tipo = Nivel::Tipo::Em;
        n.ref = pc(k - 2) == Pc::Not ? k - 3 : k - 2;
    } else if (nome(k - 1)) {
        n.tipo = Nivel::Tipo::Chamada;
        n.ref = k - 1;
    }
    ++prof_;
    niveis_.push_back(n);
}

// INSERT [INTO] table [(columns)] VALUES ... | SELECT ...
void Tradutor::leInsercao(qsizetype k) {
    insercao_ = {};
    qsizetype j = k + 1;
    if (pc(j) == Pc::Into) ++j;
    if (!nome(j)) return;
    while (simbolo(j + 1, '.') && nome(j + 2)) j += 2;
    Insercao i;
    i.tabela = j;
    ++j;
    if (simbolo(j, '(')) {
        const qsizetype e = fechamento(j);
        if (e < 0) return;
        for (qsizetype c = j + 1; c < e; ++c)
            if (nome(c) && (simbolo(c + 1, ',') || c + 1 == e)) i.colunas.push_back(c);
        j = e + 1;
    }
    if (pc(j) == Pc::Values) {
        i.valores = true;
    } else if (pc(j) == Pc::Select) {
        i.esperaSelect = true;
    } else {
        return;
    }
    i.ativa = true;
    i.prof = prof_;
    i.inicio = j;
    insercao_ = std::move(i);
}

// The words at the INSERT's depth: where its SELECT's list starts and ends, and where the statement ends.
void Tradutor::acompanhaInsercao(qsizetype k) {
    Insercao& i = insercao_;
    switch (tk_[k].pc) {
    case Pc::Select:
        if (!i.valores && i.esperaSelect && prof_ == i.prof) {
            i.esperaSelect = false;
            i.listaSelect = true;
            i.virgulaBase = niveis_.back().virgulas;
        } else {
            i.ativa = false;  // a statement of its own
        }
        break;
    case Pc::Union: case Pc::Except: case Pc::Intersect:
        i.listaSelect = false;
        i.esperaSelect = !i.valores;
        break;
    case Pc::From: case Pc::Where: case Pc::Group: case Pc::Order: case Pc::Having: case Pc::Limit:
        i.listaSelect = false;
        break;
    default:
        if (iniciaComando(tk_[k].pc)) i.ativa = false;
        break;
    }
}

bool Tradutor::encontraData(qsizetype k) {
    const Nivel& n = niveis_.back();
    const bool elemento = (simbolo(k - 1, '(') || simbolo(k - 1, ',')) && (simbolo(k + 1, ',') || simbolo(k + 1, ')'));
    if (elemento) {
        switch (n.tipo) {
        case Nivel::Tipo::Tupla:
            return colunaInseridaData(n.virgulas);
        case Nivel::Tipo::Em:
            return dataAntes(n.ref);
        case Nivel::Tipo::Chamada: {
            // ISNULL(date, 'text') and its kin take the type of their first argument.
            const Pc f = pc(n.ref);
            if (n.virgulas > 0 && (f == Pc::Isnull || f == Pc::Coalesce || f == Pc::Nullif))
                return primeiroArgumentoData(n.ref + 1, fechamento(n.ref + 1));
            return false;
        }
        case Nivel::Tipo::Nenhum:
            break;
        }
    }
    if (insercao_.ativa && insercao_.listaSelect && prof_ == insercao_.prof && itemDoSelect(k))
        return colunaInseridaData(n.virgulas - insercao_.virgulaBase);

    // A comparison (or SET's assignment): = <> != < > <= >= !< !>
    auto operador = [&](qsizetype i) {
        return i >= 0 && i < total() && tk_[i].tipo == Tipo::Simbolo &&
               (tk_[i].c == '=' || tk_[i].c == '<' || tk_[i].c == '>' || tk_[i].c == '!');
    };
    auto junto = [&](qsizetype a, qsizetype b) { return tk_[a].fim == tk_[b].ini; };
    if (operador(k - 1) && !simbolo(k - 1, '!')) {
        qsizetype ini = k - 1;
        if (operador(ini - 1) && junto(ini - 1, ini) && !simbolo(ini - 1, '=')) --ini;
        return dataAntes(ini - 1);
    }
    if (operador(k + 1)) {
        qsizetype fim = k + 1;
        if (operador(fim + 1) && junto(fim, fim + 1) && !simbolo(fim + 1, '!')) ++fim;
        return dataDepois(fim + 1);
    }
    // x [NOT] BETWEEN 'a' AND 'b'
    qsizetype b = -1;
    if (pc(k - 1) == Pc::Between) b = k - 1;
    else if (pc(k - 1) == Pc::And && pc(k - 3) == Pc::Between) b = k - 3;
    if (b >= 0) return dataAntes(pc(b - 1) == Pc::Not ? b - 2 : b - 1);
    return false;
}

// A literal that is a whole item of a SELECT's list.
bool Tradutor::itemDoSelect(qsizetype k) const {
    const Pc antes = pc(k - 1);
    if (!(antes == Pc::Select || antes == Pc::Distinct || antes == Pc::All || simbolo(k - 1, ','))) return false;
    if (k + 1 >= total()) return true;
    switch (pc(k + 1)) {
    case Pc::From: case Pc::Union: case Pc::Except: case Pc::Intersect: case Pc::Where: case Pc::As:
    case Pc::Group: case Pc::Order:
        return true;
    default:
        return simbolo(k + 1, ',') || simbolo(k + 1, ';');
    }
}

bool Tradutor::colunaInseridaData(int i) {
    Insercao& ins = insercao_;
    if (!ins.tiposLidos) {
        ins.tiposLidos = true;
        ins.tipos = colunas_ ? colunas_(desaspa(tk_[ins.tabela]).toLower()) : nullptr;
    }
    const QVector<ColunaBanco>* cols = ins.tipos;
    if (!cols || i < 0) return false;
    if (ins.colunas.empty()) return i < cols->size() && (*cols)[i].data;
    if (i >= qsizetype(ins.colunas.size())) return false;
    // Only the column asked for, named without a copy: a row's insert lists a dozen columns and
    // has one date literal.
    const Token& t = tk_[ins.colunas[size_t(i)]];
    const QString desaspado = t.tipo == Tipo::Ident ? desaspa(t) : QString();
    const QStringView nome = t.tipo == Tipo::Ident ? QStringView(desaspado) : texto(t);
    for (const ColunaBanco& c : *cols)
        if (nome.compare(c.nome, Qt::CaseInsensitive) == 0) return c.data;
    return false;
}

qsizetype Tradutor::abertura(qsizetype e) const {
    int p = 0;
    for (qsizetype i = e; i >= 0; --i) {
        if (tk_[i].tipo != Tipo::Simbolo) continue;
        if (tk_[i].c == ')')
            ++p;
        else if (tk_[i].c == '(' && --p == 0)
            return i;
    }
    return -1;
}

// The operand that ends at token e: a column, a call or a parenthesis.
bool Tradutor::dataAntes(qsizetype e) {
    if (e < 0) return false;
    qsizetype ini = e;
    if (simbolo(e, ')')) {
        ini = abertura(e);
        if (ini < 0) return false;
        if (nome(ini - 1)) --ini;
    } else if (!nome(e)) {
        return false;
    }
    while (ini >= 2 && simbolo(ini - 1, '.') && nome(ini - 2)) ini -= 2;
    return expressaoData(ini, e);
}

// The operand that starts at token s.
bool Tradutor::dataDepois(qsizetype s) {
    qsizetype fim;
    if (simbolo(s, '(')) {
        fim = fechamento(s);
    } else if (nome(s)) {
        fim = s;
        while (simbolo(fim + 1, '.') && nome(fim + 2)) fim += 2;
        if (simbolo(fim + 1, '(')) fim = fechamento(fim + 1);
    } else {
        return false;
    }
    return fim >= 0 && expressaoData(s, fim);
}

// A date column, a call that gives a date, or one of them in parentheses: tokens ini to fim.
bool Tradutor::expressaoData(qsizetype ini, qsizetype fim) {
    if (ini > fim) return false;
    if (simbolo(ini, '(')) return fechamento(ini) == fim && expressaoData(ini + 1, fim - 1);
    if (!nome(ini)) return false;
    qsizetype j = ini;
    while (j + 2 <= fim && simbolo(j + 1, '.') && nome(j + 2)) j += 2;
    if (j == fim) return colunaData(j > ini ? j - 2 : -1, j);
    if (!simbolo(j + 1, '(') || fechamento(j + 1) != fim) return false;
    return chamadaData(j, j + 1, fim);
}

bool Tradutor::chamadaData(qsizetype nome, qsizetype abre, qsizetype fecha) {
    switch (pc(nome)) {
    case Pc::Getdate: case Pc::Dateadd:
        return true;
    case Pc::Convert:
        return abre + 1 < fecha && tk_[abre + 1].tipo == Tipo::Palavra && tipoDeData(texto(tk_[abre + 1]));
    case Pc::Cast: {
        // CAST(x AS type[(n)])
        qsizetype t = fecha - 1;
        if (simbolo(t, ')')) t = abertura(t) - 1;
        return t > abre && pc(t - 1) == Pc::As && tk_[t].tipo == Tipo::Palavra && tipoDeData(texto(tk_[t]));
    }
    case Pc::Isnull: case Pc::Coalesce: case Pc::Nullif: case Pc::Max: case Pc::Min:
        return primeiroArgumentoData(abre, fecha);
    default:
        return false;
    }
}

bool Tradutor::primeiroArgumentoData(qsizetype abre, qsizetype fecha) {
    if (fecha < 0) return false;
    int p = 0;
    qsizetype fim = fecha;
    for (qsizetype i = abre + 1; i < fecha; ++i) {
        if (tk_[i].tipo != Tipo::Simbolo) continue;
        if (tk_[i].c == '(') ++p;
        else if (tk_[i].c == ')') --p;
        else if (tk_[i].c == ',' && p == 0) {
            fim = i;
            break;
        }
    }
    return expressaoData(abre + 1, fim - 1);
}

// A column named in the text: of the table its qualifier names, else of the first table of the
// text that has a column of that name.
bool Tradutor::colunaData(qsizetype qualificador, qsizetype coluna) {
    if (!colunas_) return false;
    const QString nome = desaspa(tk_[coluna]).toLower();
    bool achou = false;
    if (qualificador >= 0) {
        // An alias first: UPDATE a SET a.x = ... FROM t a names the alias as if it were a table.
        const QString q = desaspa(tk_[qualificador]).toLower();
        for (const Referencia& r : referencias())
            if (r.apelido == q) return colunaDeTabela(r.tabela, nome, achou);
        return colunaDeTabela(q, nome, achou);
    }
    for (const Referencia& r : referencias()) {
        const bool data = colunaDeTabela(r.tabela, nome, achou);
        if (achou) return data;
    }
    return false;
}

bool Tradutor::colunaDeTabela(const QString& tabela, const QString& coluna, bool& achou) const {
    achou = false;
    if (tabela.isEmpty()) return false;
    const QVector<ColunaBanco>* cols = colunas_(tabela);
    if (!cols) return false;
    for (const ColunaBanco& c : *cols)
        if (c.nome == coluna) {
            achou = true;
            return c.data;
        }
    return false;
}

const std::vector<Tradutor::Referencia>& Tradutor::referencias() {
    if (refsLidas_) return refs_;
    refsLidas_ = true;
    for (qsizetype k = 0; k < total(); ++k) {
        const Pc p = tk_[k].pc;
        if (p != Pc::From && p != Pc::Join && p != Pc::Update && p != Pc::Into && p != Pc::Delete) continue;
        qsizetype j = k + 1;
        for (;;) {
            j = leReferencia(j);
            if (p != Pc::From || !simbolo(j, ',')) break;
            ++j;
        }
    }
    return refs_;
}

// table [[AS] alias], (subquery) [AS] alias or function(...) [AS] alias; the token after it.
qsizetype Tradutor::leReferencia(qsizetype j) {
    Referencia r;
    if (simbolo(j, '(')) {
        const qsizetype e = fechamento(j);
        if (e < 0) return j;
        j = e + 1;
    } else if (nome(j) && !(tk_[j].tipo == Tipo::Palavra && reservada(texto(tk_[j])))) {
        while (simbolo(j + 1, '.') && nome(j + 2)) j += 2;
        r.tabela = desaspa(tk_[j]).toLower();
        ++j;
        if (simbolo(j, '(')) {
            const qsizetype e = fechamento(j);
            if (e < 0) return j;
            j = e + 1;
            r.tabela.clear();
        }
    } else {
        return j;
    }
    if (pc(j) == Pc::As) ++j;
    if (nome(j) && !reservada(texto(tk_[j]))) r.apelido = desaspa(tk_[j++]).toLower();
    if (!r.tabela.isEmpty() || !r.apelido.isEmpty()) refs_.push_back(std::move(r));
    return j;
}

}  // namespace

QString traduzTsql(const QString& sql, const BuscaObjetoBanco& busca, const BuscaColunasBanco& colunas) {
    return Tradutor(sql, busca, colunas, 0).traduz();
}

}  // namespace db
