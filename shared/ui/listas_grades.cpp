/*
 * Fills and reads the selection lists and grids of the check screens. CarregaLista builds a SELECT
 * DISTINCT from its arguments, runs it on the ERP connection and makes each row an item whose data
 * passes through inteiroCampo, which raises db::ErroBanco through falha on a bad or oversized
 * value. The list routines after it touch only the items' selection and data. CopiaGrid walks a
 * GradeFlex cell by cell, yielding between cells, and puts the visible text on the clipboard.
 */
#include "shared/ui/listas_grades.h"
#include "platform/ui/grade_flex.h"
#include "platform/ui/lista_selecao.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/rotinas_sql.h"
#include "shared/trata_erro.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <cmath>
#include <limits>

namespace {

[[noreturn]] void falha(std::int32_t numero, const char* descricao) {
    throw db::ErroBanco(numero, QStringLiteral("Vortelo"), QString::fromLatin1(descricao));
}

QString textoCampo(const QVariant& v) { return SemNulo(v).toString(); }

// A value as a 32-bit integer: rounded half to even, refused when it is no number or too large.
qint32 inteiroCampo(const QVariant& v) {
    SemNulo(v);
    double d = 0;
    bool ok = false;
    // Numeric variants convert directly; anything else is taken as text, tried first in the
    // current locale and, if that locale rejects it, again in the C locale.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: d = v.toDouble(&ok); break;
    default: {
        const QString t = v.toString().trimmed();
        d = QLocale().toDouble(t, &ok);
        if (!ok) d = QLocale::c().toDouble(t, &ok);
    }
    }
    if (!ok) falha(13, "Type mismatch");
    // std::nearbyint rounds in the current rounding mode, by default to nearest with ties to even:
    // 2.5 gives 2, 3.5 gives 4. The range check comes after rounding, so 2147483647.4 is accepted
    // as 2147483647 while 2147483648 raises error 6.
    d = std::nearbyint(d);
    if (d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<qint32>::max()) falha(6, "Overflow");
    return qint32(d);
}

}  // namespace

void CarregaLista(ListaSelecao& Lista, const QString& Tabela, const QString& CampoTexto, const QString& CampoValor,
                  const QString& Criterio, const QString& Ordem, bool Selecionado) {
    // Clearing first means a failed query or a bad value leaves none of the old items behind.
    Lista.Clear();
    auto& g = G();
    QString sql = QStringLiteral("Select DISTINCT ") + CampoTexto;
    if (!CampoValor.isEmpty()) sql += QLatin1Char(',') + CampoValor;
    sql += QStringLiteral(" From ") + Tabela;
    if (!Criterio.isEmpty()) sql += QStringLiteral(" Where ") + Criterio;
    if (!Ordem.isEmpty()) sql += QStringLiteral(" Order By ") + Ordem;
    // Stored before running, so after a failure UltimoSQL holds the statement that failed.
    g.UltimoSQL = sql;
    db::Recordset rs = g.ConexaoERP().executa(sql);
    // With no CampoValor the text column is also the data, so it must convert to an integer or the
    // load stops with error 13.
    const QString campoDado = CampoValor.isEmpty() ? CampoTexto : CampoValor;
    for (rs.movePrimeiro(); !rs.eof(); rs.moveProximo()) {
        // Both values are read before AddItem, so a row whose data cannot convert adds no item;
        // the rows before it stay in the list.
        const QString texto = textoCampo(rs.campo(CampoTexto));
        const qint32 dado = inteiroCampo(rs.campo(campoDado));
        Lista.AddItem(texto);
        Lista.setItemData(Lista.NewIndex(), dado);
        Lista.setSelected(Lista.NewIndex(), Selecionado);
    }
}

QString ListaSelecionados(const ListaSelecao& Lista, bool SemParenteses) {
    QStringList dados;
    for (int i = 0; i < Lista.ListCount(); ++i)
        if (Lista.Selected(i)) dados << QString::number(Lista.ItemData(i));
    // Items with data 4, 9, 12 and only 4 and 12 selected give "(4,12)", or "4,12" with
    // SemParenteses.
    if (dados.isEmpty()) return {};
    const QString lista = dados.join(QLatin1Char(','));
    return SemParenteses ? lista : QLatin1Char('(') + lista + QLatin1Char(')');
}

void MarcaTodos(ListaSelecao& Lista, bool Marcar) {
    for (int i = 0; i < Lista.ListCount(); ++i) Lista.setSelected(i, Marcar);
}

void SelecaoUnica(ListaSelecao& Lista, qint16 Indice) {
    // Item Indice itself is left as it is: with data 5, 5, 9, all selected and Indice 0, only the
    // third item is unselected.
    const qint32 dado = Lista.ItemData(Indice);
    for (int i = 0; i < Lista.ListCount(); ++i)
        if (Lista.Selected(i) && Lista.ItemData(i) != dado) Lista.setSelected(i, false);
}

void LimpaGrid(GradeFlex& Grade) {
    // A fresh row under the titles carries none of the old rows' colours or pictures.
    Grade.AddItem(QString(), 1);
    // The blank row goes in at position 1 before the count drops to 2, so the surviving row is the
    // fresh one.
    Grade.setRows(2);
    Grade.Refresh();
}

void CopiaGrid(GradeFlex& Grade) {
    // Each step on its own: a grid changed while we yield loses cells, not the copy.
    auto passo = [](auto&& f) {
        try {
            f();
        } catch (const db::ErroBanco&) {
        }
    };
    QString texto;
    const int linhas = Grade.Rows(), colunas = Grade.Cols();
    for (int r = 0; r < linhas; ++r) {
        CedeVez();
        for (int c = 0; c < colunas; ++c) {
            CedeVez();
            passo([&] {
                // A column of width zero adds neither its text nor its Tab: with three columns and
                // the middle one hidden, a row reads "a\tc".
                if (Grade.ColWidth(c) == 0) return;
                texto += Grade.TextMatrix(r, c);
                // Only a cell of the last column goes without a Tab: before a hidden last column the Tab stays.
                if (c != colunas - 1) texto += QLatin1Char('\t');
            });
        }
        if (r != linhas - 1) texto += QStringLiteral("\r\n");
    }
    QClipboard* area = QGuiApplication::clipboard();
    area->clear();
    area->setText(texto);
    MsgInformacao(QStringLiteral("Os dados foram copiados para memória!"));
}
