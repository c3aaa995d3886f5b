// The address check: ERP addresses of one branch's products against their WMS locations, and the
// grid's menu that marks an address inactive or active again.
#include "platform/ui/grade_flex.h"
#include "platform/ui/lista_selecao.h"
#include "screens/conferencia_enderecos.h"
#include "screens/ui/est_end_disp_cons.h"
#include "shared/estado.h"
#include "support/teste_tela.h"
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <functional>

using Pedido = InteracaoRoteirizada::Pedido;

namespace {

// The tint of a divergent row; LinhasTingidas marks the rows painted with it.
const QColor Divergente(0xFF, 0xC0, 0xC0);

// The data rows, "|*" after a tinted row.
std::string linhas(const GradeFlex& g) { return LinhasTingidas(g, Divergente); }

class ConferenciaEnderecos : public TesteDeTela {
protected:
    void SetUp() override {
        TesteDeTela::SetUp();
        // Only branch 1 (head office) and branch 2 (logistics operator) qualify for the list. The
        // seed has three streets and five addresses, one of them holding a quote and dashes. Five
        // products belong to branch 1 and product 1006 to branch 2.
        executaErp(
            "INSERT INTO PRC_FILIAL (CD_EMP, CD_FILIAL, NM_FANT, FILIAL_MTZ, FLAG_OPERADOR_LOG) VALUES "
            "(1, 1, 'CENTRAL', 1, 0), (1, 2, 'DEPOSITO NORTE', 0, 1), (1, 3, 'LOJA', 0, 0);"
            "INSERT INTO EST_PROD_PRT (CD_PRT, DS_PRT) VALUES (0, 'SEM RUA'), (1, 'RUA 01'), (2, 'RUA 02');"
            "INSERT INTO EST_PROD_PRT_GVT (CD_EMP, CD_PRT, CD_GVT, ENDERECO) VALUES "
            "(1, 0, 0, ''), (1, 1, 1, '01.01'), (1, 1, 2, '01.02'), (1, 2, 1, '02.01'), (1, 1, 3, '01.02''--');"
            "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD) VALUES (1, 1001, 'PARAFUSO'), (1, 1002, 'BUCHA'), "
            "(1, 1003, 'ARRUELA'), (1, 1004, 'PORCA'), (1, 1005, 'PINO'), (1, 1006, 'REBITE');"
            "INSERT INTO EST_PROD_CPL (CD_EMP, CD_FILIAL, CD_PROD, PRAT, GAV) VALUES (1, 1, 1001, 1, 1), (1, 1, 1002, 1, 2), "
            "(1, 1, 1003, 2, 1), (1, 1, 1004, 1, 3), (1, 1, 1005, 0, 0), (1, 2, 1006, 1, 1)");
        // The WMS locations come in several forms (digits only, dotted, padded with blanks, NULL),
        // and product 1003 has no WMS row at all.
        executaWms("INSERT INTO PRODUTO (COD_PROD, LOCALIZACAO) VALUES (1001, '0101'), (1002, '01.02'), (1004, ' 0102 '), "
                   "(1005, NULL), (1006, '0101')");
    }

