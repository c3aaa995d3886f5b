#pragma once
#include <QtGlobal>

// The received items of queued pre-entry orders: one conference row per item, then, pre-entry by
// pre-entry, the release where the ERP shows no divergence (with the check-in against its
// provisional invoice) and the order off the queue. Conference and release are one ERP unit of
// work: an item is conferred exactly when its queue row goes.
bool GravaAmbrelPreEntCplConf();

// The check-in of what order `CdPedWms` brought to pre-entry `CdCtrPreEntrada` against the
// pre-entry's provisional invoice, if it has one. False when a write or a check failed.
bool GravaCheckinDanfeProvisorio(qint32 CdCtrPreEntrada, qint64 CdPedWms);
// The check-in header of a provisional invoice, inserted once.
bool IncluiCheckinDanfeProvisorio(qint32 CdCtr);
// Adds a received quantity of a product to the check-in.
bool SomaCheckinDanfeProvisorioItem(qint32 CdCtr, qint32 CdProd, double Qtde);
