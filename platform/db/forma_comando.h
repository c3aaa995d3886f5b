#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <vector>

namespace db {

// One marker of a statement's form, in the order the markers stand: a value the caller bound, or a
// plain value taken out of the text.
struct MarcadorForma {
    enum Tipo : quint8 { Chamador, Texto, Inteiro };
    Tipo tipo = Chamador;
    qsizetype inicio = 0, tamanho = 0;  // Texto: the value in FormaComando::textos
    qint64 inteiro = 0;                 // Inteiro
    int indice = 0;                     // Chamador: which of the caller's values
};

// A statement with its plain values (quoted texts and whole numbers where a value is compared,
// listed in IN or given in VALUES) replaced by markers: statements that differ only in those values
// share one prepared form, as the server's own simple parameterisation does. Values in the select
// list, in ORDER BY or GROUP BY, after LIKE and in any other place stay in the text: there a marker
// could change a column's name or what the statement means.
struct FormaComando {
    QByteArray texto;                     // the statement with "?" in place of each value taken out
    QByteArray textos;                    // the texts taken out, their quotes undone
    std::vector<MarcadorForma> marcadores;
    qsizetype fimComando = 0;             // where the statement ends in the original (after its ";")
};

// False when the text is not one SELECT, INSERT, UPDATE or DELETE, uses numbered or named markers,
// or has no value to take out; `f` is then unspecified.
bool FormaParametrizada(const QByteArray& sql, FormaComando& f);

}  // namespace db
