#pragma once
#include "platform/db/recordset.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <optional>

// What the stock check reads and writes, without its window.

// The search: one branch, optionally one product, the negative ones only, some product lines.
struct FiltroEstoque {
    qint32 filial = 0;
    qint32 produto = 0;  // 0: every product
    bool negativo = false;
    QList<qint32> linhas;  // empty: every line
};
QString TabelaConsultaEstoque();
QString CamposConsultaEstoque();
// The criterion with a marker for each value; the values go to `parametros`, in order.
QString CriterioConsultaEstoque(qint16 CodigoEmpresa, const FiltroEstoque& f, QVariantList& parametros);
// The search's query on the ERP (read uncommitted, no time-out); false when it found nothing or failed.
bool ConsultaEstoque(db::Recordset& rs, const FiltroEstoque& f);

// The WMS stock of a product (0 without a row); nothing when the read failed (already reported):
// a stock taken as 0 would order the whole ERP stock.
std::optional<double> BuscaEstoqueWms(qint32 CdProd);

// The product's newest segregation in the WMS, else its newest ERP adjustment from the WMS in the
// branch; both texts empty when there is none. Nothing when a read failed (already reported).
struct UltimoSegregado {
    QString Data;     // dd/mm/yyyy hh:mm:ss for a segregation, dd/mm/yyyy for an adjustment
    QString Usuario;  // the WMS user, or "Ajuste WMS Zelvo no ERP"
};
std::optional<UltimoSegregado> BuscaUltimoSegregado(qint32 CdProd, qint32 CdFilial);

// True when the stock month of `Data` (dd/mm/yyyy, a time after it allowed) is closed for the
// branch. A date that does not read, or a failed read, counts as closed: nothing is undone in a
// month that may be closed. Msg and Tp_Msg are the callers' (the menu passes 1 and 0: no message).
bool Tst_Est_Fecha(const QString& Data, int Msg, int Tp_Msg, qint32 CD_FILIAL);
// The date of a dd/mm/yyyy text (what the grid shows), invalid when it does not read.
QDate DataDoTexto(const QString& Texto);

// The one writing of the grid's two stock columns, so equal stocks give equal texts, and its reading.
QString TextoEstoque(double Valor);
double EstoqueDoTexto(const QString& Texto);
// True when the whole text, blanks around it aside, is digits (a product code as the ERP keeps it).
bool CodigoNumerico(const QString& Texto);

// The import file: one "code;description" a line.
constexpr int LimiteLinhasImportacao = 10000;
struct ArquivoImportacao {
    enum Estado { Lido, NaoEncontrado, Vazio, FormatoIncorreto, Excesso, NaoTexto } estado = NaoEncontrado;
    QStringList linhas;  // as read, without line ends
    QStringList codigos;  // the first field of each line, without surrounding blanks
    int linhaErrada = 0;  // the first line out of format, from 1
};
// UTF-8 when the bytes are valid UTF-8, else Latin-1; a BOM dropped; CR LF or LF; a final line
// break makes no empty line. Every line must split at ";" into exactly two fields.
ArquivoImportacao LeArquivoImportacao(const QString& Caminho, int Limite = LimiteLinhasImportacao);
// The message for a file that cannot be imported; empty for one that can.
QString MensagemArquivoImportacao(const ArquivoImportacao& a);

// The inbound order for what the WMS lacks: the header, one item per product.
struct ItemOrdemEntrada {
    qint32 CdProd;
    double Quantidade;
};
// CD_CTR taken (inside the caller's transaction) and the header written; a refused insert throws.
bool GravaCabecalhoOrdemEntrada(qint32& CD_CTR);
bool GravaItemOrdemEntrada(qint32 CD_CTR, qint16 CdFilial, qint32 CdProd, double Quantidade);
bool GeraOrdemEntradaWms(qint32& CD_CTR, qint16 CdFilial, const QVector<ItemOrdemEntrada>& Itens);
// Runs the ERP procedure that queues the order; its failure is thrown.
bool ExecutaInclusaoPedidoEntrada(qint32 CD_CTR);

// The whole of the first action in one ERP transaction: header, items and the procedure, or none.
// True when committed. A failure goes to the error policy (rolling back what is open).
bool GravaOrdemEntrada(qint16 CdFilial, const QVector<ItemOrdemEntrada>& Itens);

// One product's stock request to the WMS: its old rows out and one new row in, in one WMS
// transaction, so a failure leaves the product its old request. False (rolled back) on failure;
// a thrown error is rolled back and thrown on.
bool RenovaPedidoEstoque(qint32 CdProd);
// Every product in order (0: a row without request); stops at the first failure (reported). `aposProduto(i)` after each one.
// True when all were written.
bool IgualaEstoqueWms(const QVector<qint32>& Produtos, const std::function<void(int)>& aposProduto = {});

// The newest WMS adjustment of the product in the branch, undone: the movement deleted and its
// quantity taken back from the stock, in one ERP transaction. Nothing to undo: nothing happens.
// A movement of a closed stock month is not undone (Recusado, said to the operator): the month is
// judged again inside the transaction, just before the delete.
enum class ResultadoDesfazAjuste { SemAjuste, Desfeito, NaoEfetuado, Recusado };
ResultadoDesfazAjuste DesfazUltimoAjuste(qint16 CdFilial, qint32 CdProd);
// Whether that undo may be offered: the product has a WMS adjustment in the branch and the stock
// month of the newest one (the movement the undo takes back) is open. False when a read failed.
bool AjusteDesfazivel(qint16 CdFilial, qint32 CdProd);
// The update's value: "QT_EST + " and minus the movement's quantity (-3 gives "QT_EST + 3").
QString ValorEstornoEstoque(double QtImp);
