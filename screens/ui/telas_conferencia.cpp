#include "screens/ui/telas_conferencia.h"
#include "screens/ui/est_end_disp_cons.h"
#include "screens/ui/estoque_ressuprimento_integrado.h"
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
        {QStringLiteral("ESTOQUE_RESSUPRIMENTO_INTEGRADO"),
         [](QWidget* pai) -> QDialog* { return new ESTOQUE_RESSUPRIMENTO_INTEGRADO(pai); }},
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
    // The demo order searched, its first volume's history shown.
    RegistraDemonstracao(QStringLiteral("ESTOQUE_RESSUPRIMENTO_INTEGRADO"), [](QDialog* d) {
        if (auto* t = qobject_cast<ESTOQUE_RESSUPRIMENTO_INTEGRADO*>(d)) t->demonstra(QStringLiteral("205"));
    });
}
