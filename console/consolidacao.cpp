/*
 * Runs one consolidation. It connects to both databases and calls the sending and capture steps in
 * a fixed order through replaceable slots. It writes a heartbeat row to the ERP after the sending
 * steps and again at the end, and records start and end times for the panel. The steps sit in a
 * function-local static EtapasConsolidacao, so tests can swap them and RestauraEtapas rebuilds the
 * default set. A database error from a step ends the run, shows the error and closes both
 * connections.
 */
#include "console/consolidacao.h"
#include "capture/ajuste_estoque_wms.h"
#include "capture/grava_ambrel_est_nf_sai_conf.h"
#include "capture/grava_ambrel_pre_ent_cpl_conf.h"
#include "capture/grava_ambrel_wms_ent_ret.h"
#include "capture/grava_ambrel_wms_sai_ret.h"
#include "capture/grava_ambrel_wms_sai_volume.h"
#include "capture/grava_cancelamento_saida_wms.h"
#include "console/envio/exclui_entradas_canceladas_wms.h"
#include "console/envio/grava_ambrel_produtos.h"
#include "console/envio/grava_wms_ent_leg.h"
#include "console/envio/grava_wms_saida_leg.h"
#include "shared/painel_principal.h"
#include "shared/conexao_banco.h"
#include "shared/configuracao.h"
#include "shared/estado.h"
#include "shared/relogio.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include "shared/trata_erro.h"
#include <QTime>

