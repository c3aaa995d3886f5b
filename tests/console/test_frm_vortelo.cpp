/*
 * Tests for the main FRM_VORTELO window, which loads its settings keys, schedules the next run,
 * mirrors the shared panel's outputs in its labels and opens check screens by name. JanelaTeste
 * pins the window's clock and notification-area availability. It also intercepts each screen
 * opening, snapshotting Frame1 and the timer at that moment before optionally delegating to the
 * real opening. The JanelaPrincipal fixture resets the shared state and panel before every test,
 * builds one window per test and destroys it before the base teardown. JanelaComTelas also
 * registers screen factories for a test and unregisters them afterwards, so no registration leaks
 * into later tests.
 */
#include "console/agenda.h"
#include "console/inicio.h"
#include "shared/painel_principal.h"
#include "console/ui/frm_vortelo.h"
#include "platform/os/sistema.h"
#include "shared/estado.h"
#include "shared/ui/interacao_ui.h"
#include "support/bases_teste.h"
#include "support/interacao_roteirizada.h"
#include "support/janela_modal.h"
#include "platform/ui/kit_tela.h"
#include "shared/ui/registro_telas.h"
#include "screens/ui/telas_conferencia.h"
#include <QDialog>
#include <QPointer>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The window with its clock, its notification area and its check screens under the test's control.
class JanelaTeste : public FRM_VORTELO {
public:
    // Read by horaLocal instead of the system clock. The load tests expect Agenda().MinutoAgendado
    // to equal this clock's minute: 14 here, and 50 when a test sets 23:50:05.
    QTime hora{10, 14, 27};
    // Only says whether hiding on minimise is possible. The load test still expects a tray icon
    // when this is false.
    bool comBandeja = false;
    // Opens the registered screens, as the program does, besides recording the opening.
    bool telasReais = false;
    // Snapshot taken at the instant a screen is asked for. The tests expect both flags to be false
    // during the opening and true again afterwards.
    struct Abertura {
        QString tela;
        bool frame1Habilitado;
        bool timerAtivo;
    };
    // One entry per abreTela call. Tests clear it before each button so that index 0 is that
    // button's opening.
    std::vector<Abertura> aberturas;

    // Public wrapper, because bandejaDisponivel is protected.
    bool bandejaDisponivelPublico() const { return bandejaDisponivel(); }

protected:
    QTime horaLocal() const override { return hora; }
    bool bandejaDisponivel() const override { return comBandeja; }
    // Records first, so the snapshot shows the window while it opens the screen. With telasReais
    // false nothing opens and the click returns at once.
    void abreTela(const QString& nomeTela) override {
        aberturas.push_back({nomeTela, Frame1->isEnabled(), TIMER_VERIF->isActive()});
        if (telasReais) FRM_VORTELO::abreTela(nomeTela);
    }
};

class JanelaPrincipal : public TesteComBases {
protected:
    // Shared state and the panel are reset after the base setup, so values a previous test left in
    // G(), Agenda() or Painel() cannot leak in.
    void SetUp() override {
        TesteComBases::SetUp();
        ReiniciaEstado();
        ReiniciaPainel();
    }
    // The window is destroyed first, while everything the base set up still exists.
    void TearDown() override {
        janela.reset();
        TesteComBases::TearDown();
    }
    // Builds the window without loading it, so a test can set hora or comBandeja before calling
    // carrega.
    JanelaTeste& nova() {
        janela = std::make_unique<JanelaTeste>();
        return *janela;
    }
    JanelaTeste& carregada() {
        nova().carrega();
        return *janela;
    }
    // Writes one key of the "Outros Parametros" section. std::nullopt makes the key absent, which
    // the half-hour default test relies on.
    void defineChave(const char* chave, std::optional<QString> valor) {
        defineChavesIni({{QStringLiteral("Outros Parametros"), QString::fromLatin1(chave), valor}});
    }
    // Several event-loop passes let queued show, window-state and tray events take effect before
    // the checks.
    static void espera() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    // Collects the window's requests to the user in pedidos and its pointer shape, which tests
    // count and inspect instead of seeing dialogs.
    InteracaoRoteirizada ui;
    std::unique_ptr<JanelaTeste> janela;
};

