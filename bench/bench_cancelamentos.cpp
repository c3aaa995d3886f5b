// Inbound cancellations, replenishment cancellations and packed volumes against seeded stand-in
// databases: each step timed (wall and process CPU time), then the very statements it sent (as the
// data-access layer translated them) replayed with the sqlite3 C library alone on an identical
// copy of the seeded databases. Medians of several runs, each on freshly seeded databases, at a
// tenth of the rows and at all of them. Not run by CI.
//
//   build/bench_cancelamentos [linhas=10000] [repetições=5]
//
// The captures commit once per order in the step and in the replay alike: on a busy disk the
// syncs dominate both, and TMPDIR=/dev/shm measures the work itself.
#include "bench/comum/bancada.h"
#include "capture/grava_ambrel_wms_sai_volume.h"
#include "capture/grava_cancelamento_saida_wms.h"
#include "console/envio/exclui_entradas_canceladas_wms.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include <QCoreApplication>

using bases::Tipo;

namespace {

QString padrao(int n) { return QStringLiteral("'%1'").arg(n, 7, 10, QLatin1Char('0')); }

// The ERP server's day in the step and in the replay (whose GETDATE() is fixed).
const QDateTime Hoje(QDate(2026, 12, 15), QTime(12, 0));

// `pedidos` cancellations of today, each of an order the WMS holds with two items, beside as many
// applied long ago.
void semeiaEntradas(const bancada::Bases& b, int pedidos) {
    QString erp, wms;
    for (int n = 1; n <= pedidos; ++n) {
        erp += QStringLiteral("INSERT INTO EST_WMS_ENT_EXCLUSAO(CD_PED_WMS, DT_CAD, APLIC) VALUES (%1, '2026-12-15 09:00:00', 0),"
                              " (%2, '2025-01-01', 1);")
                   .arg(n)
                   .arg(pedidos + n);
        wms += QStringLiteral("INSERT INTO ENT_LEG(PEDIDO, COD_PROD, LOTE, QUANTIDADE_C) VALUES (%1, 1, 'A', 2), (%1, 2, 'B', 3);"
                              "INSERT INTO PEDIDOE(PEDIDO) VALUES (%1);"
                              "INSERT INTO PEDIDOE_ITEM(PEDIDO, COD_PROD, LOTE) VALUES (%1, 1, 'A'), (%1, 2, 'B');")
                   .arg(n);
    }
    b.semeia(Tipo::Erp, erp);
    b.semeia(Tipo::Wms, wms);
}

// `pedidos` cancelled replenishment orders with two open transfers each, beside as many invoiced
// transfers of other orders.
void semeiaRessuprimentos(const bancada::Bases& b, int pedidos) {
    QString erp, wms;
    for (int n = 1; n <= pedidos; ++n) {
        for (int k = 0; k < 3; ++k)
            erp += QStringLiteral("INSERT INTO EST_PROD_TRANSF(CD_EMP, CD_FILIAL, CD_CTR, STS_TRANSF) VALUES (1, 1, %1, %2);"
                                  "INSERT INTO EST_PROD_TRANSF_EST_WMS_SAI(CD_EMP, CD_FILIAL, CD_CTR, CD_PED_WMS) VALUES (1, 1, %1, %3);")
                       .arg(n * 3 + k)
                       .arg(k == 2 ? 2 : 0)
                       .arg(k == 2 ? pedidos + n : n);
        wms += QStringLiteral("INSERT INTO SAIDA_WMS_CANCELAMENTO_PEND(PEDIDO) VALUES (%1);").arg(padrao(n));
    }
    b.semeia(Tipo::Erp, erp);
    b.semeia(Tipo::Wms, wms);
}

// `pedidos` packed orders known to the ERP, each in two volumes (one numbered by its barcode) of
// two items.
void semeiaVolumes(const bancada::Bases& b, int pedidos) {
    QString erp, wms;
    for (int n = 1; n <= pedidos; ++n) {
        erp += QStringLiteral("INSERT INTO EST_WMS_SAI(CD_PED_WMS) VALUES (%1);").arg(n);
        wms += QStringLiteral("INSERT INTO SaidaPendente(CodPedido) VALUES (%1);"
                              "INSERT INTO SaidaVolume(CodPedido, NumeroVolume, CodBarras, Lacre) VALUES (%1, 1, NULL, 'Lacre nº %2'),"
                              " (%1, 2, %3, NULL);")
                   .arg(padrao(n))
                   .arg(n)
                   .arg(1000000 + n);
        for (int v = 1; v <= 2; ++v)
            wms += QStringLiteral("INSERT INTO SaidaVolumeItem(CodPedido, NumeroVolume, NumeroItem, CodProduto, Lote, DtFabricacao,"
                                  " DtVencimento, QtdItem) VALUES (%1, %2, 1, 11, 'L1', '2026-01-10', '2027-01-10', 2.5),"
                                  " (%1, %2, 2, 12, NULL, NULL, NULL, 4);")
                       .arg(padrao(n))
                       .arg(v);
    }
    b.semeia(Tipo::Erp, erp);
    b.semeia(Tipo::Wms, wms);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    auto args = bancada::Inicia(argc, argv);
    if (argc < 2) args.pedidos = 10000;
    const auto mascara = [] { Painel().MascaraPedidoWms = QStringLiteral("0000000"); };

    bancada::EtapaMedida entradas{QStringLiteral("ExcluiEntradasCanceladasWms"), [] { ExcluiEntradasCanceladasWms(); }, semeiaEntradas,
                                  QStringLiteral("EST_WMS_ENT_EXCLUSAO WHERE APLIC = 1 AND DT_CAD > '2026-01-01'"), Tipo::Erp};
    entradas.prepara = [] { G().ConexaoERP().defineRelogio([] { return Hoje; }); };
    entradas.confere = [](const bancada::Bases& b, int pedidos, long long linhas) {
        return linhas == pedidos && b.contaLinhas(Tipo::Wms, QStringLiteral("ENT_LEG")) == 0 &&
               b.contaLinhas(Tipo::Wms, QStringLiteral("PEDIDOE_ITEM")) == 0;
    };
    bancada::MedeEscala(entradas, args.pedidos, args.repeticoes);

    bancada::EtapaMedida ressuprimentos{QStringLiteral("GravaCancelamentoSaidaWms"), [] { GravaCancelamentoSaidaWms(); },
                                        semeiaRessuprimentos, QStringLiteral("EST_PROD_TRANSF WHERE STS_TRANSF = 4"), Tipo::Erp, mascara};
    ressuprimentos.confere = [](const bancada::Bases& b, int pedidos, long long linhas) {
        return linhas == 2 * pedidos && b.contaLinhas(Tipo::Wms, QStringLiteral("SAIDA_WMS_CANCELAMENTO_PEND")) == 0;
    };
    bancada::MedeEscala(ressuprimentos, args.pedidos, args.repeticoes);

    bancada::EtapaMedida volumes{QStringLiteral("GravaAmbrelWmsSaiVolume"), [] { GravaAmbrelWmsSaiVolume(); }, semeiaVolumes,
                                 QStringLiteral("EST_WMS_SAI_VOLUME_IT"), Tipo::Erp, mascara};
    volumes.confere = [](const bancada::Bases& b, int pedidos, long long linhas) {
        return linhas == 4 * pedidos && b.contaLinhas(Tipo::Erp, QStringLiteral("EST_WMS_SAI_VOLUME")) == 2 * pedidos &&
               b.contaLinhas(Tipo::Wms, QStringLiteral("SaidaPendente")) == 0;
    };
    bancada::MedeEscala(volumes, args.pedidos, args.repeticoes);
    bancada::ImprimeMemoriaDePico();
    return 0;
}
