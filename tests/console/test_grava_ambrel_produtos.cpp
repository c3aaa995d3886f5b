#include "console/envio/grava_ambrel_produtos.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/gravador_comandos.h"
#include "support/teste_etapa.h"
#include <map>

using bases::Tipo;

namespace {

class EnvioProdutos : public TesteDeEtapa {
protected:
    void SetUp() override {
        TesteDeEtapa::SetUp();
        executaErp("INSERT INTO EST_PROD_FABRIC(CD_FABRIC, NM_FABRIC) VALUES (1, '  METALURGICA FIXA '), (2, 'TINTAS');");
    }
    // A product of company 1 with its barcodes ("!" ahead: not sent), queued unless told otherwise.
    void produto(int cd, const QString& descricao, int fabricante, const QStringList& barras, bool naFila = true) {
        QString sql = QString("INSERT INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD, CD_FABRIC) VALUES (1, %1, %2, %3);")
                          .arg(cd)
                          .arg(TextoSqlTeste(descricao))
                          .arg(fabricante);
        for (QString b : barras) {
            const bool nao = b.startsWith('!');
            if (nao) b = b.mid(1);
            sql += QString("INSERT INTO EST_PROD_CD_BARRA(CD_EMP, CD_PROD, CD_BARRA, NAO_ENVIA_WMS) VALUES (1, %1, %2, %3);")
                       .arg(cd)
                       .arg(TextoSqlTeste(b))
                       .arg(nao ? "1" : "NULL");
        }
        if (naFila) sql += QString("INSERT INTO EST_PROD_CD_BARRA_WMS_ENVIO(CD_EMP, CD_PROD) VALUES (1, %1);").arg(cd);
        executaErp(sql);
    }
    static QString TextoSqlTeste(QString s) { return "'" + s.replace("'", "''") + "'"; }
    long long naFila(const QString& criterio = {}) { return contaLinhas(Tipo::Erp, "EST_PROD_CD_BARRA_WMS_ENVIO", criterio); }
    long long produtosWms(const QString& criterio = {}) { return contaLinhas(Tipo::Wms, "TBPRODUTO", criterio); }
    long long barrasWms(const QString& criterio = {}) { return contaLinhas(Tipo::Wms, "TBPRODUTOEAN", criterio); }
    long long fabricantesWms(const QString& criterio = {}) { return contaLinhas(Tipo::Wms, "TBFABRICANTE", criterio); }
    QString wmsTexto(const QString& sql) { return valorSql(Tipo::Wms, sql).toString(); }
    void semTransacaoAberta() {
        EXPECT_FALSE(G().ConexaoERP().emTransacao());
        EXPECT_FALSE(G().ConexaoWMS().emTransacao());
    }
};

TEST_F(EnvioProdutos, FilaVaziaNaoAbreTransacao) {
    produto(1, "FORA DA FILA", 1, {"111"}, false);
    EXPECT_TRUE(GravaAmbrelProdutos());
    ASSERT_EQ(erp().size(), 1);
    EXPECT_TRUE(erp()[0].contains("EST_PROD_CD_BARRA_WMS_ENVIO INNER JOIN EST_PROD"));
    EXPECT_EQ(wms(), QStringList());
    EXPECT_EQ(produtosWms(), 0);
    EXPECT_EQ(Painel().texto(Saida::LBL_INF), "");
}

// No sendable barcode, or a manufacturer the ERP lacks: no source row, so the product stays queued
// (the other one goes, so the step did run).
TEST_F(EnvioProdutos, SemCodigoEnviavelOuSemFabricanteFicaNaFila) {
    const struct {
        const char* caso;
        int fabricante;
        QStringList barras;
    } casos[] = {
        {"sem código de barras", 1, {}},
        {"todos os códigos marcados para não enviar", 1, {"!201", "!202"}},
        {"fabricante ausente do ERP", 9, {"203"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        executaErp("DELETE FROM EST_PROD; DELETE FROM EST_PROD_CD_BARRA; DELETE FROM EST_PROD_CD_BARRA_WMS_ENVIO;");
        executaWms("DELETE FROM TBPRODUTO; DELETE FROM TBPRODUTOEAN; DELETE FROM TBFABRICANTE;");
        produto(10, "PRESO", c.fabricante, c.barras);
        produto(11, "ENVIADO", 1, {"999"});
        EXPECT_TRUE(GravaAmbrelProdutos());
        EXPECT_EQ(naFila("CD_PROD = 10"), 1);
        EXPECT_EQ(naFila("CD_PROD = 11"), 0);
        EXPECT_EQ(produtosWms("CDPRODUTO = 10"), 0);
        EXPECT_EQ(produtosWms("CDPRODUTO = 11"), 1);
        EXPECT_EQ(barrasWms(), 1);
        EXPECT_EQ(fabricantesWms("CDFABRICANTE = 9"), 0);
        semTransacaoAberta();
    }
}

// Both barcodes new, blanks around them in the ERP: one product with the fixed defaults, the
// manufacturer with its name trimmed, two barcodes trimmed with consecutive keys after the
// greatest of the whole table, the WMS committed before the ERP.
TEST_F(EnvioProdutos, ProdutoNovoComDoisCodigosNovos) {
    executaWms("INSERT INTO TBPRODUTO(CDPRODUTO) VALUES (500); INSERT INTO TBPRODUTOEAN(CDEAN, CDPRODUTO, NMEAN) VALUES (40, 500, 'X');");
    produto(20, "  PARAFUSO ", 1, {" 7891 ", "7890  "});
    EXPECT_TRUE(GravaAmbrelProdutos());
    EXPECT_EQ(produtosWms(), 2);
    const auto linha = executaWms("SELECT CDFABRICANTE, CDENDERECO, CDPRODUTOCONTROLE, NMPRODUTO, EMBALAGEM, ALTURA, LARGURA, COMPRIMENTO,"
                                  " VOLUME, PESO, LIQUIDO, ESTOQUEMINIMO, ESTOQUEMAXIMO, VALIDADEMINIMAENTRADA, VALIDADEMINIMASAIDA"
                                  " FROM TBPRODUTO WHERE CDPRODUTO = 20");
    ASSERT_EQ(linha.size(), 1);
    QStringList valores;
    for (const auto& v : linha[0]) valores << (v.isNull() ? "<null>" : v.toString());
    EXPECT_EQ(valores.join('|'), "1|<null>|2|PARAFUSO|1000|8|8|8|512|1|0|0|0|12|6");
    EXPECT_EQ(wmsTexto("SELECT NMFABRICANTE FROM TBFABRICANTE WHERE CDFABRICANTE = 1"), "METALURGICA FIXA");
    // Descending as the ERP holds them: the leading blank puts " 7891 " after "7890  ".
    EXPECT_EQ(wmsTexto("SELECT GROUP_CONCAT(CDEAN || ':' || CDPRODUTO || ':' || NMEAN || ':' || PRINCIPAL || ':' || QTEAN, ' ')"
                       " FROM (SELECT * FROM TBPRODUTOEAN WHERE CDEAN > 40 ORDER BY CDEAN)"),
              "41:20:7890:0:1 42:20:7891:0:1");
    EXPECT_EQ(naFila(), 0);
    EXPECT_EQ(contaComecando(erp(), "DELETE FROM EST_PROD_CD_BARRA_WMS_ENVIO WHERE CD_EMP = 1 AND CD_PROD = 20"), 2);
    EXPECT_EQ(contaComecando(wms(), "Insert Into TBPRODUTO("), 1);
    const auto e = erp(), w = wms();
    EXPECT_EQ(conta(e, "COMMIT"), 1);
    EXPECT_EQ(conta(w, "COMMIT"), 1);
    int commitWms = 0, commitErp = 0;
    for (const auto& r : gravador.registros())
        if (r.texto == "COMMIT") (r.base == Base::Wms ? commitWms : commitErp) = r.numero;
    EXPECT_LT(commitWms, commitErp) << "WMS first";
    EXPECT_EQ(Painel().texto(Saida::TXT_LOG), "");
    semTransacaoAberta();
}

// The WMS has product 30 and barcode 3001 (of it) and 4001 (of product 31): only 3002 is added to
// 30; the new product 32 is created without 4001, which stays with 31.
TEST_F(EnvioProdutos, ProdutoConhecidoECodigoDeOutroProduto) {
    executaWms("INSERT INTO TBPRODUTO(CDPRODUTO, CDFABRICANTE, NMPRODUTO) VALUES (30, 2, 'NOME ANTIGO'), (31, 2, 'OUTRO');"
               "INSERT INTO TBPRODUTOEAN(CDEAN, CDPRODUTO, NMEAN) VALUES (1, 30, '3001'), (2, 31, '4001');");
    produto(30, "NOME NOVO", 1, {"3001", "3002"});
    produto(32, "NOVO", 1, {"4001"});
    EXPECT_TRUE(GravaAmbrelProdutos());
    EXPECT_EQ(wmsTexto("SELECT NMPRODUTO || CDFABRICANTE FROM TBPRODUTO WHERE CDPRODUTO = 30"), "NOME ANTIGO2") << "never updated";
    EXPECT_EQ(barrasWms("CDPRODUTO = 30"), 2);
    EXPECT_EQ(barrasWms("NMEAN = '3002' AND CDPRODUTO = 30 AND CDEAN = 3"), 1);
    EXPECT_EQ(barrasWms("NMEAN = '4001'"), 1);
    EXPECT_EQ(barrasWms("CDPRODUTO = 32"), 0);
    EXPECT_EQ(produtosWms("CDPRODUTO = 32"), 1);
    EXPECT_EQ(contaComecando(wms(), "Insert Into TBPRODUTOEAN("), 1);
    EXPECT_EQ(naFila(), 0);
}

// 120 characters with blanks and accents ahead: the first 100 after trimming, cleaned; a blank
// description leaves NMPRODUTO out of the insert.
TEST_F(EnvioProdutos, DescricaoLongaEVazia) {
    const QString longa = "   ÁGUA " + QString(112, 'x');
    produto(40, longa, 1, {"40"});
    produto(41, "    ", 1, {"41"});
    EXPECT_TRUE(GravaAmbrelProdutos());
    EXPECT_EQ(wmsTexto("SELECT NMPRODUTO FROM TBPRODUTO WHERE CDPRODUTO = 40"), "AGUA " + QString(95, 'x'));
    EXPECT_TRUE(valorSql(Tipo::Wms, "SELECT NMPRODUTO FROM TBPRODUTO WHERE CDPRODUTO = 41").isNull());
    int vistos = 0;
    for (const auto& s : wms())
        if (s.startsWith("Insert Into TBPRODUTO(") && s.contains("Values (41,")) {
            ++vistos;
            EXPECT_FALSE(s.contains("NMPRODUTO")) << s.toStdString();
            EXPECT_FALSE(s.contains("CDENDERECO")) << s.toStdString();
        }
    EXPECT_EQ(vistos, 1);
}

TEST_F(EnvioProdutos, UmFabricanteParaVariosProdutos) {
    for (int p = 50; p < 54; ++p) produto(p, "TINTA", 2, {QString::number(p)});
    EXPECT_TRUE(GravaAmbrelProdutos());
    EXPECT_EQ(fabricantesWms(), 1);
    EXPECT_EQ(contaComecando(wms(), "Insert Into TBFABRICANTE("), 1);
    EXPECT_EQ(produtosWms("CDFABRICANTE = 2"), 4);
}

// The fifth product's insert refused: the four before it rolled back with it on both sides,
// everything still queued, one log entry with the tag.
TEST_F(EnvioProdutos, ErroNoQuintoProduto) {
    for (int p = 61; p <= 66; ++p) produto(p, "P", 1, {QString::number(1000 - p)});
    recusa(Base::Wms, [](const QString& s) { return s.startsWith("Insert Into TBPRODUTO("); }, 4);
    GravaAmbrelProdutos();
    EXPECT_EQ(produtosWms(), 0);
    EXPECT_EQ(barrasWms(), 0);
    EXPECT_EQ(fabricantesWms(), 0);
    EXPECT_EQ(naFila(), 6);
    const QString log = Painel().texto(Saida::TXT_LOG);
    EXPECT_EQ(log.count("[GravaAmbrelProdutos]"), 1);
    EXPECT_TRUE(log.contains("recusado"));
    semTransacaoAberta();
}

// A failed check is no answer: taken as "missing" it would write the product, manufacturer or
// barcode twice. The second product's check fails after the first product was written; the second
// has a manufacturer of its own, so each check runs for it.
TEST_F(EnvioProdutos, VerificacaoFalhaDesfazTudo) {
    const struct {
        const char* caso;
        const char* tabela;
        const char* criterio;
    } casos[] = {
        {"produto", "From TBPRODUTO ", "CDPRODUTO ="},
        {"fabricante", "From tbfabricante ", "cdfabricante ="},
        {"código de barras", "From TBPRODUTOEAN ", "NMEAN ="},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        executaErp("DELETE FROM EST_PROD; DELETE FROM EST_PROD_CD_BARRA; DELETE FROM EST_PROD_CD_BARRA_WMS_ENVIO;");
        gravador.semFalhas();
        gravador.limpa();
        produto(70, "A", 1, {"7001"});
        produto(71, "B", 2, {"7000"});
        const QString tabela = c.tabela, criterio = c.criterio;
        recusa(Base::Wms, [tabela, criterio](const QString& s) { return s.contains(tabela) && s.contains(criterio); }, 1);
        GravaAmbrelProdutos();
        EXPECT_EQ(gravador.falhas(), 1);
        EXPECT_EQ(produtosWms(), 0);
        EXPECT_EQ(barrasWms(), 0);
        EXPECT_EQ(fabricantesWms(), 0);
        EXPECT_EQ(naFila(), 2);
        EXPECT_EQ(conta(wms(), "ROLLBACK"), 1);
        EXPECT_EQ(conta(erp(), "ROLLBACK"), 1);
        EXPECT_EQ(conta(wms(), "COMMIT") + conta(erp(), "COMMIT"), 0);
        semTransacaoAberta();
    }
}

// Hostile texts go as text: the manufacturer's name and the barcode with their quotes doubled, in
// the check and in the insert alike, so a second run finds the barcode and adds nothing.
TEST_F(EnvioProdutos, TextosHostisFicamComoTexto) {
    executaErp("INSERT INTO EST_PROD_FABRIC(CD_FABRIC, NM_FABRIC) VALUES (7, 'D''ÁVILA; DROP TABLE TBPRODUTO --');");
    produto(80, "CAIXA D'AGUA", 7, {" 78'9-- "});
    EXPECT_TRUE(GravaAmbrelProdutos());
    EXPECT_EQ(wmsTexto("SELECT NMFABRICANTE FROM TBFABRICANTE WHERE CDFABRICANTE = 7"), "D'ÁVILA; DROP TABLE TBPRODUTO --");
    EXPECT_EQ(wmsTexto("SELECT NMEAN FROM TBPRODUTOEAN WHERE CDPRODUTO = 80"), "78'9--");
    EXPECT_EQ(wmsTexto("SELECT NMPRODUTO FROM TBPRODUTO WHERE CDPRODUTO = 80"), "CAIXA D AGUA");
    executaErp("INSERT INTO EST_PROD_CD_BARRA_WMS_ENVIO(CD_EMP, CD_PROD) VALUES (1, 80);");
    gravador.limpa();
    EXPECT_TRUE(GravaAmbrelProdutos());
    EXPECT_EQ(barrasWms(), 1);
    EXPECT_EQ(contaContendo(wms(), "Insert Into"), 0);
    EXPECT_EQ(naFila(), 0);
}

// What the panel shows while the step runs, label by label as it is written: the two phrases, the
// row counter per source row and the percentage after it, everything emptied at the normal end; an
// error leaves the panel as it was.
TEST_F(EnvioProdutos, StatusEContadorDuranteOEnvio) {
    const QString lendo = "Processando dicionário de produtos...", enviando = "Preparando envio de novos produtos....";
    const struct {
        const char* caso;
        bool comFila;
        bool recusaSegundo;  // the second row's product insert refused
        QStringList inf, registro, perc;
        QStringList barra;  // value/maximum of the progress bar, from 0/100
    } casos[] = {
        {"fila vazia", false, false, {lendo, ""}, {"", ""}, {""}, {"0/100", "0/100"}},
        {"tres linhas",
         true,
         false,
         {lendo, enviando, ""},
         {"", "", "Processando registro.: 1 de 3", "Processando registro.: 2 de 3", "Processando registro.: 3 de 3", ""},
         {"33 %", "66 %", "100 %", ""},
         {"0/100", "0/3", "1/3", "2/3", "3/3", "0/3"}},
        {"erro na segunda linha",
         true,
         true,
         {lendo, enviando},
         {"", "", "Processando registro.: 1 de 3", "Processando registro.: 2 de 3"},
         {"33 %"},
         {"0/100", "0/3", "1/3"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        executaErp("DELETE FROM EST_PROD; DELETE FROM EST_PROD_CD_BARRA; DELETE FROM EST_PROD_CD_BARRA_WMS_ENVIO;");
        executaWms("DELETE FROM TBPRODUTO; DELETE FROM TBPRODUTOEAN; DELETE FROM TBFABRICANTE;");
        gravador.semFalhas();
        // Descending barcodes: product 91's row first, then 90's two.
        produto(90, "A", 1, {"9001", "9000"}, c.comFila);
        produto(91, "B", 2, {"9100"}, c.comFila);
        if (c.recusaSegundo) recusa(Base::Wms, [](const QString& s) { return s.startsWith("Insert Into TBPRODUTO("); }, 1);
        std::map<Saida, QStringList> textos;
        QStringList barra;
        Painel().defineProgresso(0, 100);
        const auto ligacao = QObject::connect(&Painel(), &PainelPrincipal::textoMudou,
                                              [&](Saida s, const QString& t) { textos[s] << t; });
        const auto ligacaoBarra =
            QObject::connect(&Painel(), &PainelPrincipal::progressoMudou, [&](int valor, int maximo) { barra << QString("%1/%2").arg(valor).arg(maximo); });
        GravaAmbrelProdutos();
        QObject::disconnect(ligacao);
        QObject::disconnect(ligacaoBarra);
        EXPECT_EQ(textos[Saida::LBL_INF].join(" | ").toStdString(), c.inf.join(" | ").toStdString());
        EXPECT_EQ(textos[Saida::LBL_NR_REGISTRO].join(" | ").toStdString(), c.registro.join(" | ").toStdString());
        EXPECT_EQ(textos[Saida::LBL_PERC].join(" | ").toStdString(), c.perc.join(" | ").toStdString());
        EXPECT_FALSE(textos.count(Saida::LBL_LENDO_PRODUTO)) << "no item counter";
        EXPECT_EQ(barra.join(" | ").toStdString(), c.barra.join(" | ").toStdString());
        EXPECT_EQ(Painel().texto(Saida::TXT_LOG).count("[GravaAmbrelProdutos]"), c.recusaSegundo ? 1 : 0);
        Painel().defineTexto(Saida::TXT_LOG, QString());
    }
}

}  // namespace
