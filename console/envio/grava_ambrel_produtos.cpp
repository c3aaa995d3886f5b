#include "console/envio/grava_ambrel_produtos.h"
#include "shared/estado.h"
#include "shared/etapa.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"

namespace {

const QString Tag = QStringLiteral("GravaAmbrelProdutos");

const QString Tabela = QStringLiteral(
    "EST_PROD_CD_BARRA_WMS_ENVIO INNER JOIN EST_PROD ON EST_PROD_CD_BARRA_WMS_ENVIO.CD_EMP = EST_PROD.CD_EMP"
    " AND EST_PROD_CD_BARRA_WMS_ENVIO.CD_PROD = EST_PROD.CD_PROD"
    " INNER JOIN EST_PROD_CD_BARRA ON EST_PROD.CD_EMP = EST_PROD_CD_BARRA.CD_EMP AND EST_PROD.CD_PROD = EST_PROD_CD_BARRA.CD_PROD"
    " INNER JOIN EST_PROD_FABRIC ON EST_PROD.CD_FABRIC = EST_PROD_FABRIC.CD_FABRIC");
const QString Campos = QStringLiteral(
    "EST_PROD.CD_EMP, EST_PROD.CD_PROD, EST_PROD.DS_PROD, EST_PROD_CD_BARRA.CD_BARRA, EST_PROD.CD_FABRIC,"
    " EST_PROD_FABRIC.NM_FABRIC");

// The checks read on the WMS connection that holds the step's transaction, so they see what the
// step has just written; a failed one is no answer and ends the unit of work.
bool existeProduto(Etapa& etapa, const QString& produto) {
    const QVariant v = BuscaValorCampo(QStringLiteral("TBPRODUTO"), QStringLiteral("CDPRODUTO"), QStringLiteral("CDPRODUTO =") + produto,
                                       BancoWms);
    etapa.exigeConsulta();
    return !v.toString().remove(QLatin1Char(' ')).isEmpty();
}

// The barcode as the insert writes it (trimmed), quote-doubled alike, so the check finds it.
bool existeCodigoBarras(Etapa& etapa, const QString& barra) {
    const QVariant v =
        BuscaValorCampo(QStringLiteral("TBPRODUTOEAN"), QStringLiteral("CDPRODUTO"), QStringLiteral("NMEAN = ") + TextoSql(barra), BancoWms);
    etapa.exigeConsulta();
    return !v.toString().isEmpty();
}

bool existeFabricante(Etapa& etapa, const QString& fabricante) {
    db::Recordset rs;
    ExecutaConsulta(rs, QStringLiteral("tbfabricante"), QStringLiteral("cdfabricante"), QStringLiteral("cdfabricante = ") + fabricante,
                    QString(), BancoWms);
    etapa.exigeConsulta();
    return !rs.eof();
}

void gravaFabricante(Etapa& etapa, const QString& fabricante, const QString& nome) {
    auto& g = G();
    g.CamposGravacao = {QStringLiteral("CDFABRICANTE"), QStringLiteral("NMFABRICANTE")};
    g.ValoresGravacao = {fabricante, TextoSql(nome.trimmed())};
    etapa.exige(GravaRegistro(QStringLiteral("TBFABRICANTE"), g.CamposGravacao, g.ValoresGravacao, false, BancoWms));
}

// A new product goes with the WMS's fixed defaults; CDENDERECO without value is left out.
void gravaProduto(Etapa& etapa, const QString& produto, const QString& fabricante, const QString& descricao) {
    auto& g = G();
    g.CamposGravacao = {QStringLiteral("CDPRODUTO"),     QStringLiteral("CDFABRICANTE"),          QStringLiteral("CDENDERECO"),
                        QStringLiteral("CDPRODUTOCONTROLE"), QStringLiteral("NMPRODUTO"),         QStringLiteral("EMBALAGEM"),
                        QStringLiteral("ALTURA"),        QStringLiteral("LARGURA"),               QStringLiteral("COMPRIMENTO"),
                        QStringLiteral("VOLUME"),        QStringLiteral("PESO"),                  QStringLiteral("LIQUIDO"),
                        QStringLiteral("ESTOQUEMINIMO"), QStringLiteral("ESTOQUEMAXIMO"),         QStringLiteral("VALIDADEMINIMAENTRADA"),
                        QStringLiteral("VALIDADEMINIMASAIDA")};
    g.ValoresGravacao = {produto,
                         fabricante,
                         QVariant(),
                         QStringLiteral("2"),
                         TextoSql(RemoveAcentos(EsquerdaTexto(descricao.trimmed(), 100))),
                         QStringLiteral("1000"),
                         QStringLiteral("8"),
                         QStringLiteral("8"),
                         QStringLiteral("8"),
                         QStringLiteral("512"),
                         QStringLiteral("1"),
                         QStringLiteral("0"),
                         QStringLiteral("0"),
                         QStringLiteral("0"),
                         QStringLiteral("12"),
                         QStringLiteral("6")};
    etapa.exige(GravaRegistro(QStringLiteral("TBPRODUTO"), g.CamposGravacao, g.ValoresGravacao, false, BancoWms));
}

// The key over the whole table, read anew inside the transaction: it counts the barcodes just added.
void gravaCodigoBarras(Etapa& etapa, const QString& produto, const QString& barra) {
    auto& g = G();
    const qint32 chave = Inteiro32Campo(ProximoCodigo(QStringLiteral("TBPRODUTOEAN"), QStringLiteral("CDEAN"), QString(), BancoWms));
    g.CamposGravacao = {QStringLiteral("CDEAN"), QStringLiteral("CDPRODUTO"), QStringLiteral("NMEAN"), QStringLiteral("PRINCIPAL"),
                        QStringLiteral("QTEAN")};
    g.ValoresGravacao = {QString::number(chave), produto, TextoSql(barra), QStringLiteral("0"), QStringLiteral("1")};
    etapa.exige(GravaRegistro(QStringLiteral("TBPRODUTOEAN"), g.CamposGravacao, g.ValoresGravacao, false, BancoWms));
}

}  // namespace

