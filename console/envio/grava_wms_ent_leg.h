#pragma once
#include <QString>

// The log tag of the inbound sending, which the cancellation sending writes its errors under too.
inline const QString TagEntradasWms = QStringLiteral("GravaWmsEntLeg");

// Sends the ERP's queued inbound orders to the WMS's ENT_LEG, in groups of at most 20 orders.
bool GravaWmsEntLeg();
// True when ENT_LEG already holds the order's item with that product and lot.
bool ExisteItemEntLeg(const QString& Pedido, qint32 CdProd, const QString& Lote);
// The source query of the enabled kinds (FROM text with the unions; "" when no kind is enabled).
QString ConsultaEntradas(bool fornecedor, bool transferencia, bool telaEstoque, qint32 deposito, QString* campos);
