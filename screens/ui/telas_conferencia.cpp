#include "screens/ui/telas_conferencia.h"
#include "platform/ui/grade_flex.h"
#include "platform/ui/lista_selecao.h"
#include "screens/ui/est_end_disp_cons.h"
#include "screens/ui/est_estoque.h"
#include "screens/ui/estoque_divergencia_ressuprimento.h"
#include "screens/ui/estoque_nota_entrada.h"
#include "screens/ui/estoque_ressuprimento_integrado.h"
#include "shared/ui/registro_telas.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <utility>
#include <vector>

void RegistraTelasConferencia() {
    // One line per screen as each one is written: its name and how to make it, e.g.
    //   {QStringLiteral("EST_ESTOQUE"), [](QWidget* pai) -> QDialog* { return new EST_ESTOQUE(pai); }},
    const std::vector<std::pair<QString, FabricaTela>> telas = {
        {QStringLiteral("EST_END_DISP_CONS"), [](QWidget* pai) -> QDialog* { return new EST_END_DISP_CONS(pai); }},
        {QStringLiteral("ESTOQUE_NOTA_ENTRADA"), [](QWidget* pai) -> QDialog* { return new ESTOQUE_NOTA_ENTRADA(pai); }},
        {QStringLiteral("ESTOQUE_DIVERGENCIA_RESSUPRIMENTO"),
         [](QWidget* pai) -> QDialog* { return new ESTOQUE_DIVERGENCIA_RESSUPRIMENTO(pai); }},
        {QStringLiteral("ESTOQUE_RESSUPRIMENTO_INTEGRADO"),
         [](QWidget* pai) -> QDialog* { return new ESTOQUE_RESSUPRIMENTO_INTEGRADO(pai); }},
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
    // Order 90 with its first product's stock; the replenishments of 9 January.
    RegistraDemonstracao(QStringLiteral("ESTOQUE_NOTA_ENTRADA"), [](QDialog* d) {
        auto* t = qobject_cast<ESTOQUE_NOTA_ENTRADA*>(d);
        if (!t) return;
        t->TXT_NR_DOCUMENTO->setText(QStringLiteral("90"));
        t->Pesquisar();
        if (t->grade->Rows() < 2) return;
        t->grade->setRow(1);
        emit t->grade->DblClick();
    });
    RegistraDemonstracao(QStringLiteral("ESTOQUE_DIVERGENCIA_RESSUPRIMENTO"), [](QDialog* d) {
        auto* t = qobject_cast<ESTOQUE_DIVERGENCIA_RESSUPRIMENTO*>(d);
        if (!t) return;
        t->CboTipoPesq->setCurrentIndex(1);
        emit t->CboTipoPesq->activated(1);
        t->Msk_DataInicial->setText(QStringLiteral("09/01/2026"));
        t->Msk_DataFinal->setText(QStringLiteral("09/01/2026"));
        t->Pesquisar();
    });
    // The demo order searched, its first volume's history shown.
    RegistraDemonstracao(QStringLiteral("ESTOQUE_RESSUPRIMENTO_INTEGRADO"), [](QDialog* d) {
        if (auto* t = qobject_cast<ESTOQUE_RESSUPRIMENTO_INTEGRADO*>(d)) t->demonstra(QStringLiteral("205"));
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
