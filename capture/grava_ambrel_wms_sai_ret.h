#pragma once

// Captures the separated replenishment orders the WMS has queued into the ERP's EST_WMS_SAI_RET,
// one order per unit of work, once the order's audit trail has been quiet for three minutes.
bool GravaAmbrelWmsSaiRet();
