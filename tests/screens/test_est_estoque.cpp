// The stock check: each product's ERP stock beside its WMS stock for one branch, the filters, the
// product box, the import file, the marks and the grid's three corrective actions.
#include "platform/ui/grade_flex.h"
#include "platform/ui/lista_selecao.h"
#include "screens/conferencia_estoque.h"
#include "screens/ui/cons_ref_prod.h"
#include "screens/ui/est_estoque.h"
#include "screens/ui/glb_consulta.h"
#include "shared/estado.h"
#include "support/gravador_comandos.h"
#include "support/teste_tela.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

using Pedido = InteracaoRoteirizada::Pedido;

namespace {

// Pale red marks a divergent row. Every expected row below ends in "*" except LinhaC, whose stocks
// are 10 on both sides.
const QColor Divergente(0xFF, 0xC0, 0xC0);

// The data rows, the mark first, "|*" after a tinted row.
std::string linhas(const GradeFlex& g) { return LinhasTingidas(g, Divergente, true); }

// Branch 1's products, one street and drawer, ordered by description: A -5/5, B 1.5/15, C 10/10,
// D 10/4, E 7/2, F 3/none, G 2/-1; product 12 exists (for "12A"), 20 and 21 share a barcode.
class ConferenciaEstoque : public TesteDeTela {
protected:
    // Each test starts from this data. The expected rows LinhaA to LinhaG are derived from the
    // quantities here, so changing a value means changing the matching expected row.
    void SetUp() override {
        TesteDeTela::SetUp();
        // Three branches are seeded, yet LimparEDesenho expects two in the branch list.
        // IGN_CD_PROD_INT 1 makes the box take product codes; the PLU test sets it to 0. Every
        // branch-1 product sits on shelf 1, drawer 1, which has one address, so each gets one grid
        // row. The undo test removes 104's adjustments newest first: CD_IMP 3, then 2 from the
        // same day, then 1.
        executaErp(
            "INSERT INTO PRC_EMP (CD_EMP, NM_EMP, IGN_CD_PROD_INT) VALUES (1, 'EMPRESA', 1);"
            "INSERT INTO PRC_FILIAL (CD_EMP, CD_FILIAL, NM_FANT, FILIAL_MTZ, FLAG_OPERADOR_LOG) VALUES "
            "(1, 1, 'CENTRAL', 1, 0), (1, 2, 'DEPOSITO NORTE', 0, 1), (1, 3, 'LOJA', 0, 0);"
            "INSERT INTO EST_PROD_PRT_GVT (CD_EMP, CD_PRT, CD_GVT, ENDERECO) VALUES (1, 1, 1, '01.01'), (1, 1, 2, '01.02');"
            "INSERT INTO EST_ARV_MERC_LINHA (CD_EMP, CD_ARV_MERC_LINHA, DS_ARV_MERC_LINHA) VALUES (1, 1, 'FIXAÇÃO'), (1, 2, 'PINTURA');"
            "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD) VALUES (1, 101, 'A NEGATIVO'), (1, 102, 'B DECIMAL'), "
            "(1, 103, 'C IGUAL'), (1, 104, 'D FALTA DEZ QUATRO'), (1, 105, 'E FALTA SETE DOIS'), (1, 106, 'F SEM WMS'), "
            "(1, 107, 'G WMS NEGATIVO'), (1, 12, 'DOZE'), (1, 20, 'VINTE'), (1, 21, 'VINTE E UM'), (1, 201, 'H OUTRA FILIAL');"
            "INSERT INTO EST_PROD_CPL (CD_EMP, CD_FILIAL, CD_PROD, QT_EST, PRAT, GAV) VALUES (1, 1, 101, -5, 1, 1), "
            "(1, 1, 102, 1.5, 1, 1), (1, 1, 103, 10, 1, 1), (1, 1, 104, 10, 1, 1), (1, 1, 105, 7, 1, 1), (1, 1, 106, 3, 1, 1), "
            "(1, 1, 107, 2, 1, 1), (1, 2, 201, 8, 1, 1);"
            "INSERT INTO EST_PROD_EST_ARV_MERCADOLOGICA (CD_EMP, CD_PROD, CD_ARV_MERC_LINHA) VALUES (1, 101, 1), (1, 102, 1), "
            "(1, 103, 2), (1, 104, 1), (1, 105, 1), (1, 106, 1), (1, 107, 1), (1, 201, 1);"
            "INSERT INTO EST_PROD_CD_BARRA (CD_EMP, CD_PROD, CD_BARRA) VALUES (1, 20, '7891000100103'), (1, 21, '7891000100103');"
            // 104: two adjustments on one day (the later number wins) and an older one.
            "INSERT INTO EST_PROD_IMP (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_ANT, QT_IMP, DT_CAD) VALUES "
            "(1, 1, 1, 104, 0, 2, '2026-10-01 00:00:00'), (1, 1, 3, 104, 2, 4, '2026-11-05 00:00:00'), "
            "(1, 1, 2, 104, 6, 1, '2026-11-05 00:00:00');"
            "INSERT INTO EST_PROD_IMP_AJUSTE_WMS (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_EST) VALUES "
            "(1, 1, 1, 104, 2), (1, 1, 2, 104, 7), (1, 1, 3, 104, 6);");
        // WMS quantities are summed per product: 102 has two lots, 10 + 5 = 15, hence LinhaB's 15
        // against 1.5. 106 has no row and shows 0, and 107 shows -1. Of 101's two segregation
        // records, the later one fills LinhaA's date and user cells.
        executaWms(
            "INSERT INTO ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE) VALUES ('101', '', 'A', 5), ('102', '', 'A', 10), "
            "('102', 'L2', 'B', 5), ('103', '', 'A', 10), ('104', '', 'A', 4), ('105', '', 'A', 2), ('107', '', 'A', -1), "
            "('201', '', 'A', 8);"
            "INSERT INTO EstoqueSegregado (codproduto, Data, Usuario) VALUES ('101', '2026-11-03 08:30:00', 'ANA'), "
            "('101', '2026-10-01 10:00:00', 'BETO');");
    }

    // Opens the screen, runs `acao` on it, closes it.
    void naTela(const std::function<void(EST_ESTOQUE&)>& acao) {
        // The handler is registered before exec because exec blocks. It runs once the screen is
        // modal, and closing the screen ends exec, so naTela returns with whatever the lambda
        // captured.
        quandoModal([&](QWidget* m) {
            acao(static_cast<EST_ESTOQUE&>(*m));
            m->close();
        });
        // A fresh screen on each call, so widget state never passes from one case to the next.
        // Database changes do persist.
        EST_ESTOQUE tela;
        tela.exec();
    }
    // Adds one branch to the selection without clearing others. IndicePorDado finds the list index
    // whose item data equals the branch code.
    static void marcaFilial(EST_ESTOQUE& t, int filial) { t.LST_FILIAL->setSelected(IndicePorDado(*t.LST_FILIAL, filial), true); }
    // The default, true, matches the screen's initial state. With branch 1 that yields six rows,
    // all but LinhaC.
    static void pesquisaFilial1(EST_ESTOQUE& t, bool soDivergentes = true) {
        marcaFilial(t, 1);
        t.ChkSomenteProdutosComDivergencia->setChecked(soDivergentes);
        clica(&t, "CmdPesquisar");
    }
    // Column 2 holds the zero-padded code, "000104", which toInt reads as 104. Row 0 is the
    // header, so the scan starts at 1. Only the first match is returned, which matters for a
    // product listed at two addresses; the result is -1 when the product is absent.
    static int linhaDoProduto(const GradeFlex& g, int produto) {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 2).toInt() == produto) return r;
        return -1;
    }
    // The model is indexed one lower than the grid's rows. Column 3 puts the double click on the
    // description cell rather than on the mark.
    static void duploClique(GradeFlex& g, int r) {
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.visualRect(g.model()->index(r - 1, 3)).center());
    }
    // Statements seen on a connection whose text holds `trecho`.
    void conta(db::Conexao& c, const char* trecho, int& n) {
        // The bool from contains adds 0 or 1 for each statement. `n` is captured by reference, so
        // callers detach with defineObservador({}) before their counter goes out of scope.
        c.defineObservador([trecho, &n](const QString& sql) { n += sql.contains(QLatin1String(trecho)); });
    }
};

