#pragma once
#include <QString>
#include <QVariant>

// What the replenishment checkout check reads and writes, without its window: the statements (one
// function each, so that their texts can be checked), the integrated quantity and the marks of the
// items, and the two corrective actions.
//
// The order enters the statements as a whole number (ERP keys, built only from a text that reads
// wholly as a number), padded to six digits in quotes (WMS tables) or as the box's text in quotes
// with its quotes doubled (the volume history, the ERP queue's delete).

struct ConsultaSql {
    QString Tabela, Campos, Criterio, Ordem;
};

// The order's whole number from the box's text; 0 when the text is not wholly a number or its
// value is not an order number (1 to 2147483647).
qint32 NumeroPedido(const QString& Texto);
// "000123".
QString PedidoPreenchido(qint32 Pedido);
// The focus rewrite of the box: the number with at least five digits; "00000" for anything else.
QString PedidoCincoDigitos(const QString& Texto);

// The transfer linked to the order (only the first row counts), joined with the outbound order
// when a depot filter is set.
ConsultaSql ConsultaRessuprimentoErp(qint32 Pedido, qint32 Deposito);
ConsultaSql ConsultaItensSeparados(qint32 Pedido);
ConsultaSql ConsultaItensEmSeparacao(qint32 Pedido);
ConsultaSql ConsultaVolumes(qint32 Pedido);
ConsultaSql ConsultaHistoricoVolume(const QString& PedidoDigitado, qint32 Volume);
ConsultaSql ConsultaCapturaItem(qint32 Pedido, qint64 Produto, const QString& Lote, double QtSeparada);
ConsultaSql ConsultaAtendidoItem(qint32 Filial, qint32 NrTransf, qint64 Produto);
// The undo's status check, for the transfer of the last search.
ConsultaSql ConsultaStatusRessuprimento(qint32 Pedido, qint32 Filial, qint32 NrTransf);
ConsultaSql ConsultaFasesConferencia(qint32 Filial, qint32 NrTransf);

// A status read from the database, rounded; -1 beyond 32 bits (no status either way).
qint32 StatusCampo(const QVariant& Valor);
// "0 - Não Faturado" ... "6 - Saldo pendente"; "" for any other value.
QString DescricaoStatusTransf(unsigned char Status);
// What the screen shows for a transfer status: its text, or the bare number outside 0 to 6.
QString TextoStatusTransf(qint32 Status);
// "Visualizado" ... "Cancelado"; "Não definido" outside 0 to 7.
QString DescricaoStatusVolume(qint32 Status);

// True when the ERP holds a capture row of the order with this product, lot and exactly the
// separated quantity; QtIntegrada is then its quantity, capped at what the transfer item attends.
bool BuscaQtdeIntegrada(qint32 Pedido, qint64 CdProd, const QString& Lote, qint32 Filial, qint32 NrTransf,
                        double QtSeparada, double& QtIntegrada);

// The mark of an item row (bitmap 101, 102 or 103) and what its column 6 shows.
struct MarcaItem {
    int figura = 0;
    double integrada = 0;
    QString coluna6;
    bool naoIntegrado() const;
};
// A null quantity counts 0; a null lot is looked up as "ND", as the capture writes it.
MarcaItem MarcaDoItem(qint32 Pedido, qint64 CdProd, const QVariant& Lote, qint32 Filial, qint32 NrTransf,
                      const QVariant& QtSeparada);

// The undo of the transfer's conference, inside the caller's ERP transaction; False at the first
// statement that fails, or as soon as the transaction is gone (a lost link took it).
bool RefazIntegracaoRessuprimento(qint32 Pedido, qint32 Filial, qint32 NrTransf);

// What the last search found, which both actions work on.
struct PedidoPesquisado {
    qint32 pedido = 0;           // 0: no search listed an order
    bool temTransf = false;      // the ERP lookup found a transfer
    qint32 filialTransf = 0;     // its CD_FILIAL
    qint32 nrTransf = 0;         // its CD_CTR
    qint32 filialWms = 0;        // "Filial Integra Wms" as the search read it
};

enum class ResultadoAcao { Recusada, Desistiu, Falhou, Feita };

// "Forçar integração": the order queued again on the WMS and on the ERP. `TextoCaixa` is the box's
// text at the click.
ResultadoAcao ForcaIntegracao(const PedidoPesquisado& Pesquisado, const QString& TextoCaixa);
// "Refazer integração". `StatusLido` gets the status text the check read (empty when it read none).
ResultadoAcao RefazIntegracao(const PedidoPesquisado& Pesquisado, const QString& TextoCaixa, QString* StatusLido = nullptr);

// The refusals of the actions (warnings).
inline const QString TextoPedidoAlterado = QStringLiteral("O pedido da caixa não é o pesquisado. Pesquise-o antes desta ação");
inline const QString TextoSemRessuprimento = QStringLiteral("Pedido sem ressuprimento no ERP: não há integração a refazer");
inline const QString TextoOutraFilial =
    QStringLiteral("O ressuprimento é de outra filial que a de integração: não há integração a refazer nesta filial");
