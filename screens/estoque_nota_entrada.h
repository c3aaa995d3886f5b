#pragma once
#include <QString>

// What the inbound check screen reads and writes, without its widgets: the statements of its two
// searches and the posting of a received lot into the WMS stock at the reserved location.

// The received items of one WMS order or one inbound invoice.
inline const QString TabelaEntWms = QStringLiteral("ENT_WMS");
inline const QString CamposEntWms = QStringLiteral(
    "Pedido , COD_PROD, Lote, COD_GRUPO, Embalagem, DESCRICAO, QUANTIDADE_R, COD_BARRA, Flag, Documento, DtVencto");
inline const QString OrdemEntWms = QStringLiteral("DESCRICAO");
// "PEDIDO = '000123'" or "Documento = '000123'": the number padded as the WMS fills both columns.
QString CriterioEntWms(bool PorPedido, double Numero);

// A product's WMS stock lines, newest first.
inline const QString CamposEstoqueProduto = QStringLiteral("LOTE, LOCALIZACAO, QUANTIDADE, DTFAB, DTVENCTO, Data_e, Usuario");
inline const QString OrdemEstoqueProduto = QStringLiteral("Data_e DESC");
// By the code's numeric value, as the WMS keeps it (text, no leading zeros).
QString CriterioEstoqueProduto(const QString& CdProd);

// The location the ERP posts stock to.
inline const QString LocalizacaoReservada = QStringLiteral("99999999");

// The lot's fabrication and validity dates in the depot branch, as "dd/mm/yyyy" texts: the lot's
// own, else those of the product's "ND" lot, else two months before and twelve after the ERP
// server's date for what is missing. False when a lookup failed (the dates are then not given).
bool BuscaDatasLote(qint32 CodProd, const QString& Lote, qint32 FilialDeposito, QString& DtFabricacao,
                    QString& DtValidade);
// Adds the quantity to the product's lot at the reserved location, or writes that stock row. False
// when the update was refused or a lookup failed; a failed insert, or any other error, is thrown.
// Runs inside the caller's WMS transaction.
bool LancaEstoqueProdutoWms(qint32 CodProd, const QString& Lote, double Quantidade, qint32 FilialDeposito);

// The posting as one WMS transaction: committed when written; otherwise rolled back and told
// ("Transação não efetuada!", or the error dialog for an error).
enum class ResultadoLancamento { Gravado, NaoEfetuado, Erro };
ResultadoLancamento IntegraEstoqueProdutoWms(qint32 CodProd, const QString& Lote, double Quantidade, qint32 FilialDeposito);
