#pragma once

// Sends the ERP's queued products to the WMS dictionary: the product, its manufacturer and every
// sendable barcode the WMS does not know yet; a handled product leaves the queue.
bool GravaAmbrelProdutos();
