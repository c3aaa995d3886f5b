#include "screens/ui/telas_conferencia.h"
#include "screens/ui/est_end_disp_cons.h"
#include "screens/ui/est_estoque.h"
#include "platform/ui/grade_flex.h"
#include <QCheckBox>
#include "platform/ui/lista_selecao.h"
#include "shared/ui/registro_telas.h"
#include <QPushButton>
#include <QTabWidget>
#include <utility>
#include <vector>

void RegistraTelasConferencia() {
    // One line per screen as each one is written: its name and how to make it, e.g.
    //   {QStringLiteral("EST_ESTOQUE"), [](QWidget* pai) -> QDialog* { return new EST_ESTOQUE(pai); }},
    const std::vector<std::pair<QString, FabricaTela>> telas = {
        {QStringLiteral("EST_END_DISP_CONS"), [](QWidget* pai) -> QDialog* { return new EST_END_DISP_CONS(pai); }},
        {QStringLiteral("EST_ESTOQUE"), [](QWidget* pai) -> QDialog* { return new EST_ESTOQUE(pai); }},
    };
    for (const auto& [nome, fabrica] : telas) RegistraTela(nome, fabrica);

    // The demo's pictures show each screen after a search, as an operator would leave it.
    RegistraDemonstracao(QStringLiteral("EST_END_DISP_CONS"), [](QDialog* d) {
        auto* t = qobject_cast<EST_END_DISP_CONS*>(d);
        if (!t) return;
        for (int i = 0; i < t->LST_FILIAL->ListCount(); ++i) t->LST_FILIAL->setSelected(i, t->LST_FILIAL->ItemData(i) == 1);
        t->SSTab1->setCurrentIndex(1);
        t->CmdPesquisar->click();
    });
    // Branch 1 with equal rows listed too, and the first row the WMS lacks stock of marked.
    RegistraDemonstracao(QStringLiteral("EST_ESTOQUE"), [](QDialog* d) {
        auto* t = qobject_cast<EST_ESTOQUE*>(d);
        if (!t) return;
        for (int i = 0; i < t->LST_FILIAL->ListCount(); ++i) t->LST_FILIAL->setSelected(i, t->LST_FILIAL->ItemData(i) == 1);
        t->ChkSomenteProdutosComDivergencia->setChecked(false);
        t->CmdPesquisar->click();
        GradeFlex& g = *t->MSHFlexProdEstoque;
        for (int r = 1; r < g.Rows(); ++r) {
            g.setRow(r);
            t->marcaLinha();
            if (g.RowData(r) == 1) break;
        }
    });
}
