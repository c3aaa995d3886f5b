-- Takes the inbound interface rows (ENT_LEG) not yet taken over into the WMS's own inbound orders (PEDIDOE and PEDIDOE_ITEM) and stamps them as taken over.
-- tipo: P
-- The interface rows stay: the sending looks them up so as not to write an item twice, and an
-- item sent again later (a retransmission) joins the order that is already there.
-- The header comes from the order's first row.
INSERT INTO PEDIDOE (PEDIDO, DOCUMENTO, NR_CLI, NM_CLI, DT_EMI_DOC)
SELECT L.PEDIDO, L.DOCUMENTO, L.NR_CLI, L.NM_CLI, L.DT_EMI_DOC
  FROM ENT_LEG L
 WHERE L.DT_INTEGRACAO IS NULL
   AND L.rowid = (SELECT MIN(M.rowid) FROM ENT_LEG M WHERE M.PEDIDO = L.PEDIDO AND M.DT_INTEGRACAO IS NULL)
   AND NOT EXISTS (SELECT 1 FROM PEDIDOE P WHERE P.PEDIDO = L.PEDIDO);

INSERT INTO PEDIDOE_ITEM (PEDIDO, COD_PROD, LOTE, DESCRICAO, QUANTIDADE, COD_BARRA, COD_GRUPO, DT_FABRIC, DT_VALID)
SELECT L.PEDIDO, L.COD_PROD, IFNULL(L.LOTE, 'ND'), L.DESCRICAO, L.QUANTIDADE_C, L.COD_BARRA, L.COD_GRUPO,
       L.DT_FABRIC, L.DT_VALID
  FROM ENT_LEG L
 WHERE L.DT_INTEGRACAO IS NULL
   AND NOT EXISTS (SELECT 1 FROM PEDIDOE_ITEM I
                    WHERE I.PEDIDO = L.PEDIDO AND I.COD_PROD = L.COD_PROD AND I.LOTE = IFNULL(L.LOTE, 'ND'));

UPDATE ENT_LEG SET DT_INTEGRACAO = vt_getdate() WHERE DT_INTEGRACAO IS NULL;
