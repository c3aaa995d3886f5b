-- Stand-in ERP database, SQLite dialect.
-- Rules kept throughout (the program was written against SQL Server):
--  * every column but the first one a statement writes is nullable or defaulted, since INSERTs
--    leave out columns whose value is empty;
--  * text keys are COLLATE NOCASE where the server compares them without regard to case;
--  * dates are DATETIME columns holding ISO text 'yyyy-mm-dd hh:mm:ss';
--  * columns compared with bare numbers have numeric affinity (INTEGER, NUMERIC).

-- Configuration ----------------------------------------------------------------------------

-- Company-level configuration values (BLOQUEAR_ENVIO_PRODUTOS_WMS, ...).
CREATE TABLE PRC_EMP_CONFIG (
    CD_EMP   INTEGER NOT NULL,
    CD_CHAVE TEXT COLLATE NOCASE,
    VALOR    TEXT,
    PRIMARY KEY (CD_EMP, CD_CHAVE)
);

-- Branch-level configuration values (TIPO_AJUSTE_ESTOQUE_WMS).
CREATE TABLE PRC_FILIAL_CONFIG (
    CD_EMP    INTEGER NOT NULL,
    CD_FILIAL INTEGER DEFAULT 0,
    CD_CHAVE  TEXT COLLATE NOCASE,
    VALOR     TEXT,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_CHAVE)
);
-- A level other than 1 reads the key in any branch.
CREATE INDEX IX_PRC_FILIAL_CONFIG_CHAVE ON PRC_FILIAL_CONFIG (CD_EMP, CD_CHAVE);

-- The ERP's forms; NM_FRM in upper case.
CREATE TABLE GLB_FRMS (
    CD_FRM INTEGER PRIMARY KEY,
    NM_FRM TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IX_GLB_FRMS_NM_FRM ON GLB_FRMS (NM_FRM);

-- The forms under which the program reads configuration keys: the main window's caption and name.
INSERT INTO GLB_FRMS (CD_FRM, NM_FRM) VALUES (7, 'VORTELO');
INSERT INTO GLB_FRMS (CD_FRM, NM_FRM) VALUES (8, 'FRM_VORTELO');

-- Configuration keys registered per form; TIPO_PARAMETRO 0 company, 1 branch.
CREATE TABLE GLB_CHAVE_FRM (
    CD_FRM         INTEGER NOT NULL,
    CD_CHAVE       TEXT COLLATE NOCASE,
    TIPO_PARAMETRO INTEGER DEFAULT 0,
    PRIMARY KEY (CD_FRM, CD_CHAVE)
);

-- The ERP's users; a WMS user code is looked up here as it stands.
CREATE TABLE GLB_USU (
    CD_USU INTEGER PRIMARY KEY,
    NM_USU TEXT
);

-- Companies, branches, deposits ------------------------------------------------------------

-- IGN_CD_PROD_INT: product lookup mode (0 = the INI decides, 1 = barcode and code, other = PLU).
CREATE TABLE PRC_EMP (
    CD_EMP          INTEGER PRIMARY KEY,
    NM_EMP          TEXT,
    IGN_CD_PROD_INT INTEGER DEFAULT 0
);

CREATE TABLE PRC_FILIAL (
    CD_EMP            INTEGER NOT NULL,
    CD_FILIAL         INTEGER DEFAULT 0,
    NM_FANT           TEXT,
    FILIAL_MTZ        INTEGER DEFAULT 0,
    FLAG_OPERADOR_LOG INTEGER DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_FILIAL)
);

-- Deposits of a branch.
CREATE TABLE PRC_FILIAL_DEPOSITO (
    CD_EMP      INTEGER NOT NULL,
    CD_FILIAL   INTEGER DEFAULT 0,
    CD_CTR_DEPO INTEGER DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_CTR_DEPO)
);
CREATE INDEX IX_PRC_FILIAL_DEPOSITO_CTR ON PRC_FILIAL_DEPOSITO (CD_EMP, CD_CTR_DEPO);

-- Auxiliary deposits of a deposit and the branch that stands for each.
CREATE TABLE PRC_FILIAL_DEPOSITO_AUXILIAR (
    CD_EMP             INTEGER NOT NULL,
    CD_CTR_DEPO        INTEGER DEFAULT 0,
    CD_CTR_DEPO_AUX    INTEGER DEFAULT 0,
    CD_FILIAL_DEPO_AUX INTEGER,
    PRIMARY KEY (CD_EMP, CD_CTR_DEPO, CD_CTR_DEPO_AUX)
);

-- Products kept in an auxiliary deposit.
CREATE TABLE PRC_FILIAL_DEPOSITO_AUXILIAR_EST_PROD (
    CD_EMP          INTEGER NOT NULL,
    CD_CTR_DEPO_AUX INTEGER DEFAULT 0,
    CD_PROD         INTEGER DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_CTR_DEPO_AUX, CD_PROD)
);