// Cells in order: mark ("o" when unmarked), branch, product, description, ERP stock, WMS stock,
// date, then user or origin. LinhaD shows a date without time and the adjustment text in place of
// a user; LinhaA shows the segregation's full date and its user.
const char* const LinhaA = "o|001|000101|A NEGATIVO|-5|5|03/11/2026 08:30:00|ANA|*";
const char* const LinhaB = "o|001|000102|B DECIMAL|1.5|15|||*";
const char* const LinhaC = "o|001|000103|C IGUAL|10|10||";
const char* const LinhaD = "o|001|000104|D FALTA DEZ QUATRO|10|4|05/11/2026|Ajuste WMS Zelvo no ERP|*";
const char* const LinhaE = "o|001|000105|E FALTA SETE DOIS|7|2|||*";
const char* const LinhaF = "o|001|000106|F SEM WMS|3|0|||*";
const char* const LinhaG = "o|001|000107|G WMS NEGATIVO|2|-1|||*";

// One newline between items and none at the end, the same shape linhas returns for several rows.
std::string junta(std::initializer_list<const char*> l) {
    std::string r;
    for (const char* s : l) r += (r.empty() ? "" : "\n") + std::string(s);
    return r;
}

// Checks the screen's initial state, then the rules that tie the options together.
TEST_F(ConferenciaEstoque, LimparEDesenho) {
    naTela([](EST_ESTOQUE& t) {
        EXPECT_EQ(t.windowTitle(), "Vortelo - Análise de estoque entre ERP e WMS Zelvo");
        EXPECT_EQ(t.PB->parentWidget(), &t) << "below Frame1 on this screen";
        EXPECT_TRUE(t.ChkSomenteProdutosComDivergencia->isChecked());
        EXPECT_FALSE(t.ChkProdutoEstoqueNegativo->isChecked());
        EXPECT_FALSE(t.ChkProdutoEstoqueNegativo->isEnabled());
        EXPECT_FALSE(t.ChkInfProduto->isChecked());
        EXPECT_FALSE(t.Frame2->isEnabled());
        // Two of the three seeded branches are offered.
        EXPECT_EQ(t.LST_FILIAL->ListCount(), 2);
        EXPECT_EQ(t.LST_SECOES->List(0), "FIXAÇÃO");
        EXPECT_EQ(t.LST_SECOES->SelCount(), 0);
        EXPECT_EQ(t.LBL_QT_TOT->text(), "0");
        // Eight columns, matching the eight cells of each expected row.
        EXPECT_EQ(t.MSHFlexProdEstoque->Cols(), 8);
        EXPECT_EQ(t.MSHFlexProdEstoque->TextMatrix(0, 0), "OrEnt");
        EXPECT_EQ(t.MSHFlexProdEstoque->TextMatrix(0, 6), "Data hora envio segregado");
        // The options exclude each other.
        t.ChkSomenteProdutosComDivergencia->setChecked(false);
        EXPECT_TRUE(t.ChkProdutoEstoqueNegativo->isEnabled());
        t.ChkProdutoEstoqueNegativo->setChecked(true);
        EXPECT_FALSE(t.ChkSomenteProdutosComDivergencia->isEnabled());
        t.ChkInfProduto->setChecked(true);
        EXPECT_TRUE(t.Frame2->isEnabled());
        // The all-lines check selects every line, and two are seeded.
        t.CHK_TODAS_SECOES->click();
        EXPECT_EQ(t.LST_SECOES->SelCount(), 2);
        // CmdLayout only shows a message describing the import file; only its first line and final
        // sample line are pinned.
        clica(&t, "CmdLayout");
    });
    // The layout text is the only message raised during the whole test.
    ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->titulo, "Informação");
    EXPECT_TRUE(ui.ultimo(Pedido::Mensagem)->texto.startsWith("O layout do arquivo deverá ser gerado por codigo interno Ambrel, \r\n"));
    EXPECT_TRUE(ui.ultimo(Pedido::Mensagem)->texto.endsWith("\r\n 00012;nonononononono"));
}