TEST_F(JanelaPrincipal, ControlesComNomesELegendas) {
    JanelaTeste& j = nova();
    EXPECT_EQ(j.objectName(), QStringLiteral("FRM_VORTELO"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Vortelo"));
    const std::pair<const char*, const char*> botoes[] = {
        {"CMD_IMPORT", "Importar"},
        {"CmdGerarAqEndereco", "Arquivo Endereço"},
        {"CmdSolicitacao", "Solicitação"},
        {"CMD_REENVIA_PED_WMS", "Reenviar Pedido"},
        {"CMD_MINIMIZAR", "Mini&mizar"},
        {"CmdReconferir", "Integração ressuprimento (checkOut)"},
        {"CmdConferenciaIntegracaoEntrada", "Conferência Nota Entrada integrada"},
        {"CmdComparaEstoque", "Análise de estoque ERP x Wms"},
        {"CmdComparaEndereco", "Análise de endereço ERP x Wms"},
        {"CmdRetransmitirPedido", "Divergências Pedidos Ambrel x Wms"},
        {"CMD_VIS_LOG", "Visualizar log"},
        {"CMD_LIMPA_LOG", "Limpar log"},
    };
    // Every caption is compared as UTF-8, because several captions carry accented characters.
    for (auto [nome, legenda] : botoes) {
        auto* b = j.findChild<QPushButton*>(QLatin1String(nome));
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_EQ(b->text(), QString::fromUtf8(legenda)) << nome;
        // Everything of the upper part sits in Frame1, except the divergence button.
        if (QByteArray(nome) == "CMD_LIMPA_LOG")
            EXPECT_EQ(b->parentWidget(), j.Frame2);
        else if (QByteArray(nome) == "CmdRetransmitirPedido")
            EXPECT_EQ(b->parentWidget(), &j);
        else
            EXPECT_EQ(b->parentWidget(), j.Frame1) << nome;
    }
    // All the status labels are direct children of Frame1.
    for (const char* nome : {"LBL_INF", "LBL_NR_REGISTRO", "LBL_LENDO_PRODUTO", "LBL_PERC", "LBL_INFO_INTEGRA_AJUSTE",
                             "LBL_ERRO", "LBL_ULT_CONSD", "LBL_TMP", "LBL_HORA_SERVER", "LBL_VERSAO"}) {
        auto* l = j.findChild<QLabel*>(QLatin1String(nome));
        ASSERT_NE(l, nullptr) << nome;
        EXPECT_EQ(l->parentWidget(), j.Frame1) << nome;
    }
    EXPECT_EQ(j.LBL_VERSAO->toolTip(), QStringLiteral("Versão do vortelo"));
    EXPECT_EQ(j.Frame2->title(), QStringLiteral("Log de erros"));
    EXPECT_TRUE(j.Frame2->font().bold());
    EXPECT_EQ(j.PFSolicitacao->title(), QStringLiteral("Liberar solicitação para o WMS Grupo Zelvo"));
    EXPECT_EQ(j.PFormRetransPedWms->title(), QStringLiteral("Pedido WMS para retransmição"));
    EXPECT_EQ(j.PFormRetransPedWms->parentWidget(), j.Frame1);
    EXPECT_TRUE(j.PFSolicitacao->isHidden());
    EXPECT_TRUE(j.PFormRetransPedWms->isHidden());
    EXPECT_EQ(j.findChild<QLineEdit*>(QStringLiteral("MSK_HORA_ESP"))->inputMask(), QStringLiteral("99:99"));
    // Found by object name, so a renamed timer fails here rather than in the timing tests.
    EXPECT_EQ(j.findChild<QTimer*>(QStringLiteral("TIMER_VERIF"))->interval(), 500);
    EXPECT_FALSE(j.TIMER_VERIF->isActive());  // until the load
    ASSERT_NE(j.findChild<QProgressBar*>(QStringLiteral("ProgressBar1")), nullptr);

    auto* log = j.findChild<QPlainTextEdit*>(QStringLiteral("TXT_LOG"));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->isReadOnly());
    EXPECT_TRUE(log->font().bold());
    EXPECT_EQ(log->palette().color(QPalette::Base), QColor(255, 255, 128));
    EXPECT_EQ(log->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(j.LBL_INF->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(j.LBL_INF->font().bold());
    EXPECT_EQ(j.LBL_PERC->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // LBL_PERC must use a larger font than the record-number label.
    EXPECT_GT(j.LBL_PERC->font().pointSizeF(), j.LBL_NR_REGISTRO->font().pointSizeF());
    EXPECT_TRUE(j.LBL_VERSAO->alignment() & Qt::AlignRight);
    EXPECT_TRUE(j.LBL_INFO_INTEGRA_AJUSTE->alignment() & Qt::AlignRight);
    EXPECT_FALSE(j.CMD_LIMPA_LOG->font().bold());

    // Fixed border with a close box and neither minimise nor maximise box.
    const Qt::WindowFlags f = j.windowFlags();
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    // Minimum equal to maximum keeps the window from being resized by the user.
    EXPECT_EQ(j.minimumSize(), j.maximumSize());
    // A key filter must be installed as a child; EnterPassaAoProximoControle checks the Enter
    // behaviour.
    EXPECT_NE(j.findChild<FiltroTrataTecla*>(), nullptr);
}

TEST_F(JanelaPrincipal, CargaLeAsChavesEPreparaAAgenda) {
    // Old texts and a 40/80 progress are set first, so the checks below prove that loading clears
    // them.
    Painel().defineTexto(Saida::LBL_INF, QStringLiteral("antigo"));
    Painel().defineTexto(Saida::LBL_ERRO, QStringLiteral("antigo"));
    Painel().defineTexto(Saida::LBL_NR_REGISTRO, QStringLiteral("antigo"));
    Painel().defineProgresso(40, 80);
    JanelaTeste& j = carregada();
    // A valid load asks nothing of the user.
    EXPECT_TRUE(ui.pedidos.empty());
    EXPECT_EQ(Agenda().IntervaloMinutos, 30.0f);
    EXPECT_EQ(Agenda().MinutoAgendado, 14.0);
    EXPECT_EQ(Agenda().HoraProxima, QStringLiteral("10:00"));
    EXPECT_EQ(j.MSK_HORA_ESP->text(), QStringLiteral("10:00"));
    EXPECT_EQ(j.LBL_HORA_SERVER->text(), QStringLiteral("10:00"));
    EXPECT_EQ(j.LBL_VERSAO->text(), QStringLiteral("Versão 4.11.2101"));
    EXPECT_EQ(Painel().MascaraPedidoWms, QStringLiteral("0000000"));
    EXPECT_EQ(j.LBL_INF->text(), QString());
    EXPECT_EQ(j.LBL_ERRO->text(), QString());
    EXPECT_EQ(j.LBL_NR_REGISTRO->text(), QString());
    EXPECT_EQ(Painel().progressoValor(), 0);
    EXPECT_EQ(j.ProgressBar1->value(), 0);
    EXPECT_EQ(G().CodigoEmpresa, 1);
    // The terminal name is the computer name with PrimeiraMaiuscula applied.
    QString nome = os::nomeComputador();
    EXPECT_EQ(G().NomeTerminal, PrimeiraMaiuscula(nome));
    EXPECT_TRUE(j.TIMER_VERIF->isActive());
    // Created even though comBandeja is false, with its own tip and icon.
    ASSERT_NE(j.bandeja(), nullptr);
    EXPECT_EQ(j.bandeja()->toolTip(), QStringLiteral("Vortelo."));
    EXPECT_FALSE(j.bandeja()->icon().isNull());
    EXPECT_FALSE(j.windowIcon().isNull());
}

TEST_F(JanelaPrincipal, CargaComIntervaloDeVinteAntesDaMeiaNoite) {
    // Twenty-minute interval near midnight: the scheduled time wraps to the next day (00:10), not
    // past 23:59.
    defineChave("Intervalo", QStringLiteral("20"));
    nova().hora = QTime(23, 50, 5);
    janela->carrega();
    EXPECT_EQ(janela->MSK_HORA_ESP->text(), QStringLiteral("00:10"));
    EXPECT_EQ(Agenda().MinutoAgendado, 50.0);
}

TEST_F(JanelaPrincipal, CargaSemIntervaloSegueAMeiaHora) {
    // With the key absent, the interval falls back to 30 minutes, so 10:15 schedules 10:30.
    defineChave("Intervalo", std::nullopt);
    nova().hora = QTime(10, 15);
    janela->carrega();
    EXPECT_EQ(Agenda().IntervaloMinutos, 30.0f);
    EXPECT_EQ(janela->MSK_HORA_ESP->text(), QStringLiteral("10:30"));
}

// Each case breaks one key. Loading must end the program through exactly one "Inconsistência de
// Dados" request, before the tray icon, the company code or the version label are set.
TEST_F(JanelaPrincipal, ChaveInvalidaEncerraAntesDoIconeEDaAgenda) {
    const std::pair<const char*, std::optional<QString>> casos[] = {
        {"Quantidade digitos pedido", std::nullopt},
        {"Quantidade digitos pedido", QStringLiteral("x")},
        {"Quantidade digitos pedido", QStringLiteral("-3")},
        {"Intervalo", QStringLiteral("trinta")},
    };
    for (const auto& [chave, valor] : casos) {
        SCOPED_TRACE(chave);
        // Both keys are restored to valid values first, so only the case's own key is wrong.
        defineChavesIni({{QStringLiteral("Outros Parametros"), QStringLiteral("Intervalo"), QStringLiteral("30")},
                         {QStringLiteral("Outros Parametros"), QStringLiteral("Quantidade digitos pedido"), QStringLiteral("7")}});
        defineChave(chave, valor);
        // Requests and state are cleared per case, so the count of 1 and the zero company code
        // refer to this load alone.
        ui.pedidos.clear();
        ReiniciaEstado();
        JanelaTeste& j = nova();
        EXPECT_THROW(j.carrega(), ProgramaEncerrado);
        ASSERT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Encerramento), 1);
        EXPECT_EQ(ui.pedidos.front().titulo, QStringLiteral("Inconsistência de Dados"));
        EXPECT_EQ(j.bandeja(), nullptr);
        EXPECT_EQ(G().CodigoEmpresa, 0);
        EXPECT_TRUE(j.LBL_VERSAO->text().isEmpty());
    }
}

// Toggling the log panel switches the caption, a tag and the fixed height. The caption after
// hiding is "Visualizar Log", not the initial "Visualizar log".
TEST_F(JanelaPrincipal, PainelDeLogAbreEFechaComAsLegendasEAlturas) {
    JanelaTeste& j = carregada();
    j.show();
    EXPECT_EQ(j.height(), 307);  // 4600 twips
    EXPECT_FALSE(j.Frame2->isVisible());
    EXPECT_EQ(j.CMD_VIS_LOG->text(), QStringLiteral("Visualizar log"));

    j.CMD_VIS_LOG->click();
    EXPECT_EQ(j.CMD_VIS_LOG->text(), QStringLiteral("Ocultar Log"));
    EXPECT_EQ(Painel().tagVisLog(), QStringLiteral("1"));
    EXPECT_TRUE(Painel().logVisivel());
    EXPECT_EQ(j.height(), 656);  // 9840 twips
    // The window stays fixed-size at the taller height too.
    EXPECT_EQ(j.minimumHeight(), j.maximumHeight());
    EXPECT_TRUE(j.Frame2->isVisible());
    EXPECT_TRUE(j.TXT_LOG->isVisible());
    // The log frame must fit inside the enlarged window.
    EXPECT_LE(j.Frame2->geometry().bottom(), j.height());

    j.CMD_VIS_LOG->click();
    EXPECT_EQ(j.CMD_VIS_LOG->text(), QStringLiteral("Visualizar Log"));
    EXPECT_EQ(Painel().tagVisLog(), QStringLiteral("0"));
    EXPECT_EQ(j.height(), 307);
    EXPECT_FALSE(j.Frame2->isVisible());
}

TEST_F(JanelaPrincipal, LimparLogEsvaziaOLogDoPainel) {
    JanelaTeste& j = carregada();
    // CRLF written to the panel appears as plain line breaks in TXT_LOG.
    Painel().defineTexto(Saida::TXT_LOG, QStringLiteral("Etapa: erro 1\r\nEtapa: erro 2"));
    EXPECT_EQ(j.TXT_LOG->toPlainText(), QStringLiteral("Etapa: erro 1\nEtapa: erro 2"));
    j.CMD_LIMPA_LOG->click();
    EXPECT_EQ(Painel().texto(Saida::TXT_LOG), QString());
    EXPECT_EQ(j.TXT_LOG->toPlainText(), QString());
}

// Each panel output drives exactly one label. After one is set, only its own label shows that
// text.
TEST_F(JanelaPrincipal, RotulosSeguemOPainel) {
    JanelaTeste& j = carregada();
    const std::pair<Saida, QLabel*> saidas[] = {
        {Saida::LBL_INF, j.LBL_INF},
        {Saida::LBL_NR_REGISTRO, j.LBL_NR_REGISTRO},
        {Saida::LBL_LENDO_PRODUTO, j.LBL_LENDO_PRODUTO},
        {Saida::LBL_PERC, j.LBL_PERC},
        {Saida::LBL_INFO_INTEGRA_AJUSTE, j.LBL_INFO_INTEGRA_AJUSTE},
        {Saida::LBL_ERRO, j.LBL_ERRO},
        {Saida::LBL_ULT_CONSD, j.LBL_ULT_CONSD},
        {Saida::LBL_TMP, j.LBL_TMP},
        {Saida::LBL_HORA_SERVER, j.LBL_HORA_SERVER},
    };
    for (const auto& [s, rotulo] : saidas) {
        const QString texto = QStringLiteral("texto de %1").arg(rotulo->objectName());
        Painel().defineTexto(s, texto);
        // Equality of texts must match equality of outputs: true for the label just set, false for
        // every other one.
        for (const auto& [outra, outro] : saidas)
            EXPECT_EQ(outro->text() == texto, outra == s) << outro->objectName().toStdString();
    }
    Painel().defineProgresso(3, 12);
    EXPECT_EQ(j.ProgressBar1->maximum(), 12);
    EXPECT_EQ(j.ProgressBar1->value(), 3);
    Painel().defineProgresso(0, 0);  // an empty step: no busy indicator
    EXPECT_EQ(j.ProgressBar1->value(), 0);
    // A QProgressBar whose minimum and maximum are both 0 shows Qt's busy animation, so the range
    // must stay non-empty.
    EXPECT_GT(j.ProgressBar1->maximum(), j.ProgressBar1->minimum());
}

// Import reschedules to the current clock's hours and minutes, dropping the seconds: 16:07:59
// gives 16:07. The pointer is Normal again afterwards.
TEST_F(JanelaPrincipal, ImportarPoeAHoraAtualNaAgenda) {
    JanelaTeste& j = carregada();
    ASSERT_EQ(j.MSK_HORA_ESP->text(), QStringLiteral("10:00"));
    j.hora = QTime(16, 7, 59);
    j.CMD_IMPORT->click();
    EXPECT_EQ(j.MSK_HORA_ESP->text(), QStringLiteral("16:07"));
    EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
}

// Without a notification area, minimising must leave the window visible, or there would be no way
// back to it.
TEST_F(JanelaPrincipal, SemBandejaMinimizaSemEsconder) {
    JanelaTeste& j = carregada();
    ASSERT_FALSE(j.bandejaDisponivelPublico());
    j.show();
    espera();
    j.CMD_MINIMIZAR->click();
    espera();
    EXPECT_TRUE(j.isVisible());
    EXPECT_TRUE(j.isMinimized());

    // Restored before trying the second route, a direct window-state change.
    j.showNormal();
    j.setWindowState(Qt::WindowMinimized);
    espera();
    EXPECT_TRUE(j.isVisible());
}

TEST_F(JanelaPrincipal, ComBandejaEscondeERestauraNoCliqueDuplo) {
    // comBandeja is set before carrega, so the load sees the notification area available.
    nova().comBandeja = true;
    JanelaTeste& j = *janela;
    j.carrega();
    j.show();
    espera();
    ASSERT_NE(j.bandeja(), nullptr);

    // Hidden once minimised; a single click does nothing, a double click brings it back.
    auto escondidaAteOCliqueDuplo = [&](const std::function<void()>& minimiza, const char* como) {
        minimiza();
        espera();
        EXPECT_FALSE(j.isVisible()) << como;
        // Emitting activated directly simulates the user's clicks on the tray icon.
        emit j.bandeja()->activated(QSystemTrayIcon::Trigger);
        espera();
        EXPECT_FALSE(j.isVisible()) << como;
        emit j.bandeja()->activated(QSystemTrayIcon::DoubleClick);
        espera();
        EXPECT_TRUE(j.isVisible()) << como;
        EXPECT_FALSE(j.isMinimized()) << como;
    };
    escondidaAteOCliqueDuplo([&] { j.CMD_MINIMIZAR->click(); }, "button");
    escondidaAteOCliqueDuplo([&] { j.setWindowState(Qt::WindowMinimized); }, "window state");
}

// While consolidating, closing is refused with one informational message, and the tray icon and
// the timer are kept. Once consolidation ends, closing succeeds silently and removes both.
TEST_F(JanelaPrincipal, FechamentoRecusadoDuranteAConsolidacao) {
    JanelaTeste& j = carregada();
    j.show();
    Painel().defineConsolidando(true);
    EXPECT_FALSE(j.close());
    EXPECT_TRUE(j.isVisible());
    ASSERT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Mensagem), 1);
    EXPECT_EQ(ui.pedidos.back().titulo, QStringLiteral("Informação"));
    EXPECT_EQ(ui.pedidos.back().texto, QStringLiteral("Aguarde o fim da consolidação para fechar o Vortelo."));
    EXPECT_NE(j.bandeja(), nullptr);
    EXPECT_TRUE(j.TIMER_VERIF->isActive());

    Painel().defineConsolidando(false);
    EXPECT_TRUE(j.close());
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(j.bandeja(), nullptr);  // the icon goes with the window
    EXPECT_FALSE(j.TIMER_VERIF->isActive());
    // Still one message: the accepted close adds none.
    EXPECT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Mensagem), 1);
}

