#pragma once
#include <QString>
#include <cstdint>

// The ERP stock posting: adds a quantity to a product's commercial stock (QT_EST) in a branch, on
// the ERP connection and inside whatever transaction the caller holds; it never begins, commits
// or rolls back, and writes no status.
inline const QString OrigemErroEstoque = QStringLiteral("Erro atualização de estoque");
constexpr std::int32_t ErroEstoqueFracionado = 9999;

// A fraction of a product whose purchase unit allows only whole quantities raises
// ErroEstoqueFracionado (detail in G().DetalheErroEstoque); a product without a stock row in the
// branch raises the recordset's 3021. False when the update failed, or when one of its checks
// could not be read (a failed check is no answer).
bool AtualizaEstoque(double QtdeProd, qint32 CdProd, qint32 CdFilial);
// TP_UN of the product's purchase unit; 0 without a unit row or with a null type.
qint16 TipoUnidade(qint32 CdProd);
// DS_PROD of the product; empty without a row.
QString DescricaoProduto(qint32 CdProd);
