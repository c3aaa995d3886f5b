#pragma once
#include <QString>
#include <QVariant>

// What the capture steps share about the WMS's outbound order numbers.

// The WMS keeps order numbers as zero-padded text; the run's mask (MascaraPedidoWms) says how wide.
QString PedidoWms(qint32 n);
// The bound of "Integrar Pedido Maior que" on `coluna` as SQL, or nothing: only a numeric text above
// 0 bounds, and it is written as the number it reads as, never as the INI text.
QString LimitePedidos(const QString& coluna);
// A number the WMS returns (an order, product, item or volume number) as the 32-bit integer the ERP
// statements carry: null or an empty text reads as 0; anything else that is not a whole number
// fitting 32 bits raises the conversion error, so WMS text never reaches an ERP statement.
qint32 NumeroWms(const QVariant& valor);