bool GravaAmbrelProdutos() {
    Etapa etapa(Tag);
    return etapa.executa([&] {
        auto& g = G();
        etapa.inicio(QStringLiteral("Processando dicionário de produtos..."));
        auto& rs = g.RecordsetCompartilhado;
        if (!ExecutaConsulta(rs, Tabela, Campos, QStringLiteral("    ISNULL(EST_PROD_CD_BARRA.NAO_ENVIA_WMS,0) = 0"),
                             QStringLiteral("   EST_PROD_CD_BARRA.CD_BARRA DESC"), BancoErp) ||
            rs.eof())
            return true;

        auto& ambos = etapa.transacao(true, true);
        etapa.inicia(ambos);
        etapa.processando(QStringLiteral("Preparando envio de novos produtos...."), rs.contagem());
        const int cProduto = rs.indiceCampo(QStringLiteral("CD_PROD"));
        const int cDescricao = rs.indiceCampo(QStringLiteral("DS_PROD"));
        const int cBarra = rs.indiceCampo(QStringLiteral("CD_BARRA"));
        const int cFabricante = rs.indiceCampo(QStringLiteral("CD_FABRIC"));
        const int cNome = rs.indiceCampo(QStringLiteral("NM_FABRIC"));
        for (int i = 1; !rs.eof(); ++i, rs.moveProximo()) {
            etapa.registro(i);
            const QString produto = CampoNumeroSql(rs.campo(cProduto));
            const QString barra = rs.campo(cBarra).toString().trimmed();
            if (!existeProduto(etapa, produto)) {
                const QString fabricante = CampoNumeroSql(rs.campo(cFabricante));
                if (!existeFabricante(etapa, fabricante)) gravaFabricante(etapa, fabricante, rs.campo(cNome).toString());
                gravaProduto(etapa, produto, fabricante, rs.campo(cDescricao).toString());
            }
            if (!existeCodigoBarras(etapa, barra)) gravaCodigoBarras(etapa, produto, barra);
            // A failed delete leaves the product queued; the next run finds it in the WMS.
            ExcluiRegistro(QStringLiteral("EST_PROD_CD_BARRA_WMS_ENVIO"), QStringLiteral("CD_EMP = 1 AND CD_PROD = ") + produto, false,
                           BancoErp);
            etapa.avanca();
        }
        // The WMS commits first: a death between the commits then leaves the products queued, and
        // the existence checks make the next run add only what is missing, rather than dequeued
        // products the WMS never got.
        etapa.confirmaWmsPrimeiro(ambos);
        return true;
    });
}