    // Opens the screen, runs `acao` on it, closes it.
    void naTela(const std::function<void(EST_END_DISP_CONS&)>& acao) {
        // The action is registered before exec, since exec blocks until the dialog closes, and the
        // callback closes it so exec returns.
        quandoModal([&](QWidget* m) {
            acao(static_cast<EST_END_DISP_CONS&>(*m));
            m->close();
        });
        EST_END_DISP_CONS tela;
        tela.exec();
    }
    static void marcaFilial(EST_END_DISP_CONS& t, int filial) {
        // IndicePorDado finds the list index whose item data is the branch code, so the test does
        // not depend on display order.
        t.LST_FILIAL->setSelected(IndicePorDado(*t.LST_FILIAL, filial), true);
    }
    // Statements of the search itself seen on the ERP connection.
    void contaPesquisas() {
        // Counts only statements that contain the search's join, so address-state queries and
        // inserts are not counted.
        G().ConexaoERP().defineObservador([this](const QString& sql) {
            if (sql.contains(QLatin1String("V_EST_PROD_PRT_GVT INNER JOIN"))) ++pesquisas;
        });
    }
    int pesquisas = 0;
};

TEST_F(ConferenciaEnderecos, LimparMostraOsParametros) {
    naTela([](EST_END_DISP_CONS& t) {
        EXPECT_EQ(t.SSTab1->currentIndex(), 0);
        EXPECT_EQ(t.windowTitle(), "Estoque - Consulta endereços disponíveis");
        EXPECT_EQ(t.pos(), QPoint(0, 0));
        EXPECT_EQ(t.PB->parentWidget(), t.Frame1) << "inside Frame1 on this screen";
        EXPECT_EQ(t.LBL_QT_TOT->text(), "0");
        EXPECT_TRUE(t.ChkIgnorarProdutoSemEndereco->isChecked());
        EXPECT_FALSE(t.ChkSomenteProdutosComDivergencia->isChecked());
        EXPECT_TRUE(t.ChkPrt->isChecked());
        EXPECT_FALSE(t.ChkOrdemEndereco->isChecked());
        // Branch 3 is neither head office nor logistics operator, so only two branches load.
        ASSERT_EQ(t.LST_FILIAL->ListCount(), 2) << "head office and logistics operator only";
        EXPECT_EQ(t.LST_FILIAL->SelCount(), 0);
        EXPECT_NE(IndicePorDado(*t.LST_FILIAL, 2), -1);
        ASSERT_EQ(t.LST_PRAT->ListCount(), 3);
        // Streets are sorted by DS_PRT (RUA 01, RUA 02, SEM RUA), and with ChkPrt ticked all three
        // start selected.
        EXPECT_EQ(t.LST_PRAT->List(0), "RUA 01") << "by DS_PRT";
        EXPECT_EQ(t.LST_PRAT->SelCount(), 3);
        EXPECT_FALSE(t.CMD_COPIAR->isEnabled());
        // Before any search the grid is a header plus one empty row.
        EXPECT_EQ(t.MSHFlexGrid1->Rows(), 2);
        EXPECT_EQ(t.MSHFlexGrid1->TextMatrix(0, 2).trimmed(), "Descrição");
        EXPECT_EQ(t.MSHFlexGrid1->TextMatrix(0, 3), " Endereço ERP");
        EXPECT_EQ(t.MSHFlexGrid1->TextMatrix(0, 4), "Endereço Wms ");
    });
}

TEST_F(ConferenciaEnderecos, PesquisaComparaOsEnderecos) {
    struct Caso {
        const char* nome;
        std::function<void(EST_END_DISP_CONS&)> prepara;
        QStringList esperadas;
        QString total;
        bool copiar;
    };
    // Rows come in description order, and a trailing |* marks a tinted row. 01.01 against 0101,
    // and 01.02'-- against the padded " 0102 ", compare equal by their digits, while the dotted
    // 01.02 and the missing ND.ND are tinted.
    const QStringList todas = {"001|001003|ARRUELA|02.01|ND.ND|*", "001|001002|BUCHA|01.02|01.02|*",
                               "001|001001|PARAFUSO|01.01|0101", "001|001004|PORCA|01.02'--|0102"};
    // Street indexes follow the DS_PRT order, so index 1 is RUA 02 (only ARRUELA) and index 0 is
    // RUA 01. In the "with none" case branch 2's only product matches, so the grid shows an empty
    // row, yet copy stays enabled because the query found a row.
    const Caso casos[] = {
        {"by description: equal digits plain, dotted and missing tinted", [](EST_END_DISP_CONS&) {}, todas, "4", true},
        {"by address when ticked", [](EST_END_DISP_CONS& t) { t.ChkOrdemEndereco->setChecked(true); },
         {todas[2], todas[1], todas[3], todas[0]}, "4", true},
        {"only divergent", [](EST_END_DISP_CONS& t) { t.ChkSomenteProdutosComDivergencia->setChecked(true); },
         {todas[0], todas[1]}, "2", true},
        {"products without an address too",
         [](EST_END_DISP_CONS& t) { t.ChkIgnorarProdutoSemEndereco->setChecked(false); },
         {todas[0], todas[1], todas[2], "001|001005|PINO||ND.ND|*", todas[3]}, "5", true},
        {"one street", [](EST_END_DISP_CONS& t) {
             // Clicking ChkPrt unticks it and clears every street, so the next line selects one
             // street alone.
             t.ChkPrt->click();
             t.LST_PRAT->setSelected(1, true);
         }, {todas[0]}, "1", true},
        {"only divergent with none", [](EST_END_DISP_CONS& t) {
             t.ChkSomenteProdutosComDivergencia->setChecked(true);
             t.ChkPrt->click();
             t.LST_PRAT->setSelected(0, true);
             t.LST_FILIAL->setSelected(IndicePorDado(*t.LST_FILIAL, 1), false);
             marcaFilial(t, 2);
         }, {"||||"}, "0", true},
        {"a branch without products", [](EST_END_DISP_CONS& t) {
             t.LST_FILIAL->setSelected(IndicePorDado(*t.LST_FILIAL, 1), false);
             marcaFilial(t, 2);
             t.ChkPrt->click();
             t.LST_PRAT->setSelected(1, true);
         }, {"||||"}, "0", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::string obtidas;
        QString total;
        bool copiar = false;
        naTela([&](EST_END_DISP_CONS& t) {
            marcaFilial(t, 1);
            c.prepara(t);
            t.SSTab1->setCurrentIndex(1);
            clica(&t, "CmdPesquisar");
            obtidas = linhas(*t.MSHFlexGrid1);
            total = t.LBL_QT_TOT->text();
            copiar = t.CMD_COPIAR->isEnabled();
            // After a successful search the progress bar and its label are back at rest.
            EXPECT_EQ(t.PB->value(), 0);
            EXPECT_TRUE(t.LBL_INFO_PROGRES->text().isEmpty());
        });
        EXPECT_EQ(obtidas, c.esperadas.join('\n').toStdString());
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(copiar, c.copiar);
        EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
        EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
        EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
    }
}

TEST_F(ConferenciaEnderecos, PesquisaSemFilialOuSemRuaRecusadaAntesDaConsulta) {
    struct Caso {
        const char* nome;
        bool filial;
        const char* aviso;
        const char* foco;
    };
    const Caso casos[] = {{"no branch", false, "Escolha uma filial", "LST_FILIAL"},
                          {"streets cleared", true, "Escolha uma rua", "LST_PRAT"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.pedidos.clear();
        pesquisas = 0;
        std::string antes, depois;
        QString foco;
        int aba = -1;
        naTela([&](EST_END_DISP_CONS& t) {
            contaPesquisas();
            marcaFilial(t, 1);
            clica(&t, "CmdPesquisar");
            antes = linhas(*t.MSHFlexGrid1);
            // The first case unselects the only branch; the second unticks ChkPrt, which clears
            // every street.
            if (!c.filial) t.LST_FILIAL->setSelected(IndicePorDado(*t.LST_FILIAL, 1), false);
            else t.ChkPrt->click();
            EXPECT_EQ(t.LST_PRAT->SelCount(), c.filial ? 0 : 3) << "unticking every street unselects them";
            t.SSTab1->setCurrentIndex(1);
            clica(&t, "CmdPesquisar");
            depois = linhas(*t.MSHFlexGrid1);
            // The refusal moves back to the parameters tab, where the list at fault takes focus.
            aba = t.SSTab1->currentIndex();
            // The window's own focus: an offscreen window is not always the active one.
            if (QWidget* f = t.focusWidget()) foco = f->objectName();
            EXPECT_FALSE(t.CMD_COPIAR->isEnabled());
            EXPECT_EQ(t.LBL_QT_TOT->text(), "0");
        });
        // Three newlines mean the first search listed four rows.
        EXPECT_EQ(std::count(antes.begin(), antes.end(), '\n'), 3);
        EXPECT_EQ(depois, "||||") << "the grid is cleared before the check";
        EXPECT_EQ(pesquisas, 1) << "the refused search runs no query";
        ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
        EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->titulo, "Advertência");
        EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, c.aviso);
        EXPECT_EQ(aba, 0);
        EXPECT_EQ(foco, c.foco);
        // The observer is removed so it does not reach the next case.
        G().ConexaoERP().defineObservador({});
    }
}

TEST_F(ConferenciaEnderecos, SemWmsNaCargaAPesquisaParaNaFilial) {
    // With the WMS database file gone, loading the screen fails, and the CANCELAR answer stops it
    // before the branch list is filled.
    QFile::remove(caminhoWms());
    ui.respostasErro = {"CANCELAR"};
    int filiais = -1;
    naTela([&](EST_END_DISP_CONS& t) {
        filiais = t.LST_FILIAL->ListCount();
        clica(&t, "CmdPesquisar");
    });
    EXPECT_EQ(filiais, 0) << "Limpar did not run";
    // The ERP connection stays open even though loading stopped.
    EXPECT_TRUE(G().ConexaoERP().estaAberta());
    EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
    ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
    // The search then refuses for lack of a branch, since the list stayed empty.
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, "Escolha uma filial");
    EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
}