-- Heartbeat: the program writes the version and the terminal, the database the time.
-- NM_TEMINAL is spelled as the program writes it.
CREATE TABLE EST_PROD_WMS_HORARIO (
    VERSAO_VORTELO TEXT,
    NM_TEMINAL     TEXT,
    DT_HORARIO     DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IX_EST_PROD_WMS_HORARIO_DT ON EST_PROD_WMS_HORARIO (DT_HORARIO);

-- Products and stock -----------------------------------------------------------------------

-- Product master. STS_PROD 1 = inactive (left out of searches).
CREATE TABLE EST_PROD (
    CD_EMP               INTEGER NOT NULL,
    CD_PROD              INTEGER DEFAULT 0,
    DS_PROD              TEXT,
    DS_USUAL             TEXT,
    CD_FABRIC            INTEGER,
    QT_UNI_RESSUPRIMENTO NUMERIC,
    CD_UN_CP             INTEGER,
    PESO_PROD_VD_LIQ     NUMERIC,
    PESO_PROD_VD         NUMERIC,
    NR_NCM               TEXT,
    STS_PROD             INTEGER DEFAULT 0,
    PLU_PROD             INTEGER,
    PRIMARY KEY (CD_EMP, CD_PROD)
);
-- Some statements join products on the code alone.
CREATE INDEX IX_EST_PROD_CD_PROD ON EST_PROD (CD_PROD);

-- Stock of a product per branch: one row per company, branch and product.
-- PRAT (street) and GAV (drawer) locate it in the ERP's storage addresses.
CREATE TABLE EST_PROD_CPL (
    CD_EMP    INTEGER NOT NULL,
    CD_FILIAL INTEGER DEFAULT 0,
    CD_PROD   INTEGER DEFAULT 0,
    QT_EST    NUMERIC DEFAULT 0,
    VLR_CUSTO NUMERIC,
    PRAT      INTEGER,
    GAV       INTEGER,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_PROD)
);
CREATE INDEX IX_EST_PROD_CPL_PRAT_GAV ON EST_PROD_CPL (CD_EMP, PRAT, GAV);

-- Storage addresses: streets (the branch list of the address screen shows every one), drawers of
-- a street with the address as the ERP writes it (dots between its parts), and the addresses marked
-- inactive from the address screen. A product's PRAT and GAV (EST_PROD_CPL) point at a drawer;
-- products without an address point at street 0, drawer 0.
CREATE TABLE EST_PROD_PRT (
    CD_PRT INTEGER PRIMARY KEY,
    DS_PRT TEXT
);

CREATE TABLE EST_PROD_PRT_GVT (
    CD_EMP   INTEGER NOT NULL,
    CD_PRT   INTEGER DEFAULT 0,
    CD_GVT   INTEGER DEFAULT 0,
    ENDERECO TEXT DEFAULT '',
    PRIMARY KEY (CD_EMP, CD_PRT, CD_GVT)
);

-- Every address, inactive ones included: the ERP's own screens leave those out of new assignments,
-- the check screens still compare them.
-- A drawer may carry a second address (a mezzanine above it, EST_PROD_PRT_GVT_COMPL): the view lists
-- the drawer once per address, and the check screens a product kept there once per address.
CREATE TABLE EST_PROD_PRT_GVT_COMPL (
    CD_EMP   INTEGER NOT NULL,
    CD_PRT   INTEGER DEFAULT 0,
    CD_GVT   INTEGER DEFAULT 0,
    ENDERECO TEXT DEFAULT '',
    PRIMARY KEY (CD_EMP, CD_PRT, CD_GVT)
);
CREATE VIEW V_EST_PROD_PRT_GVT AS
SELECT G.CD_EMP, G.CD_PRT, G.CD_GVT, G.ENDERECO
  FROM EST_PROD_PRT_GVT G
UNION ALL
SELECT C.CD_EMP, C.CD_PRT, C.CD_GVT, C.ENDERECO
  FROM EST_PROD_PRT_GVT_COMPL C;

-- An address is recorded once; recording it again is refused.
CREATE TABLE EST_PROD_PRT_GVT_INATIVO (
    ENDERECO_INATIVO TEXT COLLATE NOCASE PRIMARY KEY
);

-- Lots of a product per branch with their fabrication and validity dates; the lot 'ND' stands for
-- a product's stock without lot.
CREATE TABLE EST_PROD_CPL_LOTE (
    CD_EMP    INTEGER NOT NULL,
    CD_FILIAL INTEGER DEFAULT 0,
    CD_PROD   INTEGER DEFAULT 0,
    NR_LOTE   TEXT COLLATE NOCASE DEFAULT '',
    DT_FABR   DATETIME,
    DT_VALID  DATETIME,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_PROD, NR_LOTE)
);

-- Barcodes of a product; the inbound sending sends the greatest one. NAO_ENVIA_WMS 0 or null
-- sends the barcode to the WMS.
CREATE TABLE EST_PROD_CD_BARRA (
    CD_EMP            INTEGER NOT NULL,
    CD_PROD           INTEGER DEFAULT 0,
    CD_BARRA          TEXT COLLATE NOCASE DEFAULT '',
    NAO_ENVIA_WMS     INTEGER,
    EAN_CAIXA_FECHADA INTEGER,
    PRIMARY KEY (CD_EMP, CD_PROD, CD_BARRA)
);
-- A typed barcode is looked up across products.
CREATE INDEX IX_EST_PROD_CD_BARRA_CD_BARRA ON EST_PROD_CD_BARRA (CD_BARRA);

-- Manufacturers of the products (EST_PROD.CD_FABRIC); the product sending sends their names.
CREATE TABLE EST_PROD_FABRIC (
    CD_FABRIC INTEGER PRIMARY KEY,
    NM_FABRIC TEXT DEFAULT ''
);