// Each button opens its own screen name. During the opening Frame1 is disabled and the timer
// stopped, and both come back afterwards.
TEST_F(JanelaPrincipal, TelasDeConferenciaParamAAgendaEnquantoAbertas) {
    JanelaTeste& j = carregada();
    const std::pair<QPushButton*, const char*> telas[] = {
        {j.CmdReconferir, "ESTOQUE_RESSUPRIMENTO_INTEGRADO"},
        {j.CmdRetransmitirPedido, "ESTOQUE_DIVERGENCIA_RESSUPRIMENTO"},
        {j.CmdComparaEndereco, "EST_END_DISP_CONS"},
        {j.CmdComparaEstoque, "EST_ESTOQUE"},
        {j.CmdConferenciaIntegracaoEntrada, "ESTOQUE_NOTA_ENTRADA"},
    };
    for (const auto& [botao, tela] : telas) {
        j.aberturas.clear();
        botao->click();
        ASSERT_EQ(j.aberturas.size(), 1u) << tela;
        EXPECT_EQ(j.aberturas[0].tela, QString::fromLatin1(tela));
        EXPECT_FALSE(j.aberturas[0].frame1Habilitado) << tela;
        EXPECT_FALSE(j.aberturas[0].timerAtivo) << tela;
        EXPECT_TRUE(j.Frame1->isEnabled()) << tela;
        EXPECT_TRUE(j.TIMER_VERIF->isActive()) << tela;
    }

    // A pop-up panel still shown keeps the timer off (and the release panel keeps Frame1 off).
    j.PFSolicitacao->show();
    j.Frame1->setEnabled(false);
    j.TIMER_VERIF->stop();
    j.CmdRetransmitirPedido->click();
    // With PFSolicitacao still shown, returning from the screen restarts nothing.
    EXPECT_FALSE(j.TIMER_VERIF->isActive());
    EXPECT_FALSE(j.Frame1->isEnabled());
    j.PFSolicitacao->hide();
    j.PFormRetransPedWms->show();
    // With only the retransmission panel shown, Frame1 comes back but the timer stays stopped.
    j.CmdRetransmitirPedido->click();
    EXPECT_FALSE(j.TIMER_VERIF->isActive());
    EXPECT_TRUE(j.Frame1->isEnabled());
}

