/*
 * Turns the search dialog's settings into text: the grid header format and titles from a header
 * spec, a typed document number rewritten, and the typed text as an escaped LIKE pattern. It also
 * builds the WHERE text with its bound values. Besides these, it fills the product search's fields
 * into shared state and its dialog configuration, and gives the time between two clock readings.
 */
#include "screens/consulta.h"
#include "shared/estado.h"
#include "shared/texto.h"
#include <QTime>

// Outside parentheses every character but "," goes to the title, alignment marks included; inside
// them, only digits count toward the width. "<Linha(20)" gives "<Linha" plus 15 blanks, 21
// characters in all. ">Código(6)" is already 7 wide and gets one blank, and a missing width reads
// as 0 and also gets one.
QString MontaCabecalhoPesquisa(const QString& Cabecalho) {
    QStringList segmentos;
    QString texto, largura;
    bool dentro = false;
    auto fechaEntrada = [&] {
        const qsizetype w = largura.toInt();
        segmentos << texto + QString(texto.size() < w ? w - texto.size() + 1 : 1, u' ');
        texto.clear();
        largura.clear();
    };
    for (const QChar c : Cabecalho) {
        if (c == u'(') dentro = true;
        else if (c == u')') dentro = false;
        else if (dentro) {
            if (c.isDigit()) largura += c;
        } else if (c == u',') fechaEntrada();
        else texto += c;
    }
    fechaEntrada();
    return segmentos.join(u'|');
}

QString TitulosPesquisa(const QString& Cabecalho) {
    QString r;
    for (const QChar c : Cabecalho) {
        // Digits are removed anywhere, inside a title too.
        if (c == u',') r += u'\t';
        else if (c != u'(' && c != u')' && c != u'<' && c != u'>' && c != u'^' && !(c >= u'0' && c <= u'9')) r += c;
    }
    return r;
}

TextoPesquisa ReescreveDocumento(const QString& Texto) {
    TextoPesquisa r;
    r.texto = Texto;
    const QString d = SomenteNumeros(Texto);
    // "123.456.789-01" gives 11 digits and becomes "123456789-01"; the 14 digits "12345678000199"
    // give "12345678/0001-99". Any other count returns the text untouched, with no digits.
    if (d.size() == 11) {
        r.texto = d.left(9) + u'-' + d.mid(9);
    } else if (d.size() == 14) {
        r.texto = d.left(8) + u'/' + d.mid(8, 4) + u'-' + d.mid(12);
    } else {
        return r;
    }
    r.digitos = d;
    r.documento = true;
    return r;
}

QString PadraoPesquisa(const QString& Texto) {
    QString r;
    r.reserve(Texto.size() + 4);
    for (const QChar c : Texto) {
        // "a[b" becomes "a\[b"; "%" and "_" pass unescaped.
        if (c == u'\\' || c == u'[') r += u'\\';
        r += c;
    }
    return r;
}

CondicaoPesquisa MontaCondicaoPesquisa(const QString& Fixo, const QString& Expressao, const QString& Operador,
                                       const TextoPesquisa& Texto, bool IniciandoCom) {
    // The typed values are bound; only LIKE reads the escape.
    const bool like = Operador.trimmed().compare(QStringLiteral("LIKE"), Qt::CaseInsensitive) == 0;
    const QString comparacao = Expressao + u' ' + Operador + QStringLiteral(" ?") + (like ? QStringLiteral(" ESCAPE '\\'") : QString());
    // Only a pattern gets the wildcards around it; another operator compares the text as typed.
    auto padrao = [&](const QString& t, bool doInicio) {
        return like ? (doInicio ? QString() : QStringLiteral("%")) + PadraoPesquisa(t) + u'%' : t;
    };
    CondicaoPesquisa r;
    QString parte = comparacao;
    // Only the typed text can be anchored at the start. For "caf" with LIKE from the start, the
    // criterion is "EXPR LIKE ? ESCAPE '\'" with the value "caf%"; searching anywhere gives
    // "%caf%".
    r.parametros << padrao(Texto.texto, IniciandoCom);
    if (Texto.documento) {
        parte = u'(' + parte + QStringLiteral(" OR ") + comparacao + u')';
        // A document's digits are always matched anywhere, in a second OR branch that uses the
        // same comparison.
        r.parametros << padrao(Texto.digitos, false);
    }
    r.criterio = Fixo.isEmpty() ? parte : Fixo + QStringLiteral(" And ") + parte;
    return r;
}