TEST_F(ConferenciaEstoque, PesquisaComparaOsEstoques) {
    struct Caso {
        const char* nome;
        std::function<void(EST_ESTOQUE&)> prepara;
        std::string esperadas;
        const char* total;
        bool copiar;
    };
    const Caso casos[] = {
        {"divergent only: -5/5 and 1.5/15 listed, the segregation and the day's later adjustment beside them",
         [](EST_ESTOQUE&) {}, junta({LinhaA, LinhaB, LinhaD, LinhaE, LinhaF, LinhaG}), "6", true},
        {"every row: 10/10 plain, without date", [](EST_ESTOQUE& t) { t.ChkSomenteProdutosComDivergencia->setChecked(false); },
         junta({LinhaA, LinhaB, LinhaC, LinhaD, LinhaE, LinhaF, LinhaG}), "7", true},
        {"negative stock only", [](EST_ESTOQUE& t) {
             t.ChkSomenteProdutosComDivergencia->setChecked(false);
             t.ChkProdutoEstoqueNegativo->setChecked(true);
         }, LinhaA, "1", true},
        {"one line", [](EST_ESTOQUE& t) {
             t.ChkSomenteProdutosComDivergencia->setChecked(false);
             t.LST_SECOES->setSelected(IndicePorDado(*t.LST_SECOES, 2), true);
         }, LinhaC, "1", true},
        {"one product: its date looked up though equal", [](EST_ESTOQUE& t) {
             t.ChkSomenteProdutosComDivergencia->setChecked(false);
             t.ChkInfProduto->setChecked(true);
             // 103 is equal on both sides but is listed because divergence is off; it has no
             // adjustment, so its date cells stay empty.
             t.TXT_CD_PROD->setText("103");
         }, LinhaC, "1", true},
        {"rows but none kept", [](EST_ESTOQUE& t) {
             // Deselects branch 1, which the loop selected, so only branch 2 is searched.
             t.LST_FILIAL->setSelected(IndicePorDado(*t.LST_FILIAL, 1), false);
             marcaFilial(t, 2);
         }, "|||||||", "0", true},
        {"no rows", [](EST_ESTOQUE& t) { t.LST_SECOES->setSelected(IndicePorDado(*t.LST_SECOES, 2), true);
             t.ChkProdutoEstoqueNegativo->setEnabled(true);
             t.ChkSomenteProdutosComDivergencia->setChecked(false);
             t.ChkProdutoEstoqueNegativo->setChecked(true); }, "|||||||", "0", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::string obtidas;
        QString total;
        bool copiar = false;
        naTela([&](EST_ESTOQUE& t) {
            marcaFilial(t, 1);
            c.prepara(t);
            clica(&t, "CmdPesquisar");
            // Read inside the lambda because the screen is destroyed when naTela returns.
            obtidas = linhas(*t.MSHFlexProdEstoque);
            total = t.LBL_QT_TOT->text();
            copiar = t.CMD_COPIAR->isEnabled();
            // After every search the bar, the progress text and Frame1 are back to rest, whatever
            // the outcome.
            EXPECT_EQ(t.PB->value(), 0);
            EXPECT_TRUE(t.LBL_INFO_PROGRES->text().isEmpty());
            EXPECT_TRUE(t.Frame1->isEnabled());
        });
        EXPECT_EQ(obtidas, c.esperadas);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(copiar, c.copiar);
        EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
        EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
        // The wait cursor used during the search has been restored.
        EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
    }
}

TEST_F(ConferenciaEstoque, ValoresDaPesquisaVaoComoParametros) {
    // Connects without opening the screen, because the criterion builder is called directly.
    conecta();
    FiltroEstoque f;
    f.filial = 1;
    f.produto = 104;
    f.negativo = true;
    f.linhas = {1, 2};
    QVariantList p;
    EXPECT_EQ(CriterioConsultaEstoque(1, f, p).toStdString(),
              " EST_PROD_CPL.CD_EMP = ? AND EST_PROD_CPL.CD_FILIAL = ? AND EST_PROD_CPL.CD_PROD = ? AND EST_PROD_CPL.QT_EST < 0"
              " AND EST_PROD_EST_ARV_MERCADOLOGICA.CD_ARV_MERC_LINHA IN (?,?)");
    EXPECT_EQ(p, (QVariantList{1, 1, 104, 1, 2}));
}

// Drawer 2 has one address in each address table, so moving 104 there joins it twice. LinhaD then
// appears twice, and the total, 7, counts rows rather than products.
TEST_F(ConferenciaEstoque, ProdutoEmDoisEnderecosListadoDuasVezes) {
    executaErp("INSERT INTO EST_PROD_PRT_GVT_COMPL (CD_EMP, CD_PRT, CD_GVT, ENDERECO) VALUES (1, 1, 2, '01.02.M');"
               "UPDATE EST_PROD_CPL SET PRAT = 1, GAV = 2 WHERE CD_PROD = 104");
    std::string obtidas;
    naTela([&](EST_ESTOQUE& t) {
        pesquisaFilial1(t);
        obtidas = linhas(*t.MSHFlexProdEstoque);
        EXPECT_EQ(t.LBL_QT_TOT->text(), "7");
    });
    EXPECT_EQ(obtidas, junta({LinhaA, LinhaB, LinhaD, LinhaD, LinhaE, LinhaF, LinhaG}));
}

TEST_F(ConferenciaEstoque, PesquisaSemFilialOuSemProduto) {
    struct Caso {
        const char* nome;
        std::function<void(EST_ESTOQUE&)> prepara;
        const char* aviso;
        const char* foco;
        const char* caixa;  // the focus on it shows its value as 00000
    };
    // In the first case the box never gets focus and stays empty. In the other two the refusal
    // puts focus in the box, which then shows its mask.
    const Caso casos[] = {
        {"no branch", [](EST_ESTOQUE& t) { t.LST_FILIAL->setSelected(IndicePorDado(*t.LST_FILIAL, 1), false); },
         "Escolha uma filial", "LST_FILIAL", ""},
        {"product option with an empty box", [](EST_ESTOQUE& t) { t.ChkInfProduto->setChecked(true); },
         "Informe o produto para iniciar pesquisa", "TXT_CD_PROD", "00000"},
        {"product option with a hostile text", [](EST_ESTOQUE& t) {
             t.ChkInfProduto->setChecked(true);
             t.TXT_CD_PROD->setText("1'; DROP TABLE EST_PROD; --");
         }, "Informe o produto para iniciar pesquisa", "TXT_CD_PROD", "00000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Requests from the previous case are dropped, so the single-message check counts this
        // case alone.
        ui.pedidos.clear();
        int pesquisas = 0;
        std::string depois;
        QString foco, caixa;
        naTela([&](EST_ESTOQUE& t) {
            // A valid search fills the grid first, so the refused search can be seen to empty it.
            pesquisaFilial1(t);
            // Attached after that search, so only statements from the refused search are counted;
            // the join text appears only in the stock search.
            conta(G().ConexaoERP(), "INNER JOIN EST_PROD_EST_ARV_MERCADOLOGICA", pesquisas);
            c.prepara(t);
            clica(&t, "CmdPesquisar");
            // Detached before the lambda ends, since the observer writes to a local of this case.
            G().ConexaoERP().defineObservador({});
            depois = linhas(*t.MSHFlexProdEstoque);
            if (QWidget* f = t.focusWidget()) foco = f->objectName();
            caixa = t.TXT_CD_PROD->text();
            EXPECT_EQ(t.LBL_QT_TOT->text(), "0");
            EXPECT_FALSE(t.CMD_COPIAR->isEnabled());
        });
        EXPECT_EQ(depois, "|||||||");
        // The refusal comes before any query, so no search statement reaches the database.
        EXPECT_EQ(pesquisas, 0);
        ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
        EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, c.aviso);
        EXPECT_EQ(foco, c.foco);
        EXPECT_EQ(caixa, c.caixa);
    }
    // EST_PROD still holds its 11 seeded rows after all three cases.
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD"), 11);
}

// The third read whose text holds the fragment fails. Rows come ordered by description, so A and B
// are kept and the failing row and every row after it are dropped. One error is shown and the
// screen becomes usable again.
TEST_F(ConferenciaEstoque, LeituraDoWmsQueFalhaParaNaLinha) {
    struct Caso {
        const char* nome;
        const char* trecho;  // of the WMS read that fails, the third time
    };
    const Caso casos[] = {{"stock", "V_ESTOQUE"}, {"segregation", "EstoqueSegregado"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.pedidos.clear();
        std::string obtidas;
        naTela([&](EST_ESTOQUE& t) {
            int leituras = 0;
            const char* trecho = c.trecho;
            // Captures `leituras` by reference and the fragment by value. Returning an ErroBanco
            // makes that statement fail; nullopt lets it run.
            G().ConexaoWMS().defineFalha([&, trecho](db::Conexao::Operacao, const QString& sql, int) -> std::optional<db::ErroBanco> {
                if (sql.contains(QLatin1String(trecho)) && ++leituras == 3)
                    return db::ErroBanco(-2147217900, QStringLiteral("Teste"), QStringLiteral("falhou"));
                return std::nullopt;
            });
            pesquisaFilial1(t);
            // Removed before `leituras` leaves scope with the lambda.
            G().ConexaoWMS().defineFalha({});
            obtidas = linhas(*t.MSHFlexProdEstoque);
            // The total counts only the two rows listed before the failure.
            EXPECT_EQ(t.LBL_QT_TOT->text(), "2");
            EXPECT_TRUE(t.CMD_COPIAR->isEnabled());
            EXPECT_TRUE(t.Frame1->isEnabled());
        });
        EXPECT_EQ(obtidas, junta({LinhaA, LinhaB})) << "the row whose read failed is not listed, nor any after it";
        EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
    }
}

// Only a row whose ERP stock exceeds its WMS stock takes a mark. 104, 10 against 4, is marked; 103
// (10/10) and 101 (-5 against 5) ignore the double click.
TEST_F(ConferenciaEstoque, MarcaSoOQueFaltaNoWms) {
    naTela([&](EST_ESTOQUE& t) {
        pesquisaFilial1(t, false);
        GradeFlex& g = *t.MSHFlexProdEstoque;
        const int c = linhaDoProduto(g, 103), d = linhaDoProduto(g, 104), a = linhaDoProduto(g, 101);
        duploClique(g, c);
        EXPECT_EQ(g.RowData(c), 0) << "10/10 stays unmarked";
        EXPECT_EQ(g.IdFigura(c, 0), FiguraCaixaVazia);
        duploClique(g, a);
        EXPECT_EQ(g.RowData(a), 0) << "-5/5: the WMS holds more";
        duploClique(g, d);
        EXPECT_EQ(g.RowData(d), 1);
        EXPECT_EQ(g.IdFigura(d, 0), FiguraMarcada);
        // The double click leaves column 0 current, where the space bar toggles the mark.
        EXPECT_EQ(g.Col(), 0);
        QTest::keyClick(&g, Qt::Key_Space);
        EXPECT_EQ(g.RowData(d), 0) << "the space bar toggles it back";
        EXPECT_EQ(g.IdFigura(d, 0), FiguraCaixaVazia);
    });
}

// --- the product box ----------------------------------------------------------------------

TEST_F(ConferenciaEstoque, CaixaDoProduto) {
    struct Caso {
        const char* nome;
        const char* digitado;
        const char* caixa;     // after leaving it
        const char* descricao;
        bool naoCadastrado;
    };
    // "104" stays as typed, without padding, and shows its description. An unknown code or any
    // non-numeric text, even "12A" while product 12 exists, gives one message and a reset. The
    // reset re-checks divergence and clears the branch selection.
    const Caso casos[] = {
        {"a code", "104", "104", "D FALTA DEZ QUATRO", false},
        {"an unknown code resets the screen", "999", "", "", true},
        {"12A is no product 12", "12A", "", "", true},
        {"a hostile text", "1'; DROP TABLE EST_PROD; --", "", "", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.pedidos.clear();
        QString caixa, descricao;
        bool divergencia = false, filial = true;
        naTela([&](EST_ESTOQUE& t) {
            marcaFilial(t, 1);
            // Divergence is unchecked here, so finding it checked afterwards proves the reset ran.
            t.ChkSomenteProdutosComDivergencia->setChecked(false);
            t.ChkInfProduto->setChecked(true);
            t.TXT_CD_PROD->setFocus();
            // Focused with no value, the box shows a five-digit mask.
            EXPECT_EQ(t.TXT_CD_PROD->text(), "00000");
            QTest::keyClicks(t.TXT_CD_PROD, QString::fromUtf8(c.digitado));
            // Moving focus away is what triggers the product lookup.
            t.CMD_PESQ_ARQ->setFocus();
            caixa = t.TXT_CD_PROD->text();
            descricao = t.LBL_DS_PROD->text();
            divergencia = t.ChkSomenteProdutosComDivergencia->isChecked();
            // True only while branch 1 is still the single selection; the reset leaves none
            // selected.
            filial = t.LST_FILIAL->SelCount() == 1;
        });
        EXPECT_EQ(caixa, c.caixa);
        EXPECT_EQ(descricao, c.descricao);
        EXPECT_EQ(ui.quantos(Pedido::Mensagem), c.naoCadastrado ? 1 : 0);
        if (c.naoCadastrado) {
            EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, "Produto não cadastrado.");
            EXPECT_TRUE(divergencia) << "Limpar ran";
            EXPECT_FALSE(filial);
        }
    }
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD"), 11);
}

// In PLU mode a product chosen in the product search is found by its code, whatever its PLU; a
// typed number is still a PLU.
TEST_F(ConferenciaEstoque, ProdutoDaPesquisaPeloCodigoEmModoPlu) {
    // IGN_CD_PROD_INT 0 switches the box to PLU mode, and 104 gets PLU 12. A typed 12 must
    // therefore resolve to 104, while the search's 104 must not be read as a PLU, since no product
    // has PLU 104.
    executaErp("UPDATE PRC_EMP SET IGN_CD_PROD_INT = 0; UPDATE EST_PROD SET PLU_PROD = 12 WHERE CD_PROD = 104");
    struct Caso {
        const char* nome;
        std::function<void(EST_ESTOQUE&)> acao;
        const char* caixa;
    } casos[] = {
        {"chosen in the search",
         [](EST_ESTOQUE& t) {
             // The product search is the next modal; the check confirms which dialog opened.
             quandoModal([](QWidget* m) {
                 ASSERT_NE(qobject_cast<GLB_CONSULTA*>(m), nullptr);
                 G().Retorno1 = QStringLiteral("104");  // what a choice in its grid leaves
                 m->close();
             });
             clica(&t, "CMD_PESQ");
         },
         "104"},
        {"typed, the PLU",
         [](EST_ESTOQUE& t) {
             t.TXT_CD_PROD->setFocus();
             QTest::keyClicks(t.TXT_CD_PROD, "12");
             // Leaving the box runs the lookup; the box then shows code 104, not the typed PLU.
             t.CMD_PESQ_ARQ->setFocus();
         },
         "104"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.pedidos.clear();
        QString caixa, descricao;
        naTela([&](EST_ESTOQUE& t) {
            t.ChkInfProduto->setChecked(true);
            c.acao(t);
            caixa = t.TXT_CD_PROD->text();
            descricao = t.LBL_DS_PROD->text();
        });
        EXPECT_EQ(caixa, c.caixa);
        EXPECT_EQ(descricao, "D FALTA DEZ QUATRO");
        EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
    }
}

TEST_F(ConferenciaEstoque, SairSemMudarNaoProcuraDeNovo) {
    // Counts EST_PROD statements after 104 has been found; none are expected.
    int procuras = 0;
    naTela([&](EST_ESTOQUE& t) {
        t.ChkInfProduto->setChecked(true);
        t.TXT_CD_PROD->setFocus();
        QTest::keyClicks(t.TXT_CD_PROD, "123");
        t.CMD_PESQ_ARQ->setFocus();  // 123 does not exist: reset
        // Checked again because the reset after 123 unchecked the option.
        t.ChkInfProduto->setChecked(true);
        t.TXT_CD_PROD->setFocus();
        QTest::keyClicks(t.TXT_CD_PROD, "104");
        t.CMD_PESQ_ARQ->setFocus();
        EXPECT_EQ(t.LBL_DS_PROD->text(), "D FALTA DEZ QUATRO");
        // From here on, every statement naming EST_PROD is counted.
        conta(G().ConexaoERP(), "EST_PROD", procuras);
        t.TXT_CD_PROD->setFocus();
        // On focus the box shows the stored code padded to five digits; leaving it unchanged must
        // not trigger another lookup.
        EXPECT_EQ(t.TXT_CD_PROD->text(), "00104");
        t.CMD_PESQ_ARQ->setFocus();
        G().ConexaoERP().defineObservador({});
        EXPECT_EQ(t.LBL_DS_PROD->text(), "D FALTA DEZ QUATRO");
    });
    EXPECT_EQ(procuras, 0) << "00104 left as it was";
}

TEST_F(ConferenciaEstoque, EscolhaFechadaComEscNaoVoltaNemProcuraDeNovo) {
    // The barcode of 20 and 21: the chooser opens; Esc closes it without a choice.
    int aberturas = 0, procuras = 0;
    // Remembers the chooser already handled, so each new window is counted once. QPointer becomes
    // null if that window is destroyed.
    QPointer<QWidget> aberta;
    // A timer is used because the chooser is a second modal opened while the screen's own modal
    // loop runs.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* m = qobject_cast<CONS_REF_PROD*>(QApplication::activeModalWidget());
        if (!m || m == aberta) return;
        aberta = m;
        ++aberturas;
        // Esc on the chooser's grid closes it without a choice.
        QTest::keyClick(m->FLEX_REF_FORN, Qt::Key_Escape);
    });
    vigia.start(5);
    QString caixa, descricao;
    naTela([&](EST_ESTOQUE& t) {
        t.ChkInfProduto->setChecked(true);
        t.TXT_CD_PROD->setFocus();
        // This barcode belongs to both 20 and 21, so leaving the box opens the chooser.
        QTest::keyClicks(t.TXT_CD_PROD, "7891000100103");
        // Counting starts here, so only lookups caused by leaving the box are seen.
        conta(G().ConexaoERP(), "EST_PROD_CD_BARRA", procuras);
        t.CMD_PESQ_ARQ->setFocus();
        // Gives the timer 200 ms to catch a chooser that reopened.
        espera(200);
        G().ConexaoERP().defineObservador({});
        caixa = t.TXT_CD_PROD->text();
        descricao = t.LBL_DS_PROD->text();
    });
    vigia.stop();
    EXPECT_EQ(aberturas, 1) << "the chooser comes back after Esc";
    EXPECT_EQ(procuras, 1) << "one lookup for one leaving";
    EXPECT_EQ(caixa, "7891000100103") << "what was typed stays";
    EXPECT_EQ(descricao, "");
    EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
}

// --- the import ---------------------------------------------------------------------------

class ImportacaoEstoque : public ConferenciaEstoque {
protected:
    // Writes to a fixed file in the test folder, truncating whatever an earlier case left. QFile
    // closes when `f` leaves scope at the return, so the bytes are on disk before the screen reads
    // them.
    QString arquivo(const QByteArray& bytes) {
        const QString caminho = QDir(pasta()).filePath("importacao.txt");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return caminho;
    }
    // Imports `caminho` on branch 1, every row listed.
    void importa(const QString& caminho, std::string& obtidas, QString& total, int& pb, int& pesquisas) {
        // `ui.respostasArquivo` is the answer the file dialog returns, so CMD_PESQ_ARQ fills the
        // path box with it. Only stock searches run by the import are counted, and the bar's value
        // is read once the import ends.
        naTela([&](EST_ESTOQUE& t) {
            marcaFilial(t, 1);
            t.ChkSomenteProdutosComDivergencia->setChecked(false);
            t.ChkInfProduto->setChecked(true);
            ui.respostasArquivo = {caminho};
            clica(&t, "CMD_PESQ_ARQ");
            EXPECT_EQ(t.Txt_Arq_Ent->text(), caminho);
            conta(G().ConexaoERP(), "INNER JOIN EST_PROD_EST_ARV_MERCADOLOGICA", pesquisas);
            clica(&t, "CMD_IMP_ARQ_ENT");
            G().ConexaoERP().defineObservador({});
            obtidas = linhas(*t.MSHFlexProdEstoque);
            total = t.LBL_QT_TOT->text();
            pb = t.PB->value();
            EXPECT_TRUE(t.Frame1->isEnabled());
        });
    }
};

TEST_F(ImportacaoEstoque, ArquivosBonsERuins) {
    QByteArray muitas;
    // 10,001 lines, one more than the limit the message names.
    for (int i = 0; i < 10001; ++i) muitas += "104;X\n";
    struct Caso {
        const char* nome;
        QByteArray bytes;
        std::string esperadas;
        int pesquisas;
        const char* mensagem;  // "" none
    };
    // Codes are trimmed and searched in file order, one search per line, so " 101 ; A" finds 101.
    // Descriptions in Latin-1, or UTF-8 with a BOM, do not stop the import, and a last line
    // without a break is still read. An empty line, an extra semicolon or an empty file refuses
    // the whole file before any search. A non-numeric code is warned about and skipped while the
    // other lines go on.
    const Caso casos[] = {
        {"three good lines in file order", "105;E\r\n 101 ; A\r\n104;D\r\n", junta({LinhaE, LinhaA, LinhaD}), 3, ""},
        {"Latin-1 descriptions", "105;A\xc7\xc3O\n101;P\xc9\n", junta({LinhaE, LinhaA}), 2, ""},
        {"UTF-8 with a BOM, no final line break", "\xef\xbb\xbf" "103;AÇÃO\n104;É", junta({LinhaC, LinhaD}), 2, ""},
        {"a code that is no number is warned and passed", "abc;X\n103;C\n", LinhaC, 1,
         "Informe o produto para iniciar pesquisa"},
        {"third line empty", "105;E\n101;A\n\n104;D\n", "|||||||", 0, "Formato do arquivo incorreto"},
        {"two semicolons", "105;E;X\n", "|||||||", 0, "Formato do arquivo incorreto"},
        {"the hostile line", "1'; DELETE FROM EST_PROD; --;x\n", "|||||||", 0, "Formato do arquivo incorreto"},
        {"empty", "", "|||||||", 0, "Arquivo de importação vazio."},
        {"10,001 lines", muitas, "|||||||", 0, "Arquivo de importação com mais de 10,000 linhas."},
        {"a NUL", QByteArray("104;D\n\0\n", 8), "|||||||", 0, "Arquivo de importação não é um arquivo texto."},
    };
    // The NUL case builds its QByteArray with an explicit length of 8 because the one-argument
    // constructor stops at the first NUL byte.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.pedidos.clear();
        std::string obtidas;
        QString total;
        // `pb` starts at -1, so reading 0 proves the bar was reset, not merely left untouched.
        int pb = -1, pesquisas = 0;
        importa(arquivo(c.bytes), obtidas, total, pb, pesquisas);
        EXPECT_EQ(obtidas, c.esperadas);
        EXPECT_EQ(pesquisas, c.pesquisas);
        EXPECT_EQ(pb, 0);
        // The total equals the rows listed. For the three good lines `esperadas` holds two
        // newlines, giving 3. A case with no search expects 0 even though the blank grid row
        // remains.
        const int produtos = c.pesquisas == 0 ? 0 : int(std::count(c.esperadas.begin(), c.esperadas.end(), '\n')) + 1;
        EXPECT_EQ(total, QString::number(produtos));
        // An empty `mensagem` means no message at all.
        EXPECT_EQ(ui.quantos(Pedido::Mensagem), *c.mensagem ? 1 : 0);
        if (*c.mensagem) {
            EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
    }
    // EST_PROD keeps its 11 rows after every file.
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD"), 11);
}

// A path with no file behind it gives one message and no search.
TEST_F(ImportacaoEstoque, ArquivoQueNaoExiste) {
    std::string obtidas;
    QString total;
    int pb = -1, pesquisas = 0;
    importa(QDir(pasta()).filePath("nenhum.txt"), obtidas, total, pb, pesquisas);
    ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, "Arquivo não encontrado.");
    EXPECT_EQ(pesquisas, 0);
}

