#pragma once
#include "platform/db/recordset.h"
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

// What the divergent replenishment orders screen reads and writes, without its widgets: the ERP's
// and the WMS's grouped queries, their comparison by order number, and the retransmission that
// takes an order out of the WMS and queues it again for the sending.

enum class TipoPesquisaPedido { CodigoPedido, Data, NaoDefinido };

// One side's query: table, columns and the condition with its grouping, the code bound.
struct ConsultaPedidos {
    QString tabela, campos, criterio;
    QVariantList parametros;
};
// The code is a whole number; the days are valid dates, the last one counted whole.
ConsultaPedidos ConsultaPedidosErp(TipoPesquisaPedido tipo, qint64 codigo, const QDate& inicio, const QDate& fim);
ConsultaPedidos ConsultaPedidosWms(TipoPesquisaPedido tipo, qint64 codigo, const QDate& inicio, const QDate& fim);

// A whole number typed in a box (blanks around it allowed), else nothing.
std::optional<qint64> CodigoInteiro(const QString& texto);

// One listed order.
struct PedidoDivergente {
    QVariant filial, pedidoWms, ressuprimento;
    double produtosErp = 0, produtosWms = 0;  // number of items
    double itensErp = 0, itensWms = 0;        // sum of the quantities
};

// The WMS's orders by number, to look each ERP order up once.
class ComparacaoPedidos {
public:
    explicit ComparacaoPedidos(const db::Recordset& wms);
    // The ERP row (current row of the ERP query) when its order is in the WMS with another sum of
    // quantities (compared at the quantities' precision) or another number of items.
    std::optional<PedidoDivergente> divergencia(const db::Recordset& erp) const;

private:
    struct Totais {
        double itens, produtos;
    };
    QHash<qint64, Totais> wms_;
    mutable int colFilial_ = -1, colCtr_ = -1, colPedido_ = -1, colItens_ = -1, colProdutos_ = -1;
};

// The four per-order routines (inside the caller's transactions); each false on failure, a failed
// lookup included.
bool ExcluiSaidaLeg(qint32 pedido);
bool ExcluiTbSaida(qint32 pedido);
bool ExcluiTbSaidaProduto(qint32 pedido);
bool IncluiPendenciaSaida(qint32 pedido);

// Every order or none: committed (ERP first, so that an order gone from the WMS is always queued)
// when all were retransmitted; otherwise everything rolled back and "Transação não efetuada!" (no
// order given included), or the error dialog for an error. `aoComecar` is told each order first.
enum class ResultadoRetransmissao { Retransmitidos, NaoEfetuada, Erro };
ResultadoRetransmissao RetransmitePedidos(const QList<qint32>& pedidos, const std::function<void(qint32)>& aoComecar = {});
