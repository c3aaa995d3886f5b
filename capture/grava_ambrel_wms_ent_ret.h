#pragma once

// Captures the WMS's queued received items into the ERP's EST_WMS_ENT_RET, as one unit of work.
bool GravaAmbrelWmsEntRet();