TEST_F(JanelaPrincipal, EnterPassaAoProximoControle) {
    JanelaTeste& j = carregada();
    j.show();
    // The window must be active for focus changes to take effect.
    esperaAtiva(&j);
    j.MSK_HORA_ESP->setFocus();
    espera();
    ASSERT_EQ(j.focusWidget(), j.MSK_HORA_ESP);
    // Sent to the field itself, as a real key press would be, carrying the "\r" text.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(j.MSK_HORA_ESP, &enter);
    espera();
    EXPECT_NE(j.focusWidget(), j.MSK_HORA_ESP);
    // Enter only moves focus; the scheduled time is left unchanged.
    EXPECT_EQ(j.MSK_HORA_ESP->text(), QStringLiteral("10:00"));
}

// A critical error as a provider words it: longer than half the window, shorter than two lines.
const QString ErroLongo = QStringLiteral(
    "ERRO CRÍTICO NA CONSOLIDAÇÃO. EST_PROD_WMS_HORARIO: horario bloqueado pela rotina de fechamento do estoque do "
    "dia; tente de novo depois das 22:00");

// Every control of a shown part lies inside the window and is at least as wide and tall as its
// text needs.
void esperaTudoLegivel(const QWidget& janela, const QWidget& parte) {
    // Walks every descendant, not only direct children.
    for (QWidget* w : parte.findChildren<QWidget*>()) {
        // isVisibleTo skips controls under a hidden ancestor. isVisible skips those not on screen.
        if (!w->isVisibleTo(&janela) || !w->isVisible()) continue;
        // The control's rectangle in window coordinates, so nested frames compare on one scale.
        const QRect r(w->mapTo(&janela, QPoint(0, 0)), w->size());
        EXPECT_TRUE(janela.rect().contains(r))
            << w->objectName().toStdString() << " fora da janela: " << r.x() << "," << r.y() << " " << r.width() << "x"
            << r.height() << " em " << janela.width() << "x" << janela.height();
        QRect pai(w->parentWidget()->mapTo(&janela, QPoint(0, 0)), w->parentWidget()->size());
        EXPECT_TRUE(pai.contains(r)) << w->objectName().toStdString() << " fora do seu quadro";
        // Adjusting labels may wrap text, so they are judged by whether they cut it rather than by
        // their size hint.
        if (auto* a = qobject_cast<kit::RotuloAjustado*>(w)) {
            EXPECT_FALSE(a->cortado()) << w->objectName().toStdString();
        } else if (qobject_cast<QPushButton*>(w) || (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().isEmpty())) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
            EXPECT_GE(w->height(), w->fontMetrics().height()) << w->objectName().toStdString();
        }
    }
}

