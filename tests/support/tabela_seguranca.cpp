/*
 * Builds the table that the safety tests walk through. Each Linha names an integration step, calls
 * it, and points at the Semente that seeds its ERP and WMS data. It also carries loss, duplicate
 * and queue checks, expected totals, and breaking statements tagged with the invariant whose
 * checks should catch them. Each check is SQL that lists offending rows as text, comparing the
 * live ERP (unqualified) and wms schemas with the seeded state read through semeado and
 * wms_semeado. Seeds are function-local statics and Linhas() builds the table once, on its first
 * call; the remaining functions give the distinct seeds, a line's checks for an invariant and that
 * invariant's label.
 */
#include "support/tabela_seguranca.h"
#include "capture/ajuste_estoque_wms.h"
#include "capture/grava_ambrel_est_nf_sai_conf.h"
#include "capture/grava_ambrel_pre_ent_cpl_conf.h"
#include "capture/grava_ambrel_wms_ent_ret.h"
#include "capture/grava_ambrel_wms_sai_ret.h"
#include "capture/grava_ambrel_wms_sai_volume.h"
#include "capture/grava_cancelamento_saida_wms.h"
#include "console/envio/exclui_entradas_canceladas_wms.h"
#include "console/envio/grava_ambrel_produtos.h"
#include "console/envio/grava_wms_ent_leg.h"
#include "console/envio/grava_wms_saida_leg.h"
#include "support/semeadura.h"
#include <algorithm>

