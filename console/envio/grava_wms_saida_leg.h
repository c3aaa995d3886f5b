#pragma once

// Sends the ERP's queued replenishment orders to the WMS's SAIDA_LEG, all of them in one unit of work.
bool GravaWmsSaidaLeg();