-- Product lines of the merchandise tree, and the line each product belongs to (the product search
-- shows and searches the line's description; a product without a row shows it empty).
CREATE TABLE EST_ARV_MERC_LINHA (
    CD_EMP            INTEGER NOT NULL,
    CD_ARV_MERC_LINHA INTEGER DEFAULT 0,
    DS_ARV_MERC_LINHA TEXT,
    PRIMARY KEY (CD_EMP, CD_ARV_MERC_LINHA)
);
CREATE TABLE EST_PROD_EST_ARV_MERCADOLOGICA (
    CD_EMP            INTEGER NOT NULL,
    CD_PROD           INTEGER DEFAULT 0,
    CD_ARV_MERC_LINHA INTEGER,
    PRIMARY KEY (CD_EMP, CD_PROD)
);

-- Products the ERP wants sent to the WMS dictionary.
CREATE TABLE EST_PROD_CD_BARRA_WMS_ENVIO (
    CD_EMP  INTEGER NOT NULL,
    CD_PROD INTEGER DEFAULT 0,
    DT_CAD  DATETIME DEFAULT (datetime('now', 'localtime')),
    PRIMARY KEY (CD_EMP, CD_PROD)
);

-- Stock adjustments: one row per movement of a product in a branch, numbered per company and
-- branch (CD_IMP). QT_ANT the stock before, QT_IMP the difference applied.
CREATE TABLE EST_PROD_IMP (
    CD_EMP    INTEGER NOT NULL,
    CD_FILIAL INTEGER DEFAULT 0,
    CD_IMP    INTEGER DEFAULT 0,
    CD_PROD   INTEGER DEFAULT 0,
    QT_ANT    NUMERIC DEFAULT 0,
    QT_IMP    NUMERIC DEFAULT 0,
    CD_USU    INTEGER,
    DT_CAD    DATETIME,
    TP_IMP    INTEGER DEFAULT 0,
    TP_EST    INTEGER DEFAULT 0,
    HIST      VARCHAR(100),
    -- One movement number may carry several products (a requisition order's entries share one).
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD)
);
-- The adjustment step looks up a product's newest adjustment in a branch.
CREATE INDEX IX_EST_PROD_IMP_PROD ON EST_PROD_IMP (CD_EMP, CD_FILIAL, CD_PROD, CD_IMP);
-- The stock screen reads a product's newest adjustment by date, row by row of its search.
CREATE INDEX IX_EST_PROD_IMP_PROD_DT ON EST_PROD_IMP (CD_EMP, CD_FILIAL, CD_PROD, DT_CAD);

-- Units of measure. TP_UN 0: quantities in the unit must be whole; any other value allows
-- fractions. A product's purchase unit is EST_PROD.CD_UN_CP.
CREATE TABLE EST_PROD_UN_MED (
    CD_EMP    INTEGER NOT NULL,
    CD_CTR_UN INTEGER DEFAULT 0,
    DS_UN     TEXT,
    TP_UN     INTEGER,
    PRIMARY KEY (CD_EMP, CD_CTR_UN)
);

-- The adjustments that came from the WMS, with the WMS quantity they brought the stock to.
CREATE TABLE EST_PROD_IMP_AJUSTE_WMS (
    CD_EMP        INTEGER NOT NULL,
    CD_FILIAL     INTEGER DEFAULT 0,
    CD_IMP        INTEGER DEFAULT 0,
    CD_PROD       INTEGER DEFAULT 0,
    CD_AJUSTE_WMS INTEGER DEFAULT 0,
    QT_EST        NUMERIC DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_IMP)
);

-- When the stock statement of a product was last recalculated (P_EST_PROD_EXTRATO_CALC).
CREATE TABLE EST_PROD_EXTRATO_RECALCULO (
    CD_EMP         INTEGER NOT NULL,
    CD_FILIAL      INTEGER DEFAULT 0,
    CD_PROD        INTEGER DEFAULT 0,
    DT_RECALCULO   DATETIME,
    QT_RECALCULOS  INTEGER DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_PROD)
);

-- Inbound orders for the WMS ----------------------------------------------------------------
-- Order numbers (CD_PED_WMS) are plain integers here; the WMS side pads them.

-- Header: counterpart (supplier or branch), document date, destination deposit.
CREATE TABLE EST_WMS_ENT (
    CD_PED_WMS   INTEGER PRIMARY KEY,
    CD_DEST_ORIG INTEGER,
    NM_DEST_ORIG TEXT,
    DT_EMI_DOC   DATETIME,
    CD_DEPO_DEST INTEGER,
    DT_CAD       DATETIME DEFAULT (datetime('now', 'localtime'))
);

-- Items. A missing lot is sent as 'ND'.
CREATE TABLE EST_WMS_ENT_IT (
    CD_PED_WMS INTEGER NOT NULL,
    CD_EMP     INTEGER DEFAULT 0,
    CD_PROD    INTEGER DEFAULT 0,
    LOTE       TEXT COLLATE NOCASE,
    DT_FABRIC  DATETIME,
    DT_VALID   DATETIME,
    QT_PROD    NUMERIC DEFAULT 0
);
CREATE INDEX IX_EST_WMS_ENT_IT_PED ON EST_WMS_ENT_IT (CD_PED_WMS, CD_EMP, CD_PROD);

