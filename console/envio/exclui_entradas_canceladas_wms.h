#pragma once

// Applies in the WMS today's inbound cancellations of the ERP: the order leaves ENT_LEG, PEDIDOE and
// the send queue, and its cancellation rows are marked applied, all in one unit of work.
bool ExcluiEntradasCanceladasWms();
