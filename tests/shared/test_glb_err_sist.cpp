/*
 * Tests for the GLB_ERR_SIST error dialog and for InteracaoWidgets, which shows the real Qt
 * dialogs. The first group builds the dialog directly and checks its layout, given in twips and
 * converted by px, along with its colours, the blinking picture, the details toggle and the answer
 * each button or the close box leaves in resposta(). The InteracaoReal group drives TrataErro,
 * message boxes, yes/no questions and the file dialog, reading and answering each modal window
 * from a quandoModal callback as the operator would. Death tests run the paths that end the
 * process inside a child process.
 */
#include "shared/estado.h"
#include "shared/trata_erro.h"
#include "shared/ui/glb_err_sist.h"
#include "shared/ui/interacao_widgets.h"
#include "support/interacao_roteirizada.h"
#include "support/janela_modal.h"
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

// Finds a button by object name and clicks it. The ASSERT inside a void helper returns only from
// the helper, so a missing button fails the test without any click.
void clica(QWidget* janela, const char* nome) {
    auto* b = janela->findChild<QPushButton*>(QLatin1String(nome));
    ASSERT_NE(b, nullptr) << nome;
    b->click();
}

// Presses Enter where the operator would: on the focused control of the window.
void teclaEnter(QWidget* janela) {
    // Falls back to the window itself when no child has focus. The key event is delivered
    // synchronously, not queued.
    QWidget* alvo = janela->focusWidget() ? janela->focusWidget() : janela;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(alvo, &press);
}

// Defaults give a provider error described as "falhou".
db::ErroInfo erroDe(std::int32_t numero, const QString& descricao = QStringLiteral("falhou"),
                    const QString& origem = db::OrigemProvedor) {
    db::ErroInfo e;
    e.numero = numero;
    e.origem = origem;
    e.descricao = descricao;
    return e;
}

// Integer division truncates: 5295 twips give 353 pixels and 1995 give 133.
constexpr int px(int twips) { return twips / 15; }

TEST(GLB_ERR_SIST, Controles) {
    InteracaoRoteirizada ui;
    GLB_ERR_SIST d;
    struct Controle {
        const char* nome;
        int esquerda, topo, largura, altura;
        QString texto, dica;
    };
    // Expected left, top, width and height in twips, then caption and tooltip. Controls with empty
    // braces must have an empty tooltip.
    const Controle controles[] = {
        {"imgFigura", 30, 330, 480, 480, {}, {}},
        {"lblErro", 600, 30, 5295, 1590, {}, {}},
        {"BTN_SQL", 30, 1995, 840, 360, QStringLiteral("S&ql"), QStringLiteral("Visualizar consulta banco de dados")},
        {"btnRepetir", 915, 1995, 900, 360, QStringLiteral("Repe&tir"), QStringLiteral("Repetir tarefa")},
        {"btnCancelar", 1875, 1995, 930, 360, QStringLiteral("&Cancelar"), QStringLiteral("Cancelar Tarefa")},
        {"btnAbortar", 2850, 1995, 960, 360, QStringLiteral("A&bortar"), QStringLiteral("Encerrar sistema")},
        {"btnDetalhes", 3870, 1995, 960, 360, QStringLiteral("D&etalhes"), QStringLiteral("Detalhes do erro")},
        {"btnParamConexao", 4920, 1995, 1050, 360, QStringLiteral("P&ar.Conexão"), QStringLiteral("Detalhes do erro")},
        {"txtErro", 30, 2760, 5850, 1845, {}, {}},
    };
    for (const auto& c : controles) {
        SCOPED_TRACE(c.nome);
        auto* w = d.findChild<QWidget*>(QLatin1String(c.nome));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), QRect(px(c.esquerda), px(c.topo), px(c.largura), px(c.altura)));
        EXPECT_EQ(w->toolTip(), c.dica);
        // Caption and enabled state are checked only for push buttons.
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(b->text(), c.texto);
            EXPECT_TRUE(b->isEnabled());
        }
    }

    EXPECT_FALSE(d.imgFigura->pixmap().isNull());
    EXPECT_FALSE(d.windowIcon().isNull());
    EXPECT_TRUE(d.lblErro->toPlainText().isEmpty());
    EXPECT_EQ(d.lblErro->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // The details box starts disabled and read-only, with the same light yellow field in both the
    // disabled and active palettes and blue text. mostraAmareloDosDetalhes looks for that yellow.
    EXPECT_FALSE(d.txtErro->isEnabled());
    EXPECT_TRUE(d.txtErro->isReadOnly());
    EXPECT_EQ(d.txtErro->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(d.txtErro->palette().color(QPalette::Disabled, QPalette::Base), QColor(255, 255, 192));
    EXPECT_EQ(d.txtErro->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 192));
    EXPECT_EQ(d.txtErro->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::blue));

    EXPECT_EQ(d.lblVersion->objectName(), "lblVersion");
    EXPECT_EQ(d.lblVersion->text(), "Versão 4.11.2101");
    EXPECT_TRUE(d.lblVersion->alignment() & Qt::AlignRight);
    EXPECT_EQ(d.lblVersion->font().family(), "Times New Roman");
    EXPECT_DOUBLE_EQ(d.lblVersion->font().pointSizeF(), 9.75);
    EXPECT_TRUE(d.lblVersion->font().bold());
    EXPECT_EQ(d.lblVersion->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(d.lblVersion->geometry().top(), px(1740));
    // right() is inclusive, so adding 1 gives the edge: 5895 / 15 = 393 pixels, level with the
    // explanation box.
    EXPECT_EQ(d.lblVersion->geometry().right() + 1, px(600 + 5295)) << "right-aligned with the text box above";
    EXPECT_LE(d.lblVersion->geometry().left(), px(4830));
    // The label may extend leftward but must stay wide enough for its whole text.
    EXPECT_GE(d.lblVersion->width(), d.lblVersion->fontMetrics().horizontalAdvance(d.lblVersion->text()));

    // The timer is already running every 500 ms once the dialog is built; FiguraPisca relies on
    // it.
    ASSERT_EQ(d.Timer1->objectName(), "Timer1");
    EXPECT_EQ(d.Timer1->interval(), 500);
    EXPECT_TRUE(d.Timer1->isActive());
}