-- Send queue. Not unique: an order queued again (retransmission) is simply read twice, and
-- the sending finds the items it already wrote.
CREATE TABLE EST_WMS_ENT_PEND (
    CD_PED_WMS INTEGER NOT NULL,
    DT_CAD     DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IX_EST_WMS_ENT_PEND_PED ON EST_WMS_ENT_PEND (CD_PED_WMS);

-- Cancelled inbound orders; APLIC 1 once the WMS has dropped them. Rows are marked, never deleted.
CREATE TABLE EST_WMS_ENT_EXCLUSAO (
    CD_PED_WMS INTEGER NOT NULL,
    DT_CAD     DATETIME DEFAULT (datetime('now', 'localtime')),
    APLIC      INTEGER DEFAULT 0
);
CREATE INDEX IX_EST_WMS_ENT_EXCLUSAO_PED ON EST_WMS_ENT_EXCLUSAO (CD_PED_WMS);
CREATE INDEX IX_EST_WMS_ENT_EXCLUSAO_APLIC ON EST_WMS_ENT_EXCLUSAO (APLIC, DT_CAD);

-- Supplier kind: invoice pre-entries and the inbound orders made for them.
CREATE TABLE EST_NF_ENT_PRE_ENTRADA (
    CD_EMP             INTEGER NOT NULL,
    CD_CTR_PRE_ENTRADA INTEGER DEFAULT 0,
    NR_NF              INTEGER,
    PRIMARY KEY (CD_EMP, CD_CTR_PRE_ENTRADA)
);

CREATE TABLE EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT (
    CD_PED_WMS         INTEGER NOT NULL,
    CD_EMP             INTEGER DEFAULT 0,
    CD_CTR_PRE_ENTRADA INTEGER DEFAULT 0,
    PRIMARY KEY (CD_PED_WMS, CD_EMP, CD_CTR_PRE_ENTRADA)
);
CREATE INDEX IX_EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT_PRE ON EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT (CD_EMP, CD_CTR_PRE_ENTRADA);
-- The check-in's quantities name the pre-entry without its company.
CREATE INDEX IX_EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT_CTR ON EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT (CD_CTR_PRE_ENTRADA);

-- Transfer-by-invoice kind: outgoing invoices (NF_NF the invoice number) and their inbound orders.
CREATE TABLE EST_NF_SAI (
    CD_EMP    INTEGER NOT NULL,
    CD_FILIAL INTEGER DEFAULT 0,
    CD_NF     INTEGER DEFAULT 0,
    NF_NF     INTEGER,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_NF)
);

CREATE TABLE EST_NF_SAI_EST_WMS_ENT (
    CD_PED_WMS     INTEGER NOT NULL,
    CD_EMP         INTEGER DEFAULT 0,
    CD_FILIAL_ORIG INTEGER DEFAULT 0,
    CD_NF_ORIG     INTEGER DEFAULT 0,
    PRIMARY KEY (CD_PED_WMS, CD_EMP, CD_FILIAL_ORIG, CD_NF_ORIG)
);

-- Transfer-by-requisition kind: released requisitions and their inbound orders.
CREATE TABLE EST_PROD_REQ_TRANSF_LIB (
    CD_EMP         INTEGER NOT NULL,
    CD_FILIAL      INTEGER DEFAULT 0,
    CD_REQ         INTEGER DEFAULT 0,
    CD_FILIAL_DEST INTEGER,
    CD_USU         INTEGER,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_REQ)
);

CREATE TABLE EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT (
    CD_EMP     INTEGER NOT NULL,
    CD_FILIAL  INTEGER DEFAULT 0,
    CD_REQ     INTEGER DEFAULT 0,
    CD_PED_WMS INTEGER DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_REQ, CD_PED_WMS)
);
CREATE INDEX IX_EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT_PED ON EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT (CD_PED_WMS);

-- Stock entries booked from a requisition's received order: the link from the requisition item
-- to its movement (EST_PROD_IMP of the destination branch), one per movement and product.
CREATE TABLE EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP (
    CD_EMP         INTEGER NOT NULL,
    CD_FILIAL_ORIG INTEGER DEFAULT 0,
    CD_REQ         INTEGER DEFAULT 0,
    CD_PROD        INTEGER DEFAULT 0,
    CD_IMP         INTEGER DEFAULT 0,
    CD_FILIAL_DEST INTEGER DEFAULT 0,
    QT_IT_CHECK    NUMERIC DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_FILIAL_DEST, CD_IMP, CD_PROD)
);
CREATE INDEX IX_EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_REQ ON EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP (CD_EMP, CD_FILIAL_ORIG, CD_REQ);

-- Stock check screen kind: requests for the missing quantity of products (QTDE_PROD > 0) and
-- the inbound order P_INCLUI_PEDIDO_ENTRADA_VORTELO makes of each. A product may be listed
-- twice on the screen (two addresses), so the items are not unique.
CREATE TABLE EST_WMS_ENT_VORTELO (
    CD_CTR INTEGER PRIMARY KEY,
    DT_CAD DATETIME DEFAULT (datetime('now', 'localtime')),
    CD_USU INTEGER
);

CREATE TABLE EST_WMS_ENT_VORTELO_IT (
    CD_CTR    INTEGER NOT NULL,
    CD_EMP    INTEGER DEFAULT 0,
    CD_FILIAL INTEGER DEFAULT 0,
    CD_PROD   INTEGER DEFAULT 0,
    QTDE_PROD NUMERIC DEFAULT 0
);
CREATE INDEX IX_EST_WMS_ENT_VORTELO_IT_CTR ON EST_WMS_ENT_VORTELO_IT (CD_CTR);

