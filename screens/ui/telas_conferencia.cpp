#include "screens/ui/telas_conferencia.h"
#include "screens/ui/est_end_disp_cons.h"
#include "shared/ui/registro_telas.h"
#include <utility>
#include <vector>

void RegistraTelasConferencia() {
    // One line per screen as each one is written: its name and how to make it, e.g.
    //   {QStringLiteral("EST_ESTOQUE"), [](QWidget* pai) -> QDialog* { return new EST_ESTOQUE(pai); }},
    const std::vector<std::pair<QString, FabricaTela>> telas = {
        {QStringLiteral("EST_END_DISP_CONS"), [](QWidget* pai) -> QDialog* { return new EST_END_DISP_CONS(pai); }},
    };
    for (const auto& [nome, fabrica] : telas) RegistraTela(nome, fabrica);
}
