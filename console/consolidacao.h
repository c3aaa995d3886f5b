#pragma once
#include <QString>
#include <functional>

// The steps of a run, in their places. A step not built yet is empty and skipped.
struct EtapasConsolidacao {
    std::function<void()> GravaAmbrelProdutos;         // product dictionary
    std::function<void()> AjusteEstoque;               // inventory adjustment
    std::function<void()> GravaWmsEntLeg;              // inbound orders
    std::function<void()> GravaWmsSaidaLeg;            // replenishment orders
    std::function<void()> GravaAmbrelWmsEntRet;        // inbound returns
    std::function<void()> PreEntradaConferencia;       // pre-entry conference rows
    std::function<void()> PreEntradaLiberacao;         // pre-entry release
    std::function<void()> RequisicaoEntrada;           // requisition stock entries
    std::function<void()> CancelamentoRessuprimento;   // replenishment cancellations
    std::function<void()> VolumesLacres;               // volumes and seals
    std::function<void()> SeparacaoRessuprimento;      // replenishment separations
    std::function<void()> CancelamentoEntrada;         // inbound cancellations
};

// The steps the run calls; tests replace them.
EtapasConsolidacao& Etapas();
void RestauraEtapas();

// One consolidation: both connections, the steps in their fixed order, two heartbeat rows.
void ExecutaConsolidacao();
// A configuration switch of the run: it blocks only when its value is exactly "1".
bool ChaveBloqueia(const QString& chave);
void GravaHorarioWms();

inline const QString FormularioPrincipal = QStringLiteral("Vortelo");