// The dialog opens at 397×195 pixels, reported as 2925 twips high (195 × 15). It is fixed-size
// with only a close button, and it is centred on the primary screen using integer halves of the
// free space.
TEST(GLB_ERR_SIST, JanelaFixaCentradaSemDetalhes) {
    InteracaoRoteirizada ui;
    GLB_ERR_SIST d;
    EXPECT_EQ(d.objectName(), "GLB_ERR_SIST");
    EXPECT_EQ(d.size(), QSize(397, 195));
    EXPECT_EQ(d.alturaTwips(), 2925);
    EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "fixed border";
    const auto f = d.windowFlags();
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(d.pos(), QPoint(tela.x() + (tela.width() - 397) / 2, tela.y() + (tela.height() - 195) / 2));
}

TEST(GLB_ERR_SIST, ConteudoSqlEDetalhes) {
    InteracaoRoteirizada ui;
    GLB_ERR_SIST d;
    // carrega takes the title, explanation, detail, SQL and version, in that order. The CRLF in
    // the explanation and SQL shows as LF.
    d.carrega({QStringLiteral("Microsoft OLE DB Provider for SQL Server"), ExplicacaoErro(db::erro::Sintaxe),
               QStringLiteral("-2147217900 - Incorrect syntax near 'FROM'."), QStringLiteral("SELECT A\r\nFROM"),
               QStringLiteral("Versão 4.11.2101")});
    EXPECT_EQ(d.windowTitle(), "Microsoft OLE DB Provider for SQL Server");
    EXPECT_EQ(d.lblErro->toPlainText(), ExplicacaoErro(db::erro::Sintaxe).replace("\r\n", "\n"));
    EXPECT_EQ(d.txtErro->toPlainText(), "-2147217900 - Incorrect syntax near 'FROM'.");
    // The Sql button puts the SQL in the explanation box without answering or hiding the dialog.
    d.BTN_SQL->click();
    EXPECT_EQ(d.lblErro->toPlainText(), "SELECT A\nFROM");
    EXPECT_TRUE(d.isHidden()) << "the Sql button answers nothing";

    // Detalhes grows the dialog to 5145 twips and enables the box; calling btnDetalhes_Click again
    // returns it to 2925. A dialog that was never answered reports CANCELAR.
    d.btnDetalhes->click();
    EXPECT_EQ(d.alturaTwips(), 5145);
    EXPECT_TRUE(d.txtErro->isEnabled());
    EXPECT_EQ(d.btnDetalhes->text(), "&Detalhes <<");
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    d.btnDetalhes_Click();
    EXPECT_EQ(d.alturaTwips(), 2925);
    EXPECT_FALSE(d.txtErro->isEnabled());
    EXPECT_EQ(d.btnDetalhes->text(), "&Detalhes >>");
    EXPECT_EQ(d.resposta(), "CANCELAR");
}

