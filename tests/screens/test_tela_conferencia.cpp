// The frame of the check screens, walked through with a small screen built on it: a branch list that
// Limpar fills, a search of the ERP's products with one WMS lookup per row, and a grid of four columns.
#include "platform/ui/grade_flex.h"
#include "platform/ui/lista_selecao.h"
#include "screens/ui/tela_conferencia.h"
#include "shared/estado.h"
#include "shared/rotinas_sql.h"
#include "shared/trata_erro.h"
#include "shared/ui/interacao_ui.h"
#include "shared/ui/listas_grades.h"
#include "shared/ui/registro_telas.h"
#include "support/teste_tela.h"
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <memory>

using Pedido = InteracaoRoteirizada::Pedido;

namespace {

// Two descriptions of the same test screen that differ only in their flags; the tests read
// paraComEsc, temCopiar and prendeColuna from them and treat all three as true in ComEsc and false
// in SemEsc.
constexpr DescricaoTela ComEsc{"TELA_TESTE", "Teste - Conferência", "GRD_TESTE", true, true, true, false};
constexpr DescricaoTela SemEsc{"TELA_TESTE", "Teste - Conferência", "GRD_TESTE", false, false, false, false};

class TELA_TESTE : public TelaConferencia {
public:
    // Places every control on Frame1 in the units that kit::pixels and kit::retangulo convert. The
    // guard on CMD_COPIAR lets this layout also serve a description whose screen has no copy
    // button, which the SemEsc cases expect.
    explicit TELA_TESTE(const DescricaoTela& d = ComEsc, QWidget* pai = nullptr) : TelaConferencia(d, pai) {
        setFixedSize(kit::pixels(9000), kit::pixels(6000));
        Frame1->setGeometry(kit::retangulo({0, 0, 9000, 5800}));
        LST_FILIAL = new ListaSelecao(Frame1);
        LST_FILIAL->setObjectName(QStringLiteral("LST_FILIAL"));
        LST_FILIAL->setStyle(ListaSelecao::EstiloCaixaMarcacao);
        LST_FILIAL->setMultiSelect(ListaSelecao::SelecaoSimples);
        kit::posiciona(LST_FILIAL, {100, 100, 3000, 900});
        TXT_OBS = kit::caixaTexto(Frame1, "TXT_OBS", {3200, 100, 2000, 300});
        poe(CmdPesquisar, Frame1, {5400, 100, 1200, 360});
        if (CMD_COPIAR) poe(CMD_COPIAR, Frame1, {6700, 100, 1200, 360});
        poe(grade, Frame1, {100, 1100, 8800, 4000});
        poe(LBL_INFO_PROGRES, Frame1, {100, 5200, 8800, 300});
        // The progress bar goes on the dialog itself rather than on Frame1, and the first test
        // checks that parent.
        poe(PB, this, {0, 5820, 9000, 150});
        // Gives the grid four titled columns, matching the header line of Cheia.
        grade->setFormatString(QStringLiteral("<Código|<Descrição|<No WMS|<Obs"));
    }
    // Raised by the two overrides below, so the tests can count how often the frame ran each step.
    int limpezas = 0, cargas = 0;
    ListaSelecao* LST_FILIAL;
    QLineEdit* TXT_OBS;

protected:
    // Counted once per opening, even when the WMS connection fails.
    void passosCarga() override { ++cargas; }
    // Only this step fills LST_FILIAL, from PRC_FILIAL, showing NM_FANT and keyed by CD_FILIAL.
    // When it is skipped, the list stays empty, as the WMS failure test shows.
    void limpaTela() override {
        ++limpezas;
        CarregaLista(*LST_FILIAL, QStringLiteral("PRC_FILIAL"), QStringLiteral("NM_FANT"), QStringLiteral("CD_FILIAL"),
                     {}, QStringLiteral("CD_FILIAL"), false);
    }
    // Disables copying and clears the grid before anything else, so a search that stops early
    // never leaves old rows or an active copy button.
    void pesquisa() override {
        if (CMD_COPIAR) CMD_COPIAR->setEnabled(false);
        // After clearing, the grid holds the titles and one empty row, which is why the tests
        // count two rows on a fresh screen.
        LimpaGrid(*grade);
        // With no branch chosen, this warns and focuses the list. It returns before iniciaFase, so
        // no phase is opened.
        if (ListaSelecionados(*LST_FILIAL, true).isEmpty()) {
            MsgAdvertencia(QStringLiteral("Escolha uma filial"));
            DefineFoco(LST_FILIAL);
            return;
        }
        // Every path after this point reaches encerraFase, including a failed or empty query.
        // After a search, the tests find the label empty, the bar at 0, Frame1 enabled and the
        // pointer normal.
        iniciaFase(QStringLiteral("Consultando"));
        db::Recordset rs;
        // The fill runs only when the ERP query succeeds and returns at least one record.
        if (ExecutaConsulta(rs, QStringLiteral("EST_PROD"), QStringLiteral("CD_PROD, DS_PROD"), QStringLiteral("CD_EMP = 1"),
                            QStringLiteral("CD_PROD"), BancoErp) &&
            !rs.eof()) {
            // Runs once per record. Para ends the fill without counting the record, Pulada counts
            // it in lidas but not in listadas, and Listada counts it in both. A full search
            // therefore gives lidas 5 and listadas 4, while a stop on the second lookup gives
            // lidas 1.
            const auto p = preencheGrade(rs, QStringLiteral("Preenchendo"), [this](const db::Recordset& r) {
                // For 1003 there is no WMS row, and the column comes out empty, as the third line
                // of Cheia shows.
                const QVariant nome = BuscaValorCampo(QStringLiteral("TBPRODUTO"), QStringLiteral("NMPRODUTO"),
                                                      QStringLiteral("CDPRODUTO = ") + r.texto("CD_PROD"), BancoWms);
                // Checked right after the lookup, so the row whose lookup failed is never added to
                // the grid.
                if (G().UltimaConsultaFalhou) return Linha::Para;
                // The WMS lookup for 1004 has already run at this point, so it still counts in the
                // Esc test's tally of lookups.
                if (r.texto("CD_PROD") == QLatin1String("1004")) return Linha::Pulada;
                // The Obs column records the bar's value when the row is added, which is the
                // number of records already handled. That gives 0, 1, 2 and then 4, because 1004
                // used up the value 3 while being skipped.
                grade->AddItem(r.texto("CD_PROD") + '\t' + r.texto("DS_PROD") + '\t' + nome.toString() + '\t' +
                               QString::number(PB->value()));
                return Linha::Listada;
            });
            ultimo = p;
            // Drops the empty row that LimpaGrid left, so Rows equals 1 plus listadas. If no row
            // was listed, the empty row stays.
            if (p.listadas > 0) grade->RemoveItem(1);
            // Copying is enabled again after any fill, including a cancelled one.
            if (CMD_COPIAR) CMD_COPIAR->setEnabled(true);
        }
        encerraFase();
    }

public:
    // The result of the last fill (lidas, listadas, cancelada, parada), kept for the tests to
    // read.
    Preenchimento ultimo;
};

class TelaConferenciaTeste : public TesteDeTela {
protected:
    // Seeds two branches and five products in the ERP. Only 1001, 1002 and 1005 exist in the WMS,
    // so 1003 shows an empty WMS name.
    void SetUp() override {
        TesteDeTela::SetUp();
        executaErp("INSERT INTO PRC_FILIAL (CD_EMP, CD_FILIAL, NM_FANT) VALUES (1, 1, 'CENTRAL'), (1, 2, 'NORTE');"
                   "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD) VALUES "
                   "(1, 1001, 'PARAFUSO'), (1, 1002, 'PORCA'), (1, 1003, 'ARRUELA'), (1, 1004, 'PINO'), (1, 1005, 'REBITE')");
        executaWms("INSERT INTO TBPRODUTO (CDPRODUTO, NMPRODUTO) VALUES (1001, 'PARAF'), (1002, 'PORCA'), (1005, 'REB')");
    }
    // Opens `tela` modally, runs `acao` on it while open, then closes it.
    static void abre(TelaConferencia& tela, const std::function<void(TELA_TESTE&)>& acao) {
        // The cast holds because every caller passes a TELA_TESTE, either built directly or made
        // through the registry.
        quandoModal([&](QWidget* m) {
            acao(static_cast<TELA_TESTE&>(*m));
            m->close();
        });
        tela.exec();
    }
    static const std::string Cheia;
};

// The grid text expected after a complete search with the first branch chosen.
const std::string TelaConferenciaTeste::Cheia =
    "Código | Descrição | No WMS | Obs\n"
    "1001   | PARAFUSO  | PARAF  | 0\n"
    "1002   | PORCA     | PORCA  | 1\n"
    "1003   | ARRUELA   |        | 2\n"
    "1005   | REBITE    | REB    | 4\n";

// Opening alone runs the load steps and Limpar once each, opens both databases, places the window
// at the origin without minimize or maximize buttons, and leaves the copy button disabled.
TEST_F(TelaConferenciaTeste, CarregaNoCantoComAsDuasBasesELimpar) {
    TELA_TESTE tela;
    bool modal = false;
    QPoint onde;
    abre(tela, [&](TELA_TESTE& t) {
        modal = t.isModal();
        onde = t.pos();
    });
    EXPECT_TRUE(modal);
    EXPECT_EQ(onde, QPoint(0, 0));
    EXPECT_EQ(tela.windowTitle(), "Teste - Conferência");
    EXPECT_FALSE(tela.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(tela.cargas, 1);
    EXPECT_EQ(tela.limpezas, 1);
    EXPECT_TRUE(G().ConexaoERP().estaAberta());
    EXPECT_TRUE(G().ConexaoWMS().estaAberta());
    EXPECT_EQ(tela.LST_FILIAL->ListCount(), 2);
    EXPECT_EQ(tela.grade->Rows(), 2);
    EXPECT_FALSE(tela.CMD_COPIAR->isEnabled());
    EXPECT_EQ(tela.CmdPesquisar->text(), "&Pesquisar");
    EXPECT_EQ(tela.CMD_COPIAR->text(), "&Copiar");
    EXPECT_EQ(tela.PB->value(), 0);
    EXPECT_TRUE(tela.LBL_INFO_PROGRES->text().isEmpty());
    EXPECT_TRUE(tela.LBL_INFO_PROGRES->font().bold());
    EXPECT_EQ(tela.PB->parentWidget(), &tela) << "below Frame1 on this screen";
    EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
}

// Esc before a search sets CancelaPesquisa but neither closes the screen nor cancels the next
// search, which still lists all four rows with cancelada false.
TEST_F(TelaConferenciaTeste, EscParadaNaoAfetaAPesquisaSeguinte) {
    TELA_TESTE tela;
    std::string grade;
    bool copiar = false;
    bool aberta = true;
    abre(tela, [&](TELA_TESTE& t) {
        QTest::keyClick(&t, Qt::Key_Escape);
        aberta = t.isVisible();
        EXPECT_TRUE(t.CancelaPesquisa);
        t.LST_FILIAL->setSelected(0, true);
        clica(&t, "CmdPesquisar");
        grade = GradeComoTexto(*t.grade);
        copiar = t.CMD_COPIAR->isEnabled();
    });
    EXPECT_TRUE(aberta) << "Esc does not close a check screen";
    EXPECT_EQ(grade, Cheia);
    EXPECT_TRUE(copiar);
    EXPECT_EQ(tela.ultimo.lidas, 5);
    EXPECT_EQ(tela.ultimo.listadas, 4);
    EXPECT_FALSE(tela.ultimo.cancelada);
    EXPECT_EQ(tela.PB->value(), 0);
    // The bar's maximum is the record count read, 5, while its value is back to 0 once the phase
    // ends.
    EXPECT_EQ(tela.PB->maximum(), 5);
    EXPECT_TRUE(tela.LBL_INFO_PROGRES->text().isEmpty());
    EXPECT_TRUE(tela.Frame1->isEnabled());
    EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
}

// Esc pressed, and the window closed, from inside the fill, right after the k-th WMS lookup.
TEST_F(TelaConferenciaTeste, EscNoMeioDoPreenchimentoGuardaAsLinhasJaListadas) {
    struct Caso {
        const DescricaoTela* descricao;
        int k;
        int listadas;
    };
    // With ComEsc the fill stops after the row of the k-th lookup, so k 1 lists 1001 and k 3 lists
    // three rows. For k 5 every row is already handled, giving 4 rows and no cancellation. With
    // SemEsc, Esc does not stop the fill, so all 5 lookups run.
    const Caso casos[] = {{&ComEsc, 1, 1}, {&ComEsc, 3, 3}, {&ComEsc, 5, 4}, {&SemEsc, 2, 4}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "k " << c.k << " esc " << c.descricao->paraComEsc);
        TELA_TESTE tela(*c.descricao);
        int consultas = 0;
        QString fase;
        bool frame1 = true, fechou = true;
        int pb = -1;
        std::string grade;
        bool copiar = false;
        abre(tela, [&](TELA_TESTE& t) {
            // Acts only on the k-th TBPRODUTO lookup. It records the phase label, the state of
            // Frame1 and the bar's value, then presses Esc and tries to close the window while the
            // fill is still inside its callback.
            G().ConexaoWMS().defineObservador([&](const QString& sql) {
                if (!sql.contains(QLatin1String("TBPRODUTO")) || ++consultas != c.k) return;
                fase = t.LBL_INFO_PROGRES->text();
                frame1 = t.Frame1->isEnabled();
                pb = t.PB->value();
                QWidget* foco = QApplication::focusWidget();
                // Sends Esc to the focused control of this window when there is one, otherwise to
                // the window itself.
                QTest::keyClick(foco && foco->window() == &t ? foco : static_cast<QWidget*>(&t), Qt::Key_Escape);
                t.close();
                fechou = !t.isVisible();
            });
            t.LST_FILIAL->setSelected(1, true);
            clica(&t, "CmdPesquisar");
            // Cleared before leaving, so later queries are not intercepted.
            G().ConexaoWMS().defineObservador({});
            grade = GradeComoTexto(*t.grade);
            copiar = t.CMD_COPIAR && t.CMD_COPIAR->isEnabled();
        });
        EXPECT_EQ(fase, "Preenchendo");
        EXPECT_FALSE(frame1) << "the content is disabled while the grid fills";
        EXPECT_EQ(pb, c.k - 1);
        EXPECT_FALSE(fechou) << "the close box does nothing mid-fill";
        EXPECT_EQ(tela.ultimo.listadas, c.listadas);
        EXPECT_EQ(tela.ultimo.cancelada, c.descricao->paraComEsc && c.k < 5);
        EXPECT_EQ(consultas, c.descricao->paraComEsc ? c.k : 5);
        EXPECT_EQ(tela.grade->Rows(), 1 + c.listadas);
        // The rows listed are the first ones of the full result.
        size_t i = 0;
        // Moves past listadas plus one line ends. For listadas 3, the prefix is the title line and
        // the first three rows of Cheia.
        for (int n = 0; n <= c.listadas; ++n) i = Cheia.find('\n', i) + 1;
        EXPECT_EQ(grade, Cheia.substr(0, i));
        EXPECT_EQ(copiar, c.descricao->temCopiar);
        EXPECT_EQ(tela.PB->value(), 0);
        EXPECT_TRUE(tela.LBL_INFO_PROGRES->text().isEmpty());
        EXPECT_TRUE(tela.Frame1->isEnabled());
        EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
    }
}

// Makes the second TBPRODUTO lookup fail with a database error. The fill then ends as parada, not
// cancelada, keeps only 1001, and still restores the bar and Frame1.
TEST_F(TelaConferenciaTeste, LinhaQueParaOPreenchimentoNaoEListada) {
    TELA_TESTE tela;
    std::string grade;
    abre(tela, [&](TELA_TESTE& t) {
        int consultas = 0;
        G().ConexaoWMS().defineFalha([&](db::Conexao::Operacao, const QString& sql, int) -> std::optional<db::ErroBanco> {
            if (sql.contains(QLatin1String("TBPRODUTO")) && ++consultas == 2)
                return db::ErroBanco(-2147217900, QStringLiteral("Teste"), QStringLiteral("falhou"));
            return std::nullopt;
        });
        t.LST_FILIAL->setSelected(0, true);
        clica(&t, "CmdPesquisar");
        G().ConexaoWMS().defineFalha({});
        grade = GradeComoTexto(*t.grade);
    });
    EXPECT_EQ(grade,
              "Código | Descrição | No WMS | Obs\n"
              "1001   | PARAFUSO  | PARAF  | 0\n");
    EXPECT_TRUE(tela.ultimo.parada);
    EXPECT_FALSE(tela.ultimo.cancelada);
    EXPECT_EQ(tela.ultimo.lidas, 1);
    EXPECT_EQ(tela.PB->value(), 0);
    EXPECT_TRUE(tela.Frame1->isEnabled());
}

// Removing the WMS file makes its connection fail at opening, and the error prompt is answered
// with CANCELAR. The ERP stays open, Limpar never runs, so the list is empty and the search only
// warns and refocuses the list.
TEST_F(TelaConferenciaTeste, WmsQueFalhaNaCargaDeixaOErpAbertoESemLimpar) {
    QFile::remove(caminhoWms());
    ui.respostasErro = {"CANCELAR"};
    TELA_TESTE tela;
    bool foco = false;
    abre(tela, [&](TELA_TESTE& t) {
        clica(&t, "CmdPesquisar");
        foco = t.focusWidget() == t.LST_FILIAL;
    });
    EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
    EXPECT_TRUE(G().ConexaoERP().estaAberta());
    EXPECT_FALSE(G().ConexaoWMS().estaAberta());
    EXPECT_EQ(tela.cargas, 1);
    EXPECT_EQ(tela.limpezas, 0);
    EXPECT_EQ(tela.LST_FILIAL->ListCount(), 0);
    EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
    ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->titulo, "Advertência");
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, "Escolha uma filial");
    EXPECT_TRUE(foco);
    EXPECT_TRUE(tela.Frame1->isEnabled());
}

