#pragma once
#include <QString>
#include <QVector>
#include <optional>

// What a typed product code, barcode or PLU may mean: the ERP products it points at, in the order
// found. A plain value: the caller keeps its own copy.
struct CandidatoProduto {
    QString Cd_Prod;                // the code found; without a match, the typed text (20 characters) or "0"
    QString Ds_Prod;                // left empty
    std::optional<double> Qt_Est;   // left empty
    qint32 EanCaixaFechada = 0;     // the barcode row's closed-box flag, for a product found by barcode
    QString Apresentacao;
    qint32 QtdeEmb = 1;
};
using CandidatosProduto = QVector<CandidatoProduto>;

// The company's lookup flag IGN_CD_PROD_INT (0 without a company row).
qint32 IgnoraCodigoInterno();
// True when the last character is the EAN-13 check digit of the first twelve, all of them digits.
bool ValidaEAN13(const QString& Codigo);
// The products a typed text may mean. Mode 1 (the company's flag, else "Pesquisar Por PLU" of the
// INI) looks for a barcode and a product code, any other mode for a PLU number. Never empty for a
// non-blank text: without a match it holds one candidate the caller reports as not registered.
CandidatosProduto BuscaProdutoPorCodigo(const QString& Texto);

// The standard number format of the screens: thousands separators and two decimals.
QString FormatoPadrao(double Valor);