// The details box's field colour, a pixel of which shows that part of the box is on the screen.
bool mostraAmareloDosDetalhes(QWidget& w) {
    // Scans every pixel of a grab for the exact yellow and stops at the first match.
    const QImage imagem = w.grab().toImage();
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (imagem.pixelColor(x, y) == QColor(255, 255, 192)) return true;
    return false;
}

// In the short dialog the details box reaches below the bottom edge. It must be hidden entirely
// rather than clipped, and once expanded it must lie wholly inside the dialog.
TEST(GLB_ERR_SIST, DetalhesSoAparecemInteiros) {
    InteracaoRoteirizada ui;
    GLB_ERR_SIST d;
    d.carrega({QStringLiteral("Origem"), QStringLiteral("Explicação"), QStringLiteral("5 - falhou"), {}, {}});
    d.show();
    QApplication::processEvents();
    ASSERT_EQ(d.alturaTwips(), GLB_ERR_SIST::AlturaSemDetalhes);
    EXPECT_GT(d.txtErro->geometry().bottom(), d.height()) << "the box does not fit the short dialog";
    EXPECT_FALSE(d.txtErro->isVisible()) << "no strip of the details under the buttons";
    EXPECT_FALSE(mostraAmareloDosDetalhes(d));

    d.btnDetalhes->click();
    QApplication::processEvents();
    EXPECT_TRUE(d.txtErro->isVisible());
    EXPECT_TRUE(d.rect().contains(d.txtErro->geometry())) << "shown whole";
    EXPECT_TRUE(mostraAmareloDosDetalhes(d));

    d.btnDetalhes->click();
    QApplication::processEvents();
    EXPECT_FALSE(d.txtErro->isVisible());
    EXPECT_FALSE(mostraAmareloDosDetalhes(d));
    d.close();
}

TEST(GLB_ERR_SIST, FiguraPisca) {
    InteracaoRoteirizada ui;
    GLB_ERR_SIST d;
    d.show();
    ASSERT_FALSE(d.imgFigura->isHidden());
    // After 600 ms, one 500 ms tick has hidden the picture. Calling Timer1_Timer by hand shows it
    // again.
    espera(600);
    EXPECT_TRUE(d.imgFigura->isHidden()) << "the timer blinks the picture every 500 ms";
    d.Timer1_Timer();
    EXPECT_FALSE(d.imgFigura->isHidden());
    d.close();
}

TEST(GLB_ERR_SIST, FocoNoCancelarAoAbrir) {
    InteracaoRoteirizada ui;
    GLB_ERR_SIST d;
    QWidget* foco = nullptr;
    // Records which control holds focus when the modal opens, then presses Enter there. close()
    // only runs if Enter left the window open.
    quandoModal([&](QWidget* m) {
        foco = m->focusWidget();
        teclaEnter(m);
        if (m->isVisible()) m->close();
    });
    d.exec();
    EXPECT_EQ(foco, d.btnCancelar);
    EXPECT_EQ(d.resposta(), "CANCELAR") << "Enter presses the focused Cancelar";
}

