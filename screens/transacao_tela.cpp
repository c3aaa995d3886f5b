/*
 * Begins, commits and rolls back a screen action's transaction on the WMS and ERP connections, and
 * keeps a flag per side so that each side is finished only once.
 */
#include "screens/transacao_tela.h"
#include "shared/estado.h"
#include "shared/transacao_log.h"

namespace {
void desfazLado(db::Conexao& c) {
    // A closed link, or a side no longer inside a transaction, has nothing to roll back.
    if (!c.estaAberta() || !c.emTransacao()) return;
    try {
        c.desfazTransacao();
    } catch (const db::ErroBanco&) {
        c.fecha();
    }
}
}  // namespace

void TransacaoTela::inicia() {
    if (wms_) abertaWms_ = ControlaTransacao(Iniciar, false, true);
    if (erp_) abertaErp_ = ControlaTransacao(Iniciar, true, false);
}

void TransacaoTela::confirmaErpPrimeiro() {
    if (abertaErp_) {
        ControlaTransacao(Confirmar, true, false);
        abertaErp_ = false;
    }
    if (abertaWms_) {
        ControlaTransacao(Confirmar, false, true);
        abertaWms_ = false;
    }
}

void TransacaoTela::desfaz() {
    if (abertaWms_) desfazLado(G().ConexaoWMS());
    if (abertaErp_) desfazLado(G().ConexaoERP());
    abertaWms_ = abertaErp_ = false;
}
