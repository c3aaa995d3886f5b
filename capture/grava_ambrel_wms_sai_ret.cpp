/*
 * Captures the WMS's shipped quantities of queued resupply orders into the ERP's EST_WMS_SAI_RET,
 * one order at a time. GravaAmbrelWmsSaiRet picks the queued orders whose last audit entry is more
 * than three minutes old and reads each order's grouped items. Inside a transaction over both
 * databases, gravaItens writes the uncaptured items and the product weights. The run then compares
 * the ERP and WMS totals, takes the order off SAIDA_WMS_PEND and commits, or rolls back when a
 * write is refused. usuarioErp must run while the items are on their first row, before gravaItens
 * moves them.
 */
#include "capture/grava_ambrel_wms_sai_ret.h"
#include "capture/pedido_wms.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/etapa.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/painel_principal.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include "shared/transacao_log.h"
#include <cmath>
#include <limits>

namespace {

const QString Tag = QStringLiteral("GravaAmbrelWmsSaiRet");

// The order's ERP user: the WMS user when GLB_USU has it, else user 1 with a warning.
qint32 usuarioErp(Etapa& etapa, const db::Recordset& itens, qint32 pedido) {
    // Uses the row the items are on, the order's first; if the grouped rows carry different users,
    // only the first one's counts. A user 57 missing from GLB_USU gets an error naming 57 and the
    // order.
    const double usuarioWms = ValorCampo(itens.campo(QStringLiteral("USUARIO")));
    const QVariant achado = BuscaValorCampo(QStringLiteral("GLB_USU"), QStringLiteral("CD_USU"),
                                            QStringLiteral("CD_USU = ") + NumeroSql(usuarioWms), BancoErp);
    etapa.exigeConsulta();
    if (ValorNumerico(achado.toString()) == 0) {
        RegistraErroEtapa(Tag,
                          QStringLiteral("Usuário ") + NumeroSql(usuarioWms) +
                              QStringLiteral(" não encontrado no ambrel. Pedido do WMS número: ") + QString::number(pedido) +
                              QStringLiteral("."),
                          QString());
        return 1;
    }
    return Inteiro32Campo(itens.campo(QStringLiteral("USUARIO")));
}

// A one-row aggregate read: no row gives 0, and a failed read is checked before the value is used.
double total(Etapa& etapa, const QString& tabela, const QString& campos, const QString& criterio, int banco) {
    db::Recordset rs;
    ExecutaConsulta(rs, tabela, campos, criterio, QString(), banco);
    etapa.exigeConsulta();
    return rs.eof() ? 0 : ValorCampo(rs.campo(QStringLiteral("QTD")));
}

// The order's items not captured yet into EST_WMS_SAI_RET (when the ERP knows the order) and each
// product's weights, inside the order's open transaction. False when a write was refused.
bool gravaItens(Etapa& etapa, db::Recordset& itens, const QString& numero, qint32 usuario) {
    auto& g = G();
    db::Recordset consulta;
    QString produtoPesado;
    const int quantos = itens.contagem();
    // i counts from 1 for the progress labels and marks the first row for the weight update.
    for (int i = 1; !itens.eof(); itens.moveProximo(), ++i) {
        etapa.item(QStringLiteral("Pedido: %1 Lendo produto.: %2 de %3").arg(numero).arg(i).arg(quantos));
        Painel().defineTexto(Saida::LBL_NR_REGISTRO, QStringLiteral("Processando registro.: %1 de %2").arg(i).arg(quantos));
        CedeVez();
        const QString produto = CampoNumeroSql(itens.campo(QStringLiteral("COD_PROD")));
        const QString lote = TextoSql(itens.texto(QStringLiteral("LOTE")).trimmed());

        // An item counts as captured by order, product and trimmed lot. One already there is not
        // written again, but its product's weights are still updated below.
        ExecutaConsulta(consulta, QStringLiteral("EST_WMS_SAI_RET"), QStringLiteral("CD_IT"),
                        QStringLiteral("CD_PED_WMS =") + numero + QStringLiteral(" AND CD_PROD = ") + produto +
                            QStringLiteral(" AND LOTE = ") + lote,
                        QString(), BancoErp);
        etapa.exigeConsulta();
        const bool capturado = !consulta.eof();
        bool conhecido = false;
        // The order itself is looked up only for an uncaptured item. An order unknown to
        // EST_WMS_SAI gets no rows, but its products' weights still change.
        if (!capturado) {
            CedeVez();
            ExecutaConsulta(consulta, QStringLiteral("EST_WMS_SAI"), QStringLiteral("CD_PED_WMS"),
                            QStringLiteral("CD_PED_WMS =") + numero, QString(), BancoErp);
            etapa.exigeConsulta();
            conhecido = !consulta.eof();
        }
        if (conhecido) {
            // Inside the open transaction: the items written just before count.
            const qint32 item = Inteiro32Campo(
                ProximoCodigo(QStringLiteral("EST_WMS_SAI_RET"), QStringLiteral("CD_IT"), QStringLiteral("CD_PED_WMS = ") + numero, BancoErp));
            g.CamposGravacao = {QStringLiteral("CD_PED_WMS"), QStringLiteral("CD_IT"),     QStringLiteral("CD_PROD"),
                                QStringLiteral("LOTE"),       QStringLiteral("QT_PROD"),   QStringLiteral("DT_FABR"),
                                QStringLiteral("DT_VENCTO"),  QStringLiteral("QT_EMB"),    QStringLiteral("CD_EMP"),
                                QStringLiteral("QT_VOLUME"),  QStringLiteral("DT_CONSD"),  QStringLiteral("CD_USU")};
            // QT_EMB is always 1 and a null VOLUME is stored as 1; both dates pass through DataSQL
            // from the WMS columns.
            g.ValoresGravacao = {numero,
                                 QString::number(item),
                                 produto,
                                 lote,
                                 CampoNumeroSql(itens.campo(QStringLiteral("QUANTIDADE_E"))),
                                 DataSQL(itens.campo(QStringLiteral("DTFAB"))),
                                 DataSQL(itens.campo(QStringLiteral("DTVENCTO"))),
                                 QStringLiteral("1"),
                                 QString::number(g.CodigoEmpresa),
                                 itens.nulo(QStringLiteral("VOLUME")) ? QStringLiteral("1")
                                                                      : CampoNumeroSql(itens.campo(QStringLiteral("VOLUME"))),
                                 QStringLiteral("GETDATE()"),
                                 QString::number(usuario)};
            if (!GravaRegistro(QStringLiteral("EST_WMS_SAI_RET"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp))
                return false;
        }
        // The weights again at every capture, once per product of the order.
        if (i == 1 || produto != produtoPesado) {
            produtoPesado = produto;
            // PESO is divided by 1000, so 2500 becomes 2.5, and the result goes into both weight
            // columns for the run's company.
            const QString peso = NumeroSql(ValorCampo(itens.campo(QStringLiteral("PESO"))) / 1000);
            if (!AlteraRegistro(QStringLiteral("EST_PROD"), {QStringLiteral("PESO_PROD_VD_LIQ"), QStringLiteral("PESO_PROD_VD")},
                                {peso, peso},
                                QStringLiteral("CD_EMP=") + QString::number(g.CodigoEmpresa) + QStringLiteral(" AND CD_PROD=") + produto,
                                false, BancoErp))
                return false;
        }
    }
    return true;
}

}  // namespace

bool GravaAmbrelWmsSaiRet() {
    Etapa etapa(Tag);
    return etapa.executa([&] {
        auto& g = G();
        etapa.inicio(QStringLiteral("Consultando retorno de ressuprimentos no WMS..."));
        db::Recordset pedidos;
        // The audit subquery keeps only orders whose latest SaidaPendenteAuditoria entry is more
        // than three minutes old, so an order with a newer entry waits for a later run;
        // LimitePedidos bounds how many are taken.
        if (!ExecutaConsulta(pedidos,
                             QStringLiteral("SAIDA_WMS INNER JOIN SAIDA_WMS_PEND ON SAIDA_WMS.PEDIDO = SAIDA_WMS_PEND.PEDIDO"
                                            " INNER JOIN (SELECT CodPedido FROM SaidaPendenteAuditoria INNER JOIN SAIDA_WMS_PEND"
                                            " ON SaidaPendenteAuditoria.codpedido = SAIDA_WMS_PEND.PEDIDO GROUP BY CodPedido"
                                            " having    MAX(DATAHORA) < DATEADD(MINUTE,-3,GETDATE()) ) aud on"
                                            " SAIDA_WMS.Pedido = aud.CodPedido"),
                             QStringLiteral("DISTINCT SAIDA_WMS.PEDIDO"), LimitePedidos(QStringLiteral("SAIDA_WMS.PEDIDO")), QString(), BancoWms))
            return false;
        // No eligible orders is a success with nothing to do.
        if (pedidos.eof()) return true;

        const int quantos = pedidos.contagem();
        etapa.processando(QStringLiteral("Capturando retorno de ressuprimentos no WMS..."), quantos);
        auto& ambos = etapa.transacao(true, true);
        auto& itens = g.RecordsetCompartilhado;
        for (int posicao = 1; !pedidos.eof(); pedidos.moveProximo(), ++posicao) {
            etapa.registro(posicao);
            const qint32 n = Inteiro32Campo(pedidos.campo(QStringLiteral("PEDIDO")));
            const QString numero = QString::number(n);
            // On the WMS side, PEDIDO is compared as a quoted literal built by PedidoWms, while
            // the ERP side uses the plain number.
            const QString padrao = QLatin1Char('\'') + PedidoWms(n) + QLatin1Char('\'');
            // An item query that failed leaves the order queued, as one without items.
            const bool lidos = ExecutaConsulta(
                itens, QStringLiteral("SAIDA_WMS LEFT JOIN TBPRODUTO ON SAIDA_WMS.COD_PROD = TBPRODUTO.CDPRODUTO"),
                QStringLiteral("SAIDA_WMS.PEDIDO,  SAIDA_WMS.COD_PROD,  ISNULL(SAIDA_WMS.LOTE,'ND') LOTE, "
                               " SUM(ISNULL(SAIDA_WMS.QUANTIDADE_E,0)) AS QUANTIDADE_E,  SAIDA_WMS.VOLUME AS VOLUME,"
                               " MAX(SAIDA_WMS.DTFAB)    AS DTFAB,  MAX(SAIDA_WMS.DTVENCTO) AS DTVENCTO, "
                               " SAIDA_WMS.USUARIO, ISNULL(TBPRODUTO.PESO,0) PESO"),
                QStringLiteral("SAIDA_WMS.PEDIDO = ") + padrao +
                    QStringLiteral(" GROUP BY  SAIDA_WMS.PEDIDO,  SAIDA_WMS.COD_PROD,  SAIDA_WMS.LOTE, "
                                   " SAIDA_WMS.VOLUME, SAIDA_WMS.USUARIO, TBPRODUTO.PESO"),
                QStringLiteral("SAIDA_WMS.PEDIDO"), BancoWms);
            if (lidos && !itens.eof()) {
                const qint32 usuario = usuarioErp(etapa, itens, n);
                // The transaction starts per order, after the user lookup, so each order commits
                // or rolls back on its own.
                etapa.inicia(ambos);
                etapa.item(QStringLiteral("0"));
                const bool ok = gravaItens(etapa, itens, numero, usuario);
                etapa.item(QString());
                if (ok) {
                    CedeVez();
                    // Both totals are read before the commit, so the ERP sum includes the rows
                    // just written in this transaction.
                    const double totalErp = total(etapa, QStringLiteral("EST_WMS_SAI_RET"),
                                                  QStringLiteral("ISNULL(SUM(QT_PROD),0) QTD"),
                                                  QStringLiteral("QT_PROD>0 AND CD_PED_WMS=") + numero, BancoErp);
                    const double totalWms = total(etapa, QStringLiteral("SAIDA_WMS"),
                                                  QStringLiteral("ISNULL(SUM(QUANTIDADE_E),0) QTD"),
                                                  QStringLiteral("QUANTIDADE_E > 0 AND PEDIDO=") + padrao, BancoWms);
                    // ERP first: a death between the commits leaves the order queued with its rows
                    // committed, and the already-captured check writes nothing twice.
                    const bool excluiu = ExcluiRegistro(QStringLiteral("SAIDA_WMS_PEND"), QStringLiteral("PEDIDO = ") + padrao,
                                                        false, BancoWms);
                    // Kept for the error log below, before a later statement replaces UltimoSQL.
                    const QString exclusao = g.UltimoSQL;
                    if (excluiu)
                        etapa.confirma(ambos);
                    else
                        etapa.desfaz(ambos);
                    // Checked after the commit or rollback, so a mismatch only logs and does not
                    // keep the order queued. Totals of 10 and 10 pass; 10 and 8, or 0 and 0, are
                    // logged.
                    if (!(totalErp + totalWms > 0) || totalErp != totalWms)
                        RegistraErroEtapa(QStringLiteral("SAIDA_WMS=>EST_WMS_SAI_RET"),
                                          QStringLiteral("Quantidade de produtos invalida entre o WMS e o Ambrel pedido  ") +
                                              PedidoWms(n),
                                          exclusao);
                } else {
                    // A refused write rolls back both sides; the order's queue row stays, so a
                    // later run reads it again.
                    etapa.desfaz(ambos);
                }
            }
            etapa.avanca();
        }
        return true;
    });
}
