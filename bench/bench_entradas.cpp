// Inbound sending and inbound return capture against seeded stand-in databases: each step timed
// (wall and process CPU time), then the very statements it sent (as the data-access layer
// translated them) replayed with the sqlite3 C library alone on an identical copy of the seeded
// databases. Medians of several runs, each on freshly seeded databases. Not run by CI.
//
//   build/bench_entradas [pedidos=2000] [repetições=5]
#include "bench/comum/bancada.h"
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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto args = bancada::Inicia(argc, argv);
    const bancada::EtapaMedida etapas[] = {
        {QStringLiteral("GravaWmsEntLeg"), [] { GravaWmsEntLeg(); }, semeia, QStringLiteral("ENT_LEG"), Tipo::Wms},
        {QStringLiteral("GravaAmbrelWmsEntRet"), [] { GravaAmbrelWmsEntRet(); }, semeia, QStringLiteral("EST_WMS_ENT_RET"), Tipo::Erp},
    };
    for (const auto& e : etapas) bancada::MedeEscala(e, args.pedidos, args.repeticoes);
    bancada::ImprimeMemoriaDePico();
    return 0;
}