CREATE TABLE EST_WMS_ENT_VORTELO_EST_WMS_ENT (
    CD_PED_WMS INTEGER PRIMARY KEY,
    CD_CTR     INTEGER
);
CREATE UNIQUE INDEX IX_EST_WMS_ENT_VORTELO_EST_WMS_ENT_CTR ON EST_WMS_ENT_VORTELO_EST_WMS_ENT (CD_CTR);

-- Closed stock months of a branch (the ERP's own closing writes them): a movement dated in one of
-- them is history, and the stock screen offers no undo for it.
CREATE TABLE EST_FECHA (
    CD_EMP    INTEGER NOT NULL,
    CD_FILIAL INTEGER DEFAULT 0,
    ANO_FECHA INTEGER DEFAULT 0,
    MES_FECHA INTEGER DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_FILIAL, ANO_FECHA, MES_FECHA)
);

-- Received items captured from the WMS, numbered per order (CD_IT). A lot or barcode the WMS
-- left empty is not written: the lot then reads '', so that "LOTE = ''" finds the item again.
CREATE TABLE EST_WMS_ENT_RET (
    CD_PED_WMS INTEGER NOT NULL,
    CD_IT      INTEGER DEFAULT 0,
    CD_PROD    INTEGER DEFAULT 0,
    LOTE       TEXT COLLATE NOCASE DEFAULT '',
    CD_BARRA   TEXT,
    QT_PROD    NUMERIC DEFAULT 0,
    QT_EMB     NUMERIC,
    DT_CONSD   DATETIME DEFAULT (datetime('now', 'localtime')),
    CD_EMP     INTEGER,
    PRIMARY KEY (CD_PED_WMS, CD_IT)
);
CREATE INDEX IX_EST_WMS_ENT_RET_PROD_LOTE ON EST_WMS_ENT_RET (CD_PED_WMS, CD_PROD, LOTE);

-- Captured items still to be booked (pre-entry conference, requisition entries).
CREATE TABLE EST_WMS_ENT_RET_PEND (
    CD_PED_WMS INTEGER NOT NULL,
    CD_IT      INTEGER DEFAULT 0,
    DT_CAD     DATETIME DEFAULT (datetime('now', 'localtime')),
    PRIMARY KEY (CD_PED_WMS, CD_IT)
);

-- Every captured item waits for the booking steps.
CREATE TRIGGER TG_EST_WMS_ENT_RET_PEND AFTER INSERT ON EST_WMS_ENT_RET
BEGIN
    INSERT INTO EST_WMS_ENT_RET_PEND (CD_PED_WMS, CD_IT)
    SELECT NEW.CD_PED_WMS, NEW.CD_IT
     WHERE NOT EXISTS (SELECT 1 FROM EST_WMS_ENT_RET_PEND P
                        WHERE P.CD_PED_WMS = NEW.CD_PED_WMS AND P.CD_IT = NEW.CD_IT);
END;

-- Entry invoices already made from an inbound order: its returns are no longer captured.
CREATE TABLE EST_NF_ENT_EST_WMS_ENT (
    CD_NF      INTEGER NOT NULL,
    CD_PED_WMS INTEGER DEFAULT 0,
    PRIMARY KEY (CD_NF, CD_PED_WMS)
);
CREATE INDEX IX_EST_NF_ENT_EST_WMS_ENT_PED ON EST_NF_ENT_EST_WMS_ENT (CD_PED_WMS);

-- Pre-entry conference -----------------------------------------------------------------------

-- What the WMS received of a pre-entry, one row per received item (CD_ITEM per pre-entry).
CREATE TABLE EST_NF_ENT_PRE_ENTRADA_CPL_CONF (
    CD_EMP             INTEGER NOT NULL,
    CD_CTR_PRE_ENTRADA INTEGER DEFAULT 0,
    CD_ITEM            INTEGER DEFAULT 0,
    CD_PROD            INTEGER DEFAULT 0,
    QT_IT_CONF         NUMERIC DEFAULT 0,
    NR_LOTE            TEXT COLLATE NOCASE,
    DT_VENCTO          DATETIME,
    CD_USU             INTEGER,
    DT_CAD             DATETIME,
    PRIMARY KEY (CD_EMP, CD_CTR_PRE_ENTRADA, CD_ITEM)
);
CREATE INDEX IX_EST_NF_ENT_PRE_ENTRADA_CPL_CONF_PROD ON EST_NF_ENT_PRE_ENTRADA_CPL_CONF (CD_EMP, CD_CTR_PRE_ENTRADA, CD_PROD);

-- Release of a conferred pre-entry; replaced at each release.
CREATE TABLE EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB (
    CD_EMP             INTEGER NOT NULL,
    CD_CTR_PRE_ENTRADA INTEGER DEFAULT 0,
    CD_USU             INTEGER,
    DT_CAD             DATETIME,
    PRIMARY KEY (CD_EMP, CD_CTR_PRE_ENTRADA)
);

