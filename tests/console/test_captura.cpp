// The pictures the command line asks for: the main window's, then each named screen's, opened
// the way its button opens it.
#include "console/ui/captura.h"
#include "console/ui/frm_vortelo.h"
#include "shared/ui/registro_telas.h"
#include "support/teste_tela.h"
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace {

// A screen of a known size that notes what the main window looked like while it was open.
class TelaTeste : public QDialog {
public:
    // The fixed 240×120 size lets a picture of this screen be told apart from the main window's
    // picture and from a message box over it.
    TelaTeste(QWidget* pai, FRM_VORTELO& janela, bool avisaAoAbrir) : QDialog(pai), janela_(janela), aviso_(avisaAoAbrir) {
        setFixedSize(240, 120);
        new QLabel(QStringLiteral("Tela de teste"), this);
    }
    // Static so the tests can read them after the screen is gone. SetUp sets them back to true, so
    // a screen that never opened leaves them true.
    static inline bool frame1Durante = true, timerDurante = true;

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        // Records the main window's state while this screen is shown; the capture is expected to
        // disable Frame1 and stop TIMER_VERIF, as the screen's button does.
        frame1Durante = janela_.Frame1->isEnabled();
        timerDurante = janela_.TIMER_VERIF->isActive();
        // As a screen's load tells the operator there is nothing to show, over the screen itself.
        if (aviso_) QTimer::singleShot(0, this, [this] { QMessageBox::information(this, QStringLiteral("Aviso"), QStringLiteral("Nada")); });
    }

private:
    FRM_VORTELO& janela_;
    bool aviso_;
};

class CapturaTelas : public TesteDeTela {
protected:
    void SetUp() override {
        TesteDeTela::SetUp();
        janela = std::make_unique<FRM_VORTELO>();
        // Loaded, shown and given one event pass so the window is laid out at its real size before
        // any picture is taken.
        janela->carrega();
        janela->show();
        QApplication::processEvents();
        // Each factory builds a new TelaTeste on the parent it receives; the second one also
        // raises a message box once it is shown.
        RegistraTela(QStringLiteral("TELA_TESTE"), [this](QWidget* pai) { return new TelaTeste(pai, *janela, false); });
        RegistraTela(QStringLiteral("TELA_AVISO"), [this](QWidget* pai) { return new TelaTeste(pai, *janela, true); });
        TelaTeste::frame1Durante = TelaTeste::timerDurante = true;
    }
    void TearDown() override {
        // Unregistered before the window is destroyed, because both factories hold a reference to
        // it.
        RegistraTela(QStringLiteral("TELA_TESTE"), {});
        RegistraTela(QStringLiteral("TELA_AVISO"), {});
        janela.reset();
        TesteDeTela::TearDown();
    }
    QString arquivo(const char* nome) const { return QDir(pasta()).filePath(QLatin1String(nome)); }
    static QSize tamanho(const QString& png) { return QImage(png).size(); }

    std::unique_ptr<FRM_VORTELO> janela;
};

TEST(LeTelaCaptura, NomeIgualArquivo) {
    // Only the first '=' splits, so the path may itself contain '='. A missing name, a missing
    // path or no '=' at all is rejected.
    EXPECT_EQ(LeTelaCaptura("EST_ESTOQUE=/tmp/a=b.png"), std::make_pair(QString("EST_ESTOQUE"), QString("/tmp/a=b.png")));
    for (const char* ruim : {"EST_ESTOQUE", "=a.png", "EST_ESTOQUE=", ""}) EXPECT_FALSE(LeTelaCaptura(ruim)) << ruim;
}

TEST_F(CapturaTelas, JanelaETelaGravadasNaOrdemEAgendaReligada) {
    PedidoCaptura p;
    p.janela = arquivo("janela.png");
    p.telas = {{"TELA_TESTE", arquivo("tela.png")}};
    p.esperaTelaMs = 50;
    EXPECT_TRUE(Captura(*janela, p));
    EXPECT_EQ(tamanho(p.janela), janela->size());
    EXPECT_EQ(tamanho(arquivo("tela.png")), QSize(240, 120));
    EXPECT_FALSE(TelaTeste::frame1Durante) << "opened as its button opens it";
    EXPECT_FALSE(TelaTeste::timerDurante);
    EXPECT_TRUE(janela->Frame1->isEnabled());
    EXPECT_TRUE(janela->TIMER_VERIF->isActive());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the screen was closed";
}

TEST_F(CapturaTelas, AvisoSobreATelaNaoEntraNaFotoEFechaComEla) {
    PedidoCaptura p;
    p.telas = {{"TELA_AVISO", arquivo("aviso.png")}, {"TELA_TESTE", arquivo("tela.png")}};
    p.esperaTelaMs = 50;
    EXPECT_TRUE(Captura(*janela, p));
    EXPECT_EQ(tamanho(arquivo("aviso.png")), QSize(240, 120)) << "the screen itself, not the message over it";
    EXPECT_EQ(tamanho(arquivo("tela.png")), QSize(240, 120));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CapturaTelas, DemonstracaoDaTelaRodaUmaVezAntesDaFoto) {
    int vezes = 0;
    // Gives TELA_TESTE a routine that runs on the opened dialog before its picture. The resize
    // inside it shows that the picture waits for the routine to finish.
    RegistraDemonstracao(QStringLiteral("TELA_TESTE"), [&](QDialog* tela) {
        ++vezes;
        // As a search does: the loop runs meanwhile, the picture waits.
        espera(150);
        tela->setFixedSize(300, 150);
    });
    PedidoCaptura p;
    p.telas = {{"TELA_TESTE", arquivo("tela.png")}, {"TELA_AVISO", arquivo("aviso.png")}};
    p.esperaTelaMs = 0;
    EXPECT_TRUE(Captura(*janela, p));
    RegistraDemonstracao(QStringLiteral("TELA_TESTE"), {});
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(tamanho(arquivo("tela.png")), QSize(300, 150)) << "taken after the demonstration";
    EXPECT_EQ(tamanho(arquivo("aviso.png")), QSize(240, 120)) << "a screen without one is left as it opens";
    EXPECT_FALSE(DemonstracaoDe(QStringLiteral("TELA_TESTE")));
}

TEST_F(CapturaTelas, TelaDesconhecidaOuFotoNaoGravadaFalhamESeguem) {
    PedidoCaptura p;
    // An unknown name, a path whose folder does not exist and a good entry: the first two fail,
    // and the third must still be written.
    p.telas = {{"EST_ESTOQUE", arquivo("desconhecida.png")},
               {"TELA_TESTE", arquivo("sem_pasta/tela.png")},
               {"TELA_TESTE", arquivo("tela.png")}};
    p.esperaTelaMs = 0;
    EXPECT_FALSE(Captura(*janela, p));
    EXPECT_FALSE(QFile::exists(arquivo("desconhecida.png")));
    EXPECT_EQ(tamanho(arquivo("tela.png")), QSize(240, 120)) << "the rest still taken";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(janela->TIMER_VERIF->isActive());
}

}  // namespace
