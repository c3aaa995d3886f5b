// The replenishment checkout check as the operator runs it, offscreen, against seeded stand-in
// databases: the search of one order (the ERP transfer, the WMS's separated items, two ERP lookups
// per item, the grid filled row by row with a yield after each, the volumes). Medians of several
// runs, each on a fresh screen and freshly seeded databases, at a tenth of the items and at all of
// them. Not run by CI.
//
//   build/bench_ressuprimento [itens=10000] [repetições=5]
#include "bench/comum/bancada.h"
#include "platform/ui/grade_flex.h"
#include "screens/ui/estoque_ressuprimento_integrado.h"
#include "shared/estado.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using bases::Tipo;

namespace {

// Order 123 with `itens` separated items, each captured in the ERP and attended by transfer 312
// (a third of them attended less), and 20 volumes; other orders' captures around it.
long long semeia(const bancada::Bases& b, int itens) {
    const QString n = QString::number(itens - 1);
    b.semeia(Tipo::Erp,
             QStringLiteral("INSERT INTO EST_PROD_TRANSF (CD_EMP, CD_FILIAL, CD_CTR, STS_TRANSF) VALUES (1, 1, 312, 3);"
                            "INSERT INTO EST_PROD_TRANSF_EST_WMS_SAI (CD_EMP, CD_FILIAL, CD_CTR, CD_PED_WMS) VALUES (1, 1, 312, 123);"
                            "WITH RECURSIVE p(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM p WHERE k < %1) "
                            "INSERT INTO EST_WMS_SAI_RET (CD_PED_WMS, CD_IT, CD_PROD, LOTE, QT_PROD, CD_EMP) "
                            "SELECT o, k + 1, 100000 + k, 'L' || (k % 7), k % 9 + 1, 1 FROM p, (SELECT 122 AS o UNION ALL "
                            "SELECT 123 UNION ALL SELECT 124);"
                            "WITH RECURSIVE p(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM p WHERE k < %1) "
                            "INSERT INTO EST_PROD_TRANSF_IT (CD_EMP, CD_FILIAL, CD_CTR, CD_PROD, QT_SOL, QT_AT) "
                            "SELECT 1, 1, 312, 100000 + k, k % 9 + 1, k % 9 + 1 - (k % 3 = 0) FROM p;")
                 .arg(n));
    b.semeia(Tipo::Wms,
             QStringLiteral("WITH RECURSIVE p(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM p WHERE k < %1) "
                            "INSERT INTO PRODUTO (COD_PROD, DESCRICAO) SELECT 100000 + k, 'PRODUTO D''ÁVILA ' || k FROM p;"
                            "WITH RECURSIVE p(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM p WHERE k < %1) "
                            "INSERT INTO SAIDA_WMS (PEDIDO, COD_PROD, LOTE, QUANTIDADE_E, VOLUME, DTVENCTO, USUARIO) "
                            "SELECT '000123', 100000 + k, 'L' || (k % 7), k % 9 + 1, k % 20 + 1, '2027-11-01 00:00:00', 1 FROM p;"
                            "WITH RECURSIVE v(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM v WHERE k < 20) "
                            "INSERT INTO Volume (CodPedido, NumeroVolume, Status) SELECT '000123', k, k % 8 FROM v;")
                 .arg(n));
    long long total = 0;
    for (int k = 0; k < itens; ++k) total += k % 9 + 1;
    return total;
}

// One search on a fresh screen; exits when the grid or the totals are not what the seed gives.
bancada::Tempo medeUmaVez(int itens) {
    bancada::Bases b;
    const long long total = semeia(b, itens);
    G().CodigoEmpresa = 1;
    ESTOQUE_RESSUPRIMENTO_INTEGRADO tela;
    tela.show();
    QApplication::processEvents();
    tela.TXT_NR_DOCUMENTO->setText(QStringLiteral("123"));

    bancada::Cronometro c;
    tela.CmdPesquisar->click();
    QApplication::processEvents();  // the last layout and paint belong to the search
    const bancada::Tempo t = c.decorrido();

    if (tela.MSHFlexGridProd->Rows() != itens + 1 || tela.LBL_QT_TOT->text() != QString::number(total) ||
        tela.MSHFlexGridVolumes->Rows() != 21 || !tela.CmdRefazerIntegracao->isEnabled()) {
        std::fprintf(stderr, "busca errada: %d itens, total %s, esperados %d e %lld\n", tela.MSHFlexGridProd->Rows() - 1,
                     qUtf8Printable(tela.LBL_QT_TOT->text()), itens, total);
        std::exit(1);
    }
    tela.close();
    return t;
}

bancada::ResumoTempo mede(int itens, int repeticoes) {
    const bancada::ResumoTempo r = bancada::MedeVezes(repeticoes, [&] { return medeUmaVez(itens); });
    std::printf("%6d itens  busca %8.1f ms (%.1f..%.1f)  cpu %8.1f ms  %6.1f us/item\n", itens, r.parede.mediana,
                r.parede.minimo, r.parede.maximo, r.cpu.mediana, r.parede.mediana * 1000 / itens);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int itens = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10000;
    const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::printf("Integração ressuprimento (checkOut) (ESTOQUE_RESSUPRIMENTO_INTEGRADO), pedido 123\n");
    medeUmaVez(itens / 10);  // fonts, styles and the statement cache warm once
    const auto pequeno = mede(itens / 10, repeticoes);
    const auto grande = mede(itens, repeticoes);
    std::printf("custo por item %d / %d: parede %.2f  cpu %.2f\n", itens, itens / 10,
                (grande.parede.mediana / itens) / (pequeno.parede.mediana / (itens / 10)),
                (grande.cpu.mediana / itens) / (pequeno.cpu.mediana / (itens / 10)));
    bancada::ImprimeMemoriaDePico();
    return 0;
}
