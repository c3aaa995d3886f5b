// Inbound sending, inbound return capture, pre-entry conference and release and requisition stock
// entries against seeded stand-in databases: each step timed
// (wall and process CPU time), then the very statements it sent (as the data-access layer
// translated them) replayed with the sqlite3 C library alone on an identical copy of the seeded
// databases. Medians of several runs, each on freshly seeded databases. Not run by CI.
//
//   build/bench_entradas [pedidos=2000] [repetições=5]
#include "bench/comum/bancada.h"
#include "capture/grava_ambrel_est_nf_sai_conf.h"
#include "capture/grava_ambrel_pre_ent_cpl_conf.h"
#include "capture/grava_ambrel_wms_ent_ret.h"
#include "console/envio/grava_wms_ent_leg.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "support/gravador_comandos.h"
#include "support/semeadura.h"
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using bases::Tipo;

namespace {

// Queued orders of 5 items each, every item received by the WMS, to give the capture as many rows
// as the sending.
void semeia(const bancada::Bases& b, int pedidos) {
    QString erp = SqlProdutos(50);
    QString wms;
    for (int n = 1; n <= pedidos; ++n) {
        PedidoEntrada p;
        p.numero = n;
        p.nome = QStringLiteral("Fornecedor D'Ávila");
        p.documento = n;
        p.itens.clear();
        for (int i = 1; i <= 5; ++i) {
            const int produto = (n * 5 + i) % 50 + 1;
            const QString lote = QStringLiteral("L%1").arg(i);
            p.itens << ItemEntrada{produto, lote, 12.5, QStringLiteral("2026-01-01 00:00:00"), QStringLiteral("2027-01-01 00:00:00")};
            wms += SqlRecebimento(n, produto, lote, 12, QStringLiteral("78900%1").arg(produto));
        }
        erp += SqlPedidoEntrada(p);
    }
    b.semeia(Tipo::Erp, erp);
    b.semeia(Tipo::Wms, wms);
}

// Returns queued in the ERP, 5 items per order: `pedidos` pre-entries of one order each, received
// in full (so each is released) with a provisional invoice to check in.
void semeiaPreEntradas(const bancada::Bases& b, int pedidos) {
    QString erp;
    for (int n = 1; n <= pedidos; ++n) {
        erp += QStringLiteral("INSERT INTO EST_NF_ENT_PRE_ENTRADA(CD_EMP, CD_CTR_PRE_ENTRADA, NR_NF) VALUES (1, %1, %1);"
                              "INSERT INTO EST_WMS_ENT(CD_PED_WMS, CD_DEPO_DEST) VALUES (%1, 1);"
                              "INSERT INTO EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT(CD_PED_WMS, CD_EMP, CD_CTR_PRE_ENTRADA) VALUES (%1, 1, %1);"
                              "INSERT INTO EST_NF_ENT_DANFE_PROVISORIO_EST_NF_ENT_PRE_ENTRADA(CD_EMP, CD_CTR_PRE_ENTRADA, CD_CTR) VALUES (1, %1, %1);")
                   .arg(n);
        for (int i = 1; i <= 5; ++i) {
            const int produto = (n * 5 + i) % 50 + 1;
            erp += QStringLiteral("INSERT INTO EST_WMS_ENT_IT(CD_PED_WMS, CD_EMP, CD_PROD, LOTE, QT_PROD) VALUES (%1, 1, %2, 'L%3', 12.5);")
                       .arg(n)
                       .arg(produto)
                       .arg(i);
            erp += SqlRetornoErp(n, i, produto, QStringLiteral("L%1").arg(i), 12.5);
        }
    }
    b.semeia(Tipo::Erp, erp);
}

// `pedidos` released requisitions of one order each, 5 items received, to a branch whose 50
// products have stock rows (a unit that allows fractions).
void semeiaRequisicoes(const bancada::Bases& b, int pedidos) {
    QString erp = SqlUnidades() + SqlEstoque(1, 50, 1, 100, 2);
    for (int n = 1; n <= pedidos; ++n) {
        erp += QStringLiteral("INSERT INTO EST_PROD_REQ_TRANSF_LIB(CD_EMP, CD_FILIAL, CD_REQ, CD_FILIAL_DEST, CD_USU) VALUES (1, 2, %1, 1, 7);"
                              "INSERT INTO EST_WMS_ENT(CD_PED_WMS, CD_DEPO_DEST) VALUES (%1, 1);"
                              "INSERT INTO EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT(CD_EMP, CD_FILIAL, CD_REQ, CD_PED_WMS) VALUES (1, 2, %1, %1);")
                   .arg(n);
        for (int i = 1; i <= 5; ++i) erp += SqlRetornoErp(n, i, (n * 5 + i) % 50 + 1, QStringLiteral("L%1").arg(i), 12.5);
    }
    b.semeia(Tipo::Erp, erp);
}

// Every item booked and the queue empty.
bool tudoBaixado(const bancada::Bases& b, int pedidos, long long linhas) {
    return linhas == 5LL * pedidos && b.contaLinhas(Tipo::Erp, QStringLiteral("EST_WMS_ENT_RET_PEND")) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto args = bancada::Inicia(argc, argv);
    const bancada::EtapaMedida etapas[] = {
        {QStringLiteral("GravaWmsEntLeg"), [] { GravaWmsEntLeg(); }, semeia, QStringLiteral("ENT_LEG"), Tipo::Wms},
        {QStringLiteral("GravaAmbrelWmsEntRet"), [] { GravaAmbrelWmsEntRet(); }, semeia, QStringLiteral("EST_WMS_ENT_RET"), Tipo::Erp},
        {QStringLiteral("GravaAmbrelPreEntCplConf"), [] { GravaAmbrelPreEntCplConf(); }, semeiaPreEntradas,
         QStringLiteral("EST_NF_ENT_PRE_ENTRADA_CPL_CONF"), Tipo::Erp, {}, tudoBaixado},
        {QStringLiteral("GravaAmbrelEstNFSaiConf"), [] { GravaAmbrelEstNFSaiConf(); }, semeiaRequisicoes, QStringLiteral("EST_PROD_IMP"),
         Tipo::Erp, {}, tudoBaixado},
    };
    for (const auto& e : etapas) bancada::MedeEscala(e, args.pedidos, args.repeticoes);
    bancada::ImprimeMemoriaDePico();
    return 0;
}
