// The stock check's three actions broken off at every statement (refused, link cut) and killed at
// several points: each leaves its database all or nothing, per product for the stock requests.
// Each action writes one database only (the order and the undo the ERP, the requests the WMS).
#include "screens/conferencia_estoque.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "support/filho_processo.h"
#include "support/gravador_comandos.h"
#include "support/teste_tela.h"
#include <functional>

namespace {

// Items of the entry order action 1 writes, one pair per product; 104 and 105 are the two products
// SetUp seeds, and verifica(1) expects exactly two item rows from them.
const QVector<ItemOrdemEntrada> Itens = {{104, 6}, {105, 5}};
// Products whose stock requests action 2 rewrites; semeia gives each one request with MOTIVO 7,
// and verifica(2) expects each to end with exactly one row, old or new.
const QVector<qint32> Pedidos = {101, 102, 104, 105, 106};

// The action as the screen runs it, by its menu number.
void executaAcao(int acao) {
    // Any number other than 1 to 3 runs nothing, so the databases stay as seeded.
    switch (acao) {
    case 1: GravaOrdemEntrada(1, Itens); break;
    case 2: IgualaEstoqueWms(Pedidos); break;
    // Product 104 has two seeded movements, CD_IMP 1 and the later CD_IMP 3 (QT_ANT 6), so a full
    // undo removes CD_IMP 3 and takes QT_EST from 10 back to 6, the "0/6" that verifica(3)
    // accepts.
    case 3: DesfazUltimoAjuste(1, 104); break;
    default: break;
    }
}

// The child mode that FilhoMortoEmVariosPontos runs: it opens both databases itself and exits with
// 2 when either fails, so that case is told apart from a clean 0. It clears the recorder so the
// count covers the action alone. The registration runs during static initialisation, before any
// test, and the bool only holds its result.
[[maybe_unused]] const bool modoAcao = RegistraModoFilho(QStringLiteral("acao-estoque"), [](GravadorComandos& gravador, const QStringList& a) {
    if (!ConectaErp() || !ConectaWms()) return 2;
    gravador.limpa();
    // With no argument, value(0) is empty and toInt gives 0, which executaAcao ignores.
    executaAcao(a.value(0).toInt());
    G().ConexaoERP().fecha();
    G().ConexaoWMS().fecha();
    return 0;
});

class SegurancaAcoesEstoque : public TesteDeTela {
protected:
    void SetUp() override {
        TesteDeTela::SetUp();
        // These rows outlive every attempt: semeia never clears them, so all actions share branch
        // 1, products 104 and 105 with stock 10 and 7, and the two WMS adjustment imports of 104.
        executaErp(
            "INSERT INTO PRC_FILIAL (CD_EMP, CD_FILIAL, NM_FANT, FILIAL_MTZ, FLAG_OPERADOR_LOG) VALUES (1, 1, 'CENTRAL', 1, 0);"
            "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD) VALUES (1, 104, 'D'), (1, 105, 'E');"
            "INSERT INTO EST_PROD_CPL (CD_EMP, CD_FILIAL, CD_PROD, QT_EST, PRAT, GAV) VALUES (1, 1, 104, 10, 1, 1), (1, 1, 105, 7, 1, 1);"
            "INSERT INTO EST_PROD_IMP_AJUSTE_WMS (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_EST) VALUES (1, 1, 1, 104, 6), (1, 1, 3, 104, 10);");
        semeia();
    }
    // The state every attempt starts from.
    void semeia() {
        // Clears every table action 1 writes and restores 104's two movements and its stock of 10,
        // so each attempt starts from "0/0/0/0/0" for action 1 and "1/10" for action 3.
        executaErp("DELETE FROM EST_WMS_ENT_VORTELO; DELETE FROM EST_WMS_ENT_VORTELO_IT; DELETE FROM EST_WMS_ENT_VORTELO_EST_WMS_ENT;"
                   "DELETE FROM EST_WMS_ENT_IT; DELETE FROM EST_WMS_ENT; DELETE FROM EST_WMS_ENT_PEND; DELETE FROM EST_PROD_IMP;"
                   "INSERT INTO EST_PROD_IMP (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_ANT, QT_IMP, DT_CAD) VALUES "
                   "(1, 1, 1, 104, 0, 6, '2026-10-01 00:00:00'), (1, 1, 3, 104, 6, 4, '2026-11-05 00:00:00');"
                   "UPDATE EST_PROD_CPL SET QT_EST = 10 WHERE CD_PROD = 104");
        executaWms("DELETE FROM EstoqueIntegracao;"
                   "INSERT INTO EstoqueIntegracao (CODPRODUTO, MOTIVO) VALUES (101, 7), (102, 7), (104, 7), (105, 7), (106, 7)");
    }
    // What must hold after the action broke off anywhere; empty when it does.
    std::string verifica(int acao) {
        if (acao == 1) {
            const QString s = valorSql(bases::Tipo::Erp,
                                       "SELECT (SELECT COUNT(*) FROM EST_WMS_ENT_VORTELO) || '/' || (SELECT COUNT(*) FROM "
                                       "EST_WMS_ENT_VORTELO_IT) || '/' || (SELECT COUNT(*) FROM EST_WMS_ENT_VORTELO_EST_WMS_ENT) || '/' || "
                                       "(SELECT COUNT(*) FROM EST_WMS_ENT_IT) || '/' || (SELECT COUNT(*) FROM EST_WMS_ENT_PEND)")
                                  .toString();
            // The only states accepted are nothing written and the whole order: one header, two
            // items, one link, two entry items and one pending row. A header alone gives
            // "1/0/0/0/0" and fails.
            return s == "0/0/0/0/0" || s == "1/2/1/2/1" ? "" : "order in part: " + s.toStdString();
        }
        if (acao == 2) {
            // Counts per product in product order, e.g. "101:1 102:1 104:1 105:1 106:1"; a product
            // with no request drops out of the list and a doubled one shows ":2", so both fail.
            // MOTIVO is not read, so old and new requests count alike.
            const QString s = valorSql(bases::Tipo::Wms,
                                       "SELECT GROUP_CONCAT(CODPRODUTO || ':' || n, ' ') FROM (SELECT CODPRODUTO, COUNT(*) AS n FROM "
                                       "EstoqueIntegracao GROUP BY CODPRODUTO ORDER BY CODPRODUTO)")
                                  .toString();
            return s == "101:1 102:1 104:1 105:1 106:1" ? "" : "requests: " + s.toStdString();
        }
        const QString s = valorSql(bases::Tipo::Erp, "SELECT (SELECT COUNT(*) FROM EST_PROD_IMP WHERE CD_IMP = 3) || '/' || "
                                                     "(SELECT QT_EST FROM EST_PROD_CPL WHERE CD_PROD = 104)")
                              .toString();
        // A movement removed while the stock stays at 10 gives "0/10", and the stock moved while
        // the movement stays gives "1/6"; both fail.
        return s == "1/10" || s == "0/6" ? "" : "undo in part: " + s.toStdString();
    }
    // The state a clean run leaves.
    std::string feito(int acao) {
        // feito checks that a clean run really wrote, so an action that does nothing cannot pass
        // verifica trivially.
        if (acao == 1) return contaLinhas(bases::Tipo::Erp, "EST_WMS_ENT_VORTELO") == 1 ? "" : "no order";
        if (acao == 2) return contaLinhas(bases::Tipo::Wms, "EstoqueIntegracao", "MOTIVO = 7") == 0 ? "" : "old requests";
        return contaLinhas(bases::Tipo::Erp, "EST_PROD_IMP", "CD_IMP = 3") == 0 ? "" : "not undone";
    }
    void reconecta() {
        // Closing and reconnecting keeps any transaction or injected state of the last attempt out
        // of the next one.
        G().ConexaoERP().fecha();
        G().ConexaoWMS().fecha();
        conecta();
    }
};

TEST_F(SegurancaAcoesEstoque, FalhaEmCadaOperacao) {
    int pontos = 0;
    for (int acao = 1; acao <= 3; ++acao) {
        SCOPED_TRACE(acao);
        GravadorComandos gravador;
        semeia();
        reconecta();
        gravador.limpa();
        // A clean run first, with the recorder just cleared, so total is the number of statements
        // the action issues; each of them then becomes a failure point.
        executaAcao(acao);
        const int total = gravador.operacoes();
        EXPECT_EQ(feito(acao), "");
        // ASSERT ends the whole test, so the later actions are not tried when this one issues too
        // few statements.
        ASSERT_GT(total, 2);
        for (int n = 1; n <= total; ++n) {
            for (bool corte : {false, true}) {
                SCOPED_TRACE(testing::Message() << "operation " << n << (corte ? " cut" : " refused"));
                semeia();
                reconecta();
                // Clears the previous attempt's failure before counting starts, so only statement
                // n of this run fails.
                gravador.semFalhas();
                gravador.limpa();
                if (corte) gravador.corta(GravadorComandos::operacao(n));
                else gravador.recusa(GravadorComandos::operacao(n));
                try {
                    executaAcao(acao);
                } catch (const ProgramaEncerrado&) {
                    ADD_FAILURE() << "the program ended";
                }
                // Failures are lifted before the checks, so verifica's own queries are not refused
                // or cut.
                gravador.semFalhas();
                EXPECT_EQ(verifica(acao), "");
                EXPECT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Encerramento), 0);
                // Whatever the action opened must have been closed or rolled back on both
                // connections.
                EXPECT_FALSE(G().ConexaoERP().emTransacao());
                EXPECT_FALSE(G().ConexaoWMS().emTransacao());
                ++pontos;
            }
        }
        std::printf("acao %d: %d pontos de falha\n", acao, total);
    }
    EXPECT_GT(pontos, 0);
}