TEST(GLB_ERR_SIST, BotoesRespondemEFecham) {
    struct Caso {
        const char* botao;
        const char* resposta;
    };
    // Each button sets its answer, hides the dialog and puts the pointer back to Normal, even when
    // an hourglass was set beforehand.
    const Caso casos[] = {{"btnRepetir", "REPETIR"}, {"btnCancelar", "CANCELAR"},
                          {"btnParamConexao", "CONEXAO"}, {"btnAbortar", "ABORTAR"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        InteracaoRoteirizada ui;
        ui.ponteiro = Ponteiro::Ampulheta;
        GLB_ERR_SIST d;
        quandoModal([&](QWidget* m) { clica(m, c.botao); });
        d.exec();
        EXPECT_EQ(d.resposta(), c.resposta);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(ui.ponteiro, Ponteiro::Normal) << "unloading restores the arrow";
    }
}

TEST(GLB_ERR_SIST, CaixaDeFecharDeixaCancelar) {
    InteracaoRoteirizada ui;
    ui.ponteiro = Ponteiro::Ampulheta;
    GLB_ERR_SIST d;
    // Closing through the title-bar close box answers CANCELAR and also restores the arrow.
    quandoModal([](QWidget* m) { m->close(); });
    d.exec();
    EXPECT_EQ(d.resposta(), "CANCELAR");
    EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
}

// The error policy answered by the real dialogs.
class InteracaoReal : public ::testing::Test {
protected:
    // Qt stacks override cursors and needs one restore per set, so the loop pops them all.
    // ponteiro() then starts at the arrow.
    void SetUp() override {
        ReiniciaEstado();
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    void TearDown() override {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        ReiniciaEstado();
    }
    // Shape of the top override cursor, or the arrow when none is set.
    static Qt::CursorShape ponteiro() {
        return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    }
    InteracaoWidgets ui;
};

TEST_F(InteracaoReal, Erro438SemDialogo) {
    bool abriu = false;
    // A single-shot watcher fires at 200 ms, closes any modal it finds and records that one
    // opened. The 300 ms wait lets it fire before the check, so error 438 must pass without any
    // dialog.
    auto* vigia = new QTimer;
    vigia->setSingleShot(true);
    QObject::connect(vigia, &QTimer::timeout, [&abriu, vigia] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            abriu = true;
            m->close();
        }
        vigia->deleteLater();
    });
    vigia->start(200);
    EXPECT_FALSE(TrataErro(erroDe(438), true, true, false));
    espera(300);
    EXPECT_FALSE(abriu);
}

TEST_F(InteracaoReal, RespostasDoOperador) {
    struct Caso {
        const char* botao;  // nullptr: the close box
        bool resultado;
        Qt::CursorShape ponteiro;
    };
    const Caso casos[] = {{"btnRepetir", true, Qt::WaitCursor},
                          {"btnCancelar", false, Qt::ArrowCursor},
                          {"btnParamConexao", false, Qt::ArrowCursor},
                          {nullptr, false, Qt::ArrowCursor}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao ? c.botao : "close box");
        // Two wait cursors are pushed. While the dialog is up the operator sees the arrow and ui
        // reports busy. Afterwards Repetir returns true with the wait cursor back, while Cancelar,
        // Par.Conexão and the close box return false with the arrow.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Qt::CursorShape durante = Qt::BusyCursor;
        bool ocupada = false;
        quandoModal([&](QWidget* m) {
            durante = ponteiro();
            ocupada = ui.ocupada();
            EXPECT_EQ(m->objectName(), "GLB_ERR_SIST");
            if (c.botao) clica(m, c.botao);
            else m->close();
        });
        EXPECT_EQ(TrataErro(erroDe(5), true, true, false), c.resultado);
        EXPECT_EQ(durante, Qt::ArrowCursor) << "the operator sees the arrow";
        EXPECT_TRUE(ocupada);
        EXPECT_FALSE(ui.ocupada());
        EXPECT_EQ(ponteiro(), c.ponteiro);
        // Resets the pointer so the next case starts from the arrow.
        ui.definePonteiro(Ponteiro::Normal);
    }
}

TEST_F(InteracaoReal, ErroDeSintaxeMostraExplicacaoEDescricaoDoProvedor) {
    // Sql must later show this exact text.
    G().UltimoSQL = QStringLiteral("SELECT * FROM PRODUTO WHERE CD_PROD = ");
    QString titulo, explicacao, detalhe, sql, botaoDetalhes;
    bool detalhesAtivos = true;
    int altura = 0;
    quandoModal([&](QWidget* m) {
        auto* d = qobject_cast<GLB_ERR_SIST*>(m);
        ASSERT_NE(d, nullptr);
        titulo = d->windowTitle();
        explicacao = d->lblErro->toPlainText();
        detalhe = d->txtErro->toPlainText();
        // Two toggles bring the dialog back to 2925 twips, with the box disabled and the caption
        // ending in ">>".
        d->btnDetalhes_Click();
        d->btnDetalhes_Click();
        altura = d->alturaTwips();
        detalhesAtivos = d->txtErro->isEnabled();
        botaoDetalhes = d->btnDetalhes->text();
        d->BTN_SQL->click();
        sql = d->lblErro->toPlainText();
        d->btnCancelar->click();
    });
    // The title is the provider origin, and the explanation is the syntax-error text with its CRLF
    // turned into LF. The detail joins the error number and the provider text with " - ".
    EXPECT_FALSE(TrataErro(erroDe(db::erro::Sintaxe, QStringLiteral("Incorrect syntax near '='.")), true, false, false));
    EXPECT_EQ(titulo, db::OrigemProvedor);
    EXPECT_TRUE(explicacao.contains("Campo para pesquisa em branco"));
    EXPECT_EQ(explicacao, ExplicacaoErro(db::erro::Sintaxe).replace("\r\n", "\n"));
    EXPECT_EQ(detalhe, "-2147217900 - Incorrect syntax near '='.");
    EXPECT_EQ(altura, 2925);
    EXPECT_FALSE(detalhesAtivos);
    EXPECT_EQ(botaoDetalhes, "&Detalhes >>");
    EXPECT_EQ(sql, G().UltimoSQL);
}