// The first grid text is taken before its search, so both openings must start from the same state:
// titles and one empty row, no cancel flag, no branch chosen and no copying.
TEST_F(TelaConferenciaTeste, CadaAberturaETelaNovaNoEstadoDeLimpar) {
    RegistraTela(QStringLiteral("TELA_TESTE"), [](QWidget* pai) { return new TELA_TESTE(ComEsc, pai); });
    std::string primeira, segunda;
    for (std::string* g : {&primeira, &segunda}) {
        std::unique_ptr<QDialog> tela(CriaTela(QStringLiteral("TELA_TESTE"), nullptr));
        abre(static_cast<TelaConferencia&>(*tela), [&](TELA_TESTE& t) {
            *g = GradeComoTexto(*t.grade);
            if (g == &primeira) {
                t.LST_FILIAL->setSelected(0, true);
                clica(&t, "CmdPesquisar");
                QTest::keyClick(&t, Qt::Key_Escape);
            } else {
                EXPECT_FALSE(t.CancelaPesquisa);
                EXPECT_EQ(t.LST_FILIAL->SelCount(), 0);
                EXPECT_FALSE(t.CMD_COPIAR->isEnabled());
            }
        });
    }
    // An empty factory removes the registration again, as the registry test shows.
    RegistraTela(QStringLiteral("TELA_TESTE"), {});
    EXPECT_EQ(segunda, primeira);
    EXPECT_EQ(std::count(primeira.begin(), primeira.end(), '\n'), 2) << "the titles and one empty row";
}

