// Separation capture of replenishment orders against seeded stand-in databases: the step timed
// (wall and process CPU time), then the very statements it sent (as the data-access layer
// translated them) replayed with the sqlite3 C library alone on an identical copy of the seeded
// databases. Medians of several runs, each on freshly seeded databases. Not run by CI.
//
//   build/bench_separacao [pedidos=2000] [repetições=5]
#include "bench/comum/bancada.h"
#include "capture/grava_ambrel_wms_sai_ret.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/gravador_comandos.h"
#include "support/semeadura.h"
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using bases::Tipo;

namespace {

constexpr int Produtos = 50;

// Separated orders of 5 items each, every one known to the ERP and quiet for ten minutes, so that
// each item becomes one EST_WMS_SAI_RET row.
void semeia(const bancada::Bases& b, int pedidos) {
    QString erp = SqlProdutos(Produtos) + QStringLiteral("INSERT INTO GLB_USU(CD_USU, NM_USU) VALUES (7, 'JOAO');");
    QString wms;
    for (int p = 1; p <= Produtos; ++p)
        wms += QStringLiteral("INSERT INTO TBPRODUTO(CDPRODUTO, PESO) VALUES (%1, %2);").arg(p).arg(p * 100);
    for (int n = 1; n <= pedidos; ++n) {
        erp += QStringLiteral("INSERT INTO EST_WMS_SAI(CD_PED_WMS) VALUES (%1);").arg(n);
        QList<ItemSeparado> itens;
        for (int i = 1; i <= 5; ++i) itens << ItemSeparado{(n * 5 + i) % Produtos + 1, QStringLiteral("L%1").arg(i), 12.5};
        wms += SqlSeparacao(n, itens);
    }
    b.semeia(Tipo::Erp, erp);
    b.semeia(Tipo::Wms, wms);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto args = bancada::Inicia(argc, argv);
    bancada::EtapaMedida e{QStringLiteral("GravaAmbrelWmsSaiRet"), [] { GravaAmbrelWmsSaiRet(); }, semeia,
                           QStringLiteral("EST_WMS_SAI_RET"), Tipo::Erp};
    e.prepara = [] { Painel().MascaraPedidoWms = QStringLiteral("0000000"); };
    // Every item captured and the queue empty, or the run measured less than the work.
    e.confere = [](const bancada::Bases& b, int pedidos, long long linhas) {
        return linhas == pedidos * 5 && b.contaLinhas(Tipo::Wms, QStringLiteral("SAIDA_WMS_PEND")) == 0;
    };
    bancada::MedeEscala(e, args.pedidos, args.repeticoes);
    bancada::ImprimeMemoriaDePico();
    return 0;
}