TEST_F(JanelaPrincipal, NadaCortadoNasDuasAlturas) {
    JanelaTeste& j = carregada();
    // The longest texts the steps and the scheduler show.
    Painel().defineTexto(Saida::LBL_PERC, QStringLiteral("100 %"));
    Painel().defineTexto(Saida::LBL_ULT_CONSD, QStringLiteral("Ultima consolidação: 23:59:59"));
    Painel().defineTexto(Saida::LBL_TMP, QStringLiteral("Tempo do processo: 23:59:59"));
    Painel().defineTexto(Saida::LBL_INFO_INTEGRA_AJUSTE,
                         QStringLiteral("Integração de inventário habilitada por diferença detectada"));
    Painel().defineTexto(Saida::LBL_HORA_SERVER, QStringLiteral("23:59:59"));
    Painel().defineTexto(Saida::LBL_ERRO, ErroLongo);
    j.show();
    espera();
    esperaTudoLegivel(j, j);
    // These labels are also checked against their size hint outside the helper, which only does so
    // for plain labels.
    for (QLabel* l : {j.LBL_PERC, j.LBL_ULT_CONSD, j.LBL_TMP, j.LBL_INFO_INTEGRA_AJUSTE, j.LBL_HORA_SERVER, j.LBL_VERSAO})
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
    // Switches to the taller layout and repeats the whole check.
    j.CMD_VIS_LOG->click();
    espera();
    esperaTudoLegivel(j, j);
    EXPECT_GE(j.CMD_VIS_LOG->width(), j.CMD_VIS_LOG->sizeHint().width());
}

