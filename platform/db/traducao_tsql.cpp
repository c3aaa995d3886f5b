#include "platform/db/traducao_tsql.h"
#include "platform/db/erro_banco.h"
#include <QChar>
#include <cstdint>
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
    Level, Begin, Commit, Rollback, Exec, Execute, Insert, Update, Delete, Percent, With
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
inline bool ehInicioPalavra(char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '@' || c == '#' ||
           (c >= 0x80 && QChar(c).isLetter());
}
inline bool ehParteDePalavra(char16_t c) { return ehInicioPalavra(c) || ehDigito(c) || c == '$'; }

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
    case 3:
        if (igual(w, "TOP")) return Pc::Top;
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
        break;
    case 7:
        if (igual(w, "CONVERT")) return Pc::Convert;
        if (igual(w, "DATEADD")) return Pc::Dateadd;
        if (igual(w, "GETDATE")) return Pc::Getdate;
        if (igual(w, "EXECUTE")) return Pc::Execute;
        if (igual(w, "PERCENT")) return Pc::Percent;
        break;
    case 8:
        if (igual(w, "DISTINCT")) return Pc::Distinct;
        if (igual(w, "ROLLBACK")) return Pc::Rollback;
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
    Tradutor(const QString& sql, const BuscaObjetoBanco& busca, int nivel)
        : src_(sql), busca_(busca), nivel_(nivel), tk_(bufferDeTokens(2 * nivel)) {}
    QString traduz();

private:
    struct Quadro {
        int prof;
        QString limite;
        qsizetype posSaida;  // where the SELECT starts in out_
        bool envolvido;      // already inside "SELECT * FROM ("
    };

    qsizetype total() const { return qsizetype(tk_.size()); }
    QStringView texto(qsizetype ini, qsizetype fim) const { return QStringView(src_).mid(ini, fim - ini); }
    QStringView texto(const Token& t) const { return texto(t.ini, t.fim); }
    bool simbolo(qsizetype k, char16_t c) const { return k < total() && tk_[k].tipo == Tipo::Simbolo && tk_[k].c == c; }
    Pc pc(qsizetype k) const { return k >= 0 && k < total() ? tk_[k].pc : Pc::Nenhuma; }
    qsizetype inicio(qsizetype k) const { return k < total() ? tk_[k].ini : src_.size(); }
    bool nome(qsizetype k) const {
        return k < total() && ((tk_[k].tipo == Tipo::Palavra && tk_[k].c != '@') || tk_[k].tipo == Tipo::Ident);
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
    qsizetype exec(qsizetype k);
    qsizetype funcaoTabela(qsizetype k);
    QString expande(const ObjetoBanco& obj, const std::vector<Argumento>& args) const;
    void dataLiteral(qsizetype k);

    const QString& src_;
    const BuscaObjetoBanco& busca_;
    const int nivel_;
    std::vector<Token>& tk_;
    QString out_;
    qsizetype copiado_ = 0;
    qsizetype fimUltimo_ = 0;  // end of the last significant token that stays
    bool mudou_ = false;
    bool isolamento_ = false;
    bool fim_ = false;
    int prof_ = 0;
    std::vector<bool> emFrom_;  // per parenthesis depth: inside a FROM clause
    std::vector<Quadro> quadros_;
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
    emFrom_.push_back(false);
    const qsizetype n = total();
    for (qsizetype k = 0; k < n && !fim_; ++k) {
        if (!quadros_.empty()) terminaQuadros(k);
        const Token& t = tk_[k];
        bool emitido = true;
        switch (t.tipo) {
        case Tipo::Simbolo:
            if (t.c == '(') {
                ++prof_;
                emFrom_.push_back(false);
            } else if (t.c == ')') {
                if (prof_ > 0) {
                    --prof_;
                    emFrom_.pop_back();
                }
            } else if (t.c == ';') {
                emFrom_.back() = false;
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
    return a.tipo == Tipo::Simbolo && a.c == ',' && emFrom_.back();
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
    switch (t.pc) {
    case Pc::Select:
        emFrom_.back() = false;
        return top(k, emitido);
    case Pc::From:
        emFrom_.back() = true;
        return k;
    case Pc::Where: case Pc::Group: case Pc::Order: case Pc::Having: case Pc::Limit:
    case Pc::Union: case Pc::Except: case Pc::Intersect:
        emFrom_.back() = false;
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
    emFrom_.push_back(false);
    return v - 1;
}

qsizetype Tradutor::isolamento(qsizetype k, bool& emitido) {
    if (pc(k + 1) != Pc::Transaction || pc(k + 2) != Pc::Isolation || pc(k + 3) != Pc::Level) return k;
    qsizetype j = k + 4;
    while (j < total() && tk_[j].tipo == Tipo::Palavra && nivelIsolamento(texto(tk_[j]))) ++j;
    if (simbolo(j, ';')) ++j;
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
    return Tradutor(s, busca_, nivel_ + 1).traduz();
}

void Tradutor::dataLiteral(qsizetype k) {
    const Token& t = tk_[k];
    char16_t iso[21];
    if (converteDataAmericana(texto(t), iso)) substitui(t.ini, t.fim, QStringView(iso, 21));
}

}  // namespace

QString traduzTsql(const QString& sql, const BuscaObjetoBanco& busca) { return Tradutor(sql, busca, 0).traduz(); }

}  // namespace db