-- Divergences between a pre-entry's inbound orders and its conference: one row per product
-- whose ordered and conferred quantities differ (lots summed, to four decimal places). No row:
-- the pre-entry may be released. Written without an outer GROUP BY so that the release's
-- condition on company and pre-entry reaches the indexes.
CREATE VIEW V_EST_NF_ENT_PRE_ENTRADA_CPL_CONF_DIV AS
SELECT K.CD_EMP, K.CD_CTR_PRE_ENTRADA, K.CD_PROD,
       IFNULL((SELECT SUM(I.QT_PROD)
                 FROM EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT L
                INNER JOIN EST_WMS_ENT_IT I ON I.CD_PED_WMS = L.CD_PED_WMS AND I.CD_EMP = L.CD_EMP
                WHERE L.CD_EMP = K.CD_EMP AND L.CD_CTR_PRE_ENTRADA = K.CD_CTR_PRE_ENTRADA
                  AND I.CD_PROD = K.CD_PROD), 0) AS QT_PEDIDO,
       IFNULL((SELECT SUM(C.QT_IT_CONF)
                 FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF C
                WHERE C.CD_EMP = K.CD_EMP AND C.CD_CTR_PRE_ENTRADA = K.CD_CTR_PRE_ENTRADA
                  AND C.CD_PROD = K.CD_PROD), 0) AS QT_CONFERIDO
  FROM (SELECT DISTINCT L.CD_EMP, L.CD_CTR_PRE_ENTRADA, I.CD_PROD
          FROM EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT L
         INNER JOIN EST_WMS_ENT_IT I ON I.CD_PED_WMS = L.CD_PED_WMS AND I.CD_EMP = L.CD_EMP
        UNION ALL
        -- Products conferred and never ordered.
        SELECT DISTINCT C.CD_EMP, C.CD_CTR_PRE_ENTRADA, C.CD_PROD
          FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF C
         WHERE NOT EXISTS (SELECT 1
                             FROM EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT L
                            INNER JOIN EST_WMS_ENT_IT I ON I.CD_PED_WMS = L.CD_PED_WMS AND I.CD_EMP = L.CD_EMP
                            WHERE L.CD_EMP = C.CD_EMP AND L.CD_CTR_PRE_ENTRADA = C.CD_CTR_PRE_ENTRADA
                              AND I.CD_PROD = C.CD_PROD)) K
 WHERE round(QT_PEDIDO, 4) <> round(QT_CONFERIDO, 4);

-- Provisional invoice (DANFE) of a pre-entry, and the check-in of what was received against it.
CREATE TABLE EST_NF_ENT_DANFE_PROVISORIO_EST_NF_ENT_PRE_ENTRADA (
    CD_EMP             INTEGER NOT NULL,
    CD_CTR_PRE_ENTRADA INTEGER DEFAULT 0,
    CD_CTR             INTEGER,
    PRIMARY KEY (CD_EMP, CD_CTR_PRE_ENTRADA)
);

CREATE TABLE EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA (
    CD_CTR              INTEGER PRIMARY KEY,
    CD_USU              INTEGER,
    DT_CAD              DATETIME,
    CHECKIN_DIVERGENCIA INTEGER DEFAULT 0
);

CREATE TABLE EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL (
    CD_CTR      INTEGER NOT NULL,
    CD_EMP      INTEGER DEFAULT 0,
    CD_PROD     INTEGER DEFAULT 0,
    QT_IT_CHECK NUMERIC DEFAULT 0,
    PRIMARY KEY (CD_CTR, CD_EMP, CD_PROD)
);

-- Replenishment (outbound) orders for the WMS -------------------------------------------------

CREATE TABLE EST_WMS_SAI (
    CD_PED_WMS   INTEGER PRIMARY KEY,
    CD_ROTA      INTEGER,
    CD_DEST_ORIG INTEGER,
    NM_DEST_ORIG TEXT,
    CROSSDOCKING INTEGER,
    DT_PED       DATETIME,
    CD_DEPO_ORIG INTEGER
);
-- The divergent orders screen searches orders by date.
CREATE INDEX IX_EST_WMS_SAI_DT_PED ON EST_WMS_SAI (DT_PED);

CREATE TABLE EST_WMS_SAI_IT (
    CD_PED_WMS INTEGER NOT NULL,
    CD_PROD    INTEGER DEFAULT 0,
    QT_PROD    NUMERIC DEFAULT 0,
    PRIMARY KEY (CD_PED_WMS, CD_PROD)
);

