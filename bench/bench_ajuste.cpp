// The inventory adjustment against seeded stand-in databases: requested products, half of them
// differing from the WMS, timed and their statements replayed on the bare sqlite3 library (see
// bench_saidas.cpp). Not run by CI.
//
//   build/bench_ajuste [produtos=10000] [repetições=5]
#include "bench/comum/bancada.h"
#include "capture/ajuste_estoque_wms.h"
#include "shared/painel_principal.h"
#include <QCoreApplication>

using bases::Tipo;

namespace {

void semeiaAjuste(const bancada::Bases& b, int produtos) {
    QString erp, wms;
    for (int p = 1; p <= produtos; ++p) {
        erp += QStringLiteral("INSERT INTO EST_PROD_CPL(CD_EMP, CD_FILIAL, CD_PROD, QT_EST) VALUES (1, 1, %1, 10);").arg(p);
        wms += QStringLiteral("INSERT INTO EstoqueIntegracao(CODPRODUTO) VALUES (%1);"
                              "INSERT INTO ESTOQUE(COD_PROD, LOTE, QUANTIDADE) VALUES ('%1', 'L', %2);")
                   .arg(p)
                   .arg(p % 2 ? 7.5 : 10);
    }
    b.semeia(Tipo::Erp, erp);
    b.semeia(Tipo::Wms, wms);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    auto args = bancada::Inicia(argc, argv);
    if (argc <= 1) args.pedidos = 10000;
    bancada::EtapaMedida e{QStringLiteral("CapturaAjusteEstoqueWms"), [] { CapturaAjusteEstoqueWms(); }, semeiaAjuste,
                           QStringLiteral("EST_PROD_IMP"), Tipo::Erp};
    e.prepara = [] { Painel().FilialDepositoWms = 1; };
    // Half the products differ: one adjustment each, and every request gone.
    e.confere = [](const bancada::Bases& b, int produtos, long long linhas) {
        return linhas == (produtos + 1) / 2 && b.contaLinhas(Tipo::Wms, QStringLiteral("EstoqueIntegracao")) == 0;
    };
    bancada::MedeEscala(e, args.pedidos, args.repeticoes);
    bancada::ImprimeMemoriaDePico();
    return 0;
}