// 105's stock is NULL, so processing the first line fails. One error names record 1 and repeats
// the line as read; the second line is never searched, and the bar is reset.
TEST_F(ImportacaoEstoque, FalhaNaPrimeiraLinhaNomeiaORegistro1) {
    // A stock without value: no step handles it.
    executaErp("UPDATE EST_PROD_CPL SET QT_EST = NULL WHERE CD_PROD = 105");
    std::string obtidas;
    QString total;
    int pb = -1, pesquisas = 0;
    importa(arquivo("105;E\n101;A\n"), obtidas, total, pb, pesquisas);
    ASSERT_EQ(ui.quantos(Pedido::Erro), 1);
    EXPECT_TRUE(ui.ultimo(Pedido::Erro)->texto.startsWith("94 - Erro ao importar o registro 1\r\n105;E\r\n"))
        << ui.ultimo(Pedido::Erro)->texto.toStdString();
    EXPECT_EQ(pesquisas, 1) << "the import ends there";
    EXPECT_EQ(pb, 0);
}

TEST_F(ImportacaoEstoque, EscTerminaDepoisDaLinhaCorrente) {
    int pesquisas = 0;
    std::string obtidas;
    naTela([&](EST_ESTOQUE& t) {
        marcaFilial(t, 1);
        t.ChkSomenteProdutosComDivergencia->setChecked(false);
        t.ChkInfProduto->setChecked(true);
        // The path is set directly and the import button enabled by hand, because the file dialog
        // step is skipped.
        t.Txt_Arq_Ent->setText(arquivo("105;E\n101;A\n104;D\n"));
        t.CMD_IMP_ARQ_ENT->setEnabled(true);
        // Esc is sent on the grid from inside the first search statement, while that line is still
        // being processed.
        G().ConexaoERP().defineObservador([&](const QString& sql) {
            if (!sql.contains(QLatin1String("INNER JOIN EST_PROD_EST_ARV_MERCADOLOGICA"))) return;
            // Esc while the first line's search runs.
            if (++pesquisas == 1) QTest::keyClick(t.MSHFlexProdEstoque, Qt::Key_Escape);
        });
        clica(&t, "CMD_IMP_ARQ_ENT");
        G().ConexaoERP().defineObservador({});
        obtidas = linhas(*t.MSHFlexProdEstoque);
        EXPECT_EQ(t.PB->value(), 0);
        EXPECT_TRUE(t.Frame1->isEnabled());
    });
    EXPECT_EQ(pesquisas, 1) << "no line after the one Esc came in";
    EXPECT_EQ(obtidas, "|||||||") << "that line's fill stopped at Esc too";
}