namespace seguranca {

namespace {

// 22 queued orders of three kinds with two items each, the lot missing on every odd order;
// receipts of orders 1..6, order 2 with two rows of one item, and one of order 900, which the ERP
// does not know. Seeds and rows are built on first use: the test registrations read the table
// while the program starts.
const Semente& entradas() {
    // The ERP builder appends 22 entry orders after the products script. The WMS builder writes
    // the receipts the return capture reads. Both run only when the seed is loaded, not when the
    // Semente is built.
    static const Semente s{
        "entradas",
        [] {
            QString erp = SqlProdutos(6);
            for (int i = 1; i <= 22; ++i) {
                PedidoEntrada p;
                p.numero = i;
                // The type is chosen by remainder, testing 4 first. Order 12 is TelaEstoque
                // although 12 % 3 == 0, 9 is TransfNota and 5 is Fornecedor. Over 1..22 that gives
                // 5 TelaEstoque (4, 8, 12, 16, 20), 6 TransfNota (3, 6, 9, 15, 18, 21) and 11
                // Fornecedor.
                p.tipo = i % 4 == 0 ? TipoEntrada::TelaEstoque : i % 3 == 0 ? TipoEntrada::TransfNota : TipoEntrada::Fornecedor;
                p.documento = i;
                // Every order gets products 2 and 3. Odd orders pass the "<null>" marker as the
                // second item's lot. The loss checks match that lot with IS against the ERP and as
                // IFNULL(..., 'ND') against the ENT_LEG row the sending writes.
                p.itens = {ItemEntrada{2, "A"}, ItemEntrada{3, i % 2 ? "<null>" : "B"}};
                erp += SqlPedidoEntrada(p);
            }
            return erp;
        },
        [] {
            QString wms;
            // Orders 1..6 each receive product 2, lot A, with the order number as quantity, and
            // product 3, lot B, with 1. That is 1 + … + 6 = 21 plus 6 = 27, the sum
            // retornoEntradas expects captured.
            for (int i = 1; i <= 6; ++i) wms += SqlRecebimento(i, 2, "A", i) + SqlRecebimento(i, 3, "B", 1);
            // This is a second row of order 2, product 2, lot A, written straight with FLAG '0'
            // and quantity 9. retornoEntradas still expects 12 captured rows summing to 27, so
            // this row must add neither a row nor its 9.
            wms += "INSERT INTO ENT_WMS(PEDIDO, COD_PROD, LOTE, QUANTIDADE_R, FLAG) VALUES (2, 2, 'A', 9, '0');";
            // The ERP queue holds only orders 1..22, so order 900's receipt must leave the WMS
            // queue without a captured row. The captured totals also filter CD_PED_WMS < 1000.
            wms += SqlRecebimento(900, 2, "A", 1);
            return wms;
        },
    };
    return s;
}

// The totals count 22 orders × 2 items: 44 rows in ENT_LEG and in PEDIDOE_ITEM, 22 PEDIDOE
// headers, and 110 in quantity (44 × 2.5). They also expect an empty send queue and every ENT_LEG
// row taken over. The PEDIDO <= 22 filter keeps out orders 9501..9504 of the cancellation seed,
// which builds them with the same order helper.
Linha envioEntradas() {
    // The loss checks compare the ERP items and the ENT_LEG rows with the seeded items in both
    // directions. The duplicate check groups ENT_LEG by order, product and lot. The queue checks
    // demand that an order which left EST_WMS_ENT_PEND has each item in ENT_LEG unless a
    // cancellation removed it, and that nothing unseeded joined the queue. The duplicating
    // statement drops the index first, so that the copy of order 1's rows can be inserted.
    return {
        "GravaWmsEntLeg",
        [] { GravaWmsEntLeg(); },
        &entradas(),
        {
            {"item semeado que sumiu do ERP",
             "SELECT 'pedido ' || S.CD_PED_WMS || ', produto ' || S.CD_PROD FROM semeado.EST_WMS_ENT_IT S "
             "WHERE NOT EXISTS (SELECT 1 FROM EST_WMS_ENT_IT I WHERE I.CD_PED_WMS = S.CD_PED_WMS AND I.CD_PROD = S.CD_PROD "
             "AND I.LOTE IS S.LOTE AND I.QT_PROD = S.QT_PROD)"},
            {"linha da ENT_LEG sem o item e a quantidade semeados",
             "SELECT 'pedido ' || L.PEDIDO || ', produto ' || L.COD_PROD || ', lote ' || L.LOTE FROM wms.ENT_LEG L "
             "WHERE NOT EXISTS (SELECT 1 FROM semeado.EST_WMS_ENT_IT S WHERE S.CD_PED_WMS = L.PEDIDO AND S.CD_PROD = L.COD_PROD "
             "AND IFNULL(S.LOTE, 'ND') = L.LOTE AND S.QT_PROD = L.QUANTIDADE_C)"},
        },
        {
            {"item duas vezes na ENT_LEG",
             "SELECT 'pedido ' || PEDIDO || ', produto ' || COD_PROD || ', lote ' || LOTE FROM wms.ENT_LEG "
             "GROUP BY PEDIDO, COD_PROD, LOTE HAVING COUNT(*) > 1"},
        },
        {
            {"pedido fora da fila sem o item na ENT_LEG",
             "SELECT 'pedido ' || S.CD_PED_WMS || ', produto ' || S.CD_PROD FROM semeado.EST_WMS_ENT_IT S "
             "WHERE S.CD_PED_WMS IN (SELECT CD_PED_WMS FROM semeado.EST_WMS_ENT_PEND) "
             "AND NOT EXISTS (SELECT 1 FROM EST_WMS_ENT_PEND P WHERE P.CD_PED_WMS = S.CD_PED_WMS) "
             "AND NOT EXISTS (SELECT 1 FROM wms.ENT_LEG L WHERE L.PEDIDO = S.CD_PED_WMS AND L.COD_PROD = S.CD_PROD "
             "AND L.LOTE = IFNULL(S.LOTE, 'ND')) "
             // A cancelled order leaves the WMS and the queue: applied, or of today and still being applied.
             "AND NOT EXISTS (SELECT 1 FROM EST_WMS_ENT_EXCLUSAO X WHERE X.CD_PED_WMS = S.CD_PED_WMS "
             "AND (X.APLIC = 1 OR date(X.DT_CAD) = date('now', 'localtime')))"},
            {"pedido na fila sem ter sido semeado nela",
             "SELECT 'pedido ' || CD_PED_WMS FROM EST_WMS_ENT_PEND WHERE CD_PED_WMS NOT IN (SELECT CD_PED_WMS FROM semeado.EST_WMS_ENT_PEND)"},
        },
        {
            // The seed's own orders: the whole run's crash test seeds the cancellations' orders too.
            {"SELECT COUNT(*) FROM wms.ENT_LEG WHERE PEDIDO <= 22", 44},
            {"SELECT SUM(QUANTIDADE_C) FROM wms.ENT_LEG WHERE PEDIDO <= 22", 44 * 2.5},
            {"SELECT COUNT(*) FROM EST_WMS_ENT_PEND", 0},
            // The closing procedure took every row over.
            {"SELECT COUNT(*) FROM wms.ENT_LEG WHERE DT_INTEGRACAO IS NULL", 0},
            {"SELECT COUNT(*) FROM wms.PEDIDOE WHERE PEDIDO <= 22", 22},
            {"SELECT COUNT(*) FROM wms.PEDIDOE_ITEM WHERE PEDIDO <= 22", 44},
        },
        {
            {Invariante::SemPerda, "DELETE FROM EST_WMS_ENT_IT WHERE CD_PED_WMS = 3 AND CD_PROD = 3"},
            {Invariante::SemPerda, "UPDATE wms.ENT_LEG SET QUANTIDADE_C = QUANTIDADE_C + 1 WHERE PEDIDO = 1"},
            {Invariante::SemDuplicados, "DROP INDEX wms.IX_ENT_LEG_ITEM; INSERT INTO wms.ENT_LEG SELECT * FROM wms.ENT_LEG WHERE PEDIDO = 1"},
            {Invariante::FilaComPendentes, "DELETE FROM wms.ENT_LEG WHERE PEDIDO = 7 AND COD_PROD = 3"},
            {Invariante::FilaComPendentes, "INSERT INTO EST_WMS_ENT_PEND(CD_PED_WMS) VALUES (77)"},
        },
    };
}

// The totals expect 12 captured rows (two items for each of orders 1..6) summing to 27. Each
// captured row is either queued for booking in EST_WMS_ENT_RET_PEND or covered by a pre-entry
// conference row, so queued plus conference rows stays 12 even when the whole run books orders 1,
// 2 and 5. The WMS receipt queue ends empty.
Linha retornoEntradas() {
    // A captured row must match a WMS receipt of the same order and product, with the trimmed lot
    // and the same quantity. Returns seeded straight into the ERP are skipped because they have no
    // receipt. A captured row must also stay queued for booking unless its order's pre-entry
    // conference or requisition entry exists. The duplicate statement copies order 1's rows with
    // CD_IT + 100, so the key lets them in and only the grouping by order, product and lot sees
    // them.
    return {
        "GravaAmbrelWmsEntRet",
        [] { GravaAmbrelWmsEntRet(); },
        &entradas(),
        {
            {"recebimento semeado que sumiu do WMS",
             "SELECT 'pedido ' || S.PEDIDO || ', produto ' || S.COD_PROD FROM wms_semeado.ENT_WMS S "
             "WHERE NOT EXISTS (SELECT 1 FROM wms.ENT_WMS W WHERE W.PEDIDO = S.PEDIDO AND W.COD_PROD = S.COD_PROD "
             "AND W.LOTE IS S.LOTE AND W.QUANTIDADE_R = S.QUANTIDADE_R)"},
            // What it captured: returns seeded in the ERP (for the booking steps) have no receipt here.
            {"capturado sem o recebido e a sua quantidade",
             "SELECT 'pedido ' || R.CD_PED_WMS || ', item ' || R.CD_IT FROM EST_WMS_ENT_RET R "
             "WHERE NOT EXISTS (SELECT 1 FROM semeado.EST_WMS_ENT_RET S WHERE S.CD_PED_WMS = R.CD_PED_WMS AND S.CD_IT = R.CD_IT) "
             "AND NOT EXISTS (SELECT 1 FROM wms.ENT_WMS W WHERE W.PEDIDO = R.CD_PED_WMS AND W.COD_PROD = R.CD_PROD "
             "AND TRIM(W.LOTE) = R.LOTE AND W.QUANTIDADE_R = R.QT_PROD)"},
            // Unless the booking steps took its order (their own rows check what they dequeued).
            {"capturado sem a pendência de baixa no ERP",
             "SELECT 'pedido ' || R.CD_PED_WMS || ', item ' || R.CD_IT FROM EST_WMS_ENT_RET R "
             "WHERE NOT EXISTS (SELECT 1 FROM EST_WMS_ENT_RET_PEND P WHERE P.CD_PED_WMS = R.CD_PED_WMS AND P.CD_IT = R.CD_IT) "
             "AND NOT EXISTS (SELECT 1 FROM EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT L JOIN EST_NF_ENT_PRE_ENTRADA_CPL_CONF C "
             "ON C.CD_EMP = L.CD_EMP AND C.CD_CTR_PRE_ENTRADA = L.CD_CTR_PRE_ENTRADA WHERE L.CD_PED_WMS = R.CD_PED_WMS) "
             "AND NOT EXISTS (SELECT 1 FROM EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT L JOIN EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP I "
             "ON I.CD_EMP = L.CD_EMP AND I.CD_FILIAL_ORIG = L.CD_FILIAL AND I.CD_REQ = L.CD_REQ WHERE L.CD_PED_WMS = R.CD_PED_WMS)"},
        },
        {
            {"item capturado duas vezes",
             "SELECT 'pedido ' || CD_PED_WMS || ', produto ' || CD_PROD || ', lote ' || LOTE FROM EST_WMS_ENT_RET "
             "GROUP BY CD_PED_WMS, CD_PROD, LOTE HAVING COUNT(*) > 1"},
        },
        {
            // Receipts of orders the ERP does not know, or that already have their invoice, leave the
            // queue by design without being written.
            {"recebido fora da fila sem ter sido capturado",
             "SELECT DISTINCT 'pedido ' || W.PEDIDO || ', produto ' || W.COD_PROD || ', lote ' || W.LOTE FROM wms_semeado.ENT_WMS W "
             "JOIN wms_semeado.ENT_WMS_PEND S ON S.PEDIDO = W.PEDIDO AND S.COD_PROD = W.COD_PROD AND S.LOTE = W.LOTE "
             "WHERE W.FLAG = '0' AND W.PEDIDO IN (SELECT CD_PED_WMS FROM semeado.EST_WMS_ENT) "
             "AND W.PEDIDO NOT IN (SELECT CD_PED_WMS FROM semeado.EST_NF_ENT_EST_WMS_ENT) "
             "AND NOT EXISTS (SELECT 1 FROM wms.ENT_WMS_PEND P WHERE P.PEDIDO = W.PEDIDO AND P.COD_PROD = W.COD_PROD AND P.LOTE = W.LOTE) "
             "AND NOT EXISTS (SELECT 1 FROM EST_WMS_ENT_RET R WHERE R.CD_PED_WMS = W.PEDIDO AND R.CD_PROD = W.COD_PROD "
             "AND R.LOTE = TRIM(W.LOTE))"},
            {"item na fila sem ter sido semeado nela",
             "SELECT 'pedido ' || P.PEDIDO || ', produto ' || P.COD_PROD FROM wms.ENT_WMS_PEND P WHERE NOT EXISTS "
             "(SELECT 1 FROM wms_semeado.ENT_WMS_PEND S WHERE S.PEDIDO = P.PEDIDO AND S.COD_PROD = P.COD_PROD AND S.LOTE = P.LOTE)"},
        },
        {
            // The seed's orders only (others' seeds write returns of their own); in a whole run the
            // pre-entry conference takes the items of orders 1, 2 and 5 off the queue, one row each.
            {"SELECT COUNT(*) FROM EST_WMS_ENT_RET WHERE CD_PED_WMS < 1000", 12},
            {"SELECT SUM(QT_PROD) FROM EST_WMS_ENT_RET WHERE CD_PED_WMS < 1000", 21 + 6},
            {"SELECT COUNT(*) + (SELECT COUNT(*) FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF WHERE CD_CTR_PRE_ENTRADA < 1000) "
             "FROM EST_WMS_ENT_RET_PEND WHERE CD_PED_WMS < 1000", 12},
            {"SELECT COUNT(*) FROM wms.ENT_WMS_PEND", 0},
        },
        {
            {Invariante::SemPerda, "DELETE FROM wms.ENT_WMS WHERE PEDIDO = 5"},
            {Invariante::SemPerda, "UPDATE EST_WMS_ENT_RET SET QT_PROD = QT_PROD + 1 WHERE CD_PED_WMS = 3"},
            {Invariante::SemPerda, "DELETE FROM EST_WMS_ENT_RET_PEND WHERE CD_PED_WMS = 1"},
            {Invariante::SemDuplicados,
             "INSERT INTO EST_WMS_ENT_RET(CD_PED_WMS, CD_IT, CD_PROD, LOTE, QT_PROD) "
             "SELECT CD_PED_WMS, CD_IT + 100, CD_PROD, LOTE, QT_PROD FROM EST_WMS_ENT_RET WHERE CD_PED_WMS = 1"},
            {Invariante::FilaComPendentes, "DELETE FROM EST_WMS_ENT_RET WHERE CD_PED_WMS = 4"},
            {Invariante::FilaComPendentes, "INSERT INTO wms.ENT_WMS_PEND(PEDIDO, COD_PROD, LOTE) VALUES (77, 1, 'X')"},
        },
    };
}

// 24 queued replenishment orders 7101..7124 of 2, 3, 4 and 1 items (products 7001..7004, the last
// without a replenishment unit), order 7105 queued twice, 7112 without name or cross-docking, and
// 7110's second product already in SAIDA_LEG, as a run that died after the WMS commit leaves it.
// Numbers of their own, so that the whole run's seeds can sit together.
const Semente& saidas() {
    // The ERP builder writes four products and 24 queued orders plus a second queue row for 7105.
    // The WMS builder writes the one SAIDA_LEG row a crashed run would have left.
    static const Semente s{
        "saidas",
        [] {
            QString erp;
            // The replenishment unit is p - 7000 + 0.5, so 7001 gets 1.5, 7002 gets 2.5 and 7003
            // gets 3.5. 7004 gets the literal NULL, unquoted, so the column stays empty.
            for (int p = 7001; p <= 7004; ++p)
                erp += QStringLiteral("INSERT INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD, QT_UNI_RESSUPRIMENTO) VALUES (1, %1, 'Ressuprimento %1', %2);")
                           .arg(p)
                           .arg(p == 7004 ? QStringLiteral("NULL") : QString::number(p - 7000 + 0.5));
            for (int i = 1; i <= 24; ++i) {
                PedidoSaida p;
                p.numero = 7100 + i;
                // Order 7112 (i = 12) gets the "<null>" marker for both name and cross-docking.
                // Since 12 % 4 == 0, it also has a single item.
                if (i == 12) p.nome = p.crossdocking = QStringLiteral("<null>");
                // Whatever items a fresh PedidoSaida holds are dropped, so only the loop below
                // decides the items and quantities.
                p.itens.clear();
                // Order i has i % 4 + 1 items, products 7001.. with quantity 1.5 × j. Orders
                // therefore cycle through 2, 3, 4 and 1 items worth 4.5, 9, 15 and 1.5. Over 24
                // orders that is 6 × 10 = 60 items and 6 × 30 = 180 in quantity, the figures
                // envioSaidas expects.
                for (int j = 1; j <= i % 4 + 1; ++j) p.itens << ItemSaida{7000 + j, 1.5 * j};
                erp += SqlPedidoSaida(p);
            }
            // This makes 7105 queued twice, so the sending meets the same order twice in one pass.
            // The duplicate check on order and product then shows any items written twice.
            erp += QStringLiteral("INSERT INTO EST_WMS_SAI_PEND(CD_PED_WMS) VALUES (7105);");
            return erp;
        },
        [] {
            // Order 7110 (i = 10, three items) already has product 7002 with 3 = 1.5 × 2 in
            // SAIDA_LEG. The expected 60 rows leave no room for writing it again. The loss check
            // skips rows already seeded in the WMS, because this one has no ERP counterpart of its
            // own to prove.
            return QStringLiteral("INSERT INTO SAIDA_LEG(PEDIDO, COD_PROD, QUANTIDADE, ROTA, NR_CLI, NM_CLI, CROSSDOCKING, EMBALAGEM) "
                                  "VALUES (7110, 7002, 3, 5, 2, 'LOJA CENTRO', 1, 2.5);");
        },
    };
    return s;
}

// Each total is restricted to 7101..7124 by appending pedidosDaSemente. They expect 60 rows and
// 180 in quantity in both SAIDA_LEG and TBSAIDAPRODUTO, 24 TBSAIDA headers, none of these orders
// still queued, and no SAIDA_LEG row left without DT_INTEGRACAO.
Linha envioSaidas() {
    const QString pedidosDaSemente = QStringLiteral(" BETWEEN 7101 AND 7124");
    // Every SAIDA_LEG row must match a seeded item with its quantity, unless the row was already
    // in the WMS when seeded, as 7110/7002 is. TBSAIDAPRODUTO must hold the ERP quantity exactly,
    // so the statement that doubles 7102's quantities is caught as a duplicate. An order out of
    // the queue must have each item whose product exists in EST_PROD; the four products 7001..7004
    // all do.
    return {
        "GravaWmsSaidaLeg",
        [] { GravaWmsSaidaLeg(); },
        &saidas(),
        {
            {"item semeado que sumiu do ERP",
             "SELECT 'pedido ' || S.CD_PED_WMS || ', produto ' || S.CD_PROD FROM semeado.EST_WMS_SAI_IT S "
             "WHERE NOT EXISTS (SELECT 1 FROM EST_WMS_SAI_IT I WHERE I.CD_PED_WMS = S.CD_PED_WMS AND I.CD_PROD = S.CD_PROD "
             "AND I.QT_PROD = S.QT_PROD)"},
            {"linha da SAIDA_LEG sem o item e a quantidade semeados",
             "SELECT 'pedido ' || L.PEDIDO || ', produto ' || L.COD_PROD FROM wms.SAIDA_LEG L "
             "WHERE NOT EXISTS (SELECT 1 FROM semeado.EST_WMS_SAI_IT S WHERE S.CD_PED_WMS = L.PEDIDO AND S.CD_PROD = L.COD_PROD "
             "AND S.QT_PROD = L.QUANTIDADE) "
             "AND NOT EXISTS (SELECT 1 FROM wms_semeado.SAIDA_LEG W WHERE W.PEDIDO = L.PEDIDO AND W.COD_PROD = L.COD_PROD)"},
        },
        {
            {"pedido e produto duas vezes na SAIDA_LEG",
             "SELECT 'pedido ' || PEDIDO || ', produto ' || COD_PROD FROM wms.SAIDA_LEG GROUP BY PEDIDO, COD_PROD HAVING COUNT(*) > 1"},
            // The take-over sums an order's rows per product: a row written twice shows here too.
            {"quantidade da TBSAIDAPRODUTO diferente da do item no ERP",
             "SELECT 'pedido ' || P.CDSAIDA || ', produto ' || P.CDPRODUTO || ', quantidade ' || P.QTSOLICITADA "
             "FROM wms.TBSAIDAPRODUTO P "
             "WHERE NOT EXISTS (SELECT 1 FROM wms_semeado.TBSAIDAPRODUTO W WHERE W.CDSAIDA = P.CDSAIDA AND W.CDPRODUTO = P.CDPRODUTO) "
             "AND NOT EXISTS (SELECT 1 FROM semeado.EST_WMS_SAI_IT I WHERE I.CD_PED_WMS = P.CDSAIDA AND I.CD_PROD = P.CDPRODUTO "
             "AND I.QT_PROD = P.QTSOLICITADA)"},
        },
        {
            // Items of products the ERP does not have never join the sending's query.
            {"pedido fora da fila sem todos os itens na SAIDA_LEG",
             "SELECT 'pedido ' || S.CD_PED_WMS || ', produto ' || S.CD_PROD FROM semeado.EST_WMS_SAI_IT S "
             "WHERE S.CD_PED_WMS IN (SELECT CD_PED_WMS FROM semeado.EST_WMS_SAI_PEND) "
             "AND S.CD_PROD IN (SELECT CD_PROD FROM semeado.EST_PROD) "
             "AND NOT EXISTS (SELECT 1 FROM EST_WMS_SAI_PEND P WHERE P.CD_PED_WMS = S.CD_PED_WMS) "
             "AND NOT EXISTS (SELECT 1 FROM wms.SAIDA_LEG L WHERE L.PEDIDO = S.CD_PED_WMS AND L.COD_PROD = S.CD_PROD)"},
            {"pedido na fila sem ter sido semeado nela",
             "SELECT 'pedido ' || CD_PED_WMS FROM EST_WMS_SAI_PEND WHERE CD_PED_WMS NOT IN (SELECT CD_PED_WMS FROM semeado.EST_WMS_SAI_PEND)"},
        },
        {
            {"SELECT COUNT(*) FROM wms.SAIDA_LEG WHERE PEDIDO" + pedidosDaSemente, 60},
            {"SELECT SUM(QUANTIDADE) FROM wms.SAIDA_LEG WHERE PEDIDO" + pedidosDaSemente, 180},
            {"SELECT COUNT(*) FROM EST_WMS_SAI_PEND WHERE CD_PED_WMS" + pedidosDaSemente, 0},
            // The closing procedure call took every row over.
            {"SELECT COUNT(*) FROM wms.SAIDA_LEG WHERE DT_INTEGRACAO IS NULL AND PEDIDO" + pedidosDaSemente, 0},
            {"SELECT COUNT(*) FROM wms.TBSAIDA WHERE CDSAIDA" + pedidosDaSemente, 24},
            {"SELECT COUNT(*) FROM wms.TBSAIDAPRODUTO WHERE CDSAIDA" + pedidosDaSemente, 60},
            {"SELECT SUM(QTSOLICITADA) FROM wms.TBSAIDAPRODUTO WHERE CDSAIDA" + pedidosDaSemente, 180},
        },
        {
            {Invariante::SemPerda, "DELETE FROM EST_WMS_SAI_IT WHERE CD_PED_WMS = 7103 AND CD_PROD = 7001"},
            {Invariante::SemPerda, "UPDATE wms.SAIDA_LEG SET QUANTIDADE = QUANTIDADE + 1 WHERE PEDIDO = 7101"},
            {Invariante::SemDuplicados, "INSERT INTO wms.SAIDA_LEG SELECT * FROM wms.SAIDA_LEG WHERE PEDIDO = 7101"},
            {Invariante::SemDuplicados, "UPDATE wms.TBSAIDAPRODUTO SET QTSOLICITADA = QTSOLICITADA * 2 WHERE CDSAIDA = 7102"},
            {Invariante::FilaComPendentes, "DELETE FROM wms.SAIDA_LEG WHERE PEDIDO = 7107 AND COD_PROD = 7002"},
            {Invariante::FilaComPendentes, "INSERT INTO EST_WMS_SAI_PEND(CD_PED_WMS) VALUES (77)"},
        },
    };
}

// Separated replenishment orders 8001..8009 (numbers and products of their own, so that the other
// seeds of the whole run keep theirs): two volumes of one item (8002), no lot, volume or dates
// (8003), a WMS user the ERP lacks and a product the WMS dictionary lacks (8004), one item captured
// before and the order queued again (8005), an order the ERP does not know (8006), one still being
// worked on (8007: its audit row is ahead of the clock, so it stays queued however long the tests
// take) and a queued order without separated rows (8009).
const Semente& separacoes() {
    // The ERP side holds the ERP orders, products and one earlier capture. The WMS side holds the
    // separated rows, product weights and one queued order without rows.
    static const Semente s{
        "separacoes",
        [] {
            // INSERT OR IGNORE keeps the script from failing if user 7 is already there.
            QString erp = "INSERT OR IGNORE INTO GLB_USU(CD_USU, NM_USU) VALUES (7, 'JOAO');";
            // Products 9101..9104 start with 9 in both weight columns, 72 in all. The totals
            // expect 8 once the capture rewrites them from the WMS.
            for (int p = 9101; p <= 9104; ++p)
                erp += QString("INSERT INTO EST_PROD(CD_EMP, CD_PROD, PESO_PROD_VD_LIQ, PESO_PROD_VD) VALUES (1, %1, 9, 9);").arg(p);
            // 8006 is left out: it exists only in the WMS, so none of its rows may be captured.
            for (int n : {8001, 8002, 8003, 8004, 8005, 8007, 8008, 8009})
                erp += QString("INSERT INTO EST_WMS_SAI(CD_PED_WMS) VALUES (%1);").arg(n);
            // Item 1 of 8005 is already captured (9101, lot A, 2, user 7) while the WMS still
            // queues 8005. The capture must not write it twice, and the loss check demands that
            // this seeded row survive unchanged.
            erp += "INSERT INTO EST_WMS_SAI_RET(CD_PED_WMS, CD_IT, CD_PROD, LOTE, QT_PROD, QT_EMB, CD_EMP, QT_VOLUME, CD_USU) "
                   "VALUES (8005, 1, 9101, 'A', 2, 1, 1, 1, 7);";
            return erp;
        },
        [] {
            // Only 9101..9103 get a WMS weight; 9104 has no TBPRODUTO row.
            QString wms = "INSERT INTO TBPRODUTO(CDPRODUTO, PESO) VALUES (9101, 1500), (9102, 2000), (9103, 500);";
            ItemSeparado semNada{9103, "<null>", 5, "<null>", "", ""};
            ItemSeparado estranho{9104, "C", 1};
            estranho.usuario = 57;
            wms += SqlSeparacao(8001, {ItemSeparado{9101, "A", 2}, ItemSeparado{9102, "B", 3}});
            // 8002 splits product 9101, lot A, across volumes "1" and "2" with 1 and 4. The loss
            // check accepts a captured quantity that equals one volume-and-user group's sum.
            wms += SqlSeparacao(8002, {ItemSeparado{9101, "A", 1, "1"}, ItemSeparado{9101, "A", 4, "2"}});
            wms += SqlSeparacao(8003, {semNada});
            wms += SqlSeparacao(8004, {estranho});
            // 8005's second item carries a lot with a quote and a comment marker. The capture has
            // to carry it intact, and its first item repeats the row captured earlier.
            wms += SqlSeparacao(8005, {ItemSeparado{9101, "A", 2}, ItemSeparado{9102, "L'1 --", 1}});
            wms += SqlSeparacao(8006, {ItemSeparado{9101, "A", 1}});
            wms += SqlSeparacao(8007, {ItemSeparado{9101, "A", 1}}, "datetime('now', 'localtime', '+1 hour')");
            wms += SqlSeparacao(8008, {ItemSeparado{9101, "A", 1}, ItemSeparado{9102, "A", 1}, ItemSeparado{9103, "A", 1}});
            // 8009 is queued and audited ten minutes ago but has no separated rows. The totals
            // expect it and 8007 to be the only orders of 8001..8009 still in SAIDA_WMS_PEND.
            wms += "INSERT INTO SAIDA_WMS_PEND(PEDIDO) VALUES (8009);"
                   "INSERT INTO SaidaPendenteAuditoria(CodPedido, DATAHORA) VALUES (8009, datetime('now', 'localtime', '-10 minutes'));";
            return wms;
        },
    };
    return s;
}

// The totals expect 10 captured rows of 18 in all, exactly one of them with CD_USU 1, and only
// 8007 and 8009 left queued. The weight total 8 equals 2 × (1500 + 2000 + 500) / 1000 across the
// two columns; 9104, which the WMS lacks, adds nothing, against 72 as seeded.
Linha separacaoRessuprimento() {
    // A captured row must equal, in quantity, one group of WMS rows of its order, product and
    // trimmed lot ('ND' for none) sharing volume and user. The key blocks a repeated CD_IT, so the
    // breaking statement first rebuilds EST_WMS_SAI_RET without it. A known order that was seeded
    // queued and has left the queue must have every product and lot captured.
    return {
        "GravaAmbrelWmsSaiRet",
        [] { GravaAmbrelWmsSaiRet(); },
        &separacoes(),
        {
            {"separado semeado que sumiu do WMS",
             "SELECT 'pedido ' || S.PEDIDO || ', produto ' || S.COD_PROD FROM wms_semeado.SAIDA_WMS S "
             "WHERE NOT EXISTS (SELECT 1 FROM wms.SAIDA_WMS W WHERE W.PEDIDO = S.PEDIDO AND W.COD_PROD = S.COD_PROD "
             "AND W.LOTE IS S.LOTE AND W.QUANTIDADE_E = S.QUANTIDADE_E)"},
            {"capturado sem o separado e a sua quantidade",
             "SELECT 'pedido ' || R.CD_PED_WMS || ', item ' || R.CD_IT FROM EST_WMS_SAI_RET R "
             "WHERE NOT EXISTS (SELECT 1 FROM wms.SAIDA_WMS W WHERE W.PEDIDO = R.CD_PED_WMS AND W.COD_PROD = R.CD_PROD "
             "AND TRIM(IFNULL(W.LOTE, 'ND')) = R.LOTE GROUP BY W.VOLUME, W.USUARIO HAVING SUM(W.QUANTIDADE_E) = R.QT_PROD)"},
            {"capturado semeado que sumiu do ERP",
             "SELECT 'pedido ' || S.CD_PED_WMS || ', item ' || S.CD_IT FROM semeado.EST_WMS_SAI_RET S "
             "WHERE NOT EXISTS (SELECT 1 FROM EST_WMS_SAI_RET R WHERE R.CD_PED_WMS = S.CD_PED_WMS AND R.CD_IT = S.CD_IT "
             "AND R.CD_PROD = S.CD_PROD AND R.LOTE = S.LOTE AND R.QT_PROD = S.QT_PROD)"},
        },
        {
            {"item separado capturado duas vezes",
             "SELECT 'pedido ' || CD_PED_WMS || ', produto ' || CD_PROD || ', lote ' || LOTE FROM EST_WMS_SAI_RET "
             "GROUP BY CD_PED_WMS, CD_PROD, LOTE HAVING COUNT(*) > 1"},
            {"CD_IT repetido no pedido",
             "SELECT 'pedido ' || CD_PED_WMS || ', item ' || CD_IT FROM EST_WMS_SAI_RET GROUP BY CD_PED_WMS, CD_IT HAVING COUNT(*) > 1"},
        },
        {
            {"pedido conhecido fora da fila sem os seus itens",
             "SELECT DISTINCT 'pedido ' || W.PEDIDO || ', produto ' || W.COD_PROD || ', lote ' || IFNULL(W.LOTE, 'ND') "
             "FROM wms_semeado.SAIDA_WMS W WHERE W.PEDIDO IN (SELECT CD_PED_WMS FROM semeado.EST_WMS_SAI) "
             "AND W.PEDIDO IN (SELECT PEDIDO FROM wms_semeado.SAIDA_WMS_PEND) "
             "AND W.PEDIDO NOT IN (SELECT PEDIDO FROM wms.SAIDA_WMS_PEND) "
             "AND NOT EXISTS (SELECT 1 FROM EST_WMS_SAI_RET R WHERE R.CD_PED_WMS = W.PEDIDO AND R.CD_PROD = W.COD_PROD "
             "AND R.LOTE = TRIM(IFNULL(W.LOTE, 'ND')))"},
            {"pedido na fila sem ter sido semeado nela",
             "SELECT 'pedido ' || PEDIDO FROM wms.SAIDA_WMS_PEND WHERE PEDIDO NOT IN (SELECT PEDIDO FROM wms_semeado.SAIDA_WMS_PEND)"},
        },
        {
            {"SELECT COUNT(*) FROM EST_WMS_SAI_RET", 10},
            {"SELECT SUM(QT_PROD) FROM EST_WMS_SAI_RET", 18},
            {"SELECT COUNT(*) FROM EST_WMS_SAI_RET WHERE CD_USU = 1", 1},
            // Still being worked on, and nothing separated.
            {"SELECT COUNT(*) FROM wms.SAIDA_WMS_PEND WHERE PEDIDO IN (8007, 8009)", 2},
            {"SELECT COUNT(*) FROM wms.SAIDA_WMS_PEND WHERE PEDIDO BETWEEN 8001 AND 8009", 2},
            {"SELECT SUM(PESO_PROD_VD) + SUM(PESO_PROD_VD_LIQ) FROM EST_PROD WHERE CD_EMP = 1 AND CD_PROD BETWEEN 9101 AND 9104", 8},
        },
        {
            {Invariante::SemPerda, "DELETE FROM wms.SAIDA_WMS WHERE PEDIDO = 8001 AND COD_PROD = 9102"},
            {Invariante::SemPerda, "UPDATE EST_WMS_SAI_RET SET QT_PROD = QT_PROD + 1 WHERE CD_PED_WMS = 8008"},
            {Invariante::SemPerda, "DELETE FROM EST_WMS_SAI_RET WHERE CD_PED_WMS = 8005 AND CD_IT = 1"},
            {Invariante::SemDuplicados,
             "INSERT INTO EST_WMS_SAI_RET(CD_PED_WMS, CD_IT, CD_PROD, LOTE, QT_PROD) "
             "SELECT CD_PED_WMS, CD_IT + 100, CD_PROD, LOTE, QT_PROD FROM EST_WMS_SAI_RET WHERE CD_PED_WMS = 8001"},
            // The key forbids it: the table rebuilt without one.
            {Invariante::SemDuplicados,
             "CREATE TABLE SEM_CHAVE AS SELECT * FROM EST_WMS_SAI_RET; DROP TABLE EST_WMS_SAI_RET;"
             " ALTER TABLE SEM_CHAVE RENAME TO EST_WMS_SAI_RET; UPDATE EST_WMS_SAI_RET SET CD_IT = 1 WHERE CD_PED_WMS = 8008"},
            {Invariante::FilaComPendentes, "DELETE FROM EST_WMS_SAI_RET WHERE CD_PED_WMS = 8003"},
            {Invariante::FilaComPendentes, "INSERT INTO wms.SAIDA_WMS_PEND(PEDIDO) VALUES (77)"},
        },
    };
}

// Stock requests for products `base`+1..+7 of branch 1 (the depot): ERP 10 / WMS 7, equal 5 / 5,
// 2 / 7.5, 0 / 12 asked twice and held in two lots, held back by the WMS (motivo 1), 4 / none,
// and one without a stock row. With `terceiros` the company's stock is controlled by outside parties.
QString sqlAjusteErp(int base, bool terceiros) {
    // The stock figures match the request patterns in sqlAjusteWms one by one; base+7 deliberately
    // has no stock row.
    QString erp;
    const double estoques[] = {10, 5, 2, 0, 3, 4};
    // This writes six rows, base+1..base+6, for company 1, branch 1, with stock 10, 5, 2, 0, 3 and
    // 4, so the ERP total per variant starts at 24.
    for (int i = 0; i < 6; ++i)
        erp += QStringLiteral("INSERT INTO EST_PROD_CPL(CD_EMP, CD_FILIAL, CD_PROD, QT_EST) VALUES (1, 1, %1, %2);")
                   .arg(base + 1 + i)
                   .arg(estoques[i]);
    // With terceiros, company 1 gets CONTROLE_ESTOQUE_POR_TERCEIROS = '1'. The checks' deTerceiros
    // test reads that key from the seeded config and treats any value other than '0' as outside
    // control.
    if (terceiros)
        erp += QStringLiteral("INSERT INTO PRC_EMP_CONFIG(CD_EMP, CD_CHAVE, VALOR) VALUES (1, 'CONTROLE_ESTOQUE_POR_TERCEIROS', '1');");
    return erp;
}

QString sqlAjusteWms(int base) {
    QString wms;
    // pede queues a stock request with motive 0 unless told otherwise. guarda writes a WMS holding
    // with the product code quoted as text, which is why the checks cast product numbers to TEXT
    // before matching ESTOQUE.
    const auto pede = [&](int i, int motivo = 0) {
        wms += QStringLiteral("INSERT INTO EstoqueIntegracao(CODPRODUTO, MOTIVO) VALUES (%1, %2);").arg(base + i).arg(motivo);
    };
    const auto guarda = [&](int i, const char* lote, double qt) {
        wms += QStringLiteral("INSERT INTO ESTOQUE(COD_PROD, LOTE, QUANTIDADE) VALUES ('%1', '%2', %3);").arg(base + i).arg(lote).arg(qt);
    };
    // The comma operator runs each pair left to right. WMS holdings against the ERP stock: base+1
    // 7 vs 10, +2 5 vs 5, +3 7.5 vs 2, +4 5 + 7 = 12 vs 0 with two requests, +5 1 held back by
    // motive 1, +6 nothing vs 4, +7 2 vs no stock row.
    pede(1), guarda(1, "A", 7);
    pede(2), guarda(2, "A", 5);
    pede(3), guarda(3, "A", 7.5);
    pede(4), pede(4), guarda(4, "A", 5), guarda(4, "B", 7);
    pede(5, 1), guarda(5, "A", 1);
    pede(6);
    pede(7), guarda(7, "A", 2);
    return wms;
}

// Base 8100 puts this variant on products 8101..8107 and base 8200 the other on 8201..8207, so
// both seeds can be loaded together without sharing a product.
const Semente& ajusteProprio() {
    static const Semente s{"ajuste proprio", [] { return sqlAjusteErp(8100, false); }, [] { return sqlAjusteWms(8100); }};
    return s;
}

const Semente& ajusteTerceiros() {
    static const Semente s{"ajuste terceiros", [] { return sqlAjusteErp(8200, true); }, [] { return sqlAjusteWms(8200); }};
    return s;
}

// The checks hold for both variants: the whole run's crash test seeds both, and then the
// company's stock is controlled by outside parties for every product.
Linha ajusteEstoque(const char* nome, const Semente* semente, int base) {
    // tomados lists products whose seeded requests all carry motive 0, with NULL counted as 0. For
    // base 8100 that is 8101..8104, 8106 and 8107; 8105 is held back.
    const QString tomados = QStringLiteral(
        "(SELECT CODPRODUTO FROM wms_semeado.EstoqueIntegracao GROUP BY CODPRODUTO HAVING MAX(IFNULL(MOTIVO, 0)) = 0)");
    // qtWms is the product's seeded WMS holding, 0 when it has none (base+6). The CAST matches
    // ESTOQUE's text codes.
    const auto qtWms = [](const QString& p) {
        return QStringLiteral("IFNULL((SELECT SUM(E.QUANTIDADE) FROM wms_semeado.ESTOQUE E WHERE E.COD_PROD = CAST(%1 AS TEXT)), 0)").arg(p);
    };
    // original is the product's seeded ERP stock in branch 1, or NULL when there was no row
    // (base+7).
    const auto original = [](const QString& p) {
        return QStringLiteral("(SELECT C.QT_EST FROM semeado.EST_PROD_CPL C WHERE C.CD_EMP = 1 AND C.CD_FILIAL = 1 AND C.CD_PROD = %1)").arg(p);
    };
    const QString deTerceiros = QStringLiteral(
        "EXISTS (SELECT 1 FROM semeado.PRC_EMP_CONFIG WHERE CD_CHAVE = 'CONTROLE_ESTOQUE_POR_TERCEIROS' AND VALOR <> '0')");
    // tratado is true once the product's request has left the WMS queue.
    const QString tratado = QStringLiteral("NOT EXISTS (SELECT 1 FROM wms.EstoqueIntegracao R WHERE R.CODPRODUTO = T.CODPRODUTO)");
    // The range runs to base+99, so it also covers base+97 and base+98, which the breaking
    // statements use.
    const QString faixa = QStringLiteral(" BETWEEN %1 AND %2").arg(base + 1).arg(base + 99);
    // diferenca is the WMS holding minus the original stock, or 0 when the product had no stock
    // row. For base 8100: 8101 7 − 10 = −3, 8102 0, 8103 5.5, 8104 12, 8106 −4, 8107 2 − 2 = 0.
    const QString diferenca = qtWms("T.CODPRODUTO") + " - IFNULL(" + original("T.CODPRODUTO") + ", " + qtWms("T.CODPRODUTO") + ")";
    const QString somaImp = QStringLiteral("IFNULL((SELECT SUM(I.QT_IMP) FROM EST_PROD_IMP I WHERE I.CD_PROD = T.CODPRODUTO), 0)");
    // In the queue check, registros counts a product's movements. Under outside control a handled
    // request must leave exactly one movement and the stock unchanged; otherwise the stock must
    // equal the WMS holding. Either way the movements must sum to diferenca. The duplicate check
    // also accepts a sum of 0, and only the other checks judge whether it is wrong.
    const QString registros = QStringLiteral("(SELECT COUNT(*) FROM EST_PROD_IMP I WHERE I.CD_PROD = T.CODPRODUTO)");
    // One request is expected left in the queue, the held base+5. With own stock there are 4
    // movements, for the nonzero differences 8101, 8103, 8104 and 8106, and stock 7 + 5 + 7.5 + 12
    // + 3 + 0 = 34.5. Under outside control there are 6, one per taken product even at zero, and
    // stock stays 24. Each query subtracts the variant's own figure so both variants expect 0.
    return {
        nome,
        [] { CapturaAjusteEstoqueWms(); },
        semente,
        {
            // The requisition entries' movements (type 5) have no WMS twin.
            {"ajuste sem o seu par (EST_PROD_IMP e EST_PROD_IMP_AJUSTE_WMS)",
             "SELECT 'produto ' || I.CD_PROD || ', ajuste ' || I.CD_IMP FROM EST_PROD_IMP I WHERE I.TP_IMP <> 5 AND NOT EXISTS (SELECT 1 FROM "
             "EST_PROD_IMP_AJUSTE_WMS W WHERE W.CD_EMP = I.CD_EMP AND W.CD_FILIAL = I.CD_FILIAL AND W.CD_IMP = I.CD_IMP "
             "AND W.CD_PROD = I.CD_PROD) UNION ALL "
             "SELECT 'produto ' || W.CD_PROD || ', ajuste WMS ' || W.CD_IMP FROM EST_PROD_IMP_AJUSTE_WMS W WHERE NOT EXISTS "
             "(SELECT 1 FROM EST_PROD_IMP I WHERE W.CD_EMP = I.CD_EMP AND W.CD_FILIAL = I.CD_FILIAL AND W.CD_IMP = I.CD_IMP "
             "AND W.CD_PROD = I.CD_PROD)"},
            {"ajuste com outra quantidade que a do WMS",
             "SELECT 'produto ' || W.CD_PROD FROM EST_PROD_IMP_AJUSTE_WMS W JOIN " + tomados + " T ON T.CODPRODUTO = W.CD_PROD "
             "WHERE W.QT_EST <> " + qtWms("W.CD_PROD")},
            {"pedido retido que sumiu",
             "SELECT 'produto ' || S.CODPRODUTO FROM wms_semeado.EstoqueIntegracao S WHERE S.MOTIVO <> 0 AND NOT EXISTS "
             "(SELECT 1 FROM wms.EstoqueIntegracao R WHERE R.CODPRODUTO = S.CODPRODUTO)"},
        },
        {
            {"produto ajustado duas vezes",
             "SELECT 'produto ' || CD_PROD FROM EST_PROD_IMP WHERE CD_PROD IN " + tomados + " GROUP BY CD_FILIAL, CD_PROD HAVING COUNT(*) > 1"},
            {"ajustes que não somam WMS menos o estoque original",
             "SELECT 'produto ' || T.CODPRODUTO FROM " + tomados + " T WHERE " + somaImp + " NOT IN (0, " + diferenca + ")"},
            // A requisition order's entries (type 5) share one number; an adjustment's is its own.
            {"CD_IMP repetido na filial (EST_PROD_IMP)",
             "SELECT 'filial ' || CD_FILIAL || ', ajuste ' || CD_IMP FROM EST_PROD_IMP GROUP BY CD_EMP, CD_FILIAL, CD_IMP "
             "HAVING COUNT(*) > 1 AND SUM(CASE WHEN TP_IMP = 5 THEN 0 ELSE 1 END) > 0"},
        },
        {
            {"pedido fora da fila sem o ajuste feito",
             "SELECT 'produto ' || T.CODPRODUTO FROM " + tomados + " T WHERE " + tratado + " AND (" + somaImp + " <> " + diferenca +
                 " OR CASE WHEN " + deTerceiros + " THEN " + registros + " <> 1 OR IFNULL((SELECT QT_EST FROM EST_PROD_CPL C WHERE "
                 "C.CD_EMP = 1 AND C.CD_FILIAL = 1 AND C.CD_PROD = T.CODPRODUTO), -1) <> IFNULL(" + original("T.CODPRODUTO") + ", -1)"
                 " ELSE (SELECT QT_EST FROM EST_PROD_CPL C WHERE C.CD_EMP = 1 AND C.CD_FILIAL = 1 AND C.CD_PROD = T.CODPRODUTO) <> " +
                 qtWms("T.CODPRODUTO") + " END)"},
            {"pedido na fila sem ter sido semeado nela",
             "SELECT 'produto ' || CODPRODUTO FROM wms.EstoqueIntegracao WHERE CODPRODUTO NOT IN (SELECT CODPRODUTO FROM "
             "wms_semeado.EstoqueIntegracao)"},
        },
        {
            {"SELECT COUNT(*) FROM wms.EstoqueIntegracao WHERE CODPRODUTO" + faixa, 1},
            // The figures that differ by variant, as the difference from the variant's own (0): after the
            // whole run both seeds sit under outside parties' control.
            {"SELECT COUNT(*) - CASE WHEN " + deTerceiros + " THEN 6 ELSE 4 END FROM EST_PROD_IMP WHERE CD_PROD" + faixa, 0},
            {"SELECT COUNT(*) - CASE WHEN " + deTerceiros + " THEN 6 ELSE 4 END FROM EST_PROD_IMP_AJUSTE_WMS WHERE CD_PROD" + faixa, 0},
            {"SELECT SUM(QT_EST) - CASE WHEN " + deTerceiros + " THEN 24 ELSE 34.5 END FROM EST_PROD_CPL WHERE CD_PROD" + faixa, 0},
            {"SELECT COUNT(*) FROM EST_PROD_IMP WHERE CD_PROD" + faixa + " AND (TP_IMP <> 0 OR HIST <> 'AJUSTE ESTOQUE WMS')", 0},
        },
        {
            {Invariante::SemPerda, QStringLiteral("DELETE FROM EST_PROD_IMP_AJUSTE_WMS WHERE CD_PROD = %1").arg(base + 1)},
            {Invariante::SemPerda, QStringLiteral("UPDATE EST_PROD_IMP_AJUSTE_WMS SET QT_EST = QT_EST + 1 WHERE CD_PROD = %1").arg(base + 3)},
            {Invariante::SemPerda, QStringLiteral("DELETE FROM wms.EstoqueIntegracao WHERE CODPRODUTO = %1").arg(base + 5)},
            {Invariante::SemDuplicados,
             QStringLiteral("INSERT INTO EST_PROD_IMP(CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_ANT, QT_IMP) SELECT CD_EMP, CD_FILIAL, "
                            "CD_IMP + 100, CD_PROD, QT_ANT, 0 FROM EST_PROD_IMP WHERE CD_PROD = %1").arg(base + 1)},
            {Invariante::SemDuplicados, QStringLiteral("UPDATE EST_PROD_IMP SET QT_IMP = QT_IMP * 2 WHERE CD_PROD = %1").arg(base + 3)},
            // Another product under product 1's number: of the checks, only the number's sees it.
            {Invariante::SemDuplicados,
             QStringLiteral("INSERT INTO EST_PROD_IMP(CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_ANT, QT_IMP) SELECT CD_EMP, CD_FILIAL, "
                            "CD_IMP, %1, 0, 0 FROM EST_PROD_IMP WHERE CD_PROD = %2").arg(base + 97).arg(base + 1)},
            {Invariante::FilaComPendentes, QStringLiteral("UPDATE EST_PROD_CPL SET QT_EST = 99 WHERE CD_PROD = %1").arg(base + 1)},
            {Invariante::FilaComPendentes, QStringLiteral("INSERT INTO wms.EstoqueIntegracao(CODPRODUTO) VALUES (%1)").arg(base + 98)},
        },
    };
}


// Queued products 6001..6030 (numbers of their own): 6001..6024 new with two barcodes each
// (manufacturer 601, which the WMS has, or 602, which it lacks; 6010's second barcode with blanks
// around it); 6025 already in the WMS with its first barcode, as a death after the WMS commit leaves
// it; 6026 without a sendable barcode and 6027 without a manufacturer in the ERP (both stay
// queued); 6028's barcode held by 6029 (not queued) in the WMS; 6030's manufacturer and barcode with quotes.
const Semente& produtos() {
    static const Semente s{
        "produtos",
        [] {
            // Manufacturer 602's name carries blanks and 603's a doubled quote. The totals expect
            // 'TINTAS' and 'D''ÁVILA' in the WMS, so the name is trimmed and the quote survives.
            QString erp = "INSERT INTO EST_PROD_FABRIC(CD_FABRIC, NM_FABRIC) VALUES (601, 'FIXA'), (602, ' TINTAS '), (603, 'D''ÁVILA');";
            for (int p = 6001; p <= 6030; ++p) {
                // 6027 gets 699, which EST_PROD_FABRIC lacks; 6030 gets 603. Otherwise even
                // products get 601 and odd ones 602, for example 6002 → 601 and 6001 → 602.
                const int fabricante = p == 6027 ? 699 : p == 6030 ? 603 : 601 + p % 2;
                erp += QString("INSERT INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD, CD_FABRIC) VALUES (1, %1, 'PRODUTO %1', %2);")
                           .arg(p)
                           .arg(fabricante);
                // Every product except 6029 is queued; 6029 exists only to hold 6028's barcode in
                // the WMS.
                if (p != 6029) erp += QString("INSERT INTO EST_PROD_CD_BARRA_WMS_ENVIO(CD_EMP, CD_PROD) VALUES (1, %1);").arg(p);
                // For 6001 the root is "7896001", giving "7896001001" and "7896001002".
                const QString raiz = "789" + QString::number(p);
                QStringList barras;
                // 6010's second barcode, " 7896010002 ", is expected in the WMS as '7896010002',
                // so blanks are trimmed before sending.
                if (p <= 6025) barras = {raiz + "001", p == 6010 ? " " + raiz + "002 " : raiz + "002"};
                // Each of these three gets one barcode. 6026's is marked NAO_ENVIA_WMS = 1 below,
                // and 6028's '7896028001' is already held by 6029 in the WMS.
                if (p == 6026 || p == 6027 || p == 6028) barras = {raiz + "001"};
                if (p == 6030) barras = {"78'9--6030"};
                // Quotes are doubled to fit the SQL literal; this matters only for 6030's
                // "78'9--6030". NAO_ENVIA_WMS is 1 for 6026's barcode and NULL for every other.
                for (const auto& b : barras)
                    erp += QString("INSERT INTO EST_PROD_CD_BARRA(CD_EMP, CD_PROD, CD_BARRA, NAO_ENVIA_WMS) VALUES (1, %1, '%2', %3);")
                               .arg(p)
                               .arg(QString(b).replace("'", "''"))
                               .arg(p == 6026 ? "1" : "NULL");
            }
            return erp;
        },
        [] {
            // The WMS starts with only manufacturer 601, products 6025 and 6029, and two EANs:
            // 6025's first barcode and 6028's code under 6029. The loss check looks these seeded
            // EANs up by CDEAN, product and code.
            return QString("INSERT INTO TBFABRICANTE(CDFABRICANTE, NMFABRICANTE) VALUES (601, 'FIXA');"
                           "INSERT INTO TBPRODUTO(CDPRODUTO, CDFABRICANTE, NMPRODUTO) VALUES (6025, 601, 'PRODUTO 6025'), (6029, 601, 'OUTRO');"
                           "INSERT INTO TBPRODUTOEAN(CDEAN, CDPRODUTO, NMEAN) VALUES (6001, 6025, '7896025001'), (6002, 6029, '7896028001');");
        },
    };
    return s;
}

// The totals expect 28 products: 6001..6025, 6028 and 6030, plus the seeded 6029. They expect 52
// EANs: two for each of 6001..6025, including 6025's seeded one, plus 6029's and 6030's.
// Manufacturers 601..603 must appear once each with trimmed or quoted names, and only 6026 and
// 6027 may stay queued (count 2, sum 6026 + 6027).
Linha envioProdutos() {
    const QString daSemente = QStringLiteral(" BETWEEN 6001 AND 6030");
    // A queued product with a sendable barcode and a known manufacturer may leave the queue only
    // if the WMS has the product and each such code under any product. That lets 6028 go although
    // its code stays with 6029. Duplicates of the product and manufacturer need their WMS table
    // rebuilt without the key into wms.SEM_CHAVE before the second row fits.
    return {
        "GravaAmbrelProdutos",
        [] { GravaAmbrelProdutos(); },
        &produtos(),
        {
            {"código de barras semeado que sumiu do WMS",
             "SELECT 'código ' || S.NMEAN FROM wms_semeado.TBPRODUTOEAN S WHERE NOT EXISTS (SELECT 1 FROM wms.TBPRODUTOEAN W "
             "WHERE W.CDEAN = S.CDEAN AND W.CDPRODUTO = S.CDPRODUTO AND W.NMEAN = S.NMEAN)"},
            {"código de barras no WMS sem o do produto no ERP",
             "SELECT 'produto ' || W.CDPRODUTO || ', código ' || W.NMEAN FROM wms.TBPRODUTOEAN W "
             "WHERE NOT EXISTS (SELECT 1 FROM wms_semeado.TBPRODUTOEAN S WHERE S.CDEAN = W.CDEAN) "
             "AND NOT EXISTS (SELECT 1 FROM semeado.EST_PROD_CD_BARRA B WHERE B.CD_PROD = W.CDPRODUTO AND TRIM(B.CD_BARRA) = W.NMEAN)"},
        },
        {
            {"produto duas vezes no WMS",
             "SELECT 'produto ' || CDPRODUTO FROM wms.TBPRODUTO GROUP BY CDPRODUTO HAVING COUNT(*) > 1"},
            {"NMEAN duas vezes no WMS", "SELECT 'código ' || NMEAN FROM wms.TBPRODUTOEAN GROUP BY NMEAN HAVING COUNT(*) > 1"},
            {"fabricante duas vezes no WMS",
             "SELECT 'fabricante ' || CDFABRICANTE FROM wms.TBFABRICANTE GROUP BY CDFABRICANTE HAVING COUNT(*) > 1"},
        },
        {
            // A queued product with a sendable barcode and a known manufacturer leaves the queue
            // only when the WMS has it and every such barcode (of whichever product).
            {"produto fora da fila que o WMS não tem por inteiro",
             "SELECT DISTINCT 'produto ' || Q.CD_PROD || ', código ' || B.CD_BARRA FROM semeado.EST_PROD_CD_BARRA_WMS_ENVIO Q "
             "JOIN semeado.EST_PROD P ON P.CD_EMP = Q.CD_EMP AND P.CD_PROD = Q.CD_PROD "
             "JOIN semeado.EST_PROD_CD_BARRA B ON B.CD_EMP = P.CD_EMP AND B.CD_PROD = P.CD_PROD AND IFNULL(B.NAO_ENVIA_WMS, 0) = 0 "
             "JOIN semeado.EST_PROD_FABRIC F ON F.CD_FABRIC = P.CD_FABRIC "
             "WHERE NOT EXISTS (SELECT 1 FROM EST_PROD_CD_BARRA_WMS_ENVIO A WHERE A.CD_EMP = Q.CD_EMP AND A.CD_PROD = Q.CD_PROD) "
             "AND (NOT EXISTS (SELECT 1 FROM wms.TBPRODUTO W WHERE W.CDPRODUTO = Q.CD_PROD) "
             "OR NOT EXISTS (SELECT 1 FROM wms.TBPRODUTOEAN E WHERE E.NMEAN = TRIM(B.CD_BARRA)))"},
            {"produto na fila sem ter sido semeado nela",
             "SELECT 'produto ' || CD_PROD FROM EST_PROD_CD_BARRA_WMS_ENVIO A WHERE NOT EXISTS "
             "(SELECT 1 FROM semeado.EST_PROD_CD_BARRA_WMS_ENVIO S WHERE S.CD_EMP = A.CD_EMP AND S.CD_PROD = A.CD_PROD)"},
        },
        {
            {"SELECT COUNT(*) FROM wms.TBPRODUTO WHERE CDPRODUTO" + daSemente, 28},
            {"SELECT COUNT(*) FROM wms.TBPRODUTOEAN WHERE CDPRODUTO" + daSemente, 52},
            {"SELECT COUNT(*) FROM wms.TBPRODUTOEAN WHERE NMEAN IN ('7896010002', '78''9--6030')", 2},
            {"SELECT COUNT(*) FROM wms.TBFABRICANTE WHERE CDFABRICANTE IN (601, 602, 603)", 3},
            {"SELECT COUNT(*) FROM wms.TBFABRICANTE WHERE NMFABRICANTE IN ('TINTAS', 'D''ÁVILA')", 2},
            {"SELECT COUNT(*) FROM EST_PROD_CD_BARRA_WMS_ENVIO WHERE CD_PROD" + daSemente, 2},
            {"SELECT SUM(CD_PROD) FROM EST_PROD_CD_BARRA_WMS_ENVIO WHERE CD_PROD" + daSemente, 6026 + 6027},
        },
        {
            {Invariante::SemPerda, "DELETE FROM wms.TBPRODUTOEAN WHERE NMEAN = '7896025001'"},
            {Invariante::SemPerda, "UPDATE wms.TBPRODUTOEAN SET NMEAN = '999' WHERE NMEAN = '7896003002'"},
            {Invariante::SemDuplicados,
             "CREATE TABLE wms.SEM_CHAVE AS SELECT * FROM wms.TBPRODUTO; DROP TABLE wms.TBPRODUTO;"
             " ALTER TABLE wms.SEM_CHAVE RENAME TO TBPRODUTO; INSERT INTO wms.TBPRODUTO(CDPRODUTO) VALUES (6001)"},
            {Invariante::SemDuplicados,
             "INSERT INTO wms.TBPRODUTOEAN(CDEAN, CDPRODUTO, NMEAN) SELECT CDEAN + 100000, CDPRODUTO, NMEAN FROM wms.TBPRODUTOEAN "
             "WHERE CDPRODUTO = 6001"},
            {Invariante::SemDuplicados,
             "CREATE TABLE wms.SEM_CHAVE AS SELECT * FROM wms.TBFABRICANTE; DROP TABLE wms.TBFABRICANTE;"
             " ALTER TABLE wms.SEM_CHAVE RENAME TO TBFABRICANTE; INSERT INTO wms.TBFABRICANTE(CDFABRICANTE) VALUES (602)"},
            {Invariante::FilaComPendentes, "DELETE FROM wms.TBPRODUTO WHERE CDPRODUTO = 6007"},
            {Invariante::FilaComPendentes, "DELETE FROM wms.TBPRODUTOEAN WHERE NMEAN = '7896010002'"},
            {Invariante::FilaComPendentes, "INSERT INTO EST_PROD_CD_BARRA_WMS_ENVIO(CD_EMP, CD_PROD) VALUES (1, 77)"},
        },
    };
}

// Received items queued in the ERP as the capture leaves them: items that were queued when seeded,
// or captured since (the whole run's capture queues those of seed "entradas").
const QString Enfileirados = QStringLiteral(
    "(SELECT R.* FROM EST_WMS_ENT_RET R WHERE EXISTS (SELECT 1 FROM semeado.EST_WMS_ENT_RET_PEND S WHERE S.CD_PED_WMS = R.CD_PED_WMS "
    "AND S.CD_IT = R.CD_IT) OR NOT EXISTS (SELECT 1 FROM semeado.EST_WMS_ENT_RET S WHERE S.CD_PED_WMS = R.CD_PED_WMS AND S.CD_IT = R.CD_IT))");
// Of those, the ones that have left the queue.
const QString Baixados = QStringLiteral("(SELECT Q.* FROM ") + Enfileirados +
                         QStringLiteral(" Q WHERE NOT EXISTS (SELECT 1 FROM EST_WMS_ENT_RET_PEND P WHERE P.CD_PED_WMS = Q.CD_PED_WMS AND P.CD_IT = Q.CD_IT))");

// Items are numbered 1, 2, … in list order. lotes.value returns "L" past the end, so an empty or
// short list falls back to lot L while an explicit "" gives an empty lot. For example, (9601,
// {{9651, 5}, {9651, 3}, {9652, 2}}, {"A", "B", ""}) writes items 1/A/5, 2/B/3 and 3/''/2.
QString sqlRetornos(qint64 pedido, const QList<std::pair<int, double>>& itens, const QStringList& lotes = {}) {
    QString sql;
    int item = 0;
    for (const auto& [produto, qt] : itens) {
        sql += SqlRetornoErp(pedido, item + 1, produto, lotes.value(item, QStringLiteral("L")), qt);
        ++item;
    }
    return sql;
}

// Pre-entries 9600..9640 (numbers of their own), the returns of their orders queued in the ERP:
// 9600 received through orders 9601 (one product in two lots, one without a lot) and 9602 (a lot
// with a quote, a comment and a semicolon), in full, with provisional invoice 9690; 9610 received
// short (divergent), with invoice 9691; 9620 in full without an invoice, released by an earlier run;
// 9630 in full, with invoice 9693 checked in earlier for another product.
const Semente& preEntradas() {
    static const Semente s{
        "pre-entradas",
        [] {
            QString erp;
            // INSERT OR IGNORE keeps pre-entry 9600 to one row when orders 9601 and 9602 both link
            // to it. NR_NF reuses the control number.
            const auto pedido = [&](int ctr, qint64 numero, const QList<std::pair<int, double>>& pedidos) {
                erp += QStringLiteral("INSERT OR IGNORE INTO EST_NF_ENT_PRE_ENTRADA(CD_EMP, CD_CTR_PRE_ENTRADA, NR_NF) VALUES (1, %1, %1);"
                                      "INSERT INTO EST_WMS_ENT(CD_PED_WMS, CD_DEPO_DEST) VALUES (%2, 1);"
                                      "INSERT INTO EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT(CD_PED_WMS, CD_EMP, CD_CTR_PRE_ENTRADA) VALUES (%2, 1, %1);")
                           .arg(ctr)
                           .arg(numero);
                for (const auto& [produto, qt] : pedidos)
                    erp += QStringLiteral("INSERT INTO EST_WMS_ENT_IT(CD_PED_WMS, CD_EMP, CD_PROD, QT_PROD) VALUES (%1, 1, %2, %3);")
                               .arg(numero)
                               .arg(produto)
                               .arg(qt);
            };
            // 9600 asks 8 of 9651 and 2 of 9652 through 9601, and 2 of 9651 through 9602. The
            // returns bring 5 + 3 of 9651 in lots A and B, 2 of 9652 with an empty lot, and 2 with
            // the quoted lot, so it is received in full.
            pedido(9600, 9601, {{9651, 8}, {9652, 2}});
            pedido(9600, 9602, {{9651, 2}});
            erp += sqlRetornos(9601, {{9651, 5}, {9651, 3}, {9652, 2}}, {"A", "B", ""});
            erp += sqlRetornos(9602, {{9651, 2}}, {"X'; --"});
            // 9611 asks 4 of 9651 and returns 3, which leaves pre-entry 9610 divergent, so it must
            // not be released.
            pedido(9610, 9611, {{9651, 4}});
            erp += sqlRetornos(9611, {{9651, 3}});
            pedido(9620, 9621, {{9653, 1}});
            erp += sqlRetornos(9621, {{9653, 1}});
            pedido(9630, 9631, {{9652, 1.5}});
            erp += sqlRetornos(9631, {{9652, 1.5}});
            // 9620's release row by user 9 is seeded, and the totals expect one release of 9620 by
            // user 1. The invoice links are 9600 → 9690, 9610 → 9691 and 9630 → 9693, and 9693
            // already has 4 of 9653 checked in.
            erp += "INSERT INTO EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB(CD_EMP, CD_CTR_PRE_ENTRADA, CD_USU, DT_CAD) VALUES (1, 9620, 9, '2026-01-01');"
                   "INSERT INTO EST_NF_ENT_DANFE_PROVISORIO_EST_NF_ENT_PRE_ENTRADA(CD_EMP, CD_CTR_PRE_ENTRADA, CD_CTR) VALUES "
                   "(1, 9600, 9690), (1, 9610, 9691), (1, 9630, 9693);"
                   "INSERT INTO EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA(CD_CTR, CD_USU, DT_CAD) VALUES (9693, 1, '2026-01-01');"
                   "INSERT INTO EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL(CD_CTR, CD_EMP, CD_PROD, QT_IT_CHECK) VALUES (9693, 1, 9653, 4);";
            return erp;
        },
        [] { return QString(); },
    };
    return s;
}

// The checks require that every seeded return survives, that dequeued items and new conference
// rows match one to one, and that a handled pre-entry is released exactly when the divergence view
// shows nothing for it. Invoice check-ins must grow by exactly the items of released pre-entries.
// The queue checks require a pre-entry order to leave the queue whole, and allow only seeded or
// newly captured items to be queued.
Linha preEntradas(const char* nome) {
    // Dequeued items of pre-entry orders and the conference rows written since the seed, grouped
    // alike: each item exactly once.
    const QString itensBaixados = QStringLiteral(
        "(SELECT L.CD_EMP, L.CD_CTR_PRE_ENTRADA, B.CD_PROD, IFNULL(B.LOTE, '') AS LOTE, B.QT_PROD, COUNT(*) AS N FROM ") + Baixados +
        QStringLiteral(" B JOIN EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT L ON L.CD_PED_WMS = B.CD_PED_WMS GROUP BY 1, 2, 3, 4, 5)");
    // conferidos takes conference rows whose item number was not seeded. It groups them in the
    // same shape as itensBaixados, with NULL lots as '' and the conferred quantity as QT_PROD.
    const QString conferidos = QStringLiteral(
        "(SELECT C.CD_EMP, C.CD_CTR_PRE_ENTRADA, C.CD_PROD, IFNULL(C.NR_LOTE, '') AS LOTE, C.QT_IT_CONF AS QT_PROD, COUNT(*) AS N "
        "FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF C WHERE NOT EXISTS (SELECT 1 FROM semeado.EST_NF_ENT_PRE_ENTRADA_CPL_CONF S "
        "WHERE S.CD_EMP = C.CD_EMP AND S.CD_CTR_PRE_ENTRADA = C.CD_CTR_PRE_ENTRADA AND S.CD_ITEM = C.CD_ITEM) GROUP BY 1, 2, 3, 4, 5)");
    // faltando(a, b) lists the groups of a whose count N exceeds that of the group in b with the
    // same pre-entry, product, lot and quantity. Called one way it finds items without a
    // conference; called the other way it finds conference rows without an item. For example, two
    // conference rows of 9651/A/5 against one dequeued item give N 2 > 1.
    const auto faltando = [](const QString& a, const QString& b) {
        return "SELECT 'pré-entrada ' || A.CD_CTR_PRE_ENTRADA || ', produto ' || A.CD_PROD || ', lote ' || A.LOTE || ', ' || A.QT_PROD FROM " + a +
               " A LEFT JOIN " + b + " B ON B.CD_EMP = A.CD_EMP AND B.CD_CTR_PRE_ENTRADA = A.CD_CTR_PRE_ENTRADA AND B.CD_PROD = A.CD_PROD "
               "AND B.LOTE = A.LOTE AND B.QT_PROD = A.QT_PROD WHERE A.N > IFNULL(B.N, 0)";
    };
    // Pre-entries with an order handled (dequeued) since the seed.
    const QString tratadas = QStringLiteral("(SELECT DISTINCT L.CD_EMP, L.CD_CTR_PRE_ENTRADA FROM ") + Baixados +
                             QStringLiteral(" B JOIN EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT L ON L.CD_PED_WMS = B.CD_PED_WMS)");
    // The checkin subquery sums the current check-in, minus the seeded check-in, minus the
    // dequeued items of pre-entries that are released, invoiced (D.CD_CTR > 0) and free of
    // divergence. A negative remainder means something was lost and a positive one means something
    // was added twice; round(..., 6) keeps fractional quantities from leaving a tiny remainder.
    const QString semDivergencia = QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM V_EST_NF_ENT_PRE_ENTRADA_CPL_CONF_DIV V WHERE V.CD_EMP = T.CD_EMP AND V.CD_CTR_PRE_ENTRADA = T.CD_CTR_PRE_ENTRADA)");
    // What the check-in of each invoice and product grew by, against what its released pre-entries' dequeued items brought.
    const QString checkin = QStringLiteral(
        "(SELECT K.CD_CTR, K.CD_PROD, SUM(K.QT) AS QT FROM ("
        "SELECT C.CD_CTR, C.CD_PROD, C.QT_IT_CHECK AS QT FROM EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL C WHERE C.CD_EMP = 1 "
        "UNION ALL SELECT S.CD_CTR, S.CD_PROD, -S.QT_IT_CHECK FROM semeado.EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL S WHERE S.CD_EMP = 1 "
        "UNION ALL SELECT D.CD_CTR, B.CD_PROD, -B.QT_PROD FROM ") + Baixados +
        QStringLiteral(" B JOIN EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT L ON L.CD_PED_WMS = B.CD_PED_WMS "
                       "JOIN EST_NF_ENT_DANFE_PROVISORIO_EST_NF_ENT_PRE_ENTRADA D ON D.CD_EMP = 1 AND D.CD_CTR_PRE_ENTRADA = L.CD_CTR_PRE_ENTRADA "
                       "JOIN EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB T ON T.CD_EMP = L.CD_EMP AND T.CD_CTR_PRE_ENTRADA = L.CD_CTR_PRE_ENTRADA "
                       "WHERE D.CD_CTR > 0 AND ") + semDivergencia + QStringLiteral(") K GROUP BY 1, 2)");
    const QString daSemente = QStringLiteral(" BETWEEN 9600 AND 9699");
    // The totals expect 7 conference rows, one per return of 9601, 9602, 9611, 9621 and 9631,
    // summing to 5 + 3 + 2 + 2 + 3 + 1 + 1.5 = 17.5. Releases are expected for 9600, 9620 and
    // 9630, all by user 1. Check-ins are expected only under 9690 and 9693: 9690 gets 9651 5 + 3 +
    // 2 = 10 and 9652 2, and 9693 gets 9652 1.5 beside its seeded 4 of 9653.
    return {
        nome,
        [] { GravaAmbrelPreEntCplConf(); },
        &preEntradas(),
        {
            {"retorno semeado que sumiu do ERP",
             "SELECT 'pedido ' || S.CD_PED_WMS || ', item ' || S.CD_IT FROM semeado.EST_WMS_ENT_RET S WHERE NOT EXISTS (SELECT 1 FROM "
             "EST_WMS_ENT_RET R WHERE R.CD_PED_WMS = S.CD_PED_WMS AND R.CD_IT = S.CD_IT AND R.CD_PROD = S.CD_PROD AND R.QT_PROD = S.QT_PROD)"},
            {"item fora da fila sem a sua conferência", faltando(itensBaixados, conferidos)},
            {"pré-entrada tratada sem liberação e sem divergência, ou liberada com divergência",
             "SELECT 'pré-entrada ' || T.CD_CTR_PRE_ENTRADA FROM " + tratadas + " T WHERE (" + semDivergencia +
                 ") <> EXISTS (SELECT 1 FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB B WHERE B.CD_EMP = T.CD_EMP "
                 "AND B.CD_CTR_PRE_ENTRADA = T.CD_CTR_PRE_ENTRADA)"},
            {"check-in com menos que o recebido pelas pré-entradas liberadas",
             "SELECT 'nota ' || CD_CTR || ', produto ' || CD_PROD || ', ' || QT FROM " + checkin + " WHERE round(QT, 6) < 0"},
        },
        {
            {"item conferido duas vezes, ou sem ter saído da fila", faltando(conferidos, itensBaixados)},
            {"check-in com mais que o recebido pelas pré-entradas liberadas",
             "SELECT 'nota ' || CD_CTR || ', produto ' || CD_PROD || ', ' || QT FROM " + checkin + " WHERE round(QT, 6) > 0"},
            {"liberação duas vezes",
             "SELECT 'pré-entrada ' || CD_CTR_PRE_ENTRADA FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB GROUP BY CD_EMP, CD_CTR_PRE_ENTRADA HAVING COUNT(*) > 1"},
        },
        {
            {"pedido de pré-entrada meio fora da fila",
             "SELECT DISTINCT 'pedido ' || B.CD_PED_WMS FROM " + Baixados + " B JOIN EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT L ON L.CD_PED_WMS = B.CD_PED_WMS "
             "WHERE EXISTS (SELECT 1 FROM EST_WMS_ENT_RET_PEND P WHERE P.CD_PED_WMS = B.CD_PED_WMS)"},
            {"item na fila sem ter sido semeado nem capturado nela",
             "SELECT 'pedido ' || P.CD_PED_WMS || ', item ' || P.CD_IT FROM EST_WMS_ENT_RET_PEND P WHERE NOT EXISTS (SELECT 1 FROM "
             "semeado.EST_WMS_ENT_RET_PEND S WHERE S.CD_PED_WMS = P.CD_PED_WMS AND S.CD_IT = P.CD_IT) AND (EXISTS (SELECT 1 FROM "
             "semeado.EST_WMS_ENT_RET S WHERE S.CD_PED_WMS = P.CD_PED_WMS AND S.CD_IT = P.CD_IT) OR NOT EXISTS (SELECT 1 FROM "
             "EST_WMS_ENT_RET R WHERE R.CD_PED_WMS = P.CD_PED_WMS AND R.CD_IT = P.CD_IT))"},
        },
        {
            {"SELECT COUNT(*) FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF WHERE CD_CTR_PRE_ENTRADA" + daSemente, 7},
            {"SELECT SUM(QT_IT_CONF) FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF WHERE CD_CTR_PRE_ENTRADA" + daSemente, 17.5},
            {"SELECT COUNT(*) FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF WHERE NR_LOTE = 'X''; --' AND DT_VENCTO IS NULL", 1},
            {"SELECT COUNT(*) FROM EST_WMS_ENT_RET_PEND WHERE CD_PED_WMS" + daSemente, 0},
            // 9610 diverges; 9620's earlier release replaced.
            {"SELECT SUM(CD_CTR_PRE_ENTRADA) FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB WHERE CD_CTR_PRE_ENTRADA" + daSemente, 9600 + 9620 + 9630},
            {"SELECT COUNT(*) FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB WHERE CD_USU <> 1 AND CD_CTR_PRE_ENTRADA" + daSemente, 0},
            {"SELECT COUNT(*) FROM EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA WHERE CD_CTR" + daSemente, 2},
            {"SELECT group_concat(CD_CTR || ':' || CD_PROD || ':' || QT_IT_CHECK, ' ') = '9690:9651:10 9690:9652:2 9693:9652:1.5 9693:9653:4' "
             "FROM (SELECT * FROM EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL WHERE CD_CTR" + daSemente + " ORDER BY CD_CTR, CD_PROD)", 1},
        },
        {
            {Invariante::SemPerda, "DELETE FROM EST_WMS_ENT_RET WHERE CD_PED_WMS = 9611"},
            {Invariante::SemPerda, "DELETE FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF WHERE CD_CTR_PRE_ENTRADA = 9610"},
            {Invariante::SemPerda, "DELETE FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB WHERE CD_CTR_PRE_ENTRADA = 9620"},
            {Invariante::SemPerda, "INSERT INTO EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB(CD_EMP, CD_CTR_PRE_ENTRADA) VALUES (1, 9610)"},
            {Invariante::SemPerda, "UPDATE EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL SET QT_IT_CHECK = QT_IT_CHECK - 1 WHERE CD_CTR = 9690"},
            {Invariante::SemDuplicados,
             "INSERT INTO EST_NF_ENT_PRE_ENTRADA_CPL_CONF(CD_EMP, CD_CTR_PRE_ENTRADA, CD_ITEM, CD_PROD, QT_IT_CONF, NR_LOTE) "
             "SELECT CD_EMP, CD_CTR_PRE_ENTRADA, CD_ITEM + 100, CD_PROD, QT_IT_CONF, NR_LOTE FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF "
             "WHERE CD_CTR_PRE_ENTRADA = 9610"},
            {Invariante::SemDuplicados, "UPDATE EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL SET QT_IT_CHECK = QT_IT_CHECK * 2 WHERE CD_CTR = 9693"},
            {Invariante::SemDuplicados,
             "CREATE TABLE SEM_CHAVE AS SELECT * FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB; DROP TABLE EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB;"
             " ALTER TABLE SEM_CHAVE RENAME TO EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB;"
             " INSERT INTO EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB(CD_EMP, CD_CTR_PRE_ENTRADA) VALUES (1, 9600)"},
            {Invariante::FilaComPendentes, "INSERT INTO EST_WMS_ENT_RET_PEND(CD_PED_WMS, CD_IT) VALUES (9601, 2)"},
            {Invariante::FilaComPendentes, "INSERT INTO EST_WMS_ENT_RET_PEND(CD_PED_WMS, CD_IT) VALUES (9699, 1)"},
        },
    };
}

// Released requisitions 951..953 of branch 2 for branch 1 (numbers of their own), the returns of
// their orders queued in the ERP: 951 through orders 9511 (a product in two lots) and 9512 (a
// fraction of a fractional-unit product), 952 through 9521, 953 through 9531; and 9541, an order
// linked to no requisition or pre-entry, which stays queued. Products 9501..9504 are whole-only,
// 9505 and 9506 fractional, each with 10 in stock.
const Semente& requisicoes() {
    static const Semente s{
        "requisicoes",
        [] {
            QString erp = SqlUnidades() + SqlEstoque(9501, 9504, 1, 10, 1) + SqlEstoque(9505, 9506, 1, 10, 2);
            // INSERT OR IGNORE keeps requisition 951 to one row across orders 9511 and 9512. Each
            // requisition goes from branch 2 to branch 1 under user 7, and each order's returns
            // are appended with lot L unless lots are given.
            const auto pedido = [&](int req, qint64 numero, const QList<std::pair<int, double>>& itens, const QStringList& lotes = {}) {
                erp += QStringLiteral("INSERT OR IGNORE INTO EST_PROD_REQ_TRANSF_LIB(CD_EMP, CD_FILIAL, CD_REQ, CD_FILIAL_DEST, CD_USU) "
                                      "VALUES (1, 2, %1, 1, 7);"
                                      "INSERT INTO EST_WMS_ENT(CD_PED_WMS, CD_DEPO_DEST) VALUES (%2, 1);"
                                      "INSERT INTO EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT(CD_EMP, CD_FILIAL, CD_REQ, CD_PED_WMS) VALUES (1, 2, %1, %2);")
                           .arg(req)
                           .arg(numero);
                erp += sqlRetornos(numero, itens, lotes);
            };
            // 9511 holds 9501 in two lots, 5 A and 3 B. Entries are one per order and product, so
            // it yields 9501 8 and 9502 2.
            pedido(951, 9511, {{9501, 5}, {9501, 3}, {9502, 2}}, {"A", "B", "A"});
            pedido(951, 9512, {{9501, 1}, {9505, 0.5}});
            pedido(952, 9521, {{9503, 4}, {9506, 1.25}});
            pedido(953, 9531, {{9504, 2}});
            // 9541 gets an order and two returns but no requisition or pre-entry link, so the
            // totals expect both still queued.
            erp += "INSERT INTO EST_WMS_ENT(CD_PED_WMS, CD_DEPO_DEST) VALUES (9541, 1);" + sqlRetornos(9541, {{9501, 1}, {9502, 1}});
            return erp;
        },
        [] { return QString(); },
    };
    return s;
}

// The totals expect one type-5 entry per order and product: 9511 two, 9512 two, 9521 two and 9531
// one, making 7 rows under 4 movement numbers. They sum to 8 + 2 + 1 + 0.5 + 4 + 1.25 + 2 = 18.75,
// and branch 1 stock rises to 6 × 10 + 18.75. Every entry carries QT_ANT 0, user 7, TP_EST 0 and
// the fixed history; 9511..9531 leave the queue while 9541's two items stay.
Linha requisicoes(const char* nome) {
    // mesmaLinha ties a movement to a stock row by company, branch and product. The stock checks
    // use it to add the type-5 entries and to skip rows that have any other movement.
    const QString mesmaLinha = QStringLiteral("I.CD_EMP = C.CD_EMP AND I.CD_FILIAL = C.CD_FILIAL AND I.CD_PROD = C.CD_PROD");
    // Requisition orders whose queued items have left the queue, and the requisitions' link rows.
    const QString pedidos = QStringLiteral(
        "(SELECT DISTINCT L.CD_EMP, L.CD_FILIAL, L.CD_REQ, L.CD_PED_WMS, EXISTS (SELECT 1 FROM ") + Baixados +
        QStringLiteral(" B WHERE B.CD_PED_WMS = L.CD_PED_WMS) AS BAIXADO FROM EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT L "
                       "JOIN EST_PROD_REQ_TRANSF_LIB Q ON Q.CD_EMP = L.CD_EMP AND Q.CD_FILIAL = L.CD_FILIAL AND Q.CD_REQ = L.CD_REQ "
                       "WHERE EXISTS (SELECT 1 FROM ") + Enfileirados + QStringLiteral(" E WHERE E.CD_PED_WMS = L.CD_PED_WMS))");
    // Per requisition and product: link rows and their quantity against the dequeued orders' items.
    const QString porProduto = QStringLiteral(
        "(SELECT P.CD_EMP, P.CD_FILIAL, P.CD_REQ, B.CD_PROD, COUNT(DISTINCT B.CD_PED_WMS) AS PEDIDOS, SUM(B.QT_PROD) AS QT FROM ") + pedidos +
        QStringLiteral(" P JOIN ") + Baixados + QStringLiteral(" B ON B.CD_PED_WMS = P.CD_PED_WMS GROUP BY 1, 2, 3, 4)");
    // vinculos groups the link rows per requisition (origin branch) and product, with their count
    // and checked quantity. porProduto is compared against it in both directions.
    const QString vinculos = QStringLiteral(
        "(SELECT CD_EMP, CD_FILIAL_ORIG AS CD_FILIAL, CD_REQ, CD_PROD, COUNT(*) AS PEDIDOS, SUM(QT_IT_CHECK) AS QT "
        "FROM EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP GROUP BY 1, 2, 3, 4)");
    // maisQue(a, b) lists the requisition and product pairs of a that have more orders, or more
    // quantity beyond 1e-6 after rounding, than b. Called both ways it separates entries missing
    // for dequeued orders from entries made twice or for orders still queued.
    const auto maisQue = [](const QString& a, const QString& b) {
        return "SELECT 'requisição ' || A.CD_REQ || ', produto ' || A.CD_PROD FROM " + a + " A LEFT JOIN " + b +
               " B ON B.CD_EMP = A.CD_EMP AND B.CD_FILIAL = A.CD_FILIAL AND B.CD_REQ = A.CD_REQ AND B.CD_PROD = A.CD_PROD "
               "WHERE A.PEDIDOS > IFNULL(B.PEDIDOS, 0) OR round(A.QT - IFNULL(B.QT, 0), 6) > 0";
    };
    const QString daSemente = QStringLiteral(" BETWEEN 9501 AND 9599");
    // Stock must equal the seeded stock plus the type-5 entries wherever no other movement touched
    // it. Each type-5 movement must have exactly one link of the same quantity, and each link its
    // movement. A requisition must have as many movement numbers as orders out of the queue. An
    // order without a requisition or pre-entry must stay queued.
    return {
        nome,
        [] { GravaAmbrelEstNFSaiConf(); },
        &requisicoes(),
        {
            {"estoque que não mudou pelos movimentos de entrada",
             "SELECT 'filial ' || C.CD_FILIAL || ', produto ' || C.CD_PROD FROM EST_PROD_CPL C LEFT JOIN semeado.EST_PROD_CPL S "
             "ON S.CD_EMP = C.CD_EMP AND S.CD_FILIAL = C.CD_FILIAL AND S.CD_PROD = C.CD_PROD "
             "WHERE NOT EXISTS (SELECT 1 FROM EST_PROD_IMP I WHERE " + mesmaLinha + " AND I.TP_IMP <> 5) "
             "AND round(C.QT_EST - IFNULL(S.QT_EST, 0) - IFNULL((SELECT SUM(I.QT_IMP) FROM EST_PROD_IMP I WHERE " + mesmaLinha +
                 " AND I.TP_IMP = 5), 0), 6) <> 0"},
            {"movimento de entrada sem exatamente um vínculo da mesma quantidade",
             "SELECT 'filial ' || I.CD_FILIAL || ', movimento ' || I.CD_IMP || ', produto ' || I.CD_PROD FROM EST_PROD_IMP I "
             "WHERE I.TP_IMP = 5 AND (SELECT COUNT(*) FROM EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP V WHERE V.CD_EMP = I.CD_EMP "
             "AND V.CD_FILIAL_DEST = I.CD_FILIAL AND V.CD_IMP = I.CD_IMP AND V.CD_PROD = I.CD_PROD AND V.QT_IT_CHECK = I.QT_IMP) <> 1 "
             "UNION ALL SELECT 'vínculo ' || V.CD_IMP || ', produto ' || V.CD_PROD FROM EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP V "
             "WHERE NOT EXISTS (SELECT 1 FROM EST_PROD_IMP I WHERE I.CD_EMP = V.CD_EMP AND I.CD_FILIAL = V.CD_FILIAL_DEST "
             "AND I.CD_IMP = V.CD_IMP AND I.CD_PROD = V.CD_PROD AND I.TP_IMP = 5)"},
            {"pedido fora da fila sem a entrada de cada produto", maisQue(porProduto, vinculos)},
            {"retorno semeado que sumiu do ERP",
             "SELECT 'pedido ' || S.CD_PED_WMS || ', item ' || S.CD_IT FROM semeado.EST_WMS_ENT_RET S WHERE NOT EXISTS (SELECT 1 FROM "
             "EST_WMS_ENT_RET R WHERE R.CD_PED_WMS = S.CD_PED_WMS AND R.CD_IT = S.CD_IT AND R.CD_PROD = S.CD_PROD AND R.QT_PROD = S.QT_PROD)"},
        },
        {
            {"entrada de produto duas vezes, ou de pedido ainda na fila", maisQue(vinculos, porProduto)},
            {"estoque que mudou mais que os movimentos de entrada",
             "SELECT 'produto ' || C.CD_PROD FROM EST_PROD_CPL C JOIN semeado.EST_PROD_CPL S ON S.CD_EMP = C.CD_EMP "
             "AND S.CD_FILIAL = C.CD_FILIAL AND S.CD_PROD = C.CD_PROD WHERE NOT EXISTS (SELECT 1 FROM EST_PROD_IMP I WHERE " + mesmaLinha +
                 " AND I.TP_IMP <> 5) AND round(C.QT_EST - S.QT_EST - IFNULL((SELECT SUM(I.QT_IMP) FROM EST_PROD_IMP I WHERE " + mesmaLinha +
                 " AND I.TP_IMP = 5), 0), 6) > 0"},
        },
        {
            // One movement number per order: a requisition has as many as it has orders out of the queue.
            {"requisição com outro número de movimentos que de pedidos fora da fila",
             "SELECT 'requisição ' || P.CD_REQ FROM (SELECT CD_EMP, CD_FILIAL, CD_REQ, SUM(BAIXADO) AS N FROM " + pedidos +
                 " GROUP BY 1, 2, 3) P WHERE P.N <> (SELECT COUNT(DISTINCT V.CD_IMP) FROM EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP V "
                 "WHERE V.CD_EMP = P.CD_EMP AND V.CD_FILIAL_ORIG = P.CD_FILIAL AND V.CD_REQ = P.CD_REQ)"},
            {"pedido de requisição meio fora da fila",
             "SELECT 'pedido ' || P.CD_PED_WMS FROM " + pedidos + " P WHERE P.BAIXADO AND EXISTS (SELECT 1 FROM EST_WMS_ENT_RET_PEND F "
             "WHERE F.CD_PED_WMS = P.CD_PED_WMS)"},
            {"pedido sem requisição fora da fila",
             "SELECT 'pedido ' || S.CD_PED_WMS || ', item ' || S.CD_IT FROM semeado.EST_WMS_ENT_RET_PEND S WHERE NOT EXISTS (SELECT 1 FROM "
             "EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT L WHERE L.CD_PED_WMS = S.CD_PED_WMS) AND NOT EXISTS (SELECT 1 FROM "
             "EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT L WHERE L.CD_PED_WMS = S.CD_PED_WMS) AND NOT EXISTS (SELECT 1 FROM EST_WMS_ENT_RET_PEND P "
             "WHERE P.CD_PED_WMS = S.CD_PED_WMS AND P.CD_IT = S.CD_IT)"},
        },
        {
            {"SELECT COUNT(*) FROM EST_PROD_IMP WHERE TP_IMP = 5 AND CD_PROD" + daSemente, 7},
            {"SELECT SUM(QT_IMP) FROM EST_PROD_IMP WHERE TP_IMP = 5 AND CD_PROD" + daSemente, 18.75},
            {"SELECT COUNT(DISTINCT CD_IMP) FROM EST_PROD_IMP WHERE TP_IMP = 5 AND CD_PROD" + daSemente, 4},
            {"SELECT SUM(QT_EST) FROM EST_PROD_CPL WHERE CD_FILIAL = 1 AND CD_PROD" + daSemente, 60 + 18.75},
            {"SELECT COUNT(*) FROM EST_PROD_IMP WHERE TP_IMP = 5 AND (QT_ANT <> 0 OR CD_USU <> 7 OR TP_EST <> 0 "
             "OR HIST <> 'Entrada por requisição de transferencia via WMS')", 0},
            {"SELECT COUNT(*) FROM EST_WMS_ENT_RET_PEND WHERE CD_PED_WMS BETWEEN 9511 AND 9531", 0},
            {"SELECT COUNT(*) FROM EST_WMS_ENT_RET_PEND WHERE CD_PED_WMS = 9541", 2},
        },
        {
            {Invariante::SemPerda, "UPDATE EST_PROD_CPL SET QT_EST = QT_EST - 1 WHERE CD_PROD = 9501"},
            {Invariante::SemPerda, "DELETE FROM EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP WHERE CD_PROD = 9503"},
            {Invariante::SemPerda, "DELETE FROM EST_PROD_IMP WHERE CD_PROD = 9504; DELETE FROM EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP WHERE CD_PROD = 9504;"
                                   " UPDATE EST_PROD_CPL SET QT_EST = 10 WHERE CD_PROD = 9504"},
            {Invariante::SemPerda, "DELETE FROM EST_WMS_ENT_RET WHERE CD_PED_WMS = 9541"},
            {Invariante::SemDuplicados, "UPDATE EST_PROD_CPL SET QT_EST = QT_EST + 1 WHERE CD_PROD = 9502"},
            {Invariante::SemDuplicados,
             "INSERT INTO EST_PROD_IMP(CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_IMP, TP_IMP) SELECT CD_EMP, CD_FILIAL, CD_IMP + 100, CD_PROD, QT_IMP, TP_IMP "
             "FROM EST_PROD_IMP WHERE CD_PROD = 9506; INSERT INTO EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP(CD_EMP, CD_FILIAL_ORIG, CD_REQ, "
             "CD_PROD, CD_IMP, CD_FILIAL_DEST, QT_IT_CHECK) SELECT CD_EMP, CD_FILIAL_ORIG, CD_REQ, CD_PROD, CD_IMP + 100, CD_FILIAL_DEST, QT_IT_CHECK "
             "FROM EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP WHERE CD_PROD = 9506; UPDATE EST_PROD_CPL SET QT_EST = QT_EST + 1.25 WHERE CD_PROD = 9506"},
            {Invariante::FilaComPendentes, "UPDATE EST_PROD_IMP SET CD_IMP = 77 WHERE CD_PROD = 9505; "
                                           "UPDATE EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP SET CD_IMP = 77 WHERE CD_PROD = 9505"},
            {Invariante::FilaComPendentes, "INSERT INTO EST_WMS_ENT_RET_PEND(CD_PED_WMS, CD_IT) VALUES (9511, 2)"},
            {Invariante::FilaComPendentes, "DELETE FROM EST_WMS_ENT_RET_PEND WHERE CD_PED_WMS = 9541"},
        },
    };
}


// Inbound cancellations of orders 9501..9507 (numbers of their own): 9501 in the WMS with two
// cancellations of today and an older open one, 9502 in the WMS, 9503 queued for sending (the run
// sends it and then removes it), 9504 in the WMS but cancelled yesterday (left alone), 9505 never
// sent, 9507 applied long ago. "Today" is the database's, when the test runs.
const Semente& cancelamentosEntrada() {
    static const Semente s{
        "cancelamentos de entrada",
        [] {
            // These are the two products the four cancelled orders carry, under manufacturer 1.
            QString erp = "INSERT INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD, CD_FABRIC) VALUES (1, 9601, 'CANCELADO A', 1), (1, 9602, 'CANCELADO B', 1);";
            for (int n : {9501, 9502, 9503, 9504}) {
                PedidoEntrada p;
                p.numero = n;
                p.documento = n;
                p.itens = {ItemEntrada{9601, "A", 2}, ItemEntrada{9602, "B", 3}};
                erp += SqlPedidoEntrada(p);
                // 9503 stays in the send queue, as an order still waiting to be sent. The other
                // three leave it, and 9501, 9502 and 9504 get WMS rows below.
                if (n != 9503) erp += QString("DELETE FROM EST_WMS_ENT_PEND WHERE CD_PED_WMS = %1;").arg(n);
            }
            // quando is a modifier for SQLite's datetime. 'start of day' gives today's midnight,
            // while '-1 day', '-9 days' and '-30 days' give that moment shifted back.
            const auto cancela = [&](int n, const char* quando, int aplic) {
                erp += QString("INSERT INTO EST_WMS_ENT_EXCLUSAO(CD_PED_WMS, DT_CAD, APLIC) VALUES (%1, datetime('now', 'localtime', '%2'), %3);")
                           .arg(n)
                           .arg(quando)
                           .arg(aplic);
            };
            // 9501's two rows of today are identical in order and DT_CAD. The checks match rows by
            // rowid, so they can tell them apart.
            cancela(9501, "start of day", 0), cancela(9501, "start of day", 0), cancela(9501, "-9 days", 0);
            cancela(9502, "start of day", 0), cancela(9503, "start of day", 0), cancela(9504, "-1 day", 0);
            // 9505 has a cancellation but no order or WMS rows. 9507's cancellation is already
            // applied; no row uses 9506.
            cancela(9505, "start of day", 0), cancela(9507, "-30 days", 1);
            return erp;
        },
        [] {
            QString wms;
            // 9501, 9502 and 9504 each get two ENT_LEG rows, already integrated, plus a PEDIDOE
            // header and two PEDIDOE_ITEM rows, five WMS rows per order.
            for (int n : {9501, 9502, 9504})
                wms += QString("INSERT INTO ENT_LEG(PEDIDO, COD_PROD, LOTE, QUANTIDADE_C, DT_INTEGRACAO) VALUES (%1, 9601, 'A', 2, '2026-12-01'),"
                               " (%1, 9602, 'B', 3, '2026-12-01');"
                               "INSERT INTO PEDIDOE(PEDIDO) VALUES (%1);"
                               "INSERT INTO PEDIDOE_ITEM(PEDIDO, COD_PROD, LOTE) VALUES (%1, 9601, 'A'), (%1, 9602, 'B');")
                           .arg(n);
            return wms;
        },
    };
    return s;
}

// The totals expect APLIC = 1 on 7 rows: 9501's three (the nine-day-old one too, since the order
// has an open cancellation of today), 9502, 9503, 9505 and the seeded 9507. 9504's cancellation of
// yesterday stays open. 9504's five WMS rows (2 + 1 + 2) are all that remain of 9501..9507, and
// the send queue is empty.
Linha cancelamentoEntradas() {
    // deHoje compares only the date part of DT_CAD with the database's local date, so any time of
    // today counts.
    const QString deHoje = QStringLiteral("date(DT_CAD) = date('now', 'localtime')");
    // A seeded cancellation must keep its rowid, order and DT_CAD, and APLIC may go from 0 to 1
    // but not back. No row may be added. An applied row needs its order gone from ENT_LEG, PEDIDOE
    // and the send queue, and an open seeded cancellation of today for the same order.
    return {
        "ExcluiEntradasCanceladasWms",
        [] { ExcluiEntradasCanceladasWms(); },
        &cancelamentosEntrada(),
        {
            {"cancelamento semeado que sumiu ou voltou atrás",
             "SELECT 'pedido ' || S.CD_PED_WMS FROM semeado.EST_WMS_ENT_EXCLUSAO S WHERE NOT EXISTS (SELECT 1 FROM EST_WMS_ENT_EXCLUSAO X "
             "WHERE X.rowid = S.rowid AND X.CD_PED_WMS = S.CD_PED_WMS AND X.DT_CAD = S.DT_CAD AND X.APLIC >= S.APLIC)"},
            {"pedido sem cancelamento de hoje que saiu do WMS",
             "SELECT 'pedido ' || W.PEDIDO || ', produto ' || W.COD_PROD FROM wms_semeado.ENT_LEG W "
             "WHERE NOT EXISTS (SELECT 1 FROM wms.ENT_LEG L WHERE L.PEDIDO = W.PEDIDO AND L.COD_PROD = W.COD_PROD AND L.LOTE = W.LOTE) "
             "AND W.PEDIDO NOT IN (SELECT CD_PED_WMS FROM semeado.EST_WMS_ENT_EXCLUSAO WHERE APLIC = 0 AND " + deHoje + ") "
             "UNION ALL SELECT 'cabeçalho ' || W.PEDIDO FROM wms_semeado.PEDIDOE W "
             "WHERE NOT EXISTS (SELECT 1 FROM wms.PEDIDOE P WHERE P.PEDIDO = W.PEDIDO) "
             "AND W.PEDIDO NOT IN (SELECT CD_PED_WMS FROM semeado.EST_WMS_ENT_EXCLUSAO WHERE APLIC = 0 AND " + deHoje + ")"},
        },
        {
            {"linha de cancelamento que não foi semeada",
             "SELECT 'pedido ' || CD_PED_WMS FROM EST_WMS_ENT_EXCLUSAO WHERE rowid NOT IN (SELECT rowid FROM semeado.EST_WMS_ENT_EXCLUSAO)"},
        },
        {
            {"cancelamento aplicado com o pedido no WMS ou na fila de envio",
             "SELECT 'pedido ' || X.CD_PED_WMS FROM EST_WMS_ENT_EXCLUSAO X WHERE X.APLIC = 1 AND (EXISTS (SELECT 1 FROM wms.ENT_LEG L "
             "WHERE L.PEDIDO = X.CD_PED_WMS) OR EXISTS (SELECT 1 FROM wms.PEDIDOE P WHERE P.PEDIDO = X.CD_PED_WMS) "
             "OR EXISTS (SELECT 1 FROM EST_WMS_ENT_PEND Q WHERE Q.CD_PED_WMS = X.CD_PED_WMS))"},
            {"cancelamento aplicado sem um de hoje do mesmo pedido",
             "SELECT 'pedido ' || X.CD_PED_WMS FROM EST_WMS_ENT_EXCLUSAO X JOIN semeado.EST_WMS_ENT_EXCLUSAO S ON S.rowid = X.rowid "
             "WHERE X.APLIC = 1 AND S.APLIC = 0 AND X.CD_PED_WMS NOT IN (SELECT CD_PED_WMS FROM semeado.EST_WMS_ENT_EXCLUSAO "
             "WHERE APLIC = 0 AND " + deHoje + ")"},
        },
        {
            {"SELECT COUNT(*) FROM EST_WMS_ENT_EXCLUSAO WHERE APLIC = 1", 7},
            {"SELECT COUNT(*) FROM EST_WMS_ENT_EXCLUSAO WHERE APLIC = 0 AND CD_PED_WMS = 9504", 1},
            {"SELECT (SELECT COUNT(*) FROM wms.ENT_LEG WHERE PEDIDO BETWEEN 9501 AND 9507) + (SELECT COUNT(*) FROM wms.PEDIDOE "
             "WHERE PEDIDO BETWEEN 9501 AND 9507) + (SELECT COUNT(*) FROM wms.PEDIDOE_ITEM WHERE PEDIDO BETWEEN 9501 AND 9507)", 5},
            {"SELECT COUNT(*) FROM EST_WMS_ENT_PEND WHERE CD_PED_WMS BETWEEN 9501 AND 9507", 0},
        },
        {
            {Invariante::SemPerda, "DELETE FROM EST_WMS_ENT_EXCLUSAO WHERE CD_PED_WMS = 9504"},
            {Invariante::SemPerda, "DELETE FROM wms.PEDIDOE WHERE PEDIDO = 9504"},
            {Invariante::SemDuplicados, "INSERT INTO EST_WMS_ENT_EXCLUSAO(CD_PED_WMS, APLIC) VALUES (9501, 1)"},
            {Invariante::FilaComPendentes, "INSERT INTO EST_WMS_ENT_PEND(CD_PED_WMS) VALUES (9502)"},
            {Invariante::FilaComPendentes, "UPDATE EST_WMS_ENT_EXCLUSAO SET APLIC = 1 WHERE CD_PED_WMS = 9504"},
        },
    };
}

// Cancelled replenishment orders 9701..9706 (numbers of their own), transfers of branch 2:
// 9701 with two open transfers, 9702 with one in status 2, 9703 unknown to the ERP, 9704 queued
// twice with one open and one invoiced transfer, 9705 with one open, and 9706 with an open
// transfer but not cancelled.
const Semente& cancelamentosSaida() {
    static const Semente s{
        "cancelamentos de ressuprimento",
        [] {
            QString erp;
            // Each call writes a transfer of company 1, branch 2, with its status, and links it to
            // the replenishment order.
            const auto transf = [&](int pedido, int ctr, int status) {
                erp += QString("INSERT INTO EST_PROD_TRANSF(CD_EMP, CD_FILIAL, CD_CTR, STS_TRANSF) VALUES (1, 2, %1, %2);"
                               "INSERT INTO EST_PROD_TRANSF_EST_WMS_SAI(CD_EMP, CD_FILIAL, CD_CTR, CD_PED_WMS) VALUES (1, 2, %1, %3);")
                           .arg(ctr)
                           .arg(status)
                           .arg(pedido);
            };
            // 9701 has two open transfers; 9702's is in status 2; 9704 has one open and one in
            // status 1.
            transf(9701, 97011, 0), transf(9701, 97012, 0), transf(9702, 97021, 2), transf(9704, 97041, 0);
            transf(9704, 97042, 1), transf(9705, 97051, 0), transf(9706, 97061, 0);
            return erp;
        },
        [] {
            QString wms;
            // Queue entries are padded to seven digits, '0009701' and so on. 9704 is queued twice,
            // 9703 has no ERP transfer, and 9706 is not queued at all.
            for (int n : {9701, 9702, 9703, 9704, 9704, 9705})
                wms += QString("INSERT INTO SAIDA_WMS_CANCELAMENTO_PEND(PEDIDO) VALUES ('%1');").arg(n, 7, 10, QLatin1Char('0'));
            return wms;
        },
    };
    return s;
}

// The totals expect status 4 on exactly the four open transfers of queued orders: 97011, 97012,
// 97041 and 97051. 97021 (2), 97042 (1) and 97061 (0) keep their statuses, summing to 3, and the
// queue ends empty for 9701..9706.
Linha cancelamentoRessuprimento() {
    // chave matches a current transfer T to a seeded one S by company, branch and control number.
    const QString chave = QStringLiteral("T.CD_EMP = S.CD_EMP AND T.CD_FILIAL = S.CD_FILIAL AND T.CD_CTR = S.CD_CTR");
    // A seeded transfer must keep its status, or go from 0 to 4 only when its order was queued for
    // cancellation, and its link must remain. No transfer may appear that was not seeded. An order
    // that left the queue must not keep an open transfer, and nothing unseeded may join the queue.
    return {
        "GravaCancelamentoSaidaWms",
        [] { GravaCancelamentoSaidaWms(); },
        &cancelamentosSaida(),
        {
            {"transferência semeada que sumiu ou mudou sem o pedido cancelado",
             "SELECT 'transferência ' || S.CD_CTR FROM semeado.EST_PROD_TRANSF S WHERE NOT EXISTS (SELECT 1 FROM EST_PROD_TRANSF T "
             "WHERE " + chave + " AND (T.STS_TRANSF = S.STS_TRANSF OR (S.STS_TRANSF = 0 AND T.STS_TRANSF = 4 AND EXISTS (SELECT 1 "
             "FROM semeado.EST_PROD_TRANSF_EST_WMS_SAI L JOIN wms_semeado.SAIDA_WMS_CANCELAMENTO_PEND Q ON Q.PEDIDO = L.CD_PED_WMS "
             "WHERE L.CD_EMP = S.CD_EMP AND L.CD_FILIAL = S.CD_FILIAL AND L.CD_CTR = S.CD_CTR))))"},
            {"ligação semeada que sumiu",
             "SELECT 'transferência ' || S.CD_CTR FROM semeado.EST_PROD_TRANSF_EST_WMS_SAI S WHERE NOT EXISTS (SELECT 1 FROM "
             "EST_PROD_TRANSF_EST_WMS_SAI T WHERE " + chave + " AND T.CD_PED_WMS = S.CD_PED_WMS)"},
        },
        {
            {"transferência que não foi semeada",
             "SELECT 'transferência ' || T.CD_CTR FROM EST_PROD_TRANSF T WHERE NOT EXISTS (SELECT 1 FROM semeado.EST_PROD_TRANSF S "
             "WHERE " + chave + ")"},
        },
        {
            {"pedido fora da fila com transferência ainda aberta",
             "SELECT DISTINCT 'pedido ' || Q.PEDIDO || ', transferência ' || T.CD_CTR FROM wms_semeado.SAIDA_WMS_CANCELAMENTO_PEND Q "
             "JOIN semeado.EST_PROD_TRANSF_EST_WMS_SAI S ON S.CD_PED_WMS = Q.PEDIDO JOIN EST_PROD_TRANSF T ON " + chave + " "
             "WHERE T.STS_TRANSF = 0 AND Q.PEDIDO NOT IN (SELECT PEDIDO FROM wms.SAIDA_WMS_CANCELAMENTO_PEND)"},
            {"pedido na fila sem ter sido semeado nela",
             "SELECT 'pedido ' || PEDIDO FROM wms.SAIDA_WMS_CANCELAMENTO_PEND WHERE PEDIDO NOT IN "
             "(SELECT PEDIDO FROM wms_semeado.SAIDA_WMS_CANCELAMENTO_PEND)"},
        },
        {
            {"SELECT COUNT(*) FROM EST_PROD_TRANSF WHERE STS_TRANSF = 4 AND CD_CTR BETWEEN 97000 AND 97999", 4},
            {"SELECT SUM(STS_TRANSF) FROM EST_PROD_TRANSF WHERE CD_CTR IN (97021, 97042, 97061)", 3},
            {"SELECT COUNT(*) FROM wms.SAIDA_WMS_CANCELAMENTO_PEND WHERE PEDIDO BETWEEN 9701 AND 9706", 0},
        },
        {
            {Invariante::SemPerda, "DELETE FROM EST_PROD_TRANSF WHERE CD_CTR = 97021"},
            {Invariante::SemPerda, "UPDATE EST_PROD_TRANSF SET STS_TRANSF = 4 WHERE CD_CTR = 97061"},
            {Invariante::SemPerda, "DELETE FROM EST_PROD_TRANSF_EST_WMS_SAI WHERE CD_CTR = 97011"},
            {Invariante::SemDuplicados, "INSERT INTO EST_PROD_TRANSF(CD_EMP, CD_FILIAL, CD_CTR) VALUES (1, 2, 97099)"},
            {Invariante::FilaComPendentes, "UPDATE EST_PROD_TRANSF SET STS_TRANSF = 0 WHERE CD_CTR = 97012"},
            {Invariante::FilaComPendentes, "INSERT INTO wms.SAIDA_WMS_CANCELAMENTO_PEND(PEDIDO) VALUES (77)"},
        },
    };
}

// Packed replenishment orders 9801..9806 (numbers of their own): 9801 with a plain volume of two
// items (a lot with a quote) and a barcode-numbered one with an accented seal; 9802 with a volume
// without items or seal; 9803 without volumes; 9804 unknown to the ERP; 9805 with its first volume
// already captured, as a death after the ERP commit leaves it, and a second one; 9806 with an item
// numbered 0.
const Semente& volumesLacres() {
    static const Semente s{
        "volumes e lacres",
        [] {
            QString erp;
            // The ERP knows 9801, 9802, 9803, 9805 and 9806; 9804 is left out, so it must stay
            // queued.
            for (int n : {9801, 9802, 9803, 9805, 9806}) erp += QString("INSERT INTO EST_WMS_SAI(CD_PED_WMS) VALUES (%1);").arg(n);
            // 9805's volume 1, seal L5, and its item are already captured. The capture must add
            // only volume 2, and the seeded item must survive.
            erp += "INSERT INTO EST_WMS_SAI_VOLUME(CD_PED_WMS, NR_VOLUME, NR_LACRE, TP_VOLUME) VALUES (9805, 1, 'L5', 0);"
                   "INSERT INTO EST_WMS_SAI_VOLUME_IT(CD_PED_WMS, NR_VOLUME, CD_IT, CD_EMP, CD_PROD, LOTE, QT_PROD) "
                   "VALUES (9805, 1, 1, 1, 9901, 'A', 2);";
            return erp;
        },
        [] {
            QString wms;
            // The order is padded to seven digits. barras and lacre are SQL text, either the word
            // NULL or a quoted literal. Passing both in one arg() call fills %3 and %4 together,
            // so a % sign inside a value is not substituted again.
            const auto volume = [&](int n, int numero, const char* barras, const char* lacre) {
                wms += QString("INSERT INTO SaidaVolume(CodPedido, NumeroVolume, CodBarras, Lacre) VALUES ('%1', %2, %3, %4);")
                           .arg(n, 7, 10, QLatin1Char('0'))
                           .arg(numero)
                           .arg(barras, lacre);
            };
            // Each item gets a fixed manufacture date and no expiry. lote is SQL text, NULL or a
            // quoted literal.
            const auto item = [&](int n, int numero, int it, int produto, const char* lote, double qt) {
                wms += QString("INSERT INTO SaidaVolumeItem(CodPedido, NumeroVolume, NumeroItem, CodProduto, Lote, DtFabricacao, "
                               "DtVencimento, QtdItem) VALUES ('%1', %2, %3, %4, %5, '2026-01-10', NULL, %6);")
                           .arg(n, 7, 10, QLatin1Char('0'))
                           .arg(numero)
                           .arg(it)
                           .arg(produto)
                           .arg(lote)
                           .arg(qt);
            };
            // All six orders, including 9803 without volumes and 9804 unknown to the ERP, start
            // queued.
            for (int n : {9801, 9802, 9803, 9804, 9805, 9806})
                wms += QString("INSERT INTO SaidaPendente(CodPedido) VALUES ('%1');").arg(n, 7, 10, QLatin1Char('0'));
            // 9801's first volume has barcode 0, so it is captured as volume 1; its second item's
            // lot holds a quote, a comment marker and a semicolon. The second volume's barcode
            // 789123 becomes its captured number, and its seal is accented.
            volume(9801, 1, "0", "'L1'"), item(9801, 1, 1, 9901, "'A'", 2), item(9801, 1, 2, 9902, "'L''1 --;'", 3);
            volume(9801, 2, "789123", "'Lacre Nº 7-Ã'"), item(9801, 2, 1, 9903, "NULL", 1.5);
            // 9802 has a volume with no barcode, no seal and no items; it is still expected as one
            // captured volume.
            volume(9802, 1, "NULL", "NULL");
            volume(9804, 1, "0", "'L4'"), item(9804, 1, 1, 9901, "'A'", 1);
            volume(9805, 1, "0", "'L5'"), item(9805, 1, 1, 9901, "'A'", 2);
            volume(9805, 2, "0", "'L6'"), item(9805, 2, 1, 9902, "'B'", 4);
            // 9806 has an empty seal and an item numbered 0, which the captured totals count like
            // any other item.
            volume(9806, 1, "0", "''"), item(9806, 1, 0, 9901, "'A'", 5);
            return wms;
        },
    };
    return s;
}

// The totals expect 6 volumes (9801 two, 9802 one, 9805 two, 9806 one) and 6 items (9801 three,
// 9805 two, 9806 one). The items sum to 2 + 3 + 1.5 + 2 + 4 + 5 = 17.5. The seal of volume 789123
// must be stored in the exact form the query gives, and only 9804 may remain in SaidaPendente.
Linha volumesELacres() {
    // numeroWms is the captured volume number: the barcode when it is nonzero, else the WMS volume
    // number. For example, 9801 volume 2 → 789123 and volume 1 → 1; 9802's NULL barcode counts as
    // 0 and gives 1.
    const QString numeroWms = QStringLiteral("CASE WHEN IFNULL(W.CodBarras, 0) <> 0 THEN W.CodBarras ELSE W.NumeroVolume END");
    // Each captured volume and item must match its WMS counterpart by order, derived volume
    // number, item number, product, quantity and trimmed lot. A known order that left the queue
    // must have every seeded volume and item captured. Duplicates on the volume and item tables
    // need those tables rebuilt without their key before the copy fits.
    return {
        "GravaAmbrelWmsSaiVolume",
        [] { GravaAmbrelWmsSaiVolume(); },
        &volumesLacres(),
        {
            {"volume semeado que sumiu do WMS",
             "SELECT 'pedido ' || S.CodPedido || ', volume ' || S.NumeroVolume FROM wms_semeado.SaidaVolume S WHERE NOT EXISTS "
             "(SELECT 1 FROM wms.SaidaVolume W WHERE W.CodPedido = S.CodPedido AND W.NumeroVolume = S.NumeroVolume)"},
            {"volume ou item capturado sem o do WMS",
             "SELECT 'pedido ' || V.CD_PED_WMS || ', volume ' || V.NR_VOLUME FROM EST_WMS_SAI_VOLUME V WHERE NOT EXISTS (SELECT 1 FROM "
             "wms.SaidaVolume W WHERE W.CodPedido = V.CD_PED_WMS AND " + numeroWms + " = V.NR_VOLUME) "
             "UNION ALL SELECT 'pedido ' || I.CD_PED_WMS || ', item ' || I.CD_IT FROM EST_WMS_SAI_VOLUME_IT I WHERE NOT EXISTS (SELECT 1 "
             "FROM wms.SaidaVolume W JOIN wms.SaidaVolumeItem WI ON WI.CodPedido = W.CodPedido AND WI.NumeroVolume = W.NumeroVolume "
             "WHERE W.CodPedido = I.CD_PED_WMS AND " + numeroWms + " = I.NR_VOLUME AND WI.NumeroItem = I.CD_IT "
             "AND WI.CodProduto = I.CD_PROD AND WI.QtdItem = I.QT_PROD AND IFNULL(TRIM(WI.Lote), '') = IFNULL(I.LOTE, ''))"},
            {"capturado semeado que sumiu do ERP",
             "SELECT 'pedido ' || S.CD_PED_WMS || ', item ' || S.CD_IT FROM semeado.EST_WMS_SAI_VOLUME_IT S WHERE NOT EXISTS (SELECT 1 "
             "FROM EST_WMS_SAI_VOLUME_IT I WHERE I.CD_PED_WMS = S.CD_PED_WMS AND I.NR_VOLUME = S.NR_VOLUME AND I.CD_IT = S.CD_IT "
             "AND I.QT_PROD = S.QT_PROD)"},
        },
        {
            {"volume duas vezes",
             "SELECT 'pedido ' || CD_PED_WMS || ', volume ' || NR_VOLUME FROM EST_WMS_SAI_VOLUME GROUP BY CD_PED_WMS, NR_VOLUME "
             "HAVING COUNT(*) > 1"},
            {"item de volume duas vezes",
             "SELECT 'pedido ' || CD_PED_WMS || ', item ' || CD_IT FROM EST_WMS_SAI_VOLUME_IT GROUP BY CD_PED_WMS, NR_VOLUME, CD_IT "
             "HAVING COUNT(*) > 1"},
        },
        {
            {"pedido conhecido fora da fila sem os seus volumes e itens",
             "SELECT 'pedido ' || W.CodPedido || ', volume ' || W.NumeroVolume FROM wms_semeado.SaidaVolume W "
             "WHERE W.CodPedido IN (SELECT CD_PED_WMS FROM semeado.EST_WMS_SAI) AND W.CodPedido NOT IN (SELECT CodPedido FROM wms.SaidaPendente) "
             "AND (NOT EXISTS (SELECT 1 FROM EST_WMS_SAI_VOLUME V WHERE V.CD_PED_WMS = W.CodPedido AND V.NR_VOLUME = " + numeroWms + ") "
             "OR EXISTS (SELECT 1 FROM wms_semeado.SaidaVolumeItem WI WHERE WI.CodPedido = W.CodPedido AND WI.NumeroVolume = W.NumeroVolume "
             "AND NOT EXISTS (SELECT 1 FROM EST_WMS_SAI_VOLUME_IT I WHERE I.CD_PED_WMS = W.CodPedido AND I.NR_VOLUME = " + numeroWms +
                 " AND I.CD_IT = WI.NumeroItem)))"},
            {"pedido na fila sem ter sido semeado nela",
             "SELECT 'pedido ' || CodPedido FROM wms.SaidaPendente WHERE CodPedido NOT IN (SELECT CodPedido FROM wms_semeado.SaidaPendente)"},
        },
        {
            {"SELECT COUNT(*) FROM EST_WMS_SAI_VOLUME WHERE CD_PED_WMS BETWEEN 9801 AND 9806", 6},
            {"SELECT COUNT(*) FROM EST_WMS_SAI_VOLUME_IT WHERE CD_PED_WMS BETWEEN 9801 AND 9806", 6},
            {"SELECT SUM(QT_PROD) FROM EST_WMS_SAI_VOLUME_IT WHERE CD_PED_WMS BETWEEN 9801 AND 9806", 17.5},
            {"SELECT COUNT(*) FROM EST_WMS_SAI_VOLUME WHERE NR_VOLUME = 789123 AND NR_LACRE = 'Lacre N  7 A'", 1},
            {"SELECT COUNT(*) FROM EST_WMS_SAI_VOLUME_IT WHERE LOTE = 'L''1 --;'", 1},
            {"SELECT COUNT(*) FROM wms.SaidaPendente WHERE CodPedido BETWEEN 9801 AND 9806", 1},
            {"SELECT COUNT(*) FROM wms.SaidaPendente WHERE CodPedido = 9804", 1},
        },
        {
            {Invariante::SemPerda, "DELETE FROM wms.SaidaVolume WHERE CodPedido = 9802"},
            {Invariante::SemPerda, "UPDATE EST_WMS_SAI_VOLUME_IT SET QT_PROD = QT_PROD + 1 WHERE CD_PED_WMS = 9801"},
            {Invariante::SemPerda, "DELETE FROM EST_WMS_SAI_VOLUME_IT WHERE CD_PED_WMS = 9805 AND NR_VOLUME = 1"},
            {Invariante::SemDuplicados,
             "CREATE TABLE SEM_CHAVE AS SELECT * FROM EST_WMS_SAI_VOLUME; DROP TABLE EST_WMS_SAI_VOLUME;"
             " ALTER TABLE SEM_CHAVE RENAME TO EST_WMS_SAI_VOLUME; INSERT INTO EST_WMS_SAI_VOLUME SELECT * FROM EST_WMS_SAI_VOLUME"
             " WHERE CD_PED_WMS = 9802"},
            {Invariante::SemDuplicados,
             "CREATE TABLE SEM_CHAVE AS SELECT * FROM EST_WMS_SAI_VOLUME_IT; DROP TABLE EST_WMS_SAI_VOLUME_IT;"
             " ALTER TABLE SEM_CHAVE RENAME TO EST_WMS_SAI_VOLUME_IT; INSERT INTO EST_WMS_SAI_VOLUME_IT SELECT * FROM EST_WMS_SAI_VOLUME_IT"
             " WHERE CD_PED_WMS = 9806"},
            {Invariante::FilaComPendentes, "DELETE FROM EST_WMS_SAI_VOLUME WHERE CD_PED_WMS = 9802"},
            {Invariante::FilaComPendentes, "DELETE FROM EST_WMS_SAI_VOLUME_IT WHERE CD_PED_WMS = 9806"},
            {Invariante::FilaComPendentes, "INSERT INTO wms.SaidaPendente(CodPedido) VALUES (77)"},
        },
    };
}


}  // namespace

