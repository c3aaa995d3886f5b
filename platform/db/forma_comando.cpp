/*
 * Turns one SELECT, INSERT, UPDATE or DELETE into a parameterised form in a single pass over its
 * bytes. It copies the text into f.texto and puts "?" in place of each quoted text or whole number
 * that stands where a value is compared, listed in an IN list or given in a VALUES row. Each value
 * taken out, and each "?" the caller already wrote, becomes a marker in text order, and the texts
 * taken out are stored unquoted in f.textos. Clause state is kept per parenthesis level, so a
 * subquery's clauses do not leak into its caller. Another statement after ";", numbered or named
 * markers, unbalanced parentheses or unclosed quotes make it return false.
 */
#include "platform/db/forma_comando.h"
#include <QVarLengthArray>
#include <charconv>
#include <cstring>

namespace db {

namespace {

bool ehEspaco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool ehDigito(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as letters, so every byte of a UTF-8 sequence stays inside a name.
bool ehInicioPalavra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || uchar(c) >= 0x80; }
bool ehPalavra(char c) { return ehInicioPalavra(c) || ehDigito(c) || c == '$'; }

// ASCII-only case folding: lower-case letters of p are raised before the compare, so chave must
// already be upper case; a length mismatch fails at once.
bool palavraIgual(const char* p, qsizetype n, const char* chave) {
    const qsizetype m = qsizetype(std::strlen(chave));
    if (n != m) return false;
    for (qsizetype i = 0; i < n; ++i) {
        char c = p[i];
        if (c >= 'a' && c <= 'z') c = char(c - 32);
        if (c != chave[i]) return false;
    }
    return true;
}

// Past the comment starting at i, or i itself when none starts there.
qsizetype passaComentario(const char* s, qsizetype n, qsizetype i) {
    if (i + 1 < n && s[i] == '-' && s[i + 1] == '-') {
        while (i < n && s[i] != '\n') ++i;
        return i;
    }
    if (i + 1 < n && s[i] == '/' && s[i + 1] == '*') {
        const char* fim = static_cast<const char*>(memmem(s + i + 2, size_t(n - i - 2), "*/", 2));
        // An unclosed block comment swallows the rest of the text.
        return fim ? qsizetype(fim - s) + 2 : n;
    }
    return i;
}

// The closing quote of the quoted text or name opening at i (a doubled quote stands for itself);
// -1 when it never closes.
qsizetype fechamento(const char* s, qsizetype n, qsizetype i, char fecha, bool dobra) {
    for (qsizetype j = i + 1; j < n; ++j) {
        if (s[j] != fecha) continue;
        // With dobra, '' inside a text or "" inside a name is an escaped quote and is stepped
        // over; brackets pass false, so the first ] closes them.
        if (dobra && j + 1 < n && s[j + 1] == fecha) {
            ++j;
            continue;
        }
        return j;
    }
    return -1;
}

// The engine's own limit on markers in one statement.
constexpr size_t MaximoValoresForma = 32766;

// The kind of the last significant token decides whether the next literal is a value: Comparacao
// after = < > !, Abre after "(", Virgula after a comma.
enum class Anterior { Nada, Comparacao, Abre, Virgula, Outro };

}  // namespace

bool FormaParametrizada(const QByteArray& sql, FormaComando& f) {
    f.texto.clear();
    f.textos.clear();
    f.marcadores.clear();
    const char* const s = sql.constData();
    const qsizetype n = sql.size();
    f.fimComando = n;

    qsizetype i = 0, copiado = 0;
    bool primeira = true, tomou = false;
    int nivel = 0, chamador = 0;
    // Compared values are values only in WHERE, SET, ON and HAVING, each level of parentheses
    // keeping its own state: a subquery's WHERE says nothing of its caller's select list.
    bool condicao = false;
    QVarLengthArray<bool, 16> condicoes;
    int nivelValores = -1;  // the level of VALUES while its rows are read
    QVarLengthArray<int, 8> listasIn;  // levels opened by "IN ("
    bool depoisDeIn = false;
    Anterior anterior = Anterior::Nada;

    // Example: in INSERT INTO t VALUES (1, 'a'), VALUES is read at level 0, so 1 and 'a' sit at
    // level 1 after "(" or "," and are taken. In WHERE a IN (3, 4), the level recorded for IN
    // makes 3 and 4 values. In SELECT 5 FROM t, the 5 stays.
    auto ehValor = [&] {
        const bool naLista = anterior == Anterior::Abre || anterior == Anterior::Virgula;
        if (nivelValores >= 0 && nivel == nivelValores + 1 && naLista) return true;
        if (!condicao) return false;
        if (anterior == Anterior::Comparacao) return true;
        return naLista && !listasIn.isEmpty() && listasIn.back() == nivel;
    };
    // Copies the pending original text up to ini, adds "?" and resumes copying at fim. The new
    // marker is already pushed when the count is checked against the limit.
    auto troca = [&](qsizetype ini, qsizetype fim) {
        if (f.marcadores.size() > MaximoValoresForma) return false;
        if (f.texto.isEmpty()) f.texto.reserve(n);
        f.texto.append(s + copiado, ini - copiado).append('?');
        copiado = fim;
        tomou = true;
        return true;
    };

    while (i < n) {
        const char c = s[i];
        if (ehEspaco(c)) {
            ++i;
            continue;
        }
        if (const qsizetype j = passaComentario(s, n, i); j != i) {
            i = j;
            continue;
        }
        // IN opens a list only when the very next significant token is "(" (blanks and comments
        // aside); any other token clears the flag.
        const bool eraIn = depoisDeIn;
        depoisDeIn = false;
        if (primeira) {
            qsizetype j = i;
            while (j < n && ehPalavra(s[j])) ++j;
            // Only the first word is checked, so a text opening with WITH or a parenthesis is
            // refused.
            if (!palavraIgual(s + i, j - i, "SELECT") && !palavraIgual(s + i, j - i, "INSERT") &&
                !palavraIgual(s + i, j - i, "UPDATE") && !palavraIgual(s + i, j - i, "DELETE"))
                return false;
            primeira = false;
        }

        if (c == '\'') {
            const qsizetype j = fechamento(s, n, i, '\'', true);
            if (j < 0) return false;
            if (ehValor()) {
                MarcadorForma m;
                m.tipo = MarcadorForma::Texto;
                m.inicio = f.textos.size();
                // Undoes doubled quotes: 'it''s' stores the five bytes it's at offset m.inicio.
                for (qsizetype k = i + 1; k < j; ++k) {
                    f.textos.append(s[k]);
                    if (s[k] == '\'') ++k;
                }
                m.tamanho = f.textos.size() - m.inicio;
                f.marcadores.push_back(m);
                if (!troca(i, j + 1)) return false;
            }
            i = j + 1;
            anterior = Anterior::Outro;
            continue;
        }
        if (c == '"' || c == '`' || c == '[') {
            const qsizetype j = fechamento(s, n, i, c == '[' ? ']' : c, c != '[');
            if (j < 0) return false;
            i = j + 1;
            anterior = Anterior::Outro;
            continue;
        }
        if (ehDigito(c) || (c == '.' && i + 1 < n && ehDigito(s[i + 1]))) {
            qsizetype j = i;
            bool inteiro = true;
            if (c == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
                inteiro = false;
                j += 2;
            }
            while (j < n && ehDigito(s[j])) ++j;
            if (j < n && s[j] == '.') {
                inteiro = false;
                ++j;
                while (j < n && ehDigito(s[j])) ++j;
            }
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                inteiro = false;
                ++j;
                if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
            }
            // Hex digits, an exponent or letters run on: the engine reads those, not this.
            while (j < n && ehPalavra(s[j])) {
                inteiro = false;
                ++j;
            }
            // Decimals stay in the text: the engine's own reading of "1.15" is the value stored.
            qint64 valor = 0;
            // Only plain digit runs that fit qint64 are taken; a number past that range fails
            // from_chars and stays in the text. A minus sign is its own token that sets anterior
            // to Outro, so in x = -5 the 5 stays as well.
            if (inteiro && ehValor() && std::from_chars(s + i, s + j, valor).ec == std::errc()) {
                MarcadorForma m;
                m.tipo = MarcadorForma::Inteiro;
                m.inteiro = valor;
                f.marcadores.push_back(m);
                if (!troca(i, j)) return false;
            }
            i = j;
            anterior = Anterior::Outro;
            continue;
        }
        if (ehInicioPalavra(c)) {
            qsizetype j = i;
            while (j < n && ehPalavra(s[j])) ++j;
            // x'...' is a blob literal: it is skipped whole, never taken, and has no doubled-quote
            // escapes.
            if (j == i + 1 && (c == 'x' || c == 'X') && j < n && s[j] == '\'') {  // a blob
                const qsizetype k = fechamento(s, n, j, '\'', false);
                if (k < 0) return false;
                i = k + 1;
                anterior = Anterior::Outro;
                continue;
            }
            const char* p = s + i;
            const qsizetype t = j - i;
            // Any word other than VALUES at the VALUES level ends its rows, so later parentheses
            // at that level are no longer rows.
            if (nivelValores >= 0 && nivel == nivelValores && !palavraIgual(p, t, "VALUES")) nivelValores = -1;
            if (palavraIgual(p, t, "SELECT") || palavraIgual(p, t, "ORDER") || palavraIgual(p, t, "GROUP") ||
                palavraIgual(p, t, "LIMIT") || palavraIgual(p, t, "OFFSET"))
                condicao = false;
            else if (palavraIgual(p, t, "WHERE") || palavraIgual(p, t, "SET") || palavraIgual(p, t, "ON") ||
                     palavraIgual(p, t, "HAVING"))
                condicao = true;
            else if (palavraIgual(p, t, "VALUES"))
                nivelValores = nivel;
            else if (palavraIgual(p, t, "IN"))
                depoisDeIn = true;
            i = j;
            anterior = Anterior::Outro;
            continue;
        }
        switch (c) {
        case '?':
            // A plain "?" keeps its place in the text, and its marker records which caller value
            // it is, counted from 0. A "?" followed by a digit refuses the text.
            if (i + 1 < n && ehDigito(s[i + 1])) return false;
            {
                MarcadorForma m;
                m.indice = chamador++;
                f.marcadores.push_back(m);
            }
            ++i;
            anterior = Anterior::Outro;
            continue;
        case ':':
        case '@':
        case '$':
        case '#':
            // Named markers such as :id or @id refuse the text; a lone sign is just skipped.
            if (i + 1 < n && ehPalavra(s[i + 1])) return false;
            ++i;
            anterior = Anterior::Outro;
            continue;
        case '(':
            ++nivel;
            // Each level starts with its caller's clause state; it is saved here and restored at
            // ")".
            condicoes.append(condicao);
            if (eraIn) listasIn.append(nivel);
            ++i;
            anterior = Anterior::Abre;
            continue;
        case ')':
            if (nivel == 0) return false;
            if (!listasIn.isEmpty() && listasIn.back() == nivel) listasIn.pop_back();
            condicao = condicoes.back();
            condicoes.pop_back();
            --nivel;
            ++i;
            anterior = Anterior::Outro;
            continue;
        case ',':
            ++i;
            anterior = Anterior::Virgula;
            continue;
        case ';': {
            // One statement: only blanks, comments and more ";" may follow it.
            qsizetype j = i + 1;
            while (j < n) {
                if (ehEspaco(s[j]) || s[j] == ';') {
                    ++j;
                    continue;
                }
                const qsizetype k = passaComentario(s, n, j);
                if (k == j) return false;
                j = k;
            }
            // fimComando points just past the first ";". The trailing blanks and semicolons are
            // still copied into texto by the final append.
            f.fimComando = i + 1;
            i = n;
            continue;
        }
        case '=':
        case '<':
        case '>':
        case '!':
            while (i < n && (s[i] == '=' || s[i] == '<' || s[i] == '>' || s[i] == '!')) ++i;
            anterior = Anterior::Comparacao;
            continue;
        default:
            ++i;
            anterior = Anterior::Outro;
            continue;
        }
    }
    // A text whose only markers are the caller's own gives false, as does one left with open
    // parentheses.
    if (!tomou || nivel != 0) return false;
    f.texto.append(s + copiado, n - copiado);
    return true;
}

}  // namespace db
