-- Demo rows of the WMS, matching the demo ERP: the orders 87, 88 and 90 to 93 it was sent and took over,
-- its receipts of them waiting to be captured, its stock, and one stock request of the ERP.

INSERT INTO TBFABRICANTE (CDFABRICANTE, NMFABRICANTE) VALUES (1, 'METALURGICA FIXA'), (2, 'ARRUELAS BRASIL'), (3, 'TINTAS BOA COR');

INSERT INTO ENT_LEG (PEDIDO, COD_PROD, LOTE, DESCRICAO, QUANTIDADE_C, COD_BARRA, COD_GRUPO, DOCUMENTO, NR_CLI, NM_CLI,
                     CONFERIDOERP, DT_EMI_DOC, DT_FABRIC, DT_VALID, DT_INTEGRACAO) VALUES
    (90, 1001, 'L2512X', 'PARAFUSO SEXTAVADO 8MM CAIXA COM 100', 60, '7891000100103', 1, '045002', 3001,
     'DISTRIBUIDORA DOESTE FERRAGENS LTDA', 0, '2025-12-18 00:00:00', '2025-11-01 00:00:00', '2027-11-01 00:00:00', '2025-12-18 10:00:00'),
    (90, 1002, 'ND', 'PORCA SEXTAVADA 8MM CAIXA COM 100', 40, '7891000100202', 1, '045002', 3001,
     'DISTRIBUIDORA DOESTE FERRAGENS LTDA', 0, '2025-12-18 00:00:00', NULL, NULL, '2025-12-18 10:00:00'),
    (91, 1004, 'TB-4471', 'TINTA ACRILICA BRANCA 18L', 10, '7891000100400', 3, '045003', 3003,
     'TINTAS BOA COR LTDA', 0, '2025-12-19 00:00:00', NULL, '2027-06-30 00:00:00', '2025-12-19 10:00:00'),
    (92, 1003, 'ND', 'ARRUELA LISA 8MM CAIXA COM 200', 30, NULL, 2, '000070', 2,
     'LOJA CENTRO', 0, '2025-12-20 00:00:00', NULL, NULL, '2025-12-20 10:00:00'),
    (93, 1001, 'L2512Y', 'PARAFUSO SEXTAVADO 8MM CAIXA COM 100', 24, '7891000100103', 1, '045010', 3001,
     'DISTRIBUIDORA DOESTE FERRAGENS LTDA', 0, '2025-12-21 00:00:00', NULL, NULL, '2025-12-21 10:00:00');

-- 87 and 88, sent and taken over before the ERP cancelled them.
INSERT INTO ENT_LEG (PEDIDO, COD_PROD, LOTE, DESCRICAO, QUANTIDADE_C, COD_BARRA, COD_GRUPO, DOCUMENTO, NR_CLI, NM_CLI,
                     CONFERIDOERP, DT_EMI_DOC, DT_FABRIC, DT_VALID, DT_INTEGRACAO) VALUES
    (87, 1004, 'TB-4470', 'TINTA ACRILICA BRANCA 18L', 6, '7891000100400', 3, '045001', 3003,
     'TINTAS BOA COR LTDA', 0, '2025-12-16 00:00:00', NULL, NULL, '2025-12-16 10:00:00'),
    (88, 1004, 'TB-4472', 'TINTA ACRILICA BRANCA 18L', 12, '7891000100400', 3, '045004', 3003,
     'TINTAS BOA COR LTDA', 0, '2025-12-17 00:00:00', NULL, NULL, '2025-12-17 10:00:00'),
    (88, 1002, 'ND', 'PORCA SEXTAVADA 8MM CAIXA COM 100', 20, '7891000100202', 1, '045004', 3003,
     'TINTAS BOA COR LTDA', 0, '2025-12-17 00:00:00', NULL, NULL, '2025-12-17 10:00:00');
INSERT INTO PEDIDOE (PEDIDO, DOCUMENTO, NR_CLI, NM_CLI, DT_EMI_DOC, DT_CAD) VALUES
    (90, '045002', 3001, 'DISTRIBUIDORA DOESTE FERRAGENS LTDA', '2025-12-18 00:00:00', '2025-12-18 10:00:00'),
    (91, '045003', 3003, 'TINTAS BOA COR LTDA', '2025-12-19 00:00:00', '2025-12-19 10:00:00'),
    (92, '000070', 2, 'LOJA CENTRO', '2025-12-20 00:00:00', '2025-12-20 10:00:00'),
    (93, '045010', 3001, 'DISTRIBUIDORA DOESTE FERRAGENS LTDA', '2025-12-21 00:00:00', '2025-12-21 10:00:00'),
    (87, '045001', 3003, 'TINTAS BOA COR LTDA', '2025-12-16 00:00:00', '2025-12-16 10:00:00'),
    (88, '045004', 3003, 'TINTAS BOA COR LTDA', '2025-12-17 00:00:00', '2025-12-17 10:00:00');
