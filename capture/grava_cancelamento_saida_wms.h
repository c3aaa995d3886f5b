#pragma once

// Cancels in the ERP the open transfers of the replenishment orders the WMS queued as cancelled,
// one order per unit of work, and takes the orders off the queue.
bool GravaCancelamentoSaidaWms();
