#pragma once
#include <QString>

// Replenishment 123 of the checkout tests: transfer 312 of branch 1, confirmed (3), linked to it.
// Separated (ordered by description): 1003 ARRUELA 4 not captured, 1001 PARAFUSO 12 captured as
// separated, 1002 PORCA 8 captured but attended 6, 1004 TINTA 0. Two conference phases (41 with
// control 7, 42 with 8); transfer 400's phase 50 shares control 7; branch 2 has a transfer 312 of
// its own (invoiced), with items and lots. Two volumes, the first with history. Order 777 sits in
// both queues and must stay there.
namespace semente_ressuprimento {

inline const QString Erp = QStringLiteral(
    "INSERT INTO EST_WMS_SAI (CD_PED_WMS, CD_DEPO_ORIG) VALUES (123, 10), (777, 10);"
    "INSERT INTO EST_PROD_TRANSF (CD_EMP, CD_FILIAL, CD_CTR, STS_TRANSF) VALUES (1, 1, 312, 3), (1, 1, 400, 3), (1, 2, 312, 2);"
    "INSERT INTO EST_PROD_TRANSF_EST_WMS_SAI (CD_EMP, CD_FILIAL, CD_CTR, CD_PED_WMS) VALUES (1, 1, 312, 123), (1, 1, 400, 450),"
    " (1, 2, 312, 900);"
    "INSERT INTO EST_PROD_TRANSF_IT (CD_EMP, CD_FILIAL, CD_CTR, CD_PROD, QT_SOL, QT_AT) VALUES"
    " (1, 1, 312, 1001, 12, 12), (1, 1, 312, 1002, 10, 6), (1, 1, 312, 1003, 4, 4), (1, 1, 312, 1004, 2, 0),"
    " (1, 1, 400, 1001, 9, 3), (1, 2, 312, 1001, 7, 5);"
    "INSERT INTO EST_PROD_TRANSF_IT_LOTE (CD_EMP, CD_FILIAL, CD_CTR, CD_PROD, LOTE, QT_LOTE) VALUES"
    " (1, 1, 312, 1001, 'L1', 12), (1, 1, 312, 1002, 'L2', 6), (1, 1, 400, 1001, 'L1', 3), (1, 2, 312, 1001, 'L9', 5);"
    "INSERT INTO EST_PROD_TRANSF_CONF_FASES (CD_EMP, CD_CTR_FASES, CD_FILIAL, CD_CTR, CD_CONTROLE) VALUES"
    " (1, 41, 1, 312, 7), (1, 42, 1, 312, 8), (1, 50, 1, 400, 7), (1, 60, 2, 312, 9);"
    "INSERT INTO EST_PROD_TRANSF_CONF_FASES_ITENS (CD_EMP, CD_CTR_FASES, CD_CONTROLE, CD_PROD, QT_CONF) VALUES"
    " (1, 41, 7, 1001, 12), (1, 42, 8, 1002, 6), (1, 50, 7, 1001, 3), (1, 60, 9, 1001, 5);"
    "INSERT INTO EST_PROD_TRANSF_CONF (CD_EMP, CD_CTR_FASES, CD_CONTROLE, CD_USU) VALUES"
    " (1, 41, 7, 1), (1, 42, 8, 1), (1, 50, 7, 1), (1, 60, 9, 1);"
    "INSERT INTO EST_WMS_SAI_RET (CD_PED_WMS, CD_IT, CD_PROD, LOTE, QT_PROD, CD_EMP) VALUES"
    " (123, 1, 1001, 'L1', 12, 1), (123, 2, 1002, 'L2', 8, 1), (777, 1, 1001, 'L1', 1, 1);"
    "INSERT INTO EST_WMS_SAI_RET_PEND (CD_PED_WMS, DT_CONSD) VALUES (777, '2026-01-01 00:00:00');"
    "INSERT INTO GLB_USU (CD_USU, NM_USU) VALUES (1, 'ADMINISTRADOR');");

inline const QString Wms = QStringLiteral(
    "INSERT INTO PRODUTO (COD_PROD, DESCRICAO) VALUES (1001, 'PARAFUSO'), (1002, 'PORCA'), (1003, 'ARRUELA'), (1004, 'TINTA');"
    "INSERT INTO SAIDA_WMS (PEDIDO, COD_PROD, LOTE, QUANTIDADE_E, VOLUME, DTVENCTO, USUARIO) VALUES"
    " ('000123', 1001, 'L1', 12, 1, '2027-11-01 00:00:00', 1), ('000123', 1002, 'L2', 8, 1, NULL, 1),"
    " ('000123', 1003, 'L3', 4, 2, '2028-02-29 00:00:00', 1), ('000123', 1004, 'L4', 0, 2, NULL, 1);"
    "INSERT INTO SAIDA_WMS_PEND (PEDIDO) VALUES ('0000777');"
    "INSERT INTO Volume (CodPedido, NumeroVolume, Status) VALUES ('000123', 1, 6), ('000123', 2, 9);"
    "INSERT INTO VOLUMEHISTORICO (CODPEDIDO, NUMEROVOLUME, STATUS, DATAHORA, USUARIO) VALUES"
    " ('000123', 1, 2, '2026-01-09 08:05:44', 'JOAO'), ('000123', 1, 1, '2026-01-09 08:02:10', 'MARIA'),"
    " ('000123', 1, 9, '2026-01-09 09:00:00', 'ANA');"
    // Old enough for the capture to take the order once it is queued again.
    "INSERT INTO SaidaPendenteAuditoria (CodPedido, DATAHORA) VALUES ('000123', datetime('now', 'localtime', '-10 minutes'));");

// The touched tables, times left out (they are the server's at the action) but for whether a
// queue row is the seeded one.
inline const QString FotoErp = QStringLiteral(
    "SELECT 'pend', CD_PED_WMS, DT_CONSD = '2026-01-01 00:00:00', NULL, NULL, NULL FROM EST_WMS_SAI_RET_PEND UNION ALL "
    "SELECT 'ret', CD_PED_WMS, CD_IT, CD_PROD, LOTE, QT_PROD FROM EST_WMS_SAI_RET UNION ALL "
    "SELECT 'fase', CD_EMP, CD_CTR_FASES, CD_FILIAL, CD_CTR, CD_CONTROLE FROM EST_PROD_TRANSF_CONF_FASES UNION ALL "
    "SELECT 'itfase', CD_EMP, CD_CTR_FASES, CD_CONTROLE, CD_PROD, QT_CONF FROM EST_PROD_TRANSF_CONF_FASES_ITENS UNION ALL "
    "SELECT 'conf', CD_EMP, CD_CTR_FASES, CD_CONTROLE, CD_USU, NULL FROM EST_PROD_TRANSF_CONF UNION ALL "
    "SELECT 'it', CD_FILIAL, CD_CTR, CD_PROD, QT_SOL, QT_AT FROM EST_PROD_TRANSF_IT UNION ALL "
    "SELECT 'lote', CD_FILIAL, CD_CTR, CD_PROD, LOTE, QT_LOTE FROM EST_PROD_TRANSF_IT_LOTE UNION ALL "
    "SELECT 'transf', CD_EMP, CD_FILIAL, CD_CTR, STS_TRANSF, NULL FROM EST_PROD_TRANSF ORDER BY 1, 2, 3, 4, 5, 6");
inline const QString FotoWms = QStringLiteral("SELECT 'pend', PEDIDO FROM SAIDA_WMS_PEND ORDER BY 2");

}  // namespace semente_ressuprimento
