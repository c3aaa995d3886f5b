// The product dictionary sending against seeded stand-in databases: the step timed (wall and
// process CPU time), then the very statements it sent replayed with the sqlite3 C library alone on
// an identical copy of the seeded databases. Medians of several runs. Not run by CI.
//
//   build/bench_produtos [produtos=5000] [repetições=5]
#include "bench/comum/bancada.h"
#include "console/envio/grava_ambrel_produtos.h"
#include <QCoreApplication>
#include <cstdio>

using bases::Tipo;

namespace {

// New queued products of ten manufacturers (new to the WMS too), two new barcodes each: one
// TBPRODUTO row per product, two TBPRODUTOEAN rows.
void semeiaProdutos(const bancada::Bases& b, int produtos) {
    QString erp;
    for (int f = 1; f <= 10; ++f)
        erp += QStringLiteral("INSERT INTO EST_PROD_FABRIC(CD_FABRIC, NM_FABRIC) VALUES (%1, 'FABRICANTE D''%1');").arg(f);
    for (int p = 1; p <= produtos; ++p) {
        const QString n = QString::number(p);
        erp += QStringLiteral("INSERT INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD, CD_FABRIC) VALUES (1, ") + n +
               QStringLiteral(", 'PRODUTO AÇO ") + n + QStringLiteral("', ") + QString::number(p % 10 + 1) + QStringLiteral(");") +
               QStringLiteral("INSERT INTO EST_PROD_CD_BARRA(CD_EMP, CD_PROD, CD_BARRA) VALUES (1, ") + n + QStringLiteral(", '789") +
               n + QStringLiteral("1'), (1, ") + n + QStringLiteral(", '789") + n + QStringLiteral("2');") +
               QStringLiteral("INSERT INTO EST_PROD_CD_BARRA_WMS_ENVIO(CD_EMP, CD_PROD) VALUES (1, ") + n + QStringLiteral(");");
    }
    b.semeia(Tipo::Erp, erp);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto args = bancada::Inicia(argc, argv);
    const int produtos = argc > 1 ? args.pedidos : 5000;
    bancada::MedeEscala({QStringLiteral("GravaAmbrelProdutos"), [] { GravaAmbrelProdutos(); }, semeiaProdutos,
                         QStringLiteral("TBPRODUTOEAN"), Tipo::Wms,
                         {},
                         [](const bancada::Bases&, int n, long long linhas) { return linhas == 2LL * n; }},
                        produtos, args.repeticoes);
    bancada::ImprimeMemoriaDePico();
    return 0;
}