INSERT INTO PEDIDOE_ITEM (PEDIDO, COD_PROD, LOTE, DESCRICAO, QUANTIDADE, COD_BARRA, COD_GRUPO, DT_FABRIC, DT_VALID)
SELECT PEDIDO, COD_PROD, LOTE, DESCRICAO, QUANTIDADE_C, COD_BARRA, COD_GRUPO, DT_FABRIC, DT_VALID FROM ENT_LEG;

-- Receipts: 90 in full (one item with its barcode read, one without), 91 short by 2, 92 in full
-- without lot, 93 (already invoiced in the ERP), an order the ERP does not know (9999) and a
-- row the WMS keeps to itself (FLAG '1').
INSERT INTO ENT_WMS (PEDIDO, COD_PROD, LOTE, COD_GRUPO, EMBALAGEM, DESCRICAO, QUANTIDADE_R, COD_BARRA, FLAG, Documento, DtVencto) VALUES
    (90, 1001, 'L2512X', 1, 100, 'PARAFUSO SEXTAVADO 8MM CAIXA COM 100', 60, ' 7891000100103 ', '0', '045002', '2027-11-01 00:00:00'),
    (90, 1002, 'ND', 1, 100, 'PORCA SEXTAVADA 8MM CAIXA COM 100', 40, NULL, '0', '045002', NULL),
    (91, 1004, 'TB-4471', 3, 1, 'TINTA ACRILICA BRANCA 18L', 8, '7891000100400', '0', '045003', '2027-06-30 00:00:00'),
    (92, 1003, '', 2, 200, 'ARRUELA LISA 8MM CAIXA COM 200', 30, '', '0', '000070', NULL),
    (93, 1001, 'L2512Y', 1, 100, 'PARAFUSO SEXTAVADO 8MM CAIXA COM 100', 24, '7891000100103', '0', '045010', NULL),
    (9999, 1002, 'X1', 1, 100, 'PORCA SEXTAVADA 8MM CAIXA COM 100', 5, NULL, '0', '000001', NULL),
    (91, 1004, 'TB-4471', 3, 1, 'TINTA ACRILICA BRANCA 18L (AVARIA)', 1, NULL, '1', '045003', NULL);
INSERT INTO ENT_WMS_PEND (PEDIDO, COD_PROD, LOTE) VALUES
    (90, 1001, 'L2512X'), (90, 1002, 'ND'), (91, 1004, 'TB-4471'), (92, 1003, ''), (93, 1001, 'L2512Y'), (9999, 1002, 'X1');

-- Stock by location, and by ERP branch for the product chooser.
INSERT INTO ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, COD_TIPO, QUANTIDADE, DTFAB, DTVENCTO, LOTE_VEZ, Data_e, Usuario) VALUES
    ('1001', 'L2512X', '01010101', 1, 200, '2025-11-01 00:00:00', '2027-11-01 00:00:00', 0, '2025-12-18 14:00:00', 'JOAO'),
    ('1001', 'L2512Y', '01010102', 1, 40, NULL, NULL, 0, '2025-12-21 14:00:00', 'JOAO'),
    ('1002', 'ND', '01020101', 1, 180, NULL, NULL, 0, '2025-12-18 14:00:00', 'MARIA'),
    ('1003', '', '02010101', 1, 400, NULL, NULL, 0, '2025-12-20 14:00:00', 'MARIA'),
    ('1004', 'TB-4471', '03010101', 2, 30, NULL, '2027-06-30 00:00:00', 0, '2025-12-19 14:00:00', 'JOAO');
INSERT INTO ESTOQUE_FILIAL (CD_EMP, CD_PROD, CD_FILIAL, QT_EST_FIL, QT_PEND_SAI) VALUES
    (1, 1001, 1, 240, 10), (1, 1001, 2, 20, 0),
    (1, 1002, 1, 180, 5), (1, 1002, 3, 15, 0),
    (1, 1003, 1, 400, 0),
    (1, 1004, 1, 30, 0), (1, 1004, 2, 4, 0);

-- The ERP asked for the stock of 1004 (ERP 36, WMS 30).
INSERT INTO EstoqueIntegracao (CODPRODUTO, DT_CAD) VALUES (1004, '2026-01-08 09:00:00');

