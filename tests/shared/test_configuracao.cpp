/*
 * Tests for BuscaConfiguracao and for the deposit and stock lookups, run against the ERP and WMS
 * test databases. SetUp connects both with CodigoEmpresa 1, so each configuration row inserted
 * with CD_EMP 1 belongs to the company the lookups ask for. Besides the value returned, the tests
 * check a side effect: a known form reading a key for the first time registers it in
 * GLB_CHAVE_FRM. They also check that null values reach the error dialog through ui.
 */
#include "shared/conexao_banco.h"
#include "shared/configuracao.h"
#include "shared/estado.h"
#include "support/bases_teste.h"
#include "support/interacao_roteirizada.h"

using bases::Tipo;
using Pedido = InteracaoRoteirizada::Pedido;

namespace {

class Configuracao : public TesteComBases {
protected:
    void SetUp() override {
        TesteComBases::SetUp();
        ReiniciaEstado();
        G().CodigoEmpresa = 1;
        ASSERT_TRUE(ConectaErp());
        ASSERT_TRUE(ConectaWms());
    }
    void TearDown() override {
        ReiniciaEstado();
        TesteComBases::TearDown();
    }
    // Counts GLB_CHAVE_FRM rows for one key. The key is pasted into the SQL text between single
    // quotes, so it must not contain a quote.
    long long registros(const QString& chave) {
        return contaLinhas(Tipo::Erp, "GLB_CHAVE_FRM", "CD_CHAVE = '" + chave + "'");
    }
    InteracaoRoteirizada ui;
};

TEST_F(Configuracao, SemLinhaDevolveVazioERegistraUmaVez) {
    // A missing key returns an empty string and registers one row. That row is stored trimmed,
    // under the form name upper-cased to VORTELO, with TIPO_PARAMETRO 0.
    EXPECT_EQ(BuscaConfiguracao("Vortelo", " BLOQUEAR_RETORNO_ENTRADA ", 0, 0), "");
    ASSERT_EQ(registros("BLOQUEAR_RETORNO_ENTRADA"), 1);
    const auto linha = executaErp("SELECT F.NM_FRM, C.CD_CHAVE, C.TIPO_PARAMETRO FROM GLB_CHAVE_FRM C "
                                  "JOIN GLB_FRMS F ON F.CD_FRM = C.CD_FRM");
    EXPECT_EQ(linha[0][0].toString(), "VORTELO");
    EXPECT_EQ(linha[0][1].toString(), "BLOQUEAR_RETORNO_ENTRADA") << "stored trimmed";
    EXPECT_EQ(linha[0][2].toInt(), 0);

    executaErp("INSERT INTO PRC_EMP_CONFIG(CD_EMP, CD_CHAVE, VALOR) VALUES (1, 'BLOQUEAR_RETORNO_ENTRADA', '1')");
    // Once the company row exists, the same read returns its value and adds no second registration
    // row.
    EXPECT_EQ(BuscaConfiguracao("Vortelo", "BLOQUEAR_RETORNO_ENTRADA", 0, 0), "1");
    EXPECT_EQ(registros("BLOQUEAR_RETORNO_ENTRADA"), 1) << "the second read registers nothing";
}

// OUTRA_TELA still gets the value but registers nothing, while FRM_VORTELO registers the key.
TEST_F(Configuracao, FormularioDesconhecidoNaoRegistra) {
    executaErp("INSERT INTO PRC_EMP_CONFIG(CD_EMP, CD_CHAVE, VALOR) VALUES (1, 'X', 'S')");
    EXPECT_EQ(BuscaConfiguracao("OUTRA_TELA", "X", 0, 0), "S");
    EXPECT_EQ(contaLinhas(Tipo::Erp, "GLB_CHAVE_FRM"), 0);
    EXPECT_EQ(BuscaConfiguracao("FRM_VORTELO", "X", 0, 0), "S");
    EXPECT_EQ(registros("X"), 1);
}

// With level 1 the row for the given branch is read: branch 5 gives "cinco", branch 0 gives
// "zero", and branch 7 has no row so it gives empty. Level 2 ignores the branch, so the result may
// be either row.
TEST_F(Configuracao, NiveisDeFilial) {
    executaErp("INSERT INTO PRC_FILIAL_CONFIG(CD_EMP, CD_FILIAL, CD_CHAVE, VALOR) VALUES "
               "(1, 0, 'TIPO_AJUSTE_ESTOQUE_WMS', 'zero'), (1, 5, 'TIPO_AJUSTE_ESTOQUE_WMS', 'cinco')");
    EXPECT_EQ(BuscaConfiguracao("FRM_VORTELO", "TIPO_AJUSTE_ESTOQUE_WMS", 1, 5), "cinco");
    EXPECT_EQ(BuscaConfiguracao("FRM_VORTELO", "TIPO_AJUSTE_ESTOQUE_WMS", 1, 0), "zero");
    EXPECT_EQ(BuscaConfiguracao("FRM_VORTELO", "TIPO_AJUSTE_ESTOQUE_WMS", 1, 7), "");
    const QString qualquer = BuscaConfiguracao("FRM_VORTELO", "TIPO_AJUSTE_ESTOQUE_WMS", 2, 7);
    EXPECT_TRUE(qualquer == "zero" || qualquer == "cinco") << "level 2 reads the key in any branch";
    // The last statement recorded does not name CD_FILIAL. The registration it made stored
    // TIPO_PARAMETRO 1.
    EXPECT_EQ(G().UltimoSQL.contains("CD_FILIAL"), false) << "the last statement is the registration check";
    EXPECT_EQ(executaErp("SELECT TIPO_PARAMETRO FROM GLB_CHAVE_FRM")[0][0].toInt(), 1);
}

TEST_F(Configuracao, ValorNuloVaiAoDialogoEDevolveVazio) {
    // A NULL VALUE is reported through the error dialog with the null-field explanation, and the
    // lookup returns an empty string.
    executaErp("INSERT INTO PRC_EMP_CONFIG(CD_EMP, CD_CHAVE, VALOR) VALUES (1, 'NULO', NULL)");
    EXPECT_EQ(BuscaConfiguracao("Vortelo", "NULO", 0, 0), "");
    ASSERT_EQ(ui.quantos(Pedido::Erro), 1);
    EXPECT_TRUE(ui.ultimo(Pedido::Erro)->erro.explicacao.contains("Campo no banco de dados se encontra nulo."));
}

TEST_F(Configuracao, FilialDepositoAuxiliar) {
    executaErp("INSERT INTO PRC_FILIAL_DEPOSITO(CD_EMP, CD_FILIAL, CD_CTR_DEPO) VALUES (1, 3, 30);"
               "INSERT INTO PRC_FILIAL_DEPOSITO_AUXILIAR(CD_EMP, CD_CTR_DEPO, CD_CTR_DEPO_AUX, CD_FILIAL_DEPO_AUX) "
               "VALUES (1, 30, 31, 9);"
               "INSERT INTO PRC_FILIAL_DEPOSITO_AUXILIAR_EST_PROD(CD_EMP, CD_CTR_DEPO_AUX, CD_PROD) VALUES (1, 31, 123)");
    // Product 123 in branch 3 goes through deposit 30 to auxiliary deposit 31, whose branch is 9.
    // Product 124 is not listed for deposit 31, and branch 4 has no deposit, so both of those
    // return the branch passed in.
    EXPECT_EQ(FilialDepositoAuxiliar(123, 3), 9);
    EXPECT_EQ(FilialDepositoAuxiliar(124, 3), 3) << "no auxiliary deposit holds that product";
    EXPECT_EQ(FilialDepositoAuxiliar(123, 4), 4);
}

TEST_F(Configuracao, BuscaEstoquePelaFuncaoDoWms) {
    // Stock comes from the WMS function UFD_BUSCA_QT_EST_PROD_PAD. Its body returns a row only for
    // arguments (1, 0, 123), and 10.5 in stock minus 2 pending gives 8.5. The query runs at
    // read-uncommitted isolation and passes the lookup's arguments in that order. Product 999
    // matches no row and gives 0 without any dialog.
    executaWms("INSERT OR REPLACE INTO vt_objetos(nome, tipo, corpo) VALUES ('UFD_BUSCA_QT_EST_PROD_PAD', 'F', "
               "'SELECT 10.5 AS QT_EST_FIL, 2 AS QT_PEND_SAI WHERE ?1 = 1 AND ?2 = 0 AND ?3 = 123')");
    EXPECT_DOUBLE_EQ(BuscaEstoque(0, 123, 1, 0, 0), 8.5);
    EXPECT_TRUE(G().UltimoSQL.contains("From  UFD_BUSCA_QT_EST_PROD_PAD(1,0,123)")) << G().UltimoSQL.toStdString();
    EXPECT_TRUE(G().UltimoSQL.startsWith("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
    EXPECT_DOUBLE_EQ(BuscaEstoque(0, 999, 1, 0, 0), 0) << "no row";
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0);

    executaWms("UPDATE vt_objetos SET corpo = 'SELECT NULL AS QT_EST_FIL, 0 AS QT_PEND_SAI' "
               "WHERE nome = 'UFD_BUSCA_QT_EST_PROD_PAD'");
    G().ConexaoWMS().fecha();
    ASSERT_TRUE(ConectaWms());
    ui.respostasErro = {"REPETIR"};
    // A NULL stock quantity produces exactly one dialog, and the lookup returns 0.
    EXPECT_DOUBLE_EQ(BuscaEstoque(0, 123, 1, 0, 0), 0) << "a null quantity goes to the dialog and gives 0";
    EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
}

}  // namespace