TEST_F(SegurancaAcoesEstoque, VerificacoesNaoSaoCegas) {
    executaErp("INSERT INTO EST_WMS_ENT_VORTELO (CD_CTR, CD_USU) VALUES (1, 1)");
    EXPECT_NE(verifica(1), "") << "a header without items";
    executaWms("DELETE FROM EstoqueIntegracao WHERE CODPRODUTO = 104");
    EXPECT_NE(verifica(2), "") << "a product left without request";
    executaWms("INSERT INTO EstoqueIntegracao (CODPRODUTO) VALUES (105)");
    EXPECT_NE(verifica(2), "");
    executaErp("DELETE FROM EST_PROD_IMP WHERE CD_IMP = 3");
    EXPECT_NE(verifica(3), "") << "the movement gone, the stock not taken back";
}

TEST_F(SegurancaAcoesEstoque, FilhoMortoEmVariosPontos) {
    for (int acao = 1; acao <= 3; ++acao) {
        SCOPED_TRACE(acao);
        semeia();
        // Point 0 runs the child to the end; its operation count sets the range over which the
        // kill points are spread.
        const ResultadoFilho limpo = RodaFilho(QStringLiteral("acao-estoque"), pasta(), 0, {QString::number(acao)});
        ASSERT_EQ(limpo.codigo, 0) << limpo.erros.toStdString();
        EXPECT_EQ(feito(acao), "");
        ASSERT_GT(limpo.operacoes, 2);
        const QList<int> pontos = PontosEspalhados(limpo.operacoes, 6);
        for (int p : pontos) {
            SCOPED_TRACE(p);
            semeia();
            const ResultadoFilho r = RodaFilho(QStringLiteral("acao-estoque"), pasta(), p, {QString::number(acao)});
            // Each run must end killed at p; verifica then reads the databases from the parent,
            // after the child is gone.
            EXPECT_TRUE(r.morto) << r.erros.toStdString();
            EXPECT_EQ(verifica(acao), "");
        }
        std::printf("acao %d: %d operacoes, morto em %d pontos\n", acao, limpo.operacoes, int(pontos.size()));
    }
}

}  // namespace