TEST_F(ConferenciaEnderecos, CliqueNaFilialDeixaSoEla) {
    naTela([](EST_END_DISP_CONS& t) {
        const int i1 = IndicePorDado(*t.LST_FILIAL, 1), i2 = IndicePorDado(*t.LST_FILIAL, 2);
        t.LST_FILIAL->setSelected(i1, true);
        // A real click on branch 2 replaces the selection that code made on branch 1.
        QTest::mouseClick(t.LST_FILIAL->viewport(), Qt::LeftButton, Qt::NoModifier,
                          t.LST_FILIAL->visualItemRect(t.LST_FILIAL->item(i2)).center());
        EXPECT_TRUE(t.LST_FILIAL->Selected(i2));
        EXPECT_FALSE(t.LST_FILIAL->Selected(i1));
        // Unticking and re-ticking ChkPrt clears all three streets and then selects them again.
        t.ChkPrt->click();
        EXPECT_EQ(t.LST_PRAT->SelCount(), 0);
        t.ChkPrt->click();
        EXPECT_EQ(t.LST_PRAT->SelCount(), 3);
    });
}

TEST_F(ConferenciaEnderecos, MilEDuzentasLinhasComSeparadorDeMilhar) {
    // With product 1006, 1234 products of branch 2, every one at its WMS location.
    executaErp("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1232) "
               "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD) SELECT 1, 5000 + i, 'ITEM ' || i FROM n;"
               "INSERT INTO EST_PROD_CPL (CD_EMP, CD_FILIAL, CD_PROD, PRAT, GAV) SELECT 1, 2, CD_PROD, 1, 1 FROM EST_PROD "
               "WHERE CD_PROD >= 5000");
    QString total;
    int linhasGrade = 0;
    naTela([&](EST_END_DISP_CONS& t) {
        marcaFilial(t, 2);
        clica(&t, "CmdPesquisar");
        total = t.LBL_QT_TOT->text();
        linhasGrade = t.MSHFlexGrid1->Rows();
    });
    // The total uses a thousands separator, and the grid rows are the 1234 products plus the
    // header.
    EXPECT_EQ(total, "1,234");
    EXPECT_EQ(linhasGrade, 1235);
}

