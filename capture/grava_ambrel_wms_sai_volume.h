#pragma once

// Captures the volumes, seals and volume contents of the packed replenishment orders the WMS has
// queued into the ERP's EST_WMS_SAI_VOLUME and EST_WMS_SAI_VOLUME_IT, one order per unit of work,
// writing only what the ERP does not hold yet.
bool GravaAmbrelWmsSaiVolume();
