-- Stock of an ERP product (?1 company, ?2 branch, ?3 product) as the WMS holds it: QT_EST_FIL in the branch and QT_PEND_SAI already promised to outbound orders, branch 0 standing for the whole company.
-- tipo: F
-- No row when the WMS holds nothing of the product, so that the caller reads 0.
SELECT IFNULL(SUM(S.QT_EST_FIL), 0) AS QT_EST_FIL, IFNULL(SUM(S.QT_PEND_SAI), 0) AS QT_PEND_SAI
  FROM ESTOQUE_FILIAL S
 WHERE S.CD_EMP = ?1 AND S.CD_PROD = ?3 AND (?2 = 0 OR S.CD_FILIAL = ?2)
 GROUP BY S.CD_EMP, S.CD_PROD