// --- the menu and its actions -------------------------------------------------------------

class AcoesEstoque : public ConferenciaEstoque {
protected:
    // Right click on the row of `produto` after a search of branch 1 (every row).
    void menuNoProduto(EST_ESTOQUE& t, int produto) {
        // The left click makes the row current before the right click opens the menu. ASSERT_GT
        // returns only from this helper, so the test goes on without a menu when the product is
        // missing.
        GradeFlex& g = *t.MSHFlexProdEstoque;
        const int r = linhaDoProduto(g, produto);
        ASSERT_GT(r, 0);
        clicaCelula(g, r, 1);
        clicaCelula(g, r, 1, Qt::RightButton);
    }
    // Entries of the latest menu request, or an empty list when no menu was requested.
    QStringList entradasDoMenu() const {
        const Pedido* p = ui.ultimo(Pedido::Menu);
        return p ? p->entradas : QStringList{};
    }
};

TEST_F(AcoesEstoque, EntradasDoMenu) {
    // Records a closed stock month for branch 1, the month of 104's oldest adjustment.
    executaErp("INSERT INTO EST_FECHA (CD_EMP, CD_FILIAL, ANO_FECHA, MES_FECHA) VALUES (1, 1, 2026, 10)");
    const QString e1 = "Gerar ordem de entrada de produto no WMS Zelvo", e2 = "Igualar estoque ERP com o estoque WMS Zelvo",
                  e3 = "Excluir integração segregado WMS Zelvo com o ERP";
    struct Caso {
        const char* nome;
        int produto;
        std::vector<int> marcar;
        const char* ini;  // "Desabilitar Integracao Ajuste"
        std::function<void()> prepara;
        QStringList entradas;
    };
    // Changes made by prepara are not undone between cases. The two 101 cases add adjustments in
    // turn, and the last case moves the closed month onto 104's newest adjustments, so the case
    // order matters. Equalizing is offered for 106 (3 against 0) but not for 107 (2 against -1).
    const Caso casos[] = {
        {"3/0: entry 2", 106, {}, "0", [] {}, {e2}},
        {"2/-1: no entry 2", 107, {}, "0", [] {}, {}},
        {"equal texts", 103, {}, "0", [] {}, {}},
        {"INI 1 hides entry 2", 106, {}, "1", [] {}, {}},
        {"a mark: entry 1, with INI 1 too", 106, {104}, "1", [] {}, {e1}},
        {"a date in an open month: entry 3", 104, {}, "0", [] {}, {e2, e3}},
        // Entry 3 judges the month of the movement it would undo, whatever the date cell shows.
        {"a segregation's date and no adjustment: no entry 3", 101, {}, "0", [] {}, {e2}},
        {"a segregation in an open month, the adjustment in a closed one: no entry 3", 101, {}, "0",
         [this] {
             executaErp("INSERT INTO EST_PROD_IMP (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_ANT, QT_IMP, DT_CAD) VALUES "
                        "(1, 1, 10, 101, 0, 1, '2026-10-20 00:00:00');"
                        "INSERT INTO EST_PROD_IMP_AJUSTE_WMS (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_EST) VALUES (1, 1, 10, 101, 1)");
         },
         {e2}},
        {"a segregation in a closed month, the adjustment in an open one: entry 3", 101, {}, "0",
         [this] {
             executaWms("UPDATE EstoqueSegregado SET Data = '2026-10-02 08:30:00'");
             executaErp("INSERT INTO EST_PROD_IMP (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_ANT, QT_IMP, DT_CAD) VALUES "
                        "(1, 1, 11, 101, 1, 1, '2026-11-20 00:00:00');"
                        "INSERT INTO EST_PROD_IMP_AJUSTE_WMS (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_EST) VALUES (1, 1, 11, 101, 2)");
         },
         {e2, e3}},
        {"a date in a closed month: no entry 3",
         104, {}, "0", [this] { executaErp("UPDATE EST_FECHA SET MES_FECHA = 11"); }, {e2}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.pedidos.clear();
        // Runs before the screen opens, so the search sees the change.
        c.prepara();
        // The key is rewritten for every case, "0" where the case does not test it.
        defineChavesIni({{QStringLiteral("Outros Parametros"), QStringLiteral("Desabilitar Integracao Ajuste"), QString(c.ini)}});
        naTela([&](EST_ESTOQUE& t) {
            pesquisaFilial1(t, false);
            // Marks are set through the screen's marcaLinha on the current row.
            for (int p : c.marcar) {
                t.MSHFlexProdEstoque->setRow(linhaDoProduto(*t.MSHFlexProdEstoque, p));
                t.marcaLinha();
            }
            menuNoProduto(t, c.produto);
        });
        EXPECT_EQ(entradasDoMenu(), c.entradas);
        // No menu answer is queued, so the menu is dismissed and nothing follows it.
        EXPECT_EQ(ui.quantos(Pedido::Pergunta), 0) << "dismissed: nothing asked";
    }
}

TEST_F(AcoesEstoque, OrdemDeEntradaDosMarcados) {
    // 105 moves to drawer 2, which has two addresses, so it is listed and marked twice.
    executaErp("INSERT INTO EST_PROD_PRT_GVT_COMPL (CD_EMP, CD_PRT, CD_GVT, ENDERECO) VALUES (1, 1, 2, '01.02.M');"
               "UPDATE EST_PROD_CPL SET PRAT = 1, GAV = 2 WHERE CD_PROD = 105");
    std::string depois;
    // The first menu entry will be chosen.
    ui.respostasMenu = {0};
    naTela([&](EST_ESTOQUE& t) {
        pesquisaFilial1(t, false);
        GradeFlex& g = *t.MSHFlexProdEstoque;
        // 10/4, and 7/2 at its two addresses.
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 2).toInt() == 104 || g.TextMatrix(r, 2).toInt() == 105) {
                g.setRow(r);
                t.marcaLinha();
            }
        // The menu is opened on 103, an unmarked row with equal stocks, yet only the marked rows
        // are ordered.
        menuNoProduto(t, 103);
        depois = linhas(g);
    });
    EXPECT_EQ(entradasDoMenu(), QStringList{"Gerar ordem de entrada de produto no WMS Zelvo"});
    ASSERT_EQ(ui.quantos(Pedido::Pergunta), 1);
    EXPECT_EQ(ui.ultimo(Pedido::Pergunta)->texto, "Deseja efetuar a gravação do registro atual?");
    EXPECT_FALSE(ui.ultimo(Pedido::Pergunta)->padraoNao);
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_WMS_ENT_VORTELO"), 1);
    // Item quantities are ERP minus WMS: 104 gives 10 - 4 = 6 and 105 gives 7 - 2 = 5, once per
    // listed row.
    EXPECT_EQ(valorSql(bases::Tipo::Erp, "SELECT GROUP_CONCAT(CD_CTR || ':' || CD_FILIAL || ':' || CD_PROD || ':' || QTDE_PROD, ' ') "
                                         "FROM (SELECT * FROM EST_WMS_ENT_VORTELO_IT ORDER BY rowid)")
                  .toString(),
              "1:1:104:6 1:1:105:5 1:1:105:5");
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_WMS_ENT_VORTELO_EST_WMS_ENT", "CD_CTR = 1"), 1) << "the procedure ran";
    // The procedure's order lists 105 once with 5, not 10: the duplicate rows are merged, not
    // summed.
    EXPECT_EQ(valorSql(bases::Tipo::Erp, "SELECT GROUP_CONCAT(CD_PROD || ':' || QT_PROD, ' ') FROM (SELECT I.* FROM EST_WMS_ENT_IT I "
                                         "INNER JOIN EST_WMS_ENT_VORTELO_EST_WMS_ENT L ON L.CD_PED_WMS = I.CD_PED_WMS "
                                         "WHERE L.CD_CTR = 1 ORDER BY CD_PROD)")
                  .toString(),
              "104:6 105:5")
        << "the procedure orders a product listed twice once";
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_WMS_ENT_PEND"), 1);
    // After writing, the grid is searched again, and no "x" mark remains.
    EXPECT_EQ(depois.find("x|"), std::string::npos) << "searched again, without marks";
    EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
}

