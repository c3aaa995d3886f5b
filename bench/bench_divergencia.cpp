// The divergent replenishment orders screen's search by date over N divergent orders (two items
// each, the WMS one short on the second) beside as many equal ones: both grouped queries, the
// match by order number and the grid's fill row by row, on the real screen offscreen. Not run by CI.
//
//   build/bench_divergencia [pedidos=10000] [repetições=5]
#include "bench/comum/bancada.h"
#include "platform/ui/grade_flex.h"
#include "screens/ui/estoque_divergencia_ressuprimento.h"
#include "shared/estado.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <cstdio>
#include <cstdlib>

using bases::Tipo;

namespace {

// Orders 1..2n: the odd ones divergent, the even ones equal; dates spread over January.
void semeia(const bancada::Bases& b, int n) {
    const QString serie = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ").arg(2 * n);
    b.semeia(Tipo::Erp,
             serie + "INSERT INTO EST_PROD_TRANSF_EST_WMS_SAI (CD_EMP, CD_FILIAL, CD_CTR, CD_PED_WMS) SELECT 1, 1, 100000 + i, i FROM s;" +
                 serie +
                 "INSERT INTO EST_WMS_SAI (CD_PED_WMS, CD_ROTA, CD_DEST_ORIG, NM_DEST_ORIG, CROSSDOCKING, DT_PED, CD_DEPO_ORIG) "
                 "SELECT i, 5, 2, 'LOJA', 0, date('2026-01-01', '+' || (i % 28) || ' days') || ' 00:00:00', 10 FROM s;" +
                 serie + "INSERT INTO EST_WMS_SAI_IT (CD_PED_WMS, CD_PROD, QT_PROD) SELECT i, 1001, 10 FROM s;" + serie +
                 "INSERT INTO EST_WMS_SAI_IT (CD_PED_WMS, CD_PROD, QT_PROD) SELECT i, 1002, 5 FROM s;");
    b.semeia(Tipo::Wms,
             serie + "INSERT INTO TBSAIDA (CDSAIDA, DTSAIDA, ROTA, NR_CLI, NM_CLI, CROSSDOCKING) "
                     "SELECT i, date('2026-01-01', '+' || (i % 28) || ' days') || ' 00:00:00', 5, 2, 'LOJA', 0 FROM s;" +
                 serie + "INSERT INTO TBSAIDAPRODUTO (CDSAIDA, CDPRODUTO, QTSOLICITADA, EMBALAGEM) SELECT i, 1001, 10, 10 FROM s;" + serie +
                 "INSERT INTO TBSAIDAPRODUTO (CDSAIDA, CDPRODUTO, QTSOLICITADA, EMBALAGEM) SELECT i, 1002, CASE WHEN i % 2 = 1 THEN 4 ELSE 5 END, 10 FROM s;");
}

struct Medida {
    double pesquisa = 0, preenchimento = 0;
};

Medida medeUmaVez(int n) {
    bancada::Bases b;
    semeia(b, n);
    G().CodigoEmpresa = 1;
    ESTOQUE_DIVERGENCIA_RESSUPRIMENTO tela;
    tela.show();
    QApplication::processEvents();
    tela.CboTipoPesq->setCurrentIndex(1);
    emit tela.CboTipoPesq->activated(1);
    tela.Msk_DataInicial->setText(QStringLiteral("01/01/2026"));
    tela.Msk_DataFinal->setText(QStringLiteral("31/01/2026"));

    QElapsedTimer t;
    double inicioPreenchimento = -1;
    QObject::connect(tela.PB, &QProgressBar::valueChanged, [&](int v) {
        if (v == 1 && inicioPreenchimento < 0) inicioPreenchimento = t.nsecsElapsed() / 1e6;
    });
    t.start();
    tela.Pesquisar();
    QApplication::processEvents();  // the last paint belongs to the search
    const double total = t.nsecsElapsed() / 1e6;
    if (tela.grade->Rows() != n + 1 || tela.grade->TextMatrix(1, 7) != QStringLiteral("14")) {
        std::fprintf(stderr, "pesquisa errada: %d linhas para %d pedidos\n", tela.grade->Rows() - 1, n);
        std::exit(1);
    }
    tela.hide();
    return {total, total - inicioPreenchimento};
}

Medida mede(int n, int repeticoes) {
    std::vector<double> pesquisas, preenchimentos;
    for (int i = 0; i < repeticoes; ++i) {
        const Medida m = medeUmaVez(n);
        pesquisas.push_back(m.pesquisa);
        preenchimentos.push_back(m.preenchimento);
    }
    const auto p = bancada::Resume(pesquisas), f = bancada::Resume(preenchimentos);
    std::printf("%6d pedidos divergentes (de %d)  pesquisa %8.1f ms (%.1f..%.1f)  %6.1f us/pedido  preenchimento %8.1f ms (%.1f..%.1f)\n",
                n, 2 * n, p.mediana, p.minimo, p.maximo, p.mediana * 1000 / n, f.mediana, f.minimo, f.maximo);
    return {p.mediana, f.mediana};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10000;
    const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    medeUmaVez(n / 10);  // fonts, styles and pictures load once
    const Medida pequeno = mede(n / 10, repeticoes);
    const Medida grande = mede(n, repeticoes);
    std::printf("custo por pedido %d / %d: %.2f\n", n, n / 10, (grande.pesquisa / n) / (pequeno.pesquisa / (n / 10)));
    bancada::ImprimeMemoriaDePico();
    return 0;
}
