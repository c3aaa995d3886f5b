-- Stand-in WMS database, SQLite dialect. The same rules as the ERP's schema: every column but
-- the first one written nullable or defaulted, text keys COLLATE NOCASE where the server ignores
-- case, DATETIME columns with ISO text, numeric affinity where bare numbers are compared.

-- Manufacturers of the WMS product dictionary (also read as tbfabricante / cdfabricante).
CREATE TABLE TBFABRICANTE (
    CDFABRICANTE INTEGER PRIMARY KEY,
    NMFABRICANTE TEXT
);

-- The WMS product dictionary: what the product sending creates (fixed measures, PESO in grams).
CREATE TABLE TBPRODUTO (
    CDPRODUTO             INTEGER PRIMARY KEY,
    CDFABRICANTE          INTEGER,
    CDENDERECO            INTEGER,
    CDPRODUTOCONTROLE     INTEGER,
    NMPRODUTO             TEXT,
    EMBALAGEM             NUMERIC,
    ALTURA                NUMERIC,
    LARGURA               NUMERIC,
    COMPRIMENTO           NUMERIC,
    VOLUME                NUMERIC,
    PESO                  NUMERIC,
    LIQUIDO               INTEGER,
    ESTOQUEMINIMO         NUMERIC,
    ESTOQUEMAXIMO         NUMERIC,
    VALIDADEMINIMAENTRADA INTEGER,
    VALIDADEMINIMASAIDA   INTEGER
);

-- Barcodes of the WMS products. CDEAN is the sending's own key (greatest plus one); a barcode is
-- looked up across products by NMEAN.
CREATE TABLE TBPRODUTOEAN (
    CDEAN     INTEGER PRIMARY KEY,
    CDPRODUTO INTEGER,
    NMEAN     TEXT,
    PRINCIPAL INTEGER DEFAULT 0,
    QTEAN     NUMERIC DEFAULT 1
);
CREATE INDEX IX_TBPRODUTOEAN_NMEAN ON TBPRODUTOEAN (NMEAN);
CREATE INDEX IX_TBPRODUTOEAN_CDPRODUTO ON TBPRODUTOEAN (CDPRODUTO);

-- Storage location of each ERP product as the WMS keeps it (LOCALIZACAO: the address's digits,
-- without dots; empty or null when the product has none yet).
CREATE TABLE PRODUTO (
    COD_PROD    INTEGER PRIMARY KEY,
    LOCALIZACAO TEXT,
    DESCRICAO   TEXT
);

-- Inbound ---------------------------------------------------------------------------------
-- Order numbers are numeric throughout: the ERP side writes them as bare padded numerals
-- (0000123), looks them up as '123' and deletes them as '0000123', all meaning order 123.

-- Legacy inbound interface: one row per order, product and lot, written by the ERP's sending.
-- P_TRANSF_ENT_LEG_ENTRADA takes the rows over into PEDIDOE and stamps DT_INTEGRACAO; the rows
-- stay, since the sending checks them before writing an item again.
CREATE TABLE ENT_LEG (
    PEDIDO        INTEGER NOT NULL,
    COD_PROD      INTEGER DEFAULT 0,
    LOTE          TEXT COLLATE NOCASE DEFAULT 'ND',
    DESCRICAO     TEXT,
    QUANTIDADE_C  NUMERIC DEFAULT 0,
    COD_BARRA     TEXT,
    COD_GRUPO     INTEGER DEFAULT 0,
    DOCUMENTO     TEXT,
    NR_CLI        INTEGER DEFAULT 0,
    NM_CLI        TEXT,
    CONFERIDOERP  INTEGER DEFAULT 0,
    DT_EMI_DOC    DATETIME,
    DT_FABRIC     DATETIME,
    DT_VALID      DATETIME,
    DT_INTEGRACAO DATETIME
);
CREATE UNIQUE INDEX IX_ENT_LEG_ITEM ON ENT_LEG (PEDIDO, COD_PROD, LOTE);
-- Only the rows not yet taken over.
CREATE INDEX IX_ENT_LEG_PENDENTE ON ENT_LEG (PEDIDO) WHERE DT_INTEGRACAO IS NULL;

