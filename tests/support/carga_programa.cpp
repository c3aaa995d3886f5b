#include "support/carga_programa.h"
#include "console/agenda.h"
#include "console/inicio.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"

void CarregaComoPrograma() {
    G().CodigoEmpresa = 1;
    // A machine that cannot tell its name still writes a terminal in the heartbeat rows.
    if (NomeComputador().isEmpty()) G().NomeTerminal = QStringLiteral("Terminal de Teste");
    Agenda().IntervaloMinutos = LeIntervaloMinutos();
    auto& p = Painel();
    p.MascaraPedidoWms = LeMascaraPedidoWms();
    p.DepositoMonitorado = LeOutrosParametrosInteiro(QStringLiteral("CdDeposMonitorar"), IniInicio);
    p.FilialDepositoWms = LeOutrosParametrosInteiro(QStringLiteral("Filial Integra Wms"), IniInicio);
}