-- The product dictionary's weights, in grams (the capture of separations copies them to the ERP).
INSERT INTO TBPRODUTO (CDPRODUTO, CDFABRICANTE, CDPRODUTOCONTROLE, NMPRODUTO, EMBALAGEM, ALTURA, LARGURA, COMPRIMENTO, VOLUME, PESO,
                       LIQUIDO, ESTOQUEMINIMO, ESTOQUEMAXIMO, VALIDADEMINIMAENTRADA, VALIDADEMINIMASAIDA) VALUES
    (1001, 1, 2, 'PARAFUSO SEXTAVADO 8MM CAIXA COM 100', 1000, 8, 8, 8, 512, 850, 0, 0, 0, 12, 6),
    (1002, 1, 2, 'PORCA SEXTAVADA 8MM CAIXA COM 100', 1000, 8, 8, 8, 512, 420, 0, 0, 0, 12, 6),
    (1004, 2, 2, 'TINTA ACRILICA BRANCA 18L', 1000, 8, 8, 8, 512, 24500, 0, 0, 0, 12, 6);

-- Separations: order 198 is done (its audit trail quiet for ten minutes), one item without lot or
-- volume, separated by WMS user 23, whom the ERP does not know; order 199 is still being worked
-- on (its newest audit row is fresh) and stays queued.
INSERT INTO SAIDA_WMS (PEDIDO, COD_PROD, LOTE, QUANTIDADE_E, VOLUME, DTFAB, DTVENCTO, USUARIO) VALUES
    ('0000198', 1001, 'L2512X', 10, 1, '2025-11-01 00:00:00', '2027-11-01 00:00:00', 23),
    ('0000198', 1002, NULL, 5, NULL, NULL, NULL, 23),
    ('0000199', 1004, 'TB-4471', 2, 1, NULL, '2027-06-30 00:00:00', 12);
INSERT INTO SAIDA_WMS_PEND (PEDIDO) VALUES ('0000198'), ('0000199');
INSERT INTO SaidaPendenteAuditoria (CodPedido, DATAHORA, Usuario, Operacao) VALUES
    ('0000198', datetime('now', 'localtime', '-40 minutes'), 23, 'SEPARACAO'),
    ('0000198', datetime('now', 'localtime', '-10 minutes'), 23, 'FINALIZADO'),
    ('0000199', datetime('now', 'localtime', '-10 minutes'), 12, 'SEPARACAO'),
    ('0000199', datetime('now', 'localtime'), 12, 'CONFERENCIA');

-- Stock requests beside 1004's: 1002 agrees with the ERP (180 both), so the adjustment only
-- deletes its request; 1001 is being counted (motivo 1), so the WMS holds its answer back.
INSERT INTO EstoqueIntegracao (CODPRODUTO, DT_CAD, MOTIVO) VALUES
    (1002, '2026-01-08 09:05:00', 0),
    (1001, '2026-01-08 09:10:00', 1);

-- Locations of the ERP products (the address check): 1001 and 1004 as the ERP's digits, 1002 with
-- dots, 1005 elsewhere, 1003 not held.
INSERT INTO PRODUTO (COD_PROD, LOCALIZACAO) VALUES (1001, '0101'), (1002, '01.02'), (1004, '0301'), (1005, '0399');

-- Replenishment orders cancelled in the WMS: 202 (two open transfers in the ERP), 203 (its
-- transfer already invoiced) and 299, which the ERP does not know.
INSERT INTO SAIDA_WMS_CANCELAMENTO_PEND (PEDIDO) VALUES ('0000202'), ('0000203'), ('0000299');

-- Packed orders: 198 in a volume numbered by its barcode, a plain volume with an accented seal and
-- an empty volume without seal; 199 with no volume yet; 297, which the ERP does not know.
INSERT INTO SaidaPendente (CodPedido) VALUES ('0000198'), ('0000199'), ('0000297');
INSERT INTO SaidaVolume (CodPedido, NumeroVolume, CodBarras, Lacre) VALUES
    ('0000198', 1, 1980001, 'LACRE-0001'),
    ('0000198', 2, NULL, ' Lacre nº 4471-Ação '),
    ('0000198', 3, 0, NULL),
    ('0000297', 1, NULL, 'L-297');
INSERT INTO SaidaVolumeItem (CodPedido, NumeroVolume, NumeroItem, CodProduto, Lote, DtFabricacao, DtVencimento, QtdItem) VALUES
    ('0000198', 1, 1, 1001, 'L2512X', '2025-11-01 00:00:00', '2027-11-01 00:00:00', 10),
    ('0000198', 2, 1, 1002, NULL, NULL, NULL, 5),
    ('0000297', 1, 1, 1001, 'L2512X', NULL, NULL, 1);
