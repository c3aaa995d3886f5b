/*
 * Builds the pieces of the address-check query (fields, joined tables, criterion and order) and
 * keeps the inactive-address table EST_PROD_PRT_GVT_INATIVO. BuscaEnderecoWms reads a product's
 * location from the WMS database. SituacaoEndereco, InativaEndereco and AtivaEndereco look up,
 * insert and delete rows of that table in the ERP database. A failed query is told apart from an
 * empty result through G().UltimaConsultaFalhou.
 */
#include "screens/conferencia_enderecos.h"
#include "platform/db/erro_banco.h"
#include "platform/db/recordset.h"
#include "shared/estado.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include "shared/trata_erro.h"

namespace {
const QString TabelaInativos = QStringLiteral("EST_PROD_PRT_GVT_INATIVO");
// Returned when the product has no location or no row.
const QString NaoDefinido = QStringLiteral("ND.ND");
}  // namespace

QString BuscaEnderecoWms(qint32 CdProd) {
    db::Recordset rs;
    // True only with a row: a failure is told apart by the flag.
    if (!ExecutaConsulta(rs, QStringLiteral("PRODUTO As prd"), QStringLiteral("ISNULL(prd.LOCALIZACAO,'') as EndProduto"),
                         QStringLiteral("prd.COD_PROD = ") + QString::number(CdProd), QString(), BancoWms))
        return G().UltimaConsultaFalhou ? QString() : NaoDefinido;
    const QString endereco = rs.texto(QStringLiteral("EndProduto")).trimmed();
    // A blank or whitespace-only location also comes back as "ND.ND".
    return endereco.isEmpty() ? NaoDefinido : endereco;
}

QString CamposConsultaEnderecos() {
    // STS is a constant empty column in every row.
    return QStringLiteral(" EST_PROD_CPL.CD_FILIAL,"
                          " EST_PROD.CD_PROD,"
                          " EST_PROD.DS_PROD,"
                          " V_EST_PROD_PRT_GVT.ENDERECO, "
                          " '' AS STS");
}

QString TabelaConsultaEnderecos() {
    return QStringLiteral(" V_EST_PROD_PRT_GVT INNER JOIN EST_PROD_CPL ON"
                          " V_EST_PROD_PRT_GVT.CD_EMP = EST_PROD_CPL.CD_EMP AND"
                          " V_EST_PROD_PRT_GVT.CD_PRT = EST_PROD_CPL.PRAT AND"
                          " V_EST_PROD_PRT_GVT.CD_GVT = EST_PROD_CPL.GAV"
                          " INNER JOIN EST_PROD ON"
                          " EST_PROD_CPL.CD_EMP = EST_PROD.CD_EMP AND"
                          " EST_PROD_CPL.CD_PROD = EST_PROD.CD_PROD");
}

QString CriterioConsultaEnderecos(qint16 CodigoEmpresa, const QString& Filiais, const QString& Ruas,
                                  bool IgnorarSemEndereco) {
    // Filiais and Ruas go into the SQL as given, so Filiais must be one SQL value and Ruas a
    // parenthesised list for IN.
    QString c = QStringLiteral(" EST_PROD_CPL.CD_EMP = ") + QString::number(CodigoEmpresa) +
                QStringLiteral(" AND EST_PROD_CPL.CD_FILIAL = ") + Filiais + QStringLiteral(" AND EST_PROD_CPL.PRAT IN ") + Ruas;
    if (IgnorarSemEndereco)
        c += QStringLiteral(" AND V_EST_PROD_PRT_GVT.CD_PRT > 0"
                            " AND V_EST_PROD_PRT_GVT.CD_GVT > 0");
    return c;
}

QString OrdemConsultaEnderecos(bool OrdemEndereco) {
    return OrdemEndereco ? QStringLiteral("ENDERECO") : QStringLiteral("DS_PROD");
}

EstadoEndereco SituacaoEndereco(const QString& Endereco) {
    db::Recordset rs;
    // The address is passed as a parameter, and a row found means it is inactive.
    if (ExecutaConsulta(rs, TabelaInativos, QStringLiteral("ENDERECO_INATIVO"), QStringLiteral("ENDERECO_INATIVO = ?"),
                        {Endereco.trimmed()}, QString(), BancoErp))
        return EstadoEndereco::Inativo;
    // With no row, the address is Ativo only when the query did not fail.
    return G().UltimaConsultaFalhou ? EstadoEndereco::Desconhecido : EstadoEndereco::Ativo;
}

bool InativaEndereco(const QString& Endereco) {
    auto& g = G();
    // The address is a database value: its quotes doubled, it stays one literal.
    g.CamposGravacao = {QStringLiteral("ENDERECO_INATIVO")};
    // CamposGravacao and ValoresGravacao are shared state in G(), overwritten by each call.
    g.ValoresGravacao = {TextoSql(Endereco.trimmed())};
    try {
        return GravaRegistro(TabelaInativos, g.CamposGravacao, g.ValoresGravacao, false, BancoErp);
    } catch (const db::ErroBanco& e) {
        // A database error is reported through TrataErro and turns into false.
        TrataErro(e.info(), true, false, false);
        return false;
    }
}

bool AtivaEndereco(const QString& Endereco) {
    // The trimmed address is quoted the same way as in InativaEndereco, so it matches the row
    // written there.
    return ExcluiRegistro(TabelaInativos, QStringLiteral("ENDERECO_INATIVO= ") + TextoSql(Endereco.trimmed()), false,
                          BancoErp);
}
