// Replenishment (outbound) orders against seeded stand-in databases: each step timed (wall and
// process CPU time), then the very statements it sent (as the data-access layer translated them)
// replayed with the sqlite3 C library alone on an identical copy of the seeded databases. Medians
// of several runs, each on freshly seeded databases. Not run by CI.
//
//   build/bench_saidas [pedidos=2000] [repetições=5]
#include "bench/comum/bancada.h"
#include "console/envio/grava_wms_saida_leg.h"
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

// --- The sending: queued orders of 5 items each, one SAIDA_LEG row per item.

void semeiaEnvio(const bancada::Bases& b, int pedidos) {
    QString erp = SqlProdutos(50);
    for (int n = 1; n <= pedidos; ++n) {
        PedidoSaida p;
        p.numero = n;
        p.nome = QStringLiteral("LOJA D'OESTE");
        p.itens.clear();
        for (int i = 1; i <= 5; ++i) p.itens << ItemSaida{(n * 5 + i) % 50 + 1, 12.5};
        erp += SqlPedidoSaida(p);
    }
    b.semeia(Tipo::Erp, erp);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto args = bancada::Inicia(argc, argv);
    bancada::MedeEscala({QStringLiteral("GravaWmsSaidaLeg"), [] { GravaWmsSaidaLeg(); }, semeiaEnvio, QStringLiteral("SAIDA_LEG"),
                         Tipo::Wms},
                        args.pedidos, args.repeticoes);
    bancada::ImprimeMemoriaDePico();
    return 0;
}