-- Send queue; a retransmission checks for the order before queuing it again.
CREATE TABLE EST_WMS_SAI_PEND (
    CD_PED_WMS INTEGER NOT NULL,
    DT_CAD     DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IX_EST_WMS_SAI_PEND_PED ON EST_WMS_SAI_PEND (CD_PED_WMS);

-- Orders whose separation was forced to be captured again. Numeric: the order is written padded
-- in quotes and deleted as typed.
CREATE TABLE EST_WMS_SAI_RET_PEND (
    CD_PED_WMS NUMERIC NOT NULL,
    DT_CONSD   DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IX_EST_WMS_SAI_RET_PEND_PED ON EST_WMS_SAI_RET_PEND (CD_PED_WMS);

-- Separated items captured from the WMS, numbered per order (CD_IT). A blank lot is not written:
-- it then reads '', so that "LOTE = ''" finds the item again. CD_USU is the ERP user of GLB_USU.
CREATE TABLE EST_WMS_SAI_RET (
    CD_PED_WMS INTEGER NOT NULL,
    CD_IT      INTEGER DEFAULT 0,
    CD_PROD    INTEGER DEFAULT 0,
    LOTE       TEXT COLLATE NOCASE DEFAULT '',
    QT_PROD    NUMERIC DEFAULT 0,
    DT_FABR    DATETIME,
    DT_VENCTO  DATETIME,
    QT_EMB     NUMERIC,
    CD_EMP     INTEGER,
    QT_VOLUME  NUMERIC,
    DT_CONSD   DATETIME DEFAULT (datetime('now', 'localtime')),
    CD_USU     INTEGER,
    PRIMARY KEY (CD_PED_WMS, CD_IT)
);
CREATE INDEX IX_EST_WMS_SAI_RET_PROD_LOTE ON EST_WMS_SAI_RET (CD_PED_WMS, CD_PROD, LOTE);

-- Stock transfers between branches; a replenishment of the depot makes them. STS_TRANSF 0 is open
-- (not invoiced yet) and 4 cancelled; the other codes are the replenishment check screen's.
-- Released to the WMS with TP_TRANSF 0 and the day of the release in DT_TRANSF (no time).
CREATE TABLE EST_PROD_TRANSF (
    CD_EMP      INTEGER NOT NULL,
    CD_FILIAL   INTEGER DEFAULT 0,
    CD_CTR      INTEGER DEFAULT 0,
    STS_TRANSF  INTEGER DEFAULT 0,
    TP_TRANSF   INTEGER DEFAULT 0,
    DT_TRANSF   DATETIME DEFAULT (datetime('now', 'localtime')),
    CD_FIL_DEST INTEGER,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_CTR)
);

-- Link from a transfer to the WMS outbound order made for it; the cancellation capture reads it
-- by order.
CREATE TABLE EST_PROD_TRANSF_EST_WMS_SAI (
    CD_EMP     INTEGER NOT NULL,
    CD_FILIAL  INTEGER DEFAULT 0,
    CD_CTR     INTEGER DEFAULT 0,
    CD_PED_WMS INTEGER DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_CTR)
);
CREATE INDEX IX_EST_PROD_TRANSF_EST_WMS_SAI_PED ON EST_PROD_TRANSF_EST_WMS_SAI (CD_PED_WMS);

-- Volumes the WMS packed a replenishment order into, with their seals (NR_VOLUME the volume's
-- barcode number, or its number in the order when it has none). Written once each: the capture
-- looks a volume up by its key before writing it.
CREATE TABLE EST_WMS_SAI_VOLUME (
    CD_PED_WMS INTEGER NOT NULL,
    NR_VOLUME  INTEGER DEFAULT 0,
    NR_LACRE   TEXT,
    DT_CONSD   DATETIME,
    TP_VOLUME  INTEGER DEFAULT 0,
    PRIMARY KEY (CD_PED_WMS, NR_VOLUME)
);

-- What each of those volumes holds: one row per item of the WMS's volume (CD_IT its item number,
-- 0 included), with product, lot, dates and quantity; written once, looked up by the key.
CREATE TABLE EST_WMS_SAI_VOLUME_IT (
    CD_PED_WMS INTEGER NOT NULL,
    NR_VOLUME  INTEGER DEFAULT 0,
    CD_IT      INTEGER DEFAULT 0,
    CD_EMP     INTEGER,
    CD_PROD    INTEGER DEFAULT 0,
    LOTE       TEXT,
    DT_FABR    DATETIME,
    DT_VENCTO  DATETIME,
    QT_PROD    NUMERIC DEFAULT 0,
    DT_CONSD   DATETIME,
    PRIMARY KEY (CD_PED_WMS, NR_VOLUME, CD_IT)
);

-- A transfer's items: what was requested (QT_SOL) and what the depot attends (QT_AT, set by the
-- conference; undoing the conference puts it back to the request).
CREATE TABLE EST_PROD_TRANSF_IT (
    CD_EMP    INTEGER NOT NULL,
    CD_FILIAL INTEGER DEFAULT 0,
    CD_CTR    INTEGER DEFAULT 0,
    CD_PROD   INTEGER DEFAULT 0,
    QT_SOL    NUMERIC DEFAULT 0,
    QT_AT     NUMERIC DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_CTR, CD_PROD)
);

-- The lots the conference attended each item with.
CREATE TABLE EST_PROD_TRANSF_IT_LOTE (
    CD_EMP    INTEGER NOT NULL,
    CD_FILIAL INTEGER DEFAULT 0,
    CD_CTR    INTEGER DEFAULT 0,
    CD_PROD   INTEGER DEFAULT 0,
    LOTE      TEXT COLLATE NOCASE DEFAULT '',
    QT_LOTE   NUMERIC DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_FILIAL, CD_CTR, CD_PROD, LOTE)
);

-- Conference of a transfer, written outside this system: its phases (CD_CTR_FASES numbers the
-- phases of a company, so a phase belongs to one transfer; CD_CONTROLE is the conference control,
-- which several transfers may share), the items conferred in each phase and the conference record.
-- The phase items and records are found by phase and control.
CREATE TABLE EST_PROD_TRANSF_CONF_FASES (
    CD_EMP       INTEGER NOT NULL,
    CD_CTR_FASES INTEGER DEFAULT 0,
    CD_FILIAL    INTEGER DEFAULT 0,
    CD_CTR       INTEGER DEFAULT 0,
    CD_CONTROLE  INTEGER DEFAULT 0,
    DT_FASE      DATETIME,
    PRIMARY KEY (CD_EMP, CD_CTR_FASES)
);
CREATE INDEX IX_EST_PROD_TRANSF_CONF_FASES_CTR ON EST_PROD_TRANSF_CONF_FASES (CD_EMP, CD_FILIAL, CD_CTR);