TEST_F(AcoesEstoque, RecusasEFalhasNaoDeixamMeiaOrdem) {
    struct Caso {
        const char* nome;
        // Answer queued for the confirmation question; the first case's value is the refusal.
        int pergunta;
        std::function<void()> sabota;
        int erros, mensagens;
    };
    // Neither a refusal nor a failure leaves an order header, item or pending row. The marks stay
    // as they were and no transaction is left open. A failing begin shows one error and no
    // Encerramento request.
    const Caso casos[] = {
        {"No writes nothing", 7, [] {}, 0, 0},
        {"the procedure fails", 6, [] {
             // Only the procedure call fails, so any header and item rows written before it are
             // expected to be gone.
             G().ConexaoERP().defineFalha([](db::Conexao::Operacao, const QString& sql, int) -> std::optional<db::ErroBanco> {
                 if (sql.contains(QLatin1String("P_INCLUI_PEDIDO_ENTRADA_VORTELO")))
                     return db::ErroBanco(-2147217900, QStringLiteral("Teste"), QStringLiteral("procedimento falhou"));
                 return std::nullopt;
             });
         }, 1, 0},
        {"the begin fails: no Falha Geral", 6, [] {
             G().ConexaoERP().defineFalha([](db::Conexao::Operacao op, const QString&, int) -> std::optional<db::ErroBanco> {
                 // Fails at the transaction's start, before any write.
                 if (op == db::Conexao::Operacao::Inicio) return db::ErroBanco(-2147467259, QStringLiteral("Teste"), QStringLiteral("sem ligação"));
                 return std::nullopt;
             });
         }, 1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.pedidos.clear();
        ui.respostasMenu = {0};
        ui.respostasPergunta = {c.pergunta};
        std::string antes, depois;
        naTela([&](EST_ESTOQUE& t) {
            pesquisaFilial1(t, false);
            GradeFlex& g = *t.MSHFlexProdEstoque;
            g.setRow(linhaDoProduto(g, 104));
            t.marcaLinha();
            antes = linhas(g);
            // Installed after the search, so the search itself is unaffected.
            c.sabota();
            menuNoProduto(t, 104);
            // Removed inside the lambda so the checks that follow run without it.
            G().ConexaoERP().defineFalha({});
            depois = linhas(g);
            EXPECT_TRUE(t.Frame1->isEnabled());
            EXPECT_EQ(t.PB->value(), 0);
        });
        EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_WMS_ENT_VORTELO"), 0);
        EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_WMS_ENT_VORTELO_IT"), 0);
        EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_WMS_ENT_PEND"), 0);
        EXPECT_EQ(ui.quantos(Pedido::Erro), c.erros);
        EXPECT_EQ(ui.quantos(Pedido::Encerramento), 0);
        EXPECT_EQ(depois, antes) << "the marks stay";
        EXPECT_FALSE(G().ConexaoERP().emTransacao());
    }
}

TEST_F(AcoesEstoque, IgualarPedeOEstoqueDosDivergentes) {
    // 50 rows, 7 divergent (6 of the fixture and 5000).
    executaErp("DELETE FROM EST_PROD_CPL WHERE CD_PROD = 103;"
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 43) "
               "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD) SELECT 1, 5000 + i, 'Z ITEM ' || (100 + i) FROM n;"
               "INSERT INTO EST_PROD_CPL (CD_EMP, CD_FILIAL, CD_PROD, QT_EST, PRAT, GAV) SELECT 1, 1, CD_PROD, 1, 1, 1 FROM EST_PROD "
               "WHERE CD_PROD >= 5000;"
               "INSERT INTO EST_PROD_EST_ARV_MERCADOLOGICA (CD_EMP, CD_PROD, CD_ARV_MERC_LINHA) SELECT 1, CD_PROD, 1 FROM EST_PROD "
               "WHERE CD_PROD >= 5000");
    // i runs 0 to 43, giving 44 products. Added to the six fixture rows left once 103's stock row
    // is deleted, that makes 50. Each new product has 1 on both sides except 5000, which has 2 in
    // the WMS and becomes the seventh divergent row. The existing requests hold 104 twice and 999,
    // which is not listed.
    executaWms("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 43) "
               "INSERT INTO ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE) SELECT CAST(5000 + i AS TEXT), '', 'A', 1 FROM n;"
               "UPDATE ESTOQUE SET QUANTIDADE = 2 WHERE COD_PROD = '5000';"
               "INSERT INTO EstoqueIntegracao (CODPRODUTO) VALUES (104), (104), (999)");
    ui.respostasMenu = {0};
    int exclusoes = 0, inclusoes = 0, maximo = 0;
    bool fechouNaAcao = true;
    QList<int> posicoes;
    naTela([&](EST_ESTOQUE& t) {
        pesquisaFilial1(t, false);
        // 50 data rows plus the header.
        EXPECT_EQ(t.MSHFlexProdEstoque->Rows(), 51);
        // Records every progress value and the maximum in effect at the time.
        QObject::connect(t.PB, &QProgressBar::valueChanged, [&](int v) {
            posicoes << v;
            maximo = t.PB->maximum();
        });
        G().ConexaoWMS().defineObservador([&](const QString& sql) {
            exclusoes += sql.startsWith(QLatin1String("DELETE FROM EstoqueIntegracao"));
            inclusoes += sql.startsWith(QLatin1String("Insert Into EstoqueIntegracao"));
            // First true at the first delete, before any insert, which puts the close attempt
            // mid-action.
            if (exclusoes == 1 && inclusoes == 0) {
                // The close box pressed while the action runs.
                t.close();
                fechouNaAcao = !t.isVisible();
            }
        });
        menuNoProduto(t, 106);
        G().ConexaoWMS().defineObservador({});
    });
    EXPECT_EQ(entradasDoMenu(), QStringList{"Igualar estoque ERP com o estoque WMS Zelvo"});
    EXPECT_FALSE(fechouNaAcao) << "the close box does nothing mid-action";
    // One delete and one insert per divergent row, seven of each.
    EXPECT_EQ(exclusoes, 7);
    EXPECT_EQ(inclusoes, 7);
    // 104's two old requests became one, and 999, which is not in the grid, was kept.
    EXPECT_EQ(valorSql(bases::Tipo::Wms, "SELECT GROUP_CONCAT(CODPRODUTO, ' ') FROM (SELECT CODPRODUTO FROM EstoqueIntegracao "
                                         "ORDER BY CODPRODUTO)")
                  .toString(),
              "101 102 104 105 106 107 999 5000")
        << "one request each, the old ones replaced";
    // The bar's maximum is the row count, 50, not the seven rows acted on; it reaches 50 and then
    // returns to 0.
    EXPECT_EQ(maximo, 50);
    ASSERT_FALSE(posicoes.isEmpty());
    EXPECT_TRUE(posicoes.contains(50));
    EXPECT_EQ(posicoes.back(), 0);
    EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
}