void DefineCamposPesquisaProdutos() {
    // Replaces the whole list, and every field compares with LIKE.
    G().CamposPesquisa = {
        {QStringLiteral("Descrição reduzida"), QStringLiteral("EST_PROD.DS_USUAL"), QStringLiteral("LIKE")},
        {QStringLiteral("Descrição do produto"), QStringLiteral("EST_PROD.DS_PROD"), QStringLiteral("LIKE")},
        {QStringLiteral("Fabricante"), QStringLiteral("EST_PROD_FABRIC.NM_FABRIC"), QStringLiteral("LIKE")},
        {QStringLiteral("Linha"), QStringLiteral("EST_ARV_MERC_LINHA.DS_ARV_MERC_LINHA"), QStringLiteral("LIKE")},
        {QStringLiteral("NCM"), QStringLiteral("EST_PROD.NR_NCM"), QStringLiteral("LIKE")},
    };
}

ConfiguracaoPesquisa ConfiguracaoProdutos(qint16 Tp_Cons, qint16, const QString&, const QString&) {
    ConfiguracaoPesquisa c;
    c.Cab_Frm = QStringLiteral("Consulta de produtos");
    c.CAB_GRID = QStringLiteral(">Código(6),<Descrição de produto(30),<Descrição reduzida(30),<Fabricante(15),<Linha(20)");
    c.Col_Ret1 = QStringLiteral("0");
    c.Campos = QStringLiteral("EST_PROD.CD_PROD,EST_PROD.DS_PROD,EST_PROD.DS_USUAL, "
                              "EST_PROD_FABRIC.NM_FABRIC, EST_ARV_MERC_LINHA.DS_ARV_MERC_LINHA");
    c.Tabelas = QStringLiteral(
        "EST_PROD"
        " LEFT JOIN EST_PROD_EST_ARV_MERCADOLOGICA ON EST_PROD.CD_EMP = EST_PROD_EST_ARV_MERCADOLOGICA.CD_EMP"
        " AND EST_PROD.CD_PROD = EST_PROD_EST_ARV_MERCADOLOGICA.CD_PROD"
        " LEFT JOIN EST_ARV_MERC_LINHA ON EST_PROD_EST_ARV_MERCADOLOGICA.CD_EMP = EST_ARV_MERC_LINHA.CD_EMP"
        " AND EST_PROD_EST_ARV_MERCADOLOGICA.CD_ARV_MERC_LINHA = EST_ARV_MERC_LINHA.CD_ARV_MERC_LINHA"
        " LEFT JOIN EST_PROD_FABRIC ON EST_PROD.CD_FABRIC = EST_PROD_FABRIC.CD_FABRIC");
    // The company code is written into the text, not bound.
    c.Criterio = QStringLiteral(" EST_PROD.CD_EMP = ") + QString::number(G().CodigoEmpresa) +
                 QStringLiteral(" AND EST_PROD.STS_PROD <> 1");
    c.Tp_Cons = Tp_Cons;
    return c;
}

QString TempoDecorrido(const QString& Inicio, const QString& Fim) {
    const QTime i = QTime::fromString(Inicio, QStringLiteral("hh:mm:ss"));
    const QTime f = QTime::fromString(Fim, QStringLiteral("hh:mm:ss"));
    // Either time unreadable gives "00:00:00".
    if (!i.isValid() || !f.isValid()) return QStringLiteral("00:00:00");
    int s = i.secsTo(f);
    // 23:50:00 to 00:10:00 is -85800 s, and adding 86400 gives 1200 s, "00:20:00". A span of a day
    // or more cannot show.
    if (s < 0) s += 24 * 3600;  // past midnight
    return QTime(0, 0).addSecs(s).toString(QStringLiteral("hh:mm:ss"));
}
