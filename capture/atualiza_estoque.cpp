/*
 * Posts a quantity to a product's ERP stock in a branch after checking that the product's purchase
 * unit accepts it. TipoUnidade reads the unit type through EST_PROD's CD_UN_CP. DescricaoProduto
 * supplies the name for the error text. AtualizaEstoque runs the unit check, reads the stock row
 * into the shared recordset, and then raises QT_EST with an UPDATE expression. Each query runs on
 * the ERP connection, and its failure is read back from G().UltimaConsultaFalhou.
 */
#include "capture/atualiza_estoque.h"
#include "shared/estado.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include <cmath>

qint16 TipoUnidade(qint32 CdProd) {
    db::Recordset rs;
    // False covers both a missing row and a failed read. The 0 returned for either is told apart
    // only by G().UltimaConsultaFalhou, which AtualizaEstoque checks.
    if (!ExecutaConsulta(rs, QStringLiteral("EST_PROD_UN_MED, EST_PROD"), QStringLiteral("EST_PROD_UN_MED.TP_UN"),
                         QStringLiteral("EST_PROD_UN_MED.CD_EMP = EST_PROD.CD_EMP AND"
                                        " EST_PROD_UN_MED.CD_CTR_UN = EST_PROD.CD_UN_CP AND"
                                        " EST_PROD_UN_MED.CD_EMP =") +
                             QString::number(G().CodigoEmpresa) + QStringLiteral(" AND EST_PROD.CD_PROD =") + QString::number(CdProd),
                         QString(), BancoErp))
        return 0;
    const QVariant tipo = rs.campo(0);
    // The numeric field is rounded to the nearest integer, so 1.0 gives 1; a null type counts as
    // 0.
    return tipo.isNull() ? qint16(0) : qint16(std::lround(ValorCampo(tipo)));
}

QString DescricaoProduto(qint32 CdProd) {
    db::Recordset rs;
    if (!ExecutaConsulta(rs, QStringLiteral("EST_PROD"), QStringLiteral("DS_PROD"),
                         QStringLiteral("CD_EMP = ") + QString::number(G().CodigoEmpresa) + QStringLiteral(" AND CD_PROD  = ") +
                             QString::number(CdProd),
                         QString(), BancoErp))
        return {};
    return rs.texto(QStringLiteral("DS_PROD"));
}

bool AtualizaEstoque(double QtdeProd, qint32 CdProd, qint32 CdFilial) {
    auto& g = G();
    const qint16 tipo = TipoUnidade(CdProd);
    // Taking an unreadable unit for "whole only" or "fractions allowed" would refuse or post wrongly.
    if (g.UltimaConsultaFalhou) return false;
    // For unit type 0, 2.5 is greater than its truncation 2.0 and is refused, while 3.0 equals 3.0
    // and passes.
    if (tipo == 0 && QtdeProd > std::trunc(QtdeProd)) {
        g.DetalheErroEstoque = QStringLiteral("Produto não poderá ser movimentado fracionado,") + CRLF +
                               QStringLiteral("pois a unidade de medida não permite.") + CRLF +
                               QStringLiteral("%1").arg(CdProd, 5, 10, QLatin1Char('0')) + QLatin1Char(' ') + DescricaoProduto(CdProd);
        throw db::ErroBanco(ErroEstoqueFracionado, OrigemErroEstoque, g.DetalheErroEstoque);
    }
    const QString empresa = QString::number(g.CodigoEmpresa);
    auto& rs = g.RecordsetCompartilhado;
    // The boolean result is ignored; the failure is taken from UltimaConsultaFalhou on the next
    // line instead.
    ExecutaConsulta(rs, QStringLiteral("EST_PROD_CPL"), QStringLiteral("QT_EST AS QT_EST, ISNULL(VLR_CUSTO,0) AS VLR_CUSTO"),
                    QStringLiteral(" CD_PROD = ") + QString::number(CdProd) + QStringLiteral(" AND CD_Filial =") +
                        QString::number(CdFilial) + QStringLiteral(" AND CD_EMP = ") + empresa,
                    QString(), BancoErp);
    if (g.UltimaConsultaFalhou) return false;
    // No current row: the recordset's 3021 reaches the caller, as the product must have a stock row.
    rs.campo(QStringLiteral("VLR_CUSTO"));
    // The sum is computed by the database from the row at update time, not from the value just
    // read. A negative quantity lowers the stock.
    return AlteraRegistro(QStringLiteral("EST_PROD_CPL"), {QStringLiteral("QT_EST")},
                          {QStringLiteral("QT_EST + ") + NumeroSql(QtdeProd)},
                          QStringLiteral(" CD_PROD = ") + QString::number(CdProd) + QStringLiteral(" AND CD_FILIAL = ") +
                              QString::number(CdFilial) + QStringLiteral(" AND CD_EMP = ") + empresa,
                          false, BancoErp);
}