TEST_F(AcoesEstoque, IgualarComFalhaDeixaCadaProdutoComUmPedido) {
    executaWms("INSERT INTO EstoqueIntegracao (CODPRODUTO) VALUES (101), (104)");
    struct Caso {
        const char* nome;
        const char* recusada;  // the statement refused
        int erros, mensagens;
    };
    // The refusal fires only when a statement matches this text exactly after trimming. Rows act
    // in order 101, 102, 104. A refused insert on 102 shows an error and leaves 102 without a
    // request. A refused delete on 104 shows a message and keeps 104's old request, MOTIVO 7. In
    // both cases nothing after that product is touched.
    const Caso casos[] = {{"the second product's insert", "Insert Into EstoqueIntegracao(CODPRODUTO) Values (102)", 1, 0},
                          {"the third product's delete", "DELETE FROM EstoqueIntegracao WHERE CODPRODUTO=104", 0, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Reset for each case with MOTIVO 7, so a renewed request shows up by its default of 0.
        executaWms("DELETE FROM EstoqueIntegracao; INSERT INTO EstoqueIntegracao (CODPRODUTO, MOTIVO) VALUES (101, 7), (104, 7)");
        ui.pedidos.clear();
        ui.respostasMenu = {0};
        naTela([&](EST_ESTOQUE& t) {
            // Divergent rows only, the helper's default.
            pesquisaFilial1(t);
            const QString alvo = QString::fromUtf8(c.recusada);
            G().ConexaoWMS().defineFalha([alvo](db::Conexao::Operacao, const QString& sql, int) -> std::optional<db::ErroBanco> {
                if (sql.trimmed() == alvo) return db::ErroBanco(-2147217873, QStringLiteral("Teste"), QStringLiteral("recusado"));
                return std::nullopt;
            });
            menuNoProduto(t, 106);
            G().ConexaoWMS().defineFalha({});
            EXPECT_TRUE(t.Frame1->isEnabled());
        });
        EXPECT_EQ(ui.quantos(Pedido::Erro), c.erros);
        EXPECT_EQ(ui.quantos(Pedido::Mensagem), c.mensagens);
        // 101 renewed (its MOTIVO back to the default), 104 kept its old request, none after.
        EXPECT_EQ(valorSql(bases::Tipo::Wms, "SELECT GROUP_CONCAT(CODPRODUTO || ':' || MOTIVO, ' ') FROM (SELECT * FROM "
                                             "EstoqueIntegracao ORDER BY CODPRODUTO)")
                      .toString()
                      .toStdString(),
                  std::string(c.erros ? "101:0 104:7" : "101:0 102:0 104:7"));
        // No WMS transaction remains open after either failure.
        EXPECT_FALSE(G().ConexaoWMS().emTransacao());
    }
}

TEST_F(AcoesEstoque, DesfazOUltimoAjuste) {
    // Making CD_IMP 2 negative shows the undo subtracting a negative value: 6 - (-3) = 9.
    executaErp("UPDATE EST_PROD_IMP SET QT_IMP = -3 WHERE CD_IMP = 2");
    // The second entry each time, which on 104's menu is the undo.
    ui.respostasMenu = {1, 1, 1};
    QStringList estoques, devolucoes;
    naTela([&](EST_ESTOQUE& t) {
        pesquisaFilial1(t, false);
        // Captures the EST_PROD_CPL updates that add to the stock.
        G().ConexaoERP().defineObservador([&](const QString& sql) {
            if (sql.contains(QLatin1String("EST_PROD_CPL")) && sql.contains(QLatin1String("QT_EST + "))) devolucoes << sql;
        });
        for (int i = 0; i < 3; ++i) {
            menuNoProduto(t, 104);
            // The stock is read from the ERP directly after each undo.
            estoques << valorSql(bases::Tipo::Erp, "SELECT QT_EST FROM EST_PROD_CPL WHERE CD_PROD = 104").toString();
        }
    });
    // QT_IMP 4 (CD_IMP 3) first, then -3 (CD_IMP 2, the same day), then 2 (CD_IMP 1).
    EXPECT_EQ(estoques, (QStringList{"6", "9", "7"}));
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD_IMP"), 0);
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD_IMP_AJUSTE_WMS"), 3) << "left in place";
    // One stock update per undo.
    ASSERT_EQ(devolucoes.size(), 3);
    EXPECT_TRUE(devolucoes[1].contains("QT_EST + 3")) << devolucoes[1].toStdString();
    // The returned amount is written as "+ -4", so no statement contains "--", which SQL would
    // read as the start of a comment.
    for (const QString& d : devolucoes) EXPECT_FALSE(d.contains("--")) << d.toStdString();
    // Worked example: a movement of -3 is undone by adding 3, a movement of 4 by adding -4, and
    // decimals keep their digits.
    EXPECT_EQ(ValorEstornoEstoque(-3), "QT_EST + 3");
    EXPECT_EQ(ValorEstornoEstoque(4), "QT_EST + -4");
    EXPECT_EQ(ValorEstornoEstoque(1.5), "QT_EST + -1.5");
    EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
}

// The undo acts on the row the menu was opened on; below the last row the menu is the one of no
// row: only the order for the marked rows.
TEST_F(AcoesEstoque, MenuAgeNaLinhaDoCliqueDireito) {
    // 101 has an adjustment to undo as well: the row clicked before must keep it.
    executaErp("INSERT INTO EST_PROD_IMP (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_ANT, QT_IMP, DT_CAD) VALUES "
               "(1, 1, 10, 101, 0, 1, '2026-11-20 00:00:00');"
               "INSERT INTO EST_PROD_IMP_AJUSTE_WMS (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_EST) VALUES (1, 1, 10, 101, 1)");
    // The undo on the first menu, then two dismissals.
    ui.respostasMenu = {1, -1, -1};
    QStringList menus;
    naTela([&](EST_ESTOQUE& t) {
        pesquisaFilial1(t, false);
        GradeFlex& g = *t.MSHFlexProdEstoque;
        // 101 is made current with a left click, then the right click lands on 104; the action
        // must follow the right-clicked row.
        clicaCelula(g, linhaDoProduto(g, 101), 1);
        clicaCelula(g, linhaDoProduto(g, 104), 1, Qt::RightButton);
        menus << entradasDoMenu().join('+');
        // Three pixels above the viewport's bottom, below the last of the seven rows.
        const QPoint abaixo(10, g.viewport()->height() - 3);
        QTest::mouseClick(g.viewport(), Qt::RightButton, {}, abaixo);
        menus << entradasDoMenu().join('+');
        // With 105 marked, the order entry appears even below the rows.
        g.setRow(linhaDoProduto(g, 105));
        t.marcaLinha();
        QTest::mouseClick(g.viewport(), Qt::RightButton, {}, abaixo);
        menus << entradasDoMenu().join('+');
    });
    EXPECT_EQ(menus, (QStringList{"Igualar estoque ERP com o estoque WMS Zelvo+Excluir integração segregado WMS Zelvo com o ERP", "",
                                  "Gerar ordem de entrada de produto no WMS Zelvo"}));
    EXPECT_EQ(valorSql(bases::Tipo::Erp, "SELECT GROUP_CONCAT(CD_PROD || ':' || CD_IMP, ' ') FROM (SELECT * FROM EST_PROD_IMP "
                                         "ORDER BY CD_PROD, CD_IMP)")
                  .toString(),
              "101:10 104:1 104:2") << "104's newest adjustment undone, 101's kept";
    // 104 is back to 10 - 4 = 6, and 101 still holds -5.
    EXPECT_EQ(valorSql(bases::Tipo::Erp, "SELECT QT_EST FROM EST_PROD_CPL WHERE CD_PROD = 104").toInt(), 6);
    EXPECT_EQ(valorSql(bases::Tipo::Erp, "SELECT QT_EST FROM EST_PROD_CPL WHERE CD_PROD = 101").toInt(), -5);
}

// The month is judged again inside the undo: closed since the menu opened, nothing is written and
// the operator is told.
TEST_F(AcoesEstoque, DesfazerEmMesFechadoRecusa) {
    // Calls the functions directly, with no screen open.
    conecta();
    // Closes the month of 104's two newest adjustments, so the newest one may not be undone.
    executaErp("INSERT INTO EST_FECHA (CD_EMP, CD_FILIAL, ANO_FECHA, MES_FECHA) VALUES (1, 1, 2026, 11)");
    EXPECT_FALSE(AjusteDesfazivel(1, 104));
    EXPECT_EQ(DesfazUltimoAjuste(1, 104), ResultadoDesfazAjuste::Recusado);
    ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, "Mês de estoque fechado para a filial: o ajuste não foi excluído.");
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD_IMP", "CD_PROD = 104"), 3);
    // Stock 10 and the three movements are untouched.
    EXPECT_EQ(valorSql(bases::Tipo::Erp, "SELECT QT_EST FROM EST_PROD_CPL WHERE CD_PROD = 104").toInt(), 10);
    EXPECT_FALSE(G().ConexaoERP().emTransacao());
    // Another branch's closed month is not this one's.
    executaErp("UPDATE EST_FECHA SET CD_FILIAL = 2");
    EXPECT_TRUE(AjusteDesfazivel(1, 104));
    EXPECT_FALSE(AjusteDesfazivel(1, 105)) << "nothing to undo";
}

