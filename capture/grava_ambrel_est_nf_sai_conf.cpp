/*
 * Posts ERP stock entries for the transfer-requisition returns the WMS sent back. One query joins
 * returned items to their pending rows and requisitions, sums them per order and product, and can
 * be restricted to the monitored depot. The loop then walks those rows inside one ERP transaction.
 * Each order gets a fresh movement number in its destination branch. Each row adds stock through
 * AtualizaEstoque and records the movement and its requisition link through
 * GravaEntradaRequisicao. An order's pending rows are deleted once its last row has passed, and
 * everything commits together at the end.
 */
#include "capture/grava_ambrel_est_nf_sai_conf.h"
#include "capture/atualiza_estoque.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/etapa.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/painel_principal.h"
#include "shared/rotinas_sql.h"

namespace {

// A return row joins only while its order still has pending rows, so an order already dequeued is
// not posted again. Pending rows are also matched on CD_IT.
const QString Tabela = QStringLiteral(
    "EST_WMS_ENT_RET RET INNER JOIN EST_WMS_ENT_RET_PEND PEND ON"
    "     RET.CD_PED_WMS = PEND.CD_PED_WMS"
    "     AND RET.CD_IT = PEND.CD_IT"
    "  INNER JOIN EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT REQ_LIB_WMS ON"
    "     RET.CD_PED_WMS = REQ_LIB_WMS.CD_PED_WMS INNER JOIN EST_PROD_REQ_TRANSF_LIB REQ_LIB ON "
    " REQ_LIB_WMS.CD_EMP=REQ_LIB.CD_EMP AND "
    " REQ_LIB_WMS.CD_FILIAL=REQ_LIB.CD_FILIAL AND "
    " REQ_LIB_WMS.CD_REQ=REQ_LIB.CD_REQ");

// Summing within the GROUP BY posts several return lines of one product in one order as a single
// quantity.
const QString Campos = QStringLiteral(
    "RET.CD_PED_WMS, REQ_LIB.CD_EMP, REQ_LIB.CD_FILIAL, REQ_LIB.CD_FILIAL_DEST, REQ_LIB.CD_REQ, REQ_LIB.CD_USU,"
    " RET.CD_PROD, SUM(RET.QT_PROD) AS QT_PROD");

const QString Grupo = QStringLiteral(
    " GROUP BY  RET.CD_PED_WMS, REQ_LIB.CD_EMP, REQ_LIB.CD_FILIAL, REQ_LIB.CD_FILIAL_DEST, REQ_LIB.CD_REQ, REQ_LIB.CD_USU,"
    " RET.CD_PROD");

// The order number last, so that two orders of one requisition never interleave: each order's rows
// stay together under its one movement number.
const QString Ordem = QStringLiteral("REQ_LIB.CD_FILIAL, REQ_LIB.CD_REQ, RET.CD_PED_WMS");

}  // namespace