// The pop-up panels, shown as their buttons show them and holding the longest texts they get:
// every control inside the panel, the panel inside the window.
TEST_F(JanelaPrincipal, NadaCortadoNosPaineis) {
    JanelaTeste& j = carregada();
    j.show();
    espera();
    // Opens the retransmission panel the way the user does, then fills it with the widest int
    // value.
    j.CMD_REENVIA_PED_WMS->click();
    j.TXT_PEDIDO_WMS->setText(QStringLiteral("2147483647"));
    espera();
    ASSERT_TRUE(j.PFormRetransPedWms->isVisible());
    esperaTudoLegivel(j, *j.PFormRetransPedWms);
    EXPECT_GE(j.TXT_PEDIDO_WMS->width(), j.TXT_PEDIDO_WMS->fontMetrics().horizontalAdvance(j.TXT_PEDIDO_WMS->text()));
    // Closed before the next panel is opened, so the two panels are checked one at a time.
    j.CMD_PED_WMS_CANCELAR->click();

    j.CmdSolicitacao->click();
    j.TXT_FILIAL_ORIGEM->setText(QStringLiteral("2147483647"));
    j.TXT_CD->setText(QStringLiteral("2147483647"));
    j.LBL_NM_FANT->setText(QStringLiteral("DISTRIBUIDORA DOESTE FERRAGENS"));  // the trade name's 30 characters
    j.LBL_INF_INT_WMS->setText(QStringLiteral("Ordem serviço WMS.: 0004567"));
    // A click happens only when the current height differs, so each pass is checked at that pass's
    // height.
    for (int altura : {FRM_VORTELO::AlturaLogOculto, FRM_VORTELO::AlturaLogVisivel}) {
        if (j.height() != kit::pixels(altura)) j.CMD_VIS_LOG->click();
        espera();
        ASSERT_TRUE(j.PFSolicitacao->isVisible());
        const QRect r(j.PFSolicitacao->mapTo(&j, QPoint(0, 0)), j.PFSolicitacao->size());
        EXPECT_TRUE(j.rect().contains(r));
        esperaTudoLegivel(j, *j.PFSolicitacao);
        for (QLineEdit* c : {j.TXT_FILIAL_ORIGEM, j.TXT_CD})
            EXPECT_GE(c->width(), c->fontMetrics().horizontalAdvance(c->text()) + 4) << c->objectName().toStdString();
        for (QLabel* l : {j.LBL_NM_FANT, j.LBL_INF_INT_WMS})
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
    }
}