TEST_F(ConferenciaEnderecos, ConsultaDoWmsQueFalhaParaOPreenchimento) {
    std::string obtidas;
    QString total;
    naTela([&](EST_END_DISP_CONS& t) {
        int consultas = 0;
        // Fails only the third WMS location lookup and lets every other statement through.
        G().ConexaoWMS().defineFalha([&](db::Conexao::Operacao, const QString& sql, int) -> std::optional<db::ErroBanco> {
            if (sql.contains(QLatin1String("PRODUTO As prd")) && ++consultas == 3)
                return db::ErroBanco(-2147217900, QStringLiteral("Teste"), QStringLiteral("falhou"));
            return std::nullopt;
        });
        marcaFilial(t, 1);
        clica(&t, "CmdPesquisar");
        // The failure hook is cleared inside the dialog so that closing runs normally.
        G().ConexaoWMS().defineFalha({});
        obtidas = linhas(*t.MSHFlexGrid1);
        total = t.LBL_QT_TOT->text();
        // Copy stays enabled for the rows filled before the failure, and the frame is enabled
        // again.
        EXPECT_TRUE(t.CMD_COPIAR->isEnabled());
        EXPECT_TRUE(t.Frame1->isEnabled());
    });
    EXPECT_EQ(obtidas, "001|001003|ARRUELA|02.01|ND.ND|*\n001|001002|BUCHA|01.02|01.02|*")
        << "the row whose lookup failed is not listed as a divergence, nor any after it";
    EXPECT_EQ(total, "2");
    EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
}

TEST_F(ConferenciaEnderecos, ConsultaQueFalhaNaoListaNada) {
    std::string obtidas;
    naTela([&](EST_END_DISP_CONS& t) {
        // Failing the first ERP command of the search leaves the grid empty, the total at 0 and
        // copy disabled.
        G().ConexaoERP().falhaNoComando(1, db::ErroBanco(-2147217900, QStringLiteral("Teste"), QStringLiteral("falhou")));
        marcaFilial(t, 1);
        clica(&t, "CmdPesquisar");
        obtidas = linhas(*t.MSHFlexGrid1);
        EXPECT_FALSE(t.CMD_COPIAR->isEnabled());
        EXPECT_EQ(t.LBL_QT_TOT->text(), "0");
    });
    EXPECT_EQ(obtidas, "||||");
    EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
    EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
}

