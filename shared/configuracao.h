#pragma once
#include <QString>

// One configuration value of the ERP ("" when there is no row); registers the key for the form
// `NomeFormulario` the first time, when the ERP knows that form.
QString BuscaConfiguracao(const QString& NomeFormulario, const QString& Chave, qint32 Nivel, qint32 CdFilial);
// The branch that stands for the auxiliary deposit of `CdFilial` holding the product, else `CdFilial`.
qint16 FilialDepositoAuxiliar(qint32 CdProd, qint16 CdFilial);
// A product's available stock in a branch, from the WMS.
double BuscaEstoque(qint16 CdFilial, double CdProd, qint16 Tipo, qint16 TpEstq, qint32 CdMovOp);

// The form under which the run registers its configuration keys.
inline const QString FormularioPrincipal = QStringLiteral("Vortelo");
// A configuration switch of the run: it blocks only when its value is exactly "1".
bool ChaveBloqueia(const QString& chave);