CREATE TABLE EST_PROD_TRANSF_CONF_FASES_ITENS (
    CD_EMP       INTEGER NOT NULL,
    CD_CTR_FASES INTEGER DEFAULT 0,
    CD_CONTROLE  INTEGER DEFAULT 0,
    CD_PROD      INTEGER DEFAULT 0,
    QT_CONF      NUMERIC DEFAULT 0,
    PRIMARY KEY (CD_EMP, CD_CTR_FASES, CD_CONTROLE, CD_PROD)
);

CREATE TABLE EST_PROD_TRANSF_CONF (
    CD_EMP       INTEGER NOT NULL,
    CD_CTR_FASES INTEGER DEFAULT 0,
    CD_CONTROLE  INTEGER DEFAULT 0,
    CD_USU       INTEGER,
    DT_CONF      DATETIME,
    PRIMARY KEY (CD_EMP, CD_CTR_FASES, CD_CONTROLE)
);

-- Planner statistics ------------------------------------------------------------------------
-- A new file has none, and the planner would then drive the sending and capture queries from
-- the whole order history (read in index order, to spare a sort) instead of from the short
-- queues. These give the shape the databases have in use: queues of a few dozen rows,
-- histories of hundreds of thousands. ANALYZE on a database in use replaces them.
ANALYZE sqlite_master;
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES
    ('EST_WMS_ENT_PEND', 'IX_EST_WMS_ENT_PEND_PED', '50 1'),
    ('EST_WMS_ENT', NULL, '50000'),
    ('EST_WMS_ENT_IT', 'IX_EST_WMS_ENT_IT_PED', '500000 10 10 1'),
    ('EST_WMS_SAI_PEND', 'IX_EST_WMS_SAI_PEND_PED', '50 1'),
    ('EST_WMS_SAI', NULL, '50000'),
    ('EST_WMS_SAI_IT', 'sqlite_autoindex_EST_WMS_SAI_IT_1', '500000 10 1'),
    ('EST_WMS_ENT_RET_PEND', 'sqlite_autoindex_EST_WMS_ENT_RET_PEND_1', '200 10 1'),
    ('EST_WMS_ENT_RET', 'sqlite_autoindex_EST_WMS_ENT_RET_1', '500000 10 1'),
    ('EST_WMS_ENT_RET', 'IX_EST_WMS_ENT_RET_PROD_LOTE', '500000 10 2 1'),
    ('EST_WMS_SAI_RET', 'sqlite_autoindex_EST_WMS_SAI_RET_1', '500000 10 1'),
    ('EST_WMS_SAI_RET', 'IX_EST_WMS_SAI_RET_PROD_LOTE', '500000 10 2 1'),
    -- The booking steps' links: one company, histories of every order ever sent.
    ('EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT', 'sqlite_autoindex_EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT_1', '50000 50000 10000 1 1'),
    ('EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT', 'IX_EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT_PED', '50000 1'),
    ('EST_PROD_REQ_TRANSF_LIB', 'sqlite_autoindex_EST_PROD_REQ_TRANSF_LIB_1', '50000 50000 10000 1'),
    ('EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT', 'sqlite_autoindex_EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT_1', '50000 1 1 1'),
    ('EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT', 'IX_EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT_PRE', '50000 50000 2'),
    ('EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT', 'IX_EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT_CTR', '50000 2'),
    ('EST_WMS_ENT_EXCLUSAO', 'IX_EST_WMS_ENT_EXCLUSAO_PED', '20000 1'),
    ('EST_WMS_ENT_EXCLUSAO', 'IX_EST_WMS_ENT_EXCLUSAO_APLIC', '20000 10000 1'),
    ('EST_PROD_TRANSF', 'sqlite_autoindex_EST_PROD_TRANSF_1', '200000 100000 10000 1'),
    ('EST_PROD_TRANSF_EST_WMS_SAI', 'sqlite_autoindex_EST_PROD_TRANSF_EST_WMS_SAI_1', '200000 100000 10000 1'),
    ('EST_PROD_TRANSF_EST_WMS_SAI', 'IX_EST_PROD_TRANSF_EST_WMS_SAI_PED', '200000 2'),
    ('EST_WMS_SAI_VOLUME', 'sqlite_autoindex_EST_WMS_SAI_VOLUME_1', '100000 3 1'),
    ('EST_WMS_SAI_VOLUME_IT', 'sqlite_autoindex_EST_WMS_SAI_VOLUME_IT_1', '500000 10 3 1'),
    ('EST_PROD_TRANSF_IT', 'sqlite_autoindex_EST_PROD_TRANSF_IT_1', '2000000 100000 10000 10 1'),
    ('EST_PROD_TRANSF_IT_LOTE', 'sqlite_autoindex_EST_PROD_TRANSF_IT_LOTE_1', '2000000 100000 10000 10 1 1'),
    ('EST_PROD_TRANSF_CONF_FASES', 'sqlite_autoindex_EST_PROD_TRANSF_CONF_FASES_1', '400000 400000 1'),
    ('EST_PROD_TRANSF_CONF_FASES', 'IX_EST_PROD_TRANSF_CONF_FASES_CTR', '400000 200000 20000 2'),
    ('EST_PROD_TRANSF_CONF_FASES_ITENS', 'sqlite_autoindex_EST_PROD_TRANSF_CONF_FASES_ITENS_1', '4000000 4000000 10 10 1'),
    ('EST_PROD_TRANSF_CONF', 'sqlite_autoindex_EST_PROD_TRANSF_CONF_1', '400000 400000 1 1');