// The menu inactivates the address of the row it was opened on, not of the row clicked before;
// below the last row there is no address and no menu.
TEST_F(ConferenciaEnderecos, MenuAgeNaLinhaDoCliqueDireito) {
    // Menu answer 0 picks the first entry, the inactivation.
    ui.respostasMenu = {0};
    QString primeira, terceira;
    int abaixo = -1;
    naTela([&](EST_END_DISP_CONS& t) {
        marcaFilial(t, 1);
        clica(&t, "CmdPesquisar");
        GradeFlex& g = *t.MSHFlexGrid1;
        ASSERT_GE(g.Rows(), 4);
        primeira = g.TextMatrix(1, 3).trimmed();
        terceira = g.TextMatrix(3, 3).trimmed();
        // A left click on row 1 and then a right click on row 3: the menu must act on row 3.
        clicaCelula(g, 1, 1);
        clicaCelula(g, 3, 1, Qt::RightButton);
        // A right click 3 pixels above the bottom of the viewport falls below the last data row,
        // moves the current row to 0 and opens no menu.
        QTest::mouseClick(g.viewport(), Qt::RightButton, {}, QPoint(10, g.viewport()->height() - 3));
        abaixo = g.Row();
    });
    ASSERT_NE(primeira, terceira);
    EXPECT_EQ(abaixo, 0);
    EXPECT_EQ(ui.quantos(Pedido::Menu), 1);
    // Only row 3's address was written, which shows that row 1 was not used.
    EXPECT_EQ(valorSql(bases::Tipo::Erp, "SELECT GROUP_CONCAT(ENDERECO_INATIVO) FROM EST_PROD_PRT_GVT_INATIVO").toString(), terceira);
}

TEST_F(ConferenciaEnderecos, MenuInativaEReativaOEnderecoDaLinha) {
    ui.respostasMenu = {0, 0};
    std::string aposInativar, aposAtivar;
    int pesquisasAposInativar = 0;
    naTela([&](EST_END_DISP_CONS& t) {
        marcaFilial(t, 1);
        clica(&t, "CmdPesquisar");
        contaPesquisas();
        clicaCelula(*t.MSHFlexGrid1, 4, 3);  // PORCA, 01.02'--
        // Clicking any column selects the row and forces Col back to 0.
        EXPECT_EQ(t.MSHFlexGrid1->Col(), 0);
        clicaCelula(*t.MSHFlexGrid1, 4, 3, Qt::RightButton);
        aposInativar = linhas(*t.MSHFlexGrid1);
        // The observer was installed after the first search, so this counts only the search that
        // followed the inactivation.
        pesquisasAposInativar = pesquisas;
        EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD_PRT_GVT_INATIVO", "ENDERECO_INATIVO = '01.02''--'"), 1);
        clicaCelula(*t.MSHFlexGrid1, 4, 1);
        clicaCelula(*t.MSHFlexGrid1, 4, 1, Qt::RightButton);
        // The delete puts the address in one literal with its quote doubled.
        EXPECT_EQ(G().UltimoSQL.toStdString(), "DELETE FROM EST_PROD_PRT_GVT_INATIVO WHERE ENDERECO_INATIVO= '01.02''--'");
        aposAtivar = linhas(*t.MSHFlexGrid1);
    });
    G().ConexaoERP().defineObservador({});
    EXPECT_EQ(pesquisasAposInativar, 1) << "searched again after inactivating";
    EXPECT_EQ(pesquisas, 1) << "not after activating";
    EXPECT_EQ(std::count(aposInativar.begin(), aposInativar.end(), '\n'), 3);
    // Activation runs no new search, so the grid stays unchanged.
    EXPECT_EQ(aposAtivar, aposInativar);
    ASSERT_EQ(ui.quantos(Pedido::Menu), 2);
    EXPECT_EQ(ui.pedidos[0].tipo, Pedido::Menu);
    EXPECT_EQ(ui.pedidos[0].entradas, QStringList{"Inativar endereço"});
    EXPECT_EQ(ui.ultimo(Pedido::Menu)->entradas, QStringList{"Ativar endereço"}) << "the state read when the menu opens";
    ASSERT_EQ(ui.quantos(Pedido::Pergunta), 2);
    EXPECT_EQ(ui.pedidos[1].texto, "Deseja inativar o endereço selecionado? ");
    // The inactivation question is asked without No as its default.
    EXPECT_FALSE(ui.pedidos[1].padraoNao);
    EXPECT_EQ(ui.ultimo(Pedido::Pergunta)->texto, "Deseja ativar o endereço selecionado? ");
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD_PRT_GVT_INATIVO"), 0);
    EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
}

