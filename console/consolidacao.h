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
void GravaHorarioWms();

// When the last run began its steps and when it ended ("hh:mm:ss"; the start is "" for a run
// that never opened both connections). The run writes them; the tick reads them.
struct TemposConsolidacao {
    QString HoraInicio;
    QString HoraFim;
};
TemposConsolidacao& Tempos();
void ReiniciaTempos();
// HoraFim and the labels of the last run's end and duration.
void MostraFimConsolidacao();
