#pragma once
#include <QString>
#include <QVariantList>

// What the search dialog builds before it queries, kept apart from its widgets.

// The header spec "<Título(largura),>Outro(n)" as the grid's format string: each entry padded with
// blanks to its width plus one (one blank when it is already as wide), entries joined by "|".
QString MontaCabecalhoPesquisa(const QString& Cabecalho);
// The spec's titles alone, Tab-separated: "(", ")", "<", ">", "^" and every digit removed.
QString TitulosPesquisa(const QString& Cabecalho);

// A typed text read as a document number: 11 digits become "999999999-99", 14 "99999999/9999-99"
// (other characters dropped); any other text stays as typed.
struct TextoPesquisa {
    QString texto;      // what the search box shows and the search looks for
    QString digitos;    // the digits alone, for a document number
    bool documento = false;
};
TextoPesquisa ReescreveDocumento(const QString& Texto);

// A typed text as a LIKE pattern read alike by both engines with `ESCAPE '\'`: "%" and "_" keep
// their meaning, "[" (a set on SQL Server, a letter on SQLite) and the escape itself are literal.
QString PadraoPesquisa(const QString& Texto);

// The WHERE text (markers for the typed values) and its values for the field E with operator OP:
// "E OP 'T%'" from the start or "E OP '%T%'" anywhere; for a document number "(that OR E OP '%D%')";
// after the fixed condition with " And ".
struct CondicaoPesquisa {
    QString criterio;
    QVariantList parametros;
};
CondicaoPesquisa MontaCondicaoPesquisa(const QString& Fixo, const QString& Expressao, const QString& Operador,
                                       const TextoPesquisa& Texto, bool IniciandoCom);

// The product search's five fields (caption, expression, operator) into CamposPesquisa.
void DefineCamposPesquisaProdutos();

// How the product search configures the dialog.
struct ConfiguracaoPesquisa {
    QString Cab_Frm, CAB_GRID, Col_Ret1, Col_Ret2, Campos, Criterio, Tabelas;
    qint16 Tp_Cons = 0;
};
// The company's products whose status is not 1. Nothing in the program passes a mode, a
// manufacturer or an extra filter: they are accepted and have no effect.
ConfiguracaoPesquisa ConfiguracaoProdutos(qint16 Tp_Cons, qint16 CdFabric, const QString& Fabricantes,
                                          const QString& FiltroExtra);

// "hh:mm:ss" of the difference between two times of day written "hh:mm:ss".
QString TempoDecorrido(const QString& Inicio, const QString& Fim);
