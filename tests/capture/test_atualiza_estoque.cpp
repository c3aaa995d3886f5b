/*
 * Tests AtualizaEstoque(quantity, product, branch), which adds a quantity to QT_EST of one
 * product's stock row in one branch after checking the unit the product is bought in. The fixture
 * seeds product 123 with 10 in branch 1 and 50 in branch 2. posta turns a raised db::ErroBanco
 * into a return value, so a refusal and a plain False result can be told apart. The tests cover
 * which unit types refuse a fraction, that only QT_EST changes and no transaction is opened, the
 * product code in the message, the unit check coming before the row check, and failures that give
 * False without raising.
 */
#include "capture/atualiza_estoque.h"
#include "shared/estado.h"
#include "support/interacao_roteirizada.h"
#include "support/semeadura.h"
#include "support/teste_etapa.h"

using bases::Tipo;

namespace {

// Expected start of the refusal text; the product code and description follow it, the code
// zero-padded to five digits (123 gives 00123) but never cut (1234567 stays whole).
const QString Detalhe = QStringLiteral("Produto não poderá ser movimentado fracionado,\r\npois a unidade de medida não permite.\r\n");

// Product 123 PARAFUSO with a stock row of 10 in branch 1.
class PostagemEstoque : public TesteDeEtapa {
protected:
    void SetUp() override {
        TesteDeEtapa::SetUp();
        // CD_UN_CP 1 points the product at unit control 1, the EST_PROD_UN_MED row the cases below
        // replace; branch 2's row shows whether a posting touches only its own branch.
        executaErp(SqlUnidades() +
                   "INSERT INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD, CD_UN_CP) VALUES (1, 123, 'PARAFUSO', 1);"
                   "INSERT INTO EST_PROD_CPL(CD_EMP, CD_FILIAL, CD_PROD, QT_EST, VLR_CUSTO, PRAT, GAV) VALUES (1, 1, 123, 10, 4.5, 2, 3);"
                   "INSERT INTO EST_PROD_CPL(CD_EMP, CD_FILIAL, CD_PROD, QT_EST, VLR_CUSTO) VALUES (1, 2, 123, 50, 1);");
        // Forgets the seeding statements, so the statement counts in the tests see only what the
        // posting issued.
        gravador.limpa();
    }
    double estoque(int filial = 1) {
        return valorSql(Tipo::Erp, QString("SELECT QT_EST FROM EST_PROD_CPL WHERE CD_FILIAL = %1 AND CD_PROD = 123").arg(filial)).toDouble();
    }
    // The error the posting raised, number 0 when none.
    db::ErroBanco posta(double qt, qint32 produto = 123, qint32 filial = 1, bool* resultado = nullptr) {
        try {
            const bool r = AtualizaEstoque(qt, produto, filial);
            // Written only when no error was raised, so after a refusal the caller's starting
            // value is left as it was.
            if (resultado) *resultado = r;
        } catch (const db::ErroBanco& e) {
            return e;
        }
        return {};
    }
    InteracaoRoteirizada ui;
};

// Unit type 0, a NULL type or no unit row refuse a positive fraction. A negative fraction with
// type 0 still passes, as do whole numbers, zero, and types 1 and 7.
TEST_F(PostagemEstoque, UnidadeDecideSeAFracaoPassa) {
    struct Caso {
        const char* nome;
        const char* unidade;  // the product's unit row: "0", "1", "NULL" type, or "" for none
        double quantidade;
        bool recusada;
    };
    const Caso casos[] = {
        {"inteira, fração", "0", 2.5, true},     {"inteira, inteiro", "0", 3, false},
        {"inteira, fração negativa", "0", -2.5, false}, {"fracionada", "1", 2.5, false},
        {"outro tipo", "7", 0.25, false},        {"tipo nulo", "NULL", 2.5, true},
        {"sem unidade", "", 2.5, true},          {"zero", "0", 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from no unit row and 10 in stock, so one case's unit or posting never
        // leaks into the next.
        executaErp(QString("DELETE FROM EST_PROD_UN_MED; UPDATE EST_PROD_CPL SET QT_EST = 10 WHERE CD_FILIAL = 1;") +
                   (QString(c.unidade).isEmpty() ? QString()
                                                 : QString("INSERT INTO EST_PROD_UN_MED(CD_EMP, CD_CTR_UN, TP_UN) VALUES (1, 1, %1);").arg(c.unidade)));
        // Cleared so that the comparison below sees only this case's message and not one left over
        // from an earlier case.
        G().DetalheErroEstoque.clear();
        bool resultado = false;
        const db::ErroBanco e = posta(c.quantidade, 123, 1, &resultado);
        if (c.recusada) {
            EXPECT_EQ(e.numero(), 9999);
            EXPECT_EQ(e.origem(), "Erro atualização de estoque");
            EXPECT_EQ(e.descricao(), Detalhe + "00123 PARAFUSO");
            EXPECT_EQ(G().DetalheErroEstoque, e.descricao());
            EXPECT_DOUBLE_EQ(estoque(), 10);
        } else {
            EXPECT_EQ(e.numero(), 0) << e.descricao().toStdString();
            EXPECT_TRUE(resultado);
            EXPECT_DOUBLE_EQ(estoque(), 10 + c.quantidade);
        }
        // Branch 2's row stays at its seeded 50 in every case.
        EXPECT_DOUBLE_EQ(estoque(2), 50) << "only the branch asked for";
    }
}

// Makes unit 1 fractional so that 2.5 passes: 10 + 2.5 = 12.5, with cost 4.5, shelf 2 and drawer 3
// left as seeded.
TEST_F(PostagemEstoque, SoOEstoqueMudaESemTransacaoPropria) {
    executaErp("UPDATE EST_PROD_UN_MED SET TP_UN = 1 WHERE CD_CTR_UN = 1");
    gravador.limpa();
    EXPECT_EQ(posta(2.5).numero(), 0);
    EXPECT_EQ(linhas(executaErp("SELECT QT_EST, VLR_CUSTO, PRAT, GAV FROM EST_PROD_CPL WHERE CD_FILIAL = 1")), "12.5|4.5|2|3");
    const QStringList feitos = erp();
    // The posting opens, commits and rolls back nothing of its own.
    EXPECT_EQ(conta(feitos, "BEGIN") + conta(feitos, "COMMIT") + conta(feitos, "ROLLBACK"), 0);
    EXPECT_EQ(conta(feitos, "UPDATE EST_PROD_CPL SET QT_EST = QT_EST + 2.5 Where  CD_PROD = 123 AND CD_FILIAL = 1 AND CD_EMP = 1"), 1)
        << feitos.join("\n").toStdString();
    // Inside the caller's transaction: its roll back takes the posting with it.
    G().ConexaoERP().iniciaTransacao();
    EXPECT_EQ(posta(1).numero(), 0);
    // Rolling back the caller's transaction undoes the +1, so the stock goes back to 12.5.
    G().ConexaoERP().desfazTransacao();
    EXPECT_DOUBLE_EQ(estoque(), 12.5);
}

TEST_F(PostagemEstoque, CodigoLongoSaiInteiroNoDetalhe) {
    executaErp("INSERT INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD, CD_UN_CP) VALUES (1, 1234567, 'ARRUELA', 1)");
    EXPECT_EQ(posta(0.5, 1234567).descricao(), Detalhe + "1234567 ARRUELA");
}

// Branch 3 has no stock row. A fraction is still refused with 9999 by the unit check, while a
// whole number or zero gets 3021 from the row lookup, and no UPDATE is issued.
TEST_F(PostagemEstoque, SemLinhaDeEstoqueFalhaDepoisDaUnidade) {
    EXPECT_EQ(posta(2.5, 123, 3).numero(), 9999) << "the unit check comes first";
    EXPECT_EQ(posta(3, 123, 3).numero(), 3021);
    EXPECT_EQ(posta(0, 123, 3).numero(), 3021) << "even for nothing to post";
    EXPECT_EQ(contaComecando(erp(), "UPDATE"), 0);
}

// A write that fails, or a check that could not be read, gives False without raising or writing.
TEST_F(PostagemEstoque, FalhaDaAlteracaoOuDaConsultaDaFalse) {
    // One at a time, the stock UPDATE, the unit query and the query reading ISNULL(VLR_CUSTO,0)
    // are refused by the database.
    for (const char* alvo : {"UPDATE EST_PROD_CPL", "EST_PROD_UN_MED.TP_UN", "ISNULL(VLR_CUSTO,0)"}) {
        SCOPED_TRACE(alvo);
        // Drops the previous target's refusal, so only this iteration's statement fails.
        gravador.semFalhas();
        gravador.limpa();
        recusa(Base::Erp, [&](const QString& s) { return s.contains(alvo); });
        bool resultado = true;
        EXPECT_EQ(posta(3, 123, 1, &resultado).numero(), 0);
        EXPECT_FALSE(resultado);
        EXPECT_DOUBLE_EQ(estoque(), 10);
    }
}

}  // namespace