-- The WMS's inbound orders: header and items.
CREATE TABLE PEDIDOE (
    PEDIDO     INTEGER PRIMARY KEY,
    DOCUMENTO  TEXT,
    NR_CLI     INTEGER,
    NM_CLI     TEXT,
    DT_EMI_DOC DATETIME,
    DT_CAD     DATETIME DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE PEDIDOE_ITEM (
    PEDIDO     INTEGER NOT NULL,
    COD_PROD   INTEGER DEFAULT 0,
    LOTE       TEXT COLLATE NOCASE DEFAULT 'ND',
    DESCRICAO  TEXT,
    QUANTIDADE NUMERIC DEFAULT 0,
    COD_BARRA  TEXT,
    COD_GRUPO  INTEGER,
    DT_FABRIC  DATETIME,
    DT_VALID   DATETIME,
    PRIMARY KEY (PEDIDO, COD_PROD, LOTE)
);

-- A cancelled order goes with its items.
CREATE TRIGGER TG_PEDIDOE_EXCLUSAO AFTER DELETE ON PEDIDOE
BEGIN
    DELETE FROM PEDIDOE_ITEM WHERE PEDIDO = OLD.PEDIDO;
END;

-- What the WMS received, per order item (FLAG '0': to be captured by the ERP), and the queue
-- of received items. Several rows of one order, product and lot may exist. A lot the WMS did
-- not record reads '' on both sides, so that the two still join.
CREATE TABLE ENT_WMS (
    PEDIDO       INTEGER NOT NULL,
    COD_PROD     INTEGER DEFAULT 0,
    LOTE         TEXT COLLATE NOCASE DEFAULT '',
    COD_GRUPO    INTEGER,
    EMBALAGEM    NUMERIC DEFAULT 1,
    DESCRICAO    TEXT,
    QUANTIDADE_R NUMERIC DEFAULT 0,
    COD_BARRA    TEXT,
    FLAG         TEXT DEFAULT '0',
    Documento    TEXT,
    DtVencto     DATETIME,
    DT_CAD       DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IX_ENT_WMS_ITEM ON ENT_WMS (PEDIDO, COD_PROD, LOTE);
-- The inbound check screen looks receipts up by invoice as well (Documento, six-digit text).
CREATE INDEX IX_ENT_WMS_DOCUMENTO ON ENT_WMS (Documento);

CREATE TABLE ENT_WMS_PEND (
    PEDIDO   INTEGER NOT NULL,
    COD_PROD INTEGER DEFAULT 0,
    LOTE     TEXT COLLATE NOCASE DEFAULT '',
    DT_CAD   DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IX_ENT_WMS_PEND_ITEM ON ENT_WMS_PEND (PEDIDO, COD_PROD, LOTE);

-- Outbound ----------------------------------------------------------------------------------

-- Legacy outbound interface: one row per order item, written by the ERP's sending in batches
-- (DT_PEDIDO '' when the order has no date). P_TRANSF_SAIDA_LEG_SEPARACAO takes the rows over
-- into TBSAIDA and stamps DT_INTEGRACAO; the rows stay until a retransmission deletes them.
CREATE TABLE SAIDA_LEG (
    PEDIDO        INTEGER NOT NULL,
    COD_PROD      INTEGER DEFAULT 0,
    QUANTIDADE    NUMERIC DEFAULT 0,
    ROTA          INTEGER DEFAULT 0,
    NR_CLI        INTEGER DEFAULT 0,
    NM_CLI        TEXT,
    CROSSDOCKING  INTEGER DEFAULT 0,
    DT_PEDIDO     DATETIME,
    EMBALAGEM     NUMERIC DEFAULT 1,
    DT_INTEGRACAO DATETIME
);
CREATE INDEX IX_SAIDA_LEG_PEDIDO ON SAIDA_LEG (PEDIDO, COD_PROD);
CREATE INDEX IX_SAIDA_LEG_PENDENTE ON SAIDA_LEG (PEDIDO) WHERE DT_INTEGRACAO IS NULL;

-- The WMS's outbound orders (CDSAIDA is the ERP's order number) and their lines, one per product.
CREATE TABLE TBSAIDA (
    CDSAIDA      INTEGER PRIMARY KEY,
    DTSAIDA      DATETIME,
    ROTA         INTEGER,
    NR_CLI       INTEGER,
    NM_CLI       TEXT,
    CROSSDOCKING INTEGER,
    DT_CAD       DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IX_TBSAIDA_DTSAIDA ON TBSAIDA (DTSAIDA);

CREATE TABLE TBSAIDAPRODUTO (
    CDSAIDA      INTEGER NOT NULL,
    CDPRODUTO    INTEGER DEFAULT 0,
    QTSOLICITADA NUMERIC DEFAULT 0,
    EMBALAGEM    NUMERIC DEFAULT 1,
    PRIMARY KEY (CDSAIDA, CDPRODUTO)
);

-- Queues of outbound orders: separated, cancelled, packed. The WMS keeps these numbers padded,
-- and the ERP side compares them both with padded texts and with bare bounds (PEDIDO >= 5000):
-- numeric columns make both comparisons numeric, as the server does with a number.
CREATE TABLE SAIDA_WMS_PEND (
    PEDIDO NUMERIC NOT NULL,
    DT_CAD DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IX_SAIDA_WMS_PEND_PEDIDO ON SAIDA_WMS_PEND (PEDIDO);

CREATE TABLE SAIDA_WMS_CANCELAMENTO_PEND (
    PEDIDO NUMERIC NOT NULL,
    DT_CAD DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IX_SAIDA_WMS_CANCELAMENTO_PEND_PEDIDO ON SAIDA_WMS_CANCELAMENTO_PEND (PEDIDO);

CREATE TABLE SaidaPendente (
    CodPedido NUMERIC NOT NULL,
    DataHora  DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IX_SaidaPendente_CodPedido ON SaidaPendente (CodPedido);

-- The volumes an outbound order was packed into (CodBarras the volume's barcode number, Lacre its
-- seal). CodPedido numeric like the queues', keyed by order and volume.
CREATE TABLE SaidaVolume (
    CodPedido    NUMERIC NOT NULL,
    NumeroVolume INTEGER DEFAULT 0,
    CodBarras    NUMERIC,
    Lacre        TEXT,
    PRIMARY KEY (CodPedido, NumeroVolume)
);

-- What each volume holds: one row per item (product, lot, dates, quantity), keyed by order,
-- volume and item number.
CREATE TABLE SaidaVolumeItem (
    CodPedido    NUMERIC NOT NULL,
    NumeroVolume INTEGER DEFAULT 0,
    NumeroItem   INTEGER DEFAULT 0,
    CodProduto   INTEGER,
    Lote         TEXT,
    DtFabricacao DATETIME,
    DtVencimento DATETIME,
    QtdItem      NUMERIC DEFAULT 0,
    PRIMARY KEY (CodPedido, NumeroVolume, NumeroItem)
);

-- What the WMS separated for an outbound order: one row per product, lot, volume and user (USUARIO
-- the WMS user code). The order then waits in SAIDA_WMS_PEND until its audit trail is quiet.
-- PEDIDO numeric like the queue's, so that the padded literal, the bare bound and the joins all
-- compare numbers; a literal padded to another width therefore matches here, where the server's
-- padded text would not (the tests check the literals the statements carry).
CREATE TABLE SAIDA_WMS (
    PEDIDO       NUMERIC NOT NULL,
    COD_PROD     INTEGER DEFAULT 0,
    LOTE         TEXT COLLATE NOCASE,
    QUANTIDADE_E NUMERIC DEFAULT 0,
    VOLUME       NUMERIC,
    DTFAB        DATETIME,
    DTVENCTO     DATETIME,
    USUARIO      INTEGER,
    DT_CAD       DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IX_SAIDA_WMS_PEDIDO ON SAIDA_WMS (PEDIDO, COD_PROD);

-- Audit trail of a pending outbound order: every change the WMS makes to it adds a row, so the
-- newest DATAHORA tells whether the separation is still being worked on.
CREATE TABLE SaidaPendenteAuditoria (
    CodPedido NUMERIC NOT NULL,
    DATAHORA  DATETIME DEFAULT (datetime('now', 'localtime')),
    Usuario   INTEGER,
    Operacao  TEXT
);
CREATE INDEX IX_SaidaPendenteAuditoria_CodPedido ON SaidaPendenteAuditoria (CodPedido, DATAHORA);

-- Lines of an outbound order still being separated (nothing in SAIDA_WMS yet). PEDIDO numeric like
-- SAIDA_WMS's.
CREATE TABLE SEPARACAO (
    PEDIDO       NUMERIC NOT NULL,
    COD_PROD     INTEGER DEFAULT 0,
    LOTE         TEXT COLLATE NOCASE,
    QUANTIDADE_E NUMERIC DEFAULT 0
);
CREATE INDEX IX_SEPARACAO_PEDIDO ON SEPARACAO (PEDIDO);

-- The volumes an outbound order is packed into (Status 0 viewed to 7 cancelled) and each volume's
-- history of statuses. The order columns are numeric, so the padded text and the order as typed
-- both find them.
CREATE TABLE Volume (
    CodPedido    NUMERIC NOT NULL,
    NumeroVolume INTEGER DEFAULT 0,
    Status       INTEGER DEFAULT 0,
    PRIMARY KEY (CodPedido, NumeroVolume)
);

CREATE TABLE VOLUMEHISTORICO (
    CODPEDIDO    NUMERIC NOT NULL,
    NUMEROVOLUME INTEGER DEFAULT 0,
    STATUS       INTEGER DEFAULT 0,
    DATAHORA     DATETIME DEFAULT (datetime('now', 'localtime')),
    USUARIO      TEXT
);
CREATE INDEX IX_VOLUMEHISTORICO_VOLUME ON VOLUMEHISTORICO (CODPEDIDO, NUMEROVOLUME);

-- Stock -------------------------------------------------------------------------------------

-- Stock by product, lot and location. COD_PROD is text: the product code without leading zeros.
CREATE TABLE ESTOQUE (
    COD_PROD    TEXT NOT NULL,
    LOTE        TEXT COLLATE NOCASE DEFAULT '',
    LOCALIZACAO TEXT DEFAULT '',
    COD_TIPO    INTEGER,
    QUANTIDADE  NUMERIC DEFAULT 0,
    DTFAB       DATETIME,
    DTVENCTO    DATETIME,
    LOTE_VEZ    INTEGER DEFAULT 0,
    Data_e      DATETIME DEFAULT (datetime('now', 'localtime')),
    Usuario     TEXT,
    PRIMARY KEY (COD_PROD, LOTE, LOCALIZACAO)
);

-- The stock as the ERP's screens read it.
CREATE VIEW V_ESTOQUE AS
SELECT COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE FROM ESTOQUE;

-- Requests from the ERP to report the stock of a product. MOTIVO other than 0: the WMS holds
-- the answer back (the product is being counted or moved).
CREATE TABLE EstoqueIntegracao (
    CODPRODUTO INTEGER NOT NULL,
    DT_CAD     DATETIME DEFAULT (datetime('now', 'localtime')),
    MOTIVO     INTEGER DEFAULT 0
);
CREATE INDEX IX_EstoqueIntegracao_CODPRODUTO ON EstoqueIntegracao (CODPRODUTO);

-- Stock the WMS set aside (damaged, blocked) per product, when and by whom; the stock screen shows
-- the newest one beside a divergent product. The product code is text, as the WMS keeps it.
CREATE TABLE EstoqueSegregado (
    codproduto TEXT NOT NULL,
    Data       DATETIME,
    Usuario    TEXT
);
CREATE INDEX IX_EstoqueSegregado_produto_data ON EstoqueSegregado (codproduto, Data);

-- The answer to those requests: one row per requested product with its whole stock (0 when the
-- WMS holds none) and motivo 0 when the ERP may apply it.
CREATE VIEW vwEstoqueIntegracao AS
SELECT R.CODPRODUTO AS CodProduto,
       IFNULL((SELECT SUM(E.QUANTIDADE) FROM V_ESTOQUE E WHERE E.COD_PROD = CAST(R.CODPRODUTO AS TEXT)), 0) AS QtdEstoque,
       MAX(IFNULL(R.MOTIVO, 0)) AS motivo
  FROM EstoqueIntegracao R
 GROUP BY R.CODPRODUTO;

-- Stock of ERP products per ERP company and branch, with what is already promised to outbound
-- orders (UFD_BUSCA_QT_EST_PROD_PAD).
CREATE TABLE ESTOQUE_FILIAL (
    CD_EMP      INTEGER NOT NULL,
    CD_PROD     INTEGER DEFAULT 0,
    CD_FILIAL   INTEGER DEFAULT 0,
    QT_EST_FIL  NUMERIC DEFAULT 0,
    QT_PEND_SAI NUMERIC DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_PROD, CD_FILIAL)
);

-- Storage locations. One table for both spellings the programs use (ENDERECO, Endereco): SQLite
-- names ignore case, as the server's do. LOCALIZACAO as the WMS keeps it, blanks around included;
-- '99999999' is the reserved location the ERP posts stock to.
CREATE TABLE ENDERECO (
    LOCALIZACAO TEXT COLLATE NOCASE,
    COD_TIPO    INTEGER
);
CREATE INDEX IX_ENDERECO_LOCALIZACAO ON ENDERECO (LOCALIZACAO);

-- Planner statistics ------------------------------------------------------------------------
-- A new file has none, and the planner would then drive the capture of receipts from every
-- receipt ever recorded (read in index order, to spare a sort) instead of from the short queue.
-- These give the shape the database has in use; ANALYZE on a database in use replaces them.
ANALYZE sqlite_master;
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES
    ('ENT_WMS_PEND', 'IX_ENT_WMS_PEND_ITEM', '200 10 1 1'),
    ('ENT_WMS', 'IX_ENT_WMS_ITEM', '500000 10 1 1'),
    ('ENT_LEG', 'IX_ENT_LEG_ITEM', '500000 10 1 1'),
    ('ENT_LEG', 'IX_ENT_LEG_PENDENTE', '50 10'),
    ('SAIDA_LEG', 'IX_SAIDA_LEG_PEDIDO', '500000 10 1'),
    ('SAIDA_LEG', 'IX_SAIDA_LEG_PENDENTE', '50 10'),
    ('SAIDA_WMS_PEND', 'IX_SAIDA_WMS_PEND_PEDIDO', '50 1'),
    ('SAIDA_WMS', 'IX_SAIDA_WMS_PEDIDO', '500000 10 1'),
    ('SaidaPendenteAuditoria', 'IX_SaidaPendenteAuditoria_CodPedido', '1000000 20 1'),
    ('SAIDA_WMS_CANCELAMENTO_PEND', 'IX_SAIDA_WMS_CANCELAMENTO_PEND_PEDIDO', '50 1'),
    ('SaidaPendente', 'IX_SaidaPendente_CodPedido', '50 1'),
    ('SaidaVolume', 'sqlite_autoindex_SaidaVolume_1', '100000 3 1'),
    ('SaidaVolumeItem', 'sqlite_autoindex_SaidaVolumeItem_1', '500000 10 3 1'),
    ('PEDIDOE', NULL, '50000'),
    ('TBPRODUTO', NULL, '20000'),
    ('SEPARACAO', 'IX_SEPARACAO_PEDIDO', '100000 10'),
    ('Volume', 'sqlite_autoindex_Volume_1', '200000 3 1'),
    ('VOLUMEHISTORICO', 'IX_VOLUMEHISTORICO_VOLUME', '1000000 15 5');