TEST_F(ConferenciaEnderecos, MenuRecusadoOuSemEfeito) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;  // before the right click
        std::deque<int> menu, pergunta;
        int menus, perguntas, pesquisas, inativos, erros, mensagens;
    };
    // Builds a failure hook for ERP statements that start with the given text, to refuse one step
    // of the menu action.
    const auto falhaNo = [](const char* inicio) {
        G().ConexaoERP().defineFalha([inicio](db::Conexao::Operacao, const QString& sql, int) -> std::optional<db::ErroBanco> {
            if (sql.startsWith(QLatin1String(inicio)))
                return db::ErroBanco(-2147217873, QStringLiteral("Teste"), QStringLiteral("recusado"));
            return std::nullopt;
        });
    };
    // The fields after the answers count menus, questions, new searches, inactive rows, errors and
    // messages. Menu answer -1 dismisses the menu. The failed-delete case first seeds the address
    // as inactive, so the menu offers activation, and the refused delete keeps that row and
    // reports a Transação message instead of an error.
    const Caso casos[] = {
        {"dismissed", [] {}, {-1}, {}, 1, 0, 0, 0, 0, 0},
        {"answered No", [] {}, {0}, {7}, 1, 1, 0, 0, 0, 0},
        {"refused insert: the error policy, no new search", [&] { falhaNo("Insert Into EST_PROD_PRT_GVT_INATIVO"); },
         {0}, {}, 1, 1, 0, 0, 1, 0},
        {"failed delete", [&] {
             executaErp("INSERT INTO EST_PROD_PRT_GVT_INATIVO VALUES ('01.02''--')");
             falhaNo("DELETE FROM EST_PROD_PRT_GVT_INATIVO");
         }, {0}, {}, 1, 1, 0, 1, 0, 1},
        {"state unreadable: no menu", [&] { falhaNo(" Select ENDERECO_INATIVO"); }, {0}, {}, 0, 0, 0, 0, 1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with no inactive address and no recorded requests.
        executaErp("DELETE FROM EST_PROD_PRT_GVT_INATIVO");
        ui.pedidos.clear();
        ui.respostasMenu = c.menu;
        ui.respostasPergunta = c.pergunta;
        pesquisas = 0;
        naTela([&](EST_END_DISP_CONS& t) {
            marcaFilial(t, 1);
            clica(&t, "CmdPesquisar");
            contaPesquisas();
            // The row is chosen before prepara arms a failure, so only the right click's
            // statements meet it.
            clicaCelula(*t.MSHFlexGrid1, 4, 0);
            c.prepara();
            clicaCelula(*t.MSHFlexGrid1, 4, 0, Qt::RightButton);
            // The hook and the observer are removed before closing, so they do not reach later
            // cases.
            G().ConexaoERP().defineFalha({});
            G().ConexaoERP().defineObservador({});
            EXPECT_TRUE(t.Frame1->isEnabled());
            // Whatever the outcome, the screen must end enabled and not busy.
            EXPECT_FALSE(t.ocupada());
        });
        EXPECT_EQ(ui.quantos(Pedido::Menu), c.menus);
        EXPECT_EQ(ui.quantos(Pedido::Pergunta), c.perguntas);
        EXPECT_EQ(pesquisas, c.pesquisas);
        EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD_PRT_GVT_INATIVO"), c.inativos);
        EXPECT_EQ(ui.quantos(Pedido::Erro), c.erros);
        EXPECT_EQ(ui.quantos(Pedido::Mensagem), c.mensagens);
        if (c.mensagens) {
            EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->titulo, "Transação");
            EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, "Transação não efetuada!");
        }
    }
}

