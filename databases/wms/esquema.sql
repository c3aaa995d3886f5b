-- Stand-in WMS database, SQLite dialect. The same rules as the ERP's schema: every column but
-- the first one written nullable or defaulted, text keys COLLATE NOCASE where the server ignores
-- case, DATETIME columns with ISO text, numeric affinity where bare numbers are compared.

-- Manufacturers of the WMS product dictionary (also read as tbfabricante / cdfabricante).
CREATE TABLE TBFABRICANTE (
    CDFABRICANTE INTEGER PRIMARY KEY,
    NMFABRICANTE TEXT
);