// The table is built on the first call and kept for the program's life. Both stock lines come from
// ajusteEstoque, each with its own seed and product base.
const std::vector<Linha>& Linhas() {
    static const std::vector<Linha> linhas = {envioEntradas(), retornoEntradas(), envioSaidas(), separacaoRessuprimento(), envioProdutos(),
        ajusteEstoque("AjusteEstoqueProprio", &ajusteProprio(), 8100),
        ajusteEstoque("AjusteEstoqueTerceiros", &ajusteTerceiros(), 8200), preEntradas("GravaAmbrelPreEntCplConf"),
        requisicoes("GravaAmbrelEstNFSaiConf"), cancelamentoEntradas(), cancelamentoRessuprimento(), volumesELacres()};
    return linhas;
}

// This is a linear search comparing nome as Latin-1 text and returning nullptr when no line
// matches. The pointer refers into the static table, so it stays valid.
const Linha* LinhaPorNome(const QString& nome) {
    for (const auto& l : Linhas())
        if (nome == QLatin1String(l.nome)) return &l;
    return nullptr;
}

// Seeds are compared by pointer and kept in first-seen order. envioEntradas and retornoEntradas
// share entradas(), so the 12 lines give 11 seeds.
std::vector<const Semente*> Sementes() {
    std::vector<const Semente*> r;
    for (const auto& l : Linhas())
        if (std::find(r.begin(), r.end(), l.semente) == r.end()) r.push_back(l.semente);
    return r;
}

// The break followed by the return after the switch sends FilaComPendentes, and any value outside
// the enum, to the queue checks, so every path returns a reference.
const std::vector<Verificacao>& Verificacoes(const Linha& l, Invariante i) {
    switch (i) {
    case Invariante::SemPerda: return l.semPerda;
    case Invariante::SemDuplicados: return l.semDuplicados;
    case Invariante::FilaComPendentes: break;
    }
    return l.filaComPendentes;
}

// As in Verificacoes, FilaComPendentes and any value outside the enum fall through to the queue
// invariant's label.
const char* NomeInvariante(Invariante i) {
    switch (i) {
    case Invariante::SemPerda: return "nada perdido";
    case Invariante::SemDuplicados: return "nada em dobro";
    case Invariante::FilaComPendentes: break;
    }
    return "a fila guarda o que falta";
}

}  // namespace seguranca