TEST_F(JanelaPrincipal, ErroCriticoLongoLidoInteiroOuNaDica) {
    JanelaTeste& j = carregada();
    j.show();
    espera();
    // LBL_ERRO must be an adjusting label for the wrap and cut checks below.
    auto* erro = qobject_cast<kit::RotuloAjustado*>(j.LBL_ERRO);
    ASSERT_NE(erro, nullptr);
    const QRect r(erro->mapTo(&j, QPoint(0, 0)), erro->size());
    EXPECT_TRUE(j.rect().contains(r));

    Painel().defineTexto(Saida::LBL_ERRO, ErroLongo);
    EXPECT_EQ(j.LBL_ERRO->text(), ErroLongo);
    // The text is wider than the label, so showing it whole needs wrapping.
    EXPECT_GT(erro->fontMetrics().horizontalAdvance(ErroLongo), erro->width()) << "more than one line";
    EXPECT_FALSE(erro->cortado());
    // Joining the shown lines with spaces gives back the text, so wrapping happens only at spaces
    // and drops no word.
    EXPECT_EQ(erro->linhasMostradas().join(QLatin1Char(' ')), ErroLongo) << "wrapped, every word on the screen";
    EXPECT_TRUE(j.LBL_ERRO->toolTip().isEmpty());

    // Past what two lines hold: cut, and the whole text in the tip.
    const QString enorme = ErroLongo + QStringLiteral(" [Microsoft][ODBC Driver 18 for SQL Server][SQL Server]").repeated(4);
    Painel().defineTexto(Saida::LBL_ERRO, enorme);
    EXPECT_TRUE(erro->cortado());
    EXPECT_EQ(j.LBL_ERRO->toolTip(), enorme);
    // The last shown line ends in an ellipsis (U+2026) to mark the cut.
    EXPECT_TRUE(erro->linhasMostradas().back().endsWith(QChar(0x2026)));

    // An empty error must also clear the tip.
    Painel().defineTexto(Saida::LBL_ERRO, QString());
    EXPECT_TRUE(j.LBL_ERRO->toolTip().isEmpty()) << "no tip left from an earlier error";
}

// Screens registered for one test, taken out afterwards.
class JanelaComTelas : public JanelaPrincipal {
protected:
    void TearDown() override {
        // An empty factory unregisters each name registered by this fixture.
        for (const QString& n : registradas) RegistraTela(n, {});
        JanelaPrincipal::TearDown();
    }
    // Records the name so TearDown can unregister it.
    void registra(const QString& nome, FabricaTela f) {
        RegistraTela(nome, std::move(f));
        registradas << nome;
    }
    QStringList registradas;
};