namespace {

EtapasConsolidacao etapasProntas() {
    EtapasConsolidacao e;
    e.GravaAmbrelProdutos = [] { GravaAmbrelProdutos(); };
    e.GravaWmsEntLeg = [] { GravaWmsEntLeg(); };
    e.GravaWmsSaidaLeg = [] { GravaWmsSaidaLeg(); };
    e.AjusteEstoque = [] { CapturaAjusteEstoqueWms(); };
    e.GravaAmbrelWmsEntRet = [] { GravaAmbrelWmsEntRet(); };
    e.SeparacaoRessuprimento = [] { GravaAmbrelWmsSaiRet(); };
    // The release runs inside the conference's unit of work, so its own slot stays empty.
    e.PreEntradaConferencia = [] { GravaAmbrelPreEntCplConf(); };
    e.RequisicaoEntrada = [] { GravaAmbrelEstNFSaiConf(); };
    e.CancelamentoRessuprimento = [] { GravaCancelamentoSaidaWms(); };
    e.VolumesLacres = [] { GravaAmbrelWmsSaiVolume(); };
    e.CancelamentoEntrada = [] { ExcluiEntradasCanceladasWms(); };
    return e;
}

EtapasConsolidacao& etapas() {
    // Built on first use, so the step set exists only once a run or test first asks for it.
    static EtapasConsolidacao e = etapasProntas();
    return e;
}


// Empty slots, such as PreEntradaLiberacao in the default set, are skipped, not called.
void chama(const std::function<void()>& etapa) {
    if (etapa) etapa();
}

void fechaConexoes() {
    if (G().ConexaoERP().estaAberta()) G().ConexaoERP().fecha();
    if (G().ConexaoWMS().estaAberta()) G().ConexaoWMS().fecha();
}

TemposConsolidacao& tempos() {
    static TemposConsolidacao t;
    return t;
}

QString duracao(const QString& inicio, const QString& fim) {
    const QTime i = QTime::fromString(inicio, QStringLiteral("HH:mm:ss"));
    const QTime f = QTime::fromString(fim, QStringLiteral("HH:mm:ss"));
    int s = i.secsTo(f);
    // Start 23:58:30 and end 00:01:10 give -86240 seconds; adding 86400 gives 160, shown as
    // 00:02:40.
    if (s < 0) s += 24 * 3600;  // the run passed midnight
    return QTime(0, 0).addSecs(s).toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

EtapasConsolidacao& Etapas() { return etapas(); }
void RestauraEtapas() { etapas() = etapasProntas(); }
TemposConsolidacao& Tempos() { return tempos(); }
void ReiniciaTempos() { tempos() = {}; }

void MostraFimConsolidacao() {
    auto& t = tempos();
    auto& p = Painel();
    t.HoraFim = Agora().toString(QStringLiteral("HH:mm:ss"));
    p.defineTexto(Saida::LBL_ULT_CONSD, QStringLiteral("Ultima consolidação: ") + t.HoraFim);
    // A run that never opened its connections has no start: the previous duration stays.
    if (!t.HoraInicio.isEmpty())
        p.defineTexto(Saida::LBL_TMP, QStringLiteral("Tempo do processo: ") + duracao(t.HoraInicio, t.HoraFim));
}

void GravaHorarioWms() {
    auto& g = G();
    g.CamposGravacao = {QStringLiteral("VERSAO_VORTELO"), QStringLiteral("NM_TEMINAL")};
    g.ValoresGravacao = {TextoSql(TextoVersao().trimmed()), TextoSql(g.NomeTerminal)};
    // The result of GravaRegistro is ignored, so a failed heartbeat does not stop the run. The
    // version is trimmed, and both values are quoted through TextoSql.
    GravaRegistro(QStringLiteral("EST_PROD_WMS_HORARIO"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp);
}

void ExecutaConsolidacao() {
    auto& painel = Painel();
    // Cleared first, so a run that fails to connect has no start and MostraFimConsolidacao keeps
    // the previous duration.
    tempos().HoraInicio.clear();
    try {
        if (!ConectaErp()) return;
        if (!ConectaWms()) return;
        tempos().HoraInicio = Agora().toString(QStringLiteral("HH:mm:ss"));
        painel.defineTexto(Saida::LBL_ERRO, QString());
        // The WMS connection's time limit is 0 while the steps run, and set to 60 after them.
        G().ConexaoWMS().defineTempoLimite(0);

        auto& e = Etapas();
        if (!ChaveBloqueia(QStringLiteral("BLOQUEAR_ENVIO_PRODUTOS_WMS"))) chama(e.GravaAmbrelProdutos);
        if (!ChaveBloqueia(QStringLiteral("BLOQUEAR_ENVIO_AJUSTE_ESTOQUE_WMS"))) chama(e.AjusteEstoque);
        chama(e.GravaWmsEntLeg);
        chama(e.GravaWmsSaidaLeg);
        GravaHorarioWms();
        // One key blocks the four inbound return steps and the reprocessing procedure together.
        // The procedure runs directly on the ERP connection, outside any step's unit of work.
        if (!ChaveBloqueia(QStringLiteral("BLOQUEAR_RETORNO_ENTRADA"))) {
            chama(e.GravaAmbrelWmsEntRet);
            chama(e.PreEntradaConferencia);
            chama(e.PreEntradaLiberacao);
            chama(e.RequisicaoEntrada);
            G().ConexaoERP().executa(QStringLiteral("EXEC P_REPROCESSA_PENDENCIAS_WMS"));
        }
        // These four steps run whatever the blocking keys say.
        chama(e.CancelamentoRessuprimento);
        chama(e.VolumesLacres);
        chama(e.SeparacaoRessuprimento);
        chama(e.CancelamentoEntrada);
        GravaHorarioWms();

        G().ConexaoWMS().defineTempoLimite(60);
        MostraFimConsolidacao();
        painel.defineTexto(Saida::LBL_INF, QString());
        fechaConexoes();
    } catch (const db::ErroBanco& erro) {
        // The conversion error that NumeroWms throws is of this type. Other exceptions pass on to
        // TickAgendador, which clears its busy flag and rethrows.
        painel.defineTexto(Saida::LBL_ERRO, QStringLiteral("ERRO CRÍTICO NA CONSOLIDAÇÃO. ") + erro.descricao());
        fechaConexoes();
    }
}
