-- Reprocesses the ERP's pending WMS work; nothing the program does depends on its effect, so here it does nothing.
-- tipo: P
SELECT 1 WHERE 0;