TEST_F(InteracaoReal, Mensagem) {
    QString titulo, texto;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    int botoes = 0;
    bool ocupada = false;
    quandoModal([&](QWidget* m) {
        auto* caixa = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(caixa, nullptr);
        titulo = caixa->windowTitle();
        texto = caixa->text();
        icone = caixa->icon();
        botoes = caixa->buttons().size();
        ocupada = ui.ocupada();
        caixa->button(QMessageBox::Ok)->click();
    });
    // A critical box titled "Inconsistência de Dados" with one OK button. The CRLF arrives as LF,
    // text() keeps the <b> markup as given, and ui reports busy only while the box is open.
    MsgInconsistencia(QStringLiteral("Linha 1\r\nLinha <b>2</b>"));
    EXPECT_EQ(titulo, "Inconsistência de Dados");
    EXPECT_EQ(texto, "Linha 1\nLinha <b>2</b>");
    EXPECT_EQ(icone, QMessageBox::Critical);
    EXPECT_EQ(botoes, 1);
    EXPECT_TRUE(ocupada);
    EXPECT_FALSE(ui.ocupada());
}

TEST_F(InteracaoReal, PerguntaSimNao) {
    struct Caso {
        int PadraoNao;
        const char* acao;  // "enter" or the button to click
        int resultado;
    };
    // Clicking shows that 6 means Yes and 7 means No. Any non-zero PadraoNao, -1 included, makes
    // No the default button that Enter presses; 0 makes Yes the default.
    const Caso casos[] = {{1, "enter", 7}, {0, "enter", 6}, {1, "yes", 6}, {0, "no", 7}, {-1, "enter", 7}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.PadraoNao) + " " + c.acao);
        QString titulo;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        QAbstractButton* padrao = nullptr;
        QAbstractButton* nao = nullptr;
        quandoModal([&](QWidget* m) {
            auto* caixa = qobject_cast<QMessageBox*>(m);
            ASSERT_NE(caixa, nullptr);
            titulo = caixa->windowTitle();
            icone = caixa->icon();
            padrao = caixa->defaultButton();
            nao = caixa->button(QMessageBox::No);
            const QString a = QString::fromLatin1(c.acao);
            if (a == "enter") teclaEnter(caixa);
            else caixa->button(a == "yes" ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(PerguntaSimNao(QStringLiteral("Confirma?"), c.PadraoNao), c.resultado);
        EXPECT_EQ(titulo, "Pergunta 04.11.2101");
        EXPECT_EQ(icone, QMessageBox::Question);
        EXPECT_EQ(padrao == nao, c.PadraoNao != 0);
    }
}

TEST_F(InteracaoReal, EscolheArquivo) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("itens.txt"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    QStringList filtros;
    // Typing the path into the name box and accepting returns that path, with the pipe-separated
    // filter turned into Qt name filters.
    quandoModal([&](QWidget* m) {
        auto* d = qobject_cast<QFileDialog*>(m);
        ASSERT_NE(d, nullptr);
        filtros = d->nameFilters();
        // The dialog is active with the focus in its name box, where the operator types the path
        // (selectFile leaves a focused name box as it is).
        auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nome, nullptr);
        nome->setText(arquivo);
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(ui.escolheArquivo(QStringLiteral("Importar"), QStringLiteral("Texto|*.txt|Todos|*.*"), false), arquivo);
    EXPECT_EQ(filtros, QStringList({"Texto (*.txt)", "Todos (*.*)"}));

    // Rejecting the dialog returns an empty string.
    quandoModal([](QWidget* m) { qobject_cast<QDialog*>(m)->reject(); });
    EXPECT_EQ(ui.escolheArquivo(QStringLiteral("Importar"), QString(), false), QString());
}

TEST(InteracaoWidgetsFiltro, FormasDoFiltro) {
    // A filter already in Qt form passes unchanged. Each "description|patterns" pair becomes
    // "description (patterns)", with ";" between patterns turned into spaces and pairs joined by
    // ";;". An empty filter stays empty.
    EXPECT_EQ(InteracaoWidgets::filtroQt("Texto (*.txt);;Todos (*)"), "Texto (*.txt);;Todos (*)");
    EXPECT_EQ(InteracaoWidgets::filtroQt("Texto|*.txt"), "Texto (*.txt)");
    EXPECT_EQ(InteracaoWidgets::filtroQt("Planilhas|*.csv;*.txt|Todos|*.*"), "Planilhas (*.csv *.txt);;Todos (*.*)");
    EXPECT_EQ(InteracaoWidgets::filtroQt(""), "");
}

TEST_F(InteracaoReal, PonteiroEUmaSoDefinicao) {
    // Setting Ampulheta twice still leaves the wait cursor showing. Normal clears the whole stack,
    // and Ampulheta over a foreign IBeam override shows the wait cursor.
    ui.definePonteiro(Ponteiro::Ampulheta);
    ui.definePonteiro(Ponteiro::Ampulheta);
    EXPECT_EQ(ponteiro(), Qt::WaitCursor);
    ui.definePonteiro(Ponteiro::Normal);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "one arrow undoes any number of hourglasses";
    QApplication::setOverrideCursor(Qt::IBeamCursor);
    ui.definePonteiro(Ponteiro::Ampulheta);
    EXPECT_EQ(ponteiro(), Qt::WaitCursor);
}

// Ending the program ends the process, so these run in a child process.
class InteracaoRealDeathTest : public InteracaoReal {};

TEST_F(InteracaoRealDeathTest, EncerraOProcesso) {
    // encerraPrograma exits the process with the code it is given.
    EXPECT_EXIT(ui.encerraPrograma(3), ::testing::ExitedWithCode(3), "");
}

TEST_F(InteracaoRealDeathTest, AbortarEncerraSemVoltar) {
    // Abortar ends the process with code 0 from inside TrataErro. The fputs and exit(9) run only
    // if control came back, which makes that outcome a separate failure.
    EXPECT_EXIT(
        {
            quandoModal([](QWidget* m) { clica(m, "btnAbortar"); });
            TrataErro(erroDe(5), true, true, false);
            std::fputs("voltou", stderr);
            std::exit(9);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(InteracaoRealDeathTest, DesfazErpQueFalhaMostraFalhaGeralEEncerra) {
    // With the ERP in a transaction and its link cut, the roll back inside TrataErro fails. A
    // critical "Falha Geral" box (icon value 3) must show the general network error, and after OK
    // the process exits with code 1.
    EXPECT_EXIT(
        {
            // An open ERP transaction whose link is gone: the roll back itself fails.
            QTemporaryDir pasta;
            QFile(pasta.filePath("t.db")).open(QIODevice::WriteOnly);
            G().ConexaoERP().abre(QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=") + pasta.filePath("t.db") +
                                  QStringLiteral(";Data Source=sqlite"));
            G().ConexaoERP().iniciaTransacao();
            G().ConexaoERP().corta();
            quandoModal([](QWidget* m) {
                auto* caixa = qobject_cast<QMessageBox*>(m);
                if (!caixa) std::_Exit(8);
                // Prints the box's title, icon and text to stderr so the death-test pattern can
                // match them. _Exit(8) marks a modal that is not a message box.
                std::fprintf(stderr, "[%s|%d|%s]", qUtf8Printable(caixa->windowTitle()), int(caixa->icon()),
                             qUtf8Printable(caixa->text()));
                caixa->button(QMessageBox::Ok)->click();
            });
            TrataErro(erroDe(5), true, false, true);
            std::exit(9);
        },
        ::testing::ExitedWithCode(1), "\\[Falha Geral\\|3\\|-2147467259 - .*General network error.*\\]");
}

}  // namespace