TEST_F(ConferenciaEnderecos, SemMenuNaLinhaVaziaNemComOutroBotao) {
    naTela([&](EST_END_DISP_CONS& t) {
        clicaCelula(*t.MSHFlexGrid1, 1, 0, Qt::RightButton);  // the empty row of a screen not searched yet
        marcaFilial(t, 1);
        clica(&t, "CmdPesquisar");
        // The middle button opens no menu.
        clicaCelula(*t.MSHFlexGrid1, 2, 0, Qt::MiddleButton);
        // Calling the menu option directly, with no right click having recorded a row, asks
        // nothing.
        t.ExecutaOpcaoMenuEndereco(0);
    });
    EXPECT_EQ(ui.quantos(Pedido::Menu), 0);
    EXPECT_EQ(ui.quantos(Pedido::Pergunta), 0);
}

// The address is a database value: whatever it holds stays one quoted literal in both statements.
TEST(EnderecosInativos, AspasDoEnderecoDobradasNasDuasInstrucoes) {
    // With the flag true the criterion adds CD_PRT > 0 and CD_GVT > 0, which leaves out products
    // whose street or drawer is 0. The branch and street lists are pasted in as given.
    EXPECT_EQ(CriterioConsultaEnderecos(1, "(1)", "(1,2)", true),
              " EST_PROD_CPL.CD_EMP = 1 AND EST_PROD_CPL.CD_FILIAL = (1) AND EST_PROD_CPL.PRAT IN (1,2)"
              " AND V_EST_PROD_PRT_GVT.CD_PRT > 0 AND V_EST_PROD_PRT_GVT.CD_GVT > 0");
    EXPECT_EQ(CriterioConsultaEnderecos(3, "(7)", "(0)", false),
              " EST_PROD_CPL.CD_EMP = 3 AND EST_PROD_CPL.CD_FILIAL = (7) AND EST_PROD_CPL.PRAT IN (0)");
}

TEST_F(ConferenciaEnderecos, EnderecoComAspaGravadoEApagadoComoTexto) {
    conecta();
    // Blanks around the address, a quote inside it and an embedded DELETE statement.
    const QString endereco = QStringLiteral(" 01.02'); DELETE FROM EST_PROD; -- ");
    ASSERT_TRUE(InativaEndereco(endereco));
    // The blanks are trimmed and the quote doubled, so the whole value appears once as a single
    // literal.
    EXPECT_EQ(G().UltimoSQL.count("'01.02''); DELETE FROM EST_PROD; --'"), 1) << G().UltimoSQL.toStdString();
    EXPECT_EQ(valorSql(bases::Tipo::Erp, "SELECT ENDERECO_INATIVO FROM EST_PROD_PRT_GVT_INATIVO").toString(),
              endereco.trimmed());
    // Six products remain, because the DELETE inside the value never ran.
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD"), 6);
    EXPECT_EQ(SituacaoEndereco(endereco), EstadoEndereco::Inativo);
    // A second inactivation of the same address returns false and goes through the error policy
    // once.
    EXPECT_FALSE(InativaEndereco(endereco)) << "recorded once";
    EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
    ASSERT_TRUE(AtivaEndereco(endereco));
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD_PRT_GVT_INATIVO"), 0);
    EXPECT_EQ(SituacaoEndereco(endereco), EstadoEndereco::Ativo);
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD"), 6);
}

TEST_F(ConferenciaEnderecos, EnderecoDoWms) {
    conecta();
    struct Caso {
        qint32 produto;
        const char* esperado;
    };
    // The padded location of 1004 is trimmed to 0102, while a NULL location (1005) and a missing
    // row (1003) both read as ND.ND.
    const Caso casos[] = {{1001, "0101"}, {1004, "0102"}, {1005, "ND.ND"}, {1003, "ND.ND"}, {1002, "01.02"}};
    for (const auto& c : casos) EXPECT_EQ(BuscaEnderecoWms(c.produto).toStdString(), c.esperado) << c.produto;
    // The product code goes into the statement as a number, and ISNULL turns a NULL location into
    // an empty string before the ND.ND rule applies.
    EXPECT_EQ(G().UltimoSQL.toStdString(), " Select ISNULL(prd.LOCALIZACAO,'') as EndProduto From PRODUTO As prd Where prd.COD_PROD = 1002");
    executaWms("UPDATE PRODUTO SET LOCALIZACAO = '   ' WHERE COD_PROD = 1001");
    // A location made only of blanks also reads as ND.ND, the same as an empty one.
    EXPECT_EQ(BuscaEnderecoWms(1001).toStdString(), "ND.ND");
}

}  // namespace
