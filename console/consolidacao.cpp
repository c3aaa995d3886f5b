#include "console/consolidacao.h"
#include "console/agenda.h"
#include "capture/grava_ambrel_wms_ent_ret.h"
#include "console/grava_wms_ent_leg.h"
#include "console/painel_principal.h"
#include "shared/conexao_banco.h"
#include "shared/configuracao.h"
#include "shared/estado.h"
#include "shared/relogio.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include "shared/trata_erro.h"

namespace {

EtapasConsolidacao etapasProntas() {
    EtapasConsolidacao e;
    e.GravaWmsEntLeg = [] { GravaWmsEntLeg(); };
    e.GravaAmbrelWmsEntRet = [] { GravaAmbrelWmsEntRet(); };
    return e;
}

EtapasConsolidacao& etapas() {
    static EtapasConsolidacao e = etapasProntas();
    return e;
}


void chama(const std::function<void()>& etapa) {
    if (etapa) etapa();
}

void fechaConexoes() {
    if (G().ConexaoERP().estaAberta()) G().ConexaoERP().fecha();
    if (G().ConexaoWMS().estaAberta()) G().ConexaoWMS().fecha();
}

}  // namespace

EtapasConsolidacao& Etapas() { return etapas(); }
void RestauraEtapas() { etapas() = etapasProntas(); }

bool ChaveBloqueia(const QString& chave) {
    return BuscaConfiguracao(FormularioPrincipal, chave, 0, 0) == QLatin1String("1");
}

void GravaHorarioWms() {
    auto& g = G();
    g.CamposGravacao = {QStringLiteral("VERSAO_VORTELO"), QStringLiteral("NM_TEMINAL")};
    g.ValoresGravacao = {TextoSql(TextoVersao().trimmed()), TextoSql(g.NomeTerminal)};
    GravaRegistro(QStringLiteral("EST_PROD_WMS_HORARIO"), g.CamposGravacao, g.ValoresGravacao, false, 0);
}

void ExecutaConsolidacao() {
    auto& painel = Painel();
    try {
        if (!ConectaErp()) return;
        if (!ConectaWms()) return;
        Agenda().HoraInicio = Agora().toString(QStringLiteral("HH:mm:ss"));
        painel.defineTexto(Saida::LBL_ERRO, QString());
        G().ConexaoWMS().defineTempoLimite(0);

        auto& e = Etapas();
        if (!ChaveBloqueia(QStringLiteral("BLOQUEAR_ENVIO_PRODUTOS_WMS"))) chama(e.GravaAmbrelProdutos);
        if (!ChaveBloqueia(QStringLiteral("BLOQUEAR_ENVIO_AJUSTE_ESTOQUE_WMS"))) chama(e.AjusteEstoque);
        chama(e.GravaWmsEntLeg);
        chama(e.GravaWmsSaidaLeg);
        GravaHorarioWms();
        if (!ChaveBloqueia(QStringLiteral("BLOQUEAR_RETORNO_ENTRADA"))) {
            chama(e.GravaAmbrelWmsEntRet);
            chama(e.PreEntradaConferencia);
            chama(e.PreEntradaLiberacao);
            chama(e.RequisicaoEntrada);
            G().ConexaoERP().executa(QStringLiteral("EXEC P_REPROCESSA_PENDENCIAS_WMS"));
        }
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
        painel.defineTexto(Saida::LBL_ERRO, QStringLiteral("ERRO CRÍTICO NA CONSOLIDAÇÃO. ") + erro.descricao());
        fechaConexoes();
    }
}
