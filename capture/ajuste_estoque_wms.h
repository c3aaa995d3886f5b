#pragma once
#include <QString>
#include <QtGlobal>

// Brings the ERP stock of each product the WMS answered in vwEstoqueIntegracao to the WMS
// quantity and deletes its requests; or discards every request when the adjustment is off.
bool CapturaAjusteEstoqueWms();
// A product's ERP stock in a branch; `QtdeProd` (logged) when the branch has no stock row.
// A failed read also gives `QtdeProd`, with G().UltimaConsultaFalhou set and nothing logged.
double BuscaEstQtEst(qint16 CdFilial, double CdProd, double QtdeProd);
// The two variants of one product's adjustment (false: the step stops at this product).
bool GravaAjusteEstoqueProprio(qint16 CdFilial, double CdProd, double& QtAnterior, double QtWms,
                               const QString& Historico, qint16 Modo);
bool GravaAjusteEstoqueTerceiros(qint16 CdFilial, double CdProd, double QtWms, const QString& Historico);