TEST_F(TelaConferenciaTeste, ColunaCorrenteFicaEm0Ou1) {
    struct Caso {
        const DescricaoTela* descricao;
        int clicada, esperada;
    };
    // With ComEsc a click in column 2 or 3 lands on column 0, while 0 and 1 are kept. With SemEsc
    // the clicked column 3 stays current.
    const Caso casos[] = {{&ComEsc, 3, 0}, {&ComEsc, 2, 0}, {&ComEsc, 1, 1}, {&ComEsc, 0, 0}, {&SemEsc, 3, 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "column " << c.clicada << " held " << c.descricao->prendeColuna);
        TELA_TESTE tela(*c.descricao);
        int linha = -1, coluna = -1;
        abre(tela, [&](TELA_TESTE& t) {
            t.LST_FILIAL->setSelected(0, true);
            clica(&t, "CmdPesquisar");
            clicaCelula(*t.grade, 2, c.clicada);
            linha = t.grade->Row();
            coluna = t.grade->Col();
        });
        EXPECT_EQ(linha, 2);
        EXPECT_EQ(coluna, c.esperada);
    }
}

// Copies the grid as text and checks the key preview on the observation box.
TEST_F(TelaConferenciaTeste, CopiaAGradeETeclasPassamPelaPrevia) {
    TELA_TESTE tela;
    QString texto;
    QWidget* focoAposEnter = nullptr;
    bool tentouFechar = false, fechouNaCopia = true;
    abre(tela, [&](TELA_TESTE& t) {
        t.LST_FILIAL->setSelected(0, true);
        clica(&t, "CmdPesquisar");
        // The close box pressed while the copy yields.
        QTimer::singleShot(0, &t, [&] {
            tentouFechar = true;
            t.close();
            fechouNaCopia = !t.isVisible();
        });
        clica(&t, "CMD_COPIAR");
        texto = QApplication::clipboard()->text();
        digita(&t, "TXT_OBS", QStringLiteral("abc"));
        QTest::keyClick(t.TXT_OBS, Qt::Key_Return);
        QApplication::processEvents();
        focoAposEnter = t.focusWidget();
    });
    // Cells are joined by tabs and rows by CRLF, with no CRLF after the last row.
    EXPECT_EQ(texto,
              "Código\tDescrição\tNo WMS\tObs\r\n1001\tPARAFUSO\tPARAF\t0\r\n1002\tPORCA\tPORCA\t1\r\n"
              "1003\tARRUELA\t\t2\r\n1005\tREBITE\tREB\t4");
    ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, "Os dados foram copiados para memória!");
    EXPECT_EQ(tela.TXT_OBS->text(), "ABC") << "upper case through the key preview";
    EXPECT_NE(focoAposEnter, tela.TXT_OBS) << "Enter moved on to the next control";
    EXPECT_NE(focoAposEnter, nullptr);
    EXPECT_TRUE(tentouFechar);
    EXPECT_FALSE(fechouNaCopia) << "the close box does nothing mid-copy";
}

// Excluir and Imprimir leave the screen unchanged, Desabilita turns off Frame1 but not the window,
// and Fechar closes it.
TEST_F(TelaConferenciaTeste, OperacoesSemEfeitoEDesabilita) {
    TELA_TESTE tela;
    bool fechou = false;
    quandoModal([&](QWidget* m) {
        auto& t = static_cast<TELA_TESTE&>(*m);
        t.Excluir();
        t.Imprimir();
        EXPECT_TRUE(t.Frame1->isEnabled());
        t.Desabilita();
        EXPECT_FALSE(t.Frame1->isEnabled());
        EXPECT_TRUE(t.isEnabled()) << "the content, not the window";
        t.Fechar();
        fechou = !t.isVisible();
    });
    tela.exec();
    EXPECT_TRUE(fechou);
}

}  // namespace
