#pragma once
#include <QList>
#include <QString>

// Queued inbound orders and WMS receipts for the sending and capture steps' tests and benchmarks.
enum class TipoEntrada { Fornecedor, TransfNota, TransfRequisicao, TelaEstoque };

struct ItemEntrada {
    qint32 produto = 1;
    QString lote = QStringLiteral("L1");  // "<null>" for a missing lot
    double quantidade = 2.5;
    QString fabricacao = QStringLiteral("2026-01-10 00:00:00");  // "" for none
    QString validade = QStringLiteral("2027-01-10 00:00:00");
};

struct PedidoEntrada {
    qint64 numero = 1;
    TipoEntrada tipo = TipoEntrada::Fornecedor;
    qint32 deposito = 1;
    QString nome = QStringLiteral("Fornecedor");
    qint64 documento = 123;
    QString emissao = QStringLiteral("2026-12-01 00:00:00");
    QList<ItemEntrada> itens = {ItemEntrada{}};
};

// SQL (SQLite dialect) that seeds the ERP with the order, its products and its queue row.
QString SqlPedidoEntrada(const PedidoEntrada& p);
// SQL that seeds products 1..n with descriptions, manufacturers and barcodes (product 1 has none).
QString SqlProdutos(int n);
// SQL that seeds units of measure 1 (whole quantities only) and 2 (fractions allowed), products
// `de`..`ate` bought in `unidade`, and their stock rows in branch `filial` holding `estoque`.
QString SqlUnidades();
QString SqlEstoque(qint32 de, qint32 ate, qint32 filial, double estoque = 10, qint32 unidade = 2);
// SQL that seeds the ERP with a received item of an order as the capture writes it; the ERP's
// trigger queues it for the booking steps.
QString SqlRetornoErp(qint64 pedido, qint32 item, qint32 produto, const QString& lote, double quantidade);
// SQL that seeds the WMS with one received item of an order and its queue row.
QString SqlRecebimento(qint64 pedido, qint32 produto, const QString& lote, double quantidade,
                       const QString& barra = QStringLiteral("789"), const QString& flag = QStringLiteral("0"));

// Queued replenishment (outbound) orders for the sending step's tests, crash table and benchmark.
// Texts "<null>" stand for a missing value.
struct ItemSaida {
    qint32 produto = 1;
    double quantidade = 2.5;
};

struct PedidoSaida {
    qint64 numero = 1;
    qint32 deposito = 1;
    QString rota = QStringLiteral("5");
    QString destino = QStringLiteral("2");
    QString nome = QStringLiteral("LOJA CENTRO");
    QString crossdocking = QStringLiteral("1");
    QString data = QStringLiteral("2026-12-01 00:00:00");
    QList<ItemSaida> itens = {ItemSaida{}};
};

// SQL that seeds the ERP with the order, its items and its queue row (products apart: SqlProdutos).
QString SqlPedidoSaida(const PedidoSaida& p);

// An item the WMS separated for an outbound order (one SAIDA_WMS row).
struct ItemSeparado {
    qint32 produto = 1;
    QString lote = QStringLiteral("L1");  // "<null>" for a missing lot
    double quantidade = 2;
    QString volume = QStringLiteral("1");  // "<null>" for none
    QString fabricacao = QStringLiteral("2026-01-10 00:00:00");  // "" for none
    QString validade = QStringLiteral("2027-01-10 00:00:00");
    qint32 usuario = 7;
};
// SQL that seeds the WMS with a separated order: its items, its queue row and one audit row at
// `auditoria` (an SQL expression; the default is well past the three quiet minutes).
QString SqlSeparacao(qint64 pedido, const QList<ItemSeparado>& itens,
                     const QString& auditoria = QStringLiteral("datetime('now', 'localtime', '-10 minutes')"));