TEST_F(AcoesEstoque, DesfazNaEmpresaEmQueAchouOAjuste) {
    // Company 2 holds a movement with the same number as company 1's last one.
    executaErp("INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD) VALUES (2, 104, 'D');"
               "INSERT INTO EST_PROD_CPL (CD_EMP, CD_FILIAL, CD_PROD, QT_EST, PRAT, GAV) VALUES (2, 1, 104, 20, 1, 1);"
               "INSERT INTO EST_PROD_IMP (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_ANT, QT_IMP, DT_CAD) VALUES "
               "(2, 1, 3, 104, 15, 5, '2026-11-06 00:00:00');"
               "INSERT INTO EST_PROD_IMP_AJUSTE_WMS (CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_EST) VALUES (2, 1, 3, 104, 20)");
    conecta();
    // Set after conecta, so the undo runs for company 2.
    G().CodigoEmpresa = 2;
    // Company 2's movement number 3 added 5 to reach 20, so undoing it gives 20 - 5 = 15. Company
    // 1's 104, whose newest movement is also number 3, stays at 10.
    EXPECT_EQ(DesfazUltimoAjuste(1, 104), ResultadoDesfazAjuste::Desfeito);
    EXPECT_EQ(valorSql(bases::Tipo::Erp, "SELECT GROUP_CONCAT(CD_EMP || ':' || QT_EST, ' ') FROM (SELECT * FROM EST_PROD_CPL "
                                         "WHERE CD_PROD = 104 ORDER BY CD_EMP)")
                  .toString(),
              "1:10 2:15");
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD_IMP", "CD_EMP = 2"), 0);
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD_IMP", "CD_EMP = 1"), 3) << "company 1's movements untouched";
}

TEST_F(AcoesEstoque, DesfazerSemAjusteNadaFaz) {
    conecta();
    // 105 has no movement: the result says so, the stock stays 7 and nothing is shown.
    EXPECT_EQ(DesfazUltimoAjuste(1, 105), ResultadoDesfazAjuste::SemAjuste);
    EXPECT_EQ(valorSql(bases::Tipo::Erp, "SELECT QT_EST FROM EST_PROD_CPL WHERE CD_PROD = 105").toInt(), 7);
    EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
}

TEST(ImportacaoArquivo, LimiteELeitura) {
    // Removed with its contents when the test ends.
    QTemporaryDir d;
    const QString c = d.filePath("a.txt");
    QFile f(c);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1;a\n2;b\n3;c\n");
    // Closed before reading, so the data is written out.
    f.close();
    // The limit is inclusive: three lines are read with a limit of 3 and overflow with a limit of
    // 2. Codes are the first field of each line, and a missing path and an empty path both report
    // not found.
    EXPECT_EQ(LeArquivoImportacao(c, 3).estado, ArquivoImportacao::Lido);
    EXPECT_EQ(LeArquivoImportacao(c, 3).codigos, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(LeArquivoImportacao(c, 2).estado, ArquivoImportacao::Excesso);
    EXPECT_EQ(LeArquivoImportacao(d.filePath("x"), 3).estado, ArquivoImportacao::NaoEncontrado);
    EXPECT_EQ(LeArquivoImportacao(QString(), 3).estado, ArquivoImportacao::NaoEncontrado);
}

TEST(TextoDoEstoque, IguaisDaoTextosIguais) {
    // Equal stocks give equal texts even when the doubles differ, as 0.1 + 0.2 does from 0.3, and
    // -0.0 prints as 0.
    EXPECT_EQ(TextoEstoque(0.1 + 0.2), TextoEstoque(0.3));
    EXPECT_EQ(TextoEstoque(-0.0), "0");
    EXPECT_EQ(TextoEstoque(1.5), "1.5");
    EXPECT_EQ(TextoEstoque(-5), "-5");
    EXPECT_EQ(EstoqueDoTexto("1.5"), 1.5);
    EXPECT_EQ(EstoqueDoTexto("-5"), -5);
    // Surrounding spaces and leading zeros are accepted; a letter or an empty text fails.
    EXPECT_TRUE(CodigoNumerico(" 00123 "));
    EXPECT_FALSE(CodigoNumerico("12A"));
    EXPECT_FALSE(CodigoNumerico(""));
    // Reads day/month/year and ignores a time after it; an empty text gives an invalid date.
    EXPECT_EQ(DataDoTexto("05/11/2026"), QDate(2026, 11, 5));
    EXPECT_EQ(DataDoTexto("03/11/2026 08:30:00"), QDate(2026, 11, 3));
    EXPECT_FALSE(DataDoTexto("").isValid());
}

}  // namespace
