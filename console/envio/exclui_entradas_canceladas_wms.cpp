#include "console/envio/exclui_entradas_canceladas_wms.h"
#include "console/envio/grava_wms_ent_leg.h"
#include "shared/estado.h"
#include "shared/etapa.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"

bool ExcluiEntradasCanceladasWms() {
    Etapa etapa(TagEntradasWms);
    return etapa.executa([&] {
        auto& g = G();
        etapa.inicio(QStringLiteral("Processando entradas no Ambrel canceladas..."));
        auto& rs = g.RecordsetCompartilhado;
        if (!ExecutaConsulta(rs, QStringLiteral(" EST_WMS_ENT_EXCLUSAO "), QStringLiteral(" EST_WMS_ENT_EXCLUSAO.CD_PED_WMS"),
                             QStringLiteral("CONVERT(CHAR(10),DT_CAD,112) = CONVERT(CHAR(10),GETDATE(),112) AND APLIC = 0"), QString(),
                             BancoErp, LeituraSemBloqueio, SemLimiteDeTempo))
            return true;

        etapa.processando(QStringLiteral("Excluindo entradas no WMS..."), rs.contagem());
        auto& ambos = etapa.transacao(true, true);
        etapa.inicia(ambos);
        for (; !rs.eof(); rs.moveProximo()) {
            const qint32 pedido = Inteiro32Campo(rs.campo(QStringLiteral("CD_PED_WMS")));
            const QString numero = QString::number(pedido);
            const QString noWms = QStringLiteral("PEDIDO = '") + QStringLiteral("%1").arg(pedido, 7, 10, QLatin1Char('0')) +
                                  QLatin1Char('\'');
            etapa.exige(ExcluiRegistro(QStringLiteral("ENT_LEG"), noWms, false, BancoWms));
            etapa.exige(ExcluiRegistro(QStringLiteral("PEDIDOE"), noWms, false, BancoWms));
            // A cancelled order still queued (held back by the sending's filters, or queued for a
            // later run) would otherwise reach the WMS after its cancellation and stay there.
            etapa.exige(ExcluiRegistro(QStringLiteral("EST_WMS_ENT_PEND"), QStringLiteral("CD_PED_WMS = ") + numero, false, BancoErp));
            g.CamposGravacao = {QStringLiteral("APLIC")};
            g.ValoresGravacao = {QStringLiteral("1")};
            etapa.exige(AlteraRegistro(QStringLiteral("EST_WMS_ENT_EXCLUSAO"), g.CamposGravacao, g.ValoresGravacao,
                                       QStringLiteral("CD_PED_WMS=") + numero, false, BancoErp));
            etapa.avanca();
        }
        // The WMS first: a death between the commits leaves the cancellations unapplied and the
        // queue intact, and the next run deletes again what is already gone. The ERP first would
        // mark applied an order the WMS keeps.
        etapa.confirmaWmsPrimeiro(ambos);
        return true;
    });
}