TEST_F(JanelaComTelas, BotaoAbreATelaRegistradaModalSobreAJanela) {
    JanelaTeste& j = carregada();
    j.telasReais = true;
    j.show();
    // QPointer turns null when the dialog is deleted, which lets the test see whether each opening
    // frees its screen.
    QPointer<QDialog> criada;
    registra(QStringLiteral("EST_ESTOQUE"), [&](QWidget* pai) {
        criada = new QDialog(pai);
        return criada.data();
    });
    QString nome;
    QWidget* pai = nullptr;
    bool modal = false, frame1 = true, timer = true;
    // Runs while the screen is shown modally. It snapshots the window's state, then closes the
    // screen so the opening returns.
    quandoModal([&](QWidget* m) {
        nome = m->objectName();
        pai = m->parentWidget();
        modal = m == criada && m->isModal();
        frame1 = j.Frame1->isEnabled();
        timer = j.TIMER_VERIF->isActive();
        m->close();
    });
    j.CmdComparaEstoque->click();
    // The screen's objectName is set to the name it was opened under.
    EXPECT_EQ(nome, "EST_ESTOQUE") << "found again by the name it opened under";
    EXPECT_EQ(pai, &j);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(frame1);
    EXPECT_FALSE(timer);
    EXPECT_TRUE(j.Frame1->isEnabled());
    EXPECT_TRUE(j.TIMER_VERIF->isActive());
    // Null here means the window deleted the screen after it closed.
    EXPECT_TRUE(criada.isNull()) << "made fresh for each opening, gone after it";

    // A screen that deletes itself on closing is not deleted twice.
    registra(QStringLiteral("EST_ESTOQUE"), [&](QWidget* pai) {
        criada = new QDialog(pai);
        criada->setAttribute(Qt::WA_DeleteOnClose);
        return criada.data();
    });
    quandoModal([](QWidget* m) { m->close(); });
    j.CmdComparaEstoque->click();
    EXPECT_TRUE(criada.isNull());
    EXPECT_TRUE(j.TIMER_VERIF->isActive());
}

TEST_F(JanelaComTelas, BotaoAbreATelaDeEnderecosCarregada) {
    JanelaTeste& j = carregada();
    j.telasReais = true;
    j.show();
    // Registers the real check screens; names not added through registra are unregistered at the
    // end of the test.
    RegistraTelasConferencia();
    QString nome;
    bool frame1 = true, timer = true, carregada = false;
    QPoint onde(-1, -1);
    quandoModal([&](QWidget* m) {
        nome = m->objectName();
        frame1 = j.Frame1->isEnabled();
        timer = j.TIMER_VERIF->isActive();
        onde = m->pos();
        // Limpar ran: it leaves the copy button off (a new button is on).
        auto* copiar = m->findChild<QPushButton*>(QStringLiteral("CMD_COPIAR"));
        // A missing copy button also counts as not loaded.
        carregada = copiar && !copiar->isEnabled();
        m->close();
    });
    j.CmdComparaEndereco->click();
    EXPECT_EQ(nome, "EST_END_DISP_CONS");
    // The screen is expected at the window's top-left corner.
    EXPECT_EQ(onde, QPoint(0, 0));
    EXPECT_TRUE(carregada);
    EXPECT_FALSE(frame1);
    EXPECT_FALSE(timer);
    EXPECT_TRUE(j.Frame1->isEnabled());
    EXPECT_TRUE(j.TIMER_VERIF->isActive());
    // Still open after the screen closes.
    EXPECT_TRUE(G().ConexaoERP().estaAberta()) << "the screen's connections stay open for the scheduler to close";
    RegistraTela(QStringLiteral("EST_END_DISP_CONS"), {});
}

TEST_F(JanelaComTelas, NomeNaoRegistradoNaoAbreNada) {
    JanelaTeste& j = carregada();
    j.telasReais = true;
    j.show();
    // Cleared, so this name has no factory while another one does.
    RegistraTela(QStringLiteral("EST_END_DISP_CONS"), {});  // whatever an earlier test registered
    registra(QStringLiteral("OUTRA_TELA"), [](QWidget* pai) { return new QDialog(pai); });
    bool abriu = false;
    // Fires only once the event loop runs. If the click had opened a modal screen, this would find
    // it and close it.
    QTimer::singleShot(0, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            abriu = true;
            m->close();
        }
    });
    j.CmdComparaEndereco->click();
    espera();
    // No screen opened, although abreTela was still called once under that name.
    EXPECT_FALSE(abriu);
    ASSERT_EQ(j.aberturas.size(), 1u);
    EXPECT_EQ(j.aberturas[0].tela, "EST_END_DISP_CONS");
    EXPECT_TRUE(j.Frame1->isEnabled());
    EXPECT_TRUE(j.TIMER_VERIF->isActive());
}

TEST_F(JanelaComTelas, ReconferirAbreARessuprimentoCarregada) {
    JanelaTeste& j = carregada();
    j.telasReais = true;
    j.show();
    RegistraTelasConferencia();
    QString nome;
    bool frame1 = true, refazer = true;
    quandoModal([&](QWidget* m) {
        nome = m->objectName();
        frame1 = j.Frame1->isEnabled();
        auto* b = m->findChild<QPushButton*>(QStringLiteral("CmdRefazerIntegracao"));
        // A missing button counts as enabled, so the test fails if the screen lacks it.
        refazer = !b || b->isEnabled();
        m->close();
    });
    j.CmdReconferir->click();
    EXPECT_EQ(nome, "ESTOQUE_RESSUPRIMENTO_INTEGRADO");
    EXPECT_FALSE(frame1);
    EXPECT_FALSE(refazer) << "loaded: the undo starts disabled";
    EXPECT_TRUE(j.Frame1->isEnabled());
    // Unregistered by hand because RegistraTelasConferencia's names are not in registradas.
    RegistraTela(QStringLiteral("ESTOQUE_RESSUPRIMENTO_INTEGRADO"), {});
}

}  // namespace
