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