// Both inserts carry the same CD_IMP, which ties the requisition item to the stock movement.
// Neither insert's result is read here.
bool GravaEntradaRequisicao(qint32 CdReq, qint32 CdFilialOrig, qint32 CdFilialDest, qint32 CdProd, double Qtde, qint32 CdImp,
                            qint32 CdUsu) {
    auto& g = G();
    const QString empresa = QString::number(g.CodigoEmpresa);
    const QString destino = QString::number(CdFilialDest), produto = QString::number(CdProd), movimento = QString::number(CdImp);
    const QString quantidade = NumeroSql(Qtde);
    g.CamposGravacao = {QStringLiteral("CD_EMP"), QStringLiteral("CD_FILIAL"), QStringLiteral("CD_IMP"), QStringLiteral("CD_PROD"),
                        QStringLiteral("QT_ANT"), QStringLiteral("QT_IMP"),    QStringLiteral("CD_USU"), QStringLiteral("DT_CAD"),
                        QStringLiteral("HIST"),   QStringLiteral("TP_IMP"),    QStringLiteral("TP_EST")};
    // QT_ANT is written as 0. The history value already carries its SQL quotes, unlike the numeric
    // values beside it.
    g.ValoresGravacao = {empresa,    destino,     movimento,
                         produto,    QStringLiteral("0"), quantidade,
                         QString::number(CdUsu), DataSQL(),
                         QStringLiteral("'Entrada por requisição de transferencia via WMS'"),
                         QStringLiteral("5"), QStringLiteral("0")};
    GravaRegistro(QStringLiteral("EST_PROD_IMP"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp);
    g.CamposGravacao = {QStringLiteral("CD_EMP"),  QStringLiteral("CD_FILIAL_ORIG"), QStringLiteral("CD_REQ"),
                        QStringLiteral("CD_PROD"), QStringLiteral("CD_IMP"),         QStringLiteral("CD_FILIAL_DEST"),
                        QStringLiteral("QT_IT_CHECK")};
    g.ValoresGravacao = {empresa, QString::number(CdFilialOrig), QString::number(CdReq), produto, movimento, destino, quantidade};
    GravaRegistro(QStringLiteral("EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP"), g.CamposGravacao, g.ValoresGravacao, false,
                  BancoErp);
    return true;
}

bool GravaAmbrelEstNFSaiConf() {
    Etapa etapa(QStringLiteral("GravaAmbrelEstNFSaiConf"));
    etapa.executa([&] {
        auto& g = G();
        auto& p = Painel();
        etapa.inicio(QStringLiteral("Consultando retorno de entradas de transferencia por requisição pendentes de processamento..."));
        p.DepositoMonitorado = LeOutrosParametrosInteiro(QStringLiteral("CdDeposMonitorar"));
        const bool filtro = p.DepositoMonitorado > 0;
        QString tabela = Tabela, criterio = QStringLiteral(" REQ_LIB.CD_EMP =") + QString::number(g.CodigoEmpresa);
        // The extra join keeps only orders whose entry names the monitored depot as destination.
        if (filtro) {
            tabela += QStringLiteral("  INNER JOIN EST_WMS_ENT ON      EST_WMS_ENT.CD_PED_WMS = RET.CD_PED_WMS");
            criterio += QStringLiteral(" AND EST_WMS_ENT.CD_DEPO_DEST=") + QString::number(p.DepositoMonitorado);
        }
        db::Recordset rs;
        // The GROUP BY text is appended after the criteria, so it follows the WHERE clause. A
        // failed query ends the step before any transaction is opened.
        if (!ExecutaConsulta(rs, tabela, Campos, criterio + Grupo, Ordem, BancoErp, LeituraSemBloqueio, SemLimiteDeTempo))
            return false;

        // Every write in the loop goes into this one transaction, which is confirmed only after
        // the last order is dequeued.
        auto& erp = etapa.transacao(true, false);
        etapa.inicia(erp);
        etapa.processando(QStringLiteral("Processando entradas por requisição retornadas no Ambrel..."), rs.contagem());
        const QString empresa = QString::number(g.CodigoEmpresa);
        // Zero means no order is open yet, so the first row's order change skips tiraDaFila.
        qint64 pedidoAtual = 0;
        qint32 movimento = 0;
        // Deletes every pending row of the order just finished. The delete's result is passed to
        // etapa.exige, as the stock posting's result is.
        const auto tiraDaFila = [&] {
            etapa.exige(ExcluiRegistro(QStringLiteral("EST_WMS_ENT_RET_PEND"), QStringLiteral("CD_PED_WMS=") + QString::number(pedidoAtual),
                                       false, BancoErp));
        };
        for (; !rs.eof(); rs.moveProximo()) {
            const qint64 pedido = qint64(ValorCampo(rs.campo(QStringLiteral("CD_PED_WMS"))));
            p.defineTexto(Saida::LBL_NR_REGISTRO,
                          QStringLiteral("Validando pedido WMS.: ") + QStringLiteral("%1").arg(pedido, 6, 10, QLatin1Char('0')));
            CedeVez();
            const qint32 destino = Inteiro32Campo(rs.campo(QStringLiteral("CD_FILIAL_DEST")));
            // With rows from orders 7, 7 and 9, order 7 gets the next CD_IMP of its destination
            // branch. On the row for order 9, order 7 is dequeued and order 9 takes the following
            // number, because order 7's inserts already sit in the same transaction.
            if (pedido != pedidoAtual) {
                if (pedidoAtual > 0) tiraDaFila();
                pedidoAtual = pedido;
                movimento = Inteiro32Campo(ProximoCodigo(QStringLiteral("EST_PROD_IMP"), QStringLiteral("CD_IMP"),
                                                         QStringLiteral("CD_EMP=") + empresa + QStringLiteral(" AND CD_FILIAL =") +
                                                             QString::number(destino),
                                                         BancoErp));
            }
            const qint32 produto = Inteiro32Campo(rs.campo(QStringLiteral("CD_PROD")));
            const double quantidade = ValorCampo(rs.campo(QStringLiteral("QT_PROD")));
            // A fractional quantity in a whole-only unit, or a missing stock row, raises an
            // exception from AtualizaEstoque rather than returning false.
            etapa.exige(AtualizaEstoque(quantidade, produto, destino));
            GravaEntradaRequisicao(Inteiro32Campo(rs.campo(QStringLiteral("CD_REQ"))), Inteiro32Campo(rs.campo(QStringLiteral("CD_FILIAL"))),
                                   destino, produto, quantidade, movimento, Inteiro32Campo(rs.campo(QStringLiteral("CD_USU"))));
            etapa.avanca();
        }
        // Dequeues the last order, because the loop only closes an order when a different one
        // follows.
        tiraDaFila();
        etapa.confirma(erp);
        return false;
    });
    return false;
}
