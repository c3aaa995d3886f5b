-- Recalculates the stock statement of a product in a branch before its stock is compared; the stand-in keeps no statement, so it only records when it was asked and leaves the stock (EST_PROD_CPL.QT_EST) alone.
-- tipo: P
-- ?1 company, ?2 branch, ?5 product; ?3, ?4 and ?6 choose how the statement is rebuilt and do
-- not matter here.
INSERT OR IGNORE INTO EST_PROD_EXTRATO_RECALCULO (CD_EMP, CD_FILIAL, CD_PROD)
SELECT ?1, ?2, ?5 WHERE ?1 IS NOT NULL AND ?2 IS NOT NULL AND ?5 IS NOT NULL;
UPDATE EST_PROD_EXTRATO_RECALCULO
   SET DT_RECALCULO = vt_getdate(), QT_RECALCULOS = QT_RECALCULOS + 1
 WHERE CD_EMP = ?1 AND CD_FILIAL = ?2 AND CD_PROD = ?5;
