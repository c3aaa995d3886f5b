/*
 * Works through the WMS's queue of cancelled replenishment orders, bounded below by LimitePedidos.
 * For each order it looks up the ERP transfers linked to it through EST_PROD_TRANSF_EST_WMS_SAI
 * that still have status 0, sets them to 4, and deletes the order's queue row in the WMS. Both
 * writes share one unit of work, opened per order on the two databases. A clean pass commits it;
 * any refused write rolls both sides back, and the order stays queued. The shared recordset of G()
 * is refilled for each order.
 */
#include "capture/grava_cancelamento_saida_wms.h"
#include "capture/pedido_wms.h"
#include "shared/estado.h"
#include "shared/etapa.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"

bool GravaCancelamentoSaidaWms() {
    Etapa etapa(QStringLiteral("GravaCancelamentoSaidaWms"));
    return etapa.executa([&] {
        auto& g = G();
        etapa.inicio(QStringLiteral("Consultando retorno de ressuprimentos cancelados no WMS..."));
        db::Recordset pedidos;
        // This returns false only when the query itself failed, not when the queue is simply
        // empty.
        if (!ExecutaConsulta(pedidos, QStringLiteral("SAIDA_WMS_CANCELAMENTO_PEND"), QStringLiteral("PEDIDO"),
                             LimitePedidos(QStringLiteral("PEDIDO")), QString(), BancoWms))
            return !g.UltimaConsultaFalhou;

        etapa.processando(QStringLiteral("Capturando retorno de ressuprimentos cancelados no WMS..."), pedidos.contagem());
        auto& ambos = etapa.transacao(true, true);
        auto& transferencias = g.RecordsetCompartilhado;
        for (int posicao = 1; !pedidos.eof(); pedidos.moveProximo(), ++posicao) {
            etapa.registro(posicao);
            // NumeroWms throws on anything that is not a whole number. For example, "00123"
            // becomes 123, so numero is "123" for the ERP criterion, and PedidoWms(123) pads it
            // again for the WMS delete ("0000123" with a seven-character mask).
            const qint32 n = NumeroWms(pedidos.campo(QStringLiteral("PEDIDO")));
            const QString numero = QString::number(n);
            // The return value is not used: emptiness is read from eof below, and failure from
            // UltimaConsultaFalhou.
            ExecutaConsulta(transferencias,
                            QStringLiteral("EST_PROD_TRANSF_EST_WMS_SAI INNER JOIN EST_PROD_TRANSF ON"
                                           " EST_PROD_TRANSF_EST_WMS_SAI.CD_EMP = EST_PROD_TRANSF.CD_EMP AND "
                                           " EST_PROD_TRANSF_EST_WMS_SAI.CD_FILIAL=EST_PROD_TRANSF.CD_FILIAL AND "
                                           " EST_PROD_TRANSF_EST_WMS_SAI.CD_CTR=EST_PROD_TRANSF.CD_CTR"),
                            QStringLiteral("EST_PROD_TRANSF.CD_EMP,  EST_PROD_TRANSF.CD_FILIAL,  EST_PROD_TRANSF.CD_CTR"),
                            QStringLiteral("EST_PROD_TRANSF_EST_WMS_SAI.CD_PED_WMS =") + numero +
                                QStringLiteral(" AND EST_PROD_TRANSF.STS_TRANSF =0"),
                            QString(), BancoErp);
            // A failed query is no answer: the order stays queued for the next run.
            if (g.UltimaConsultaFalhou) {
                etapa.avanca();
                continue;
            }
            // The unit of work opens even when no transfer is open, so an order whose transfers
            // were all invoiced or already cancelled is still taken off the queue inside it.
            etapa.inicia(ambos);
            bool ok = true;
            if (!transferencias.eof()) {
                etapa.item(QStringLiteral("0"));
                // The loop stops at the first refused update and leaves ok false, so the whole
                // order is rolled back and every transfer is tried again on the next run.
                for (; ok && !transferencias.eof(); transferencias.moveProximo()) {
                    etapa.item(QStringLiteral("Pedido: ") + numero);
                    // Only while still open: a transfer invoiced since the query stays invoiced.
                    ok = AlteraRegistro(QStringLiteral("EST_PROD_TRANSF"), {QStringLiteral("STS_TRANSF")}, {QStringLiteral("4")},
                                        QStringLiteral("CD_EMP=") + CampoNumeroSql(transferencias.campo(QStringLiteral("CD_EMP"))) +
                                            QStringLiteral(" AND CD_FILIAL = ") +
                                            CampoNumeroSql(transferencias.campo(QStringLiteral("CD_FILIAL"))) +
                                            QStringLiteral(" AND CD_CTR =") +
                                            CampoNumeroSql(transferencias.campo(QStringLiteral("CD_CTR"))) +
                                            QStringLiteral(" AND STS_TRANSF = 0"),
                                        false, BancoErp);
                }
                etapa.item(QString());
                // CedeVez runs once per order that had transfers, after all its updates, not once
                // per row.
                if (ok) CedeVez();
            }
            // ERP first: a death between the commits leaves the order queued with its transfers
            // cancelled, and the next run finds nothing open and only takes it off the queue.
            if (ok && ExcluiRegistro(QStringLiteral("SAIDA_WMS_CANCELAMENTO_PEND"),
                                     QStringLiteral("PEDIDO = '") + PedidoWms(n) + QLatin1Char('\''), false, BancoWms))
                etapa.confirma(ambos);
            else
                etapa.desfaz(ambos);
            // Every path through the loop ends here or at the skip above, so each queued order
            // advances the progress exactly once.
            etapa.avanca();
        }
        return true;
    });
}
