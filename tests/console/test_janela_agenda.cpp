// The main window driving the scheduler: its timer runs real ticks against the databases.
#include "console/agenda.h"
#include "console/consolidacao.h"
#include "shared/painel_principal.h"
#include "console/ui/frm_vortelo.h"
#include "platform/os/sistema.h"
#include "shared/estado.h"
#include "shared/relogio.h"
#include "support/teste_rodada.h"
#include "support/interacao_roteirizada.h"
#include "platform/ui/kit_tela.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using Pedido = InteracaoRoteirizada::Pedido;

namespace {

// Fixture that builds the real main window on a fixed clock, so the scheduler ticks only when a
// test fires them.
class JanelaAgenda : public TesteDeRodada {
protected:
    void SetUp() override {
        TesteDeRodada::SetUp();
        // The fixed start is 10:14:27, which the half-hour rule rounds down to the 10:00 slot
        // checked first in the import test.
        agora = QDateTime(QDate(2026, 12, 14), QTime(10, 14, 27));
        // Clears every step hook, so only the hooks a test sets itself run during its ticks.
        Etapas() = {};
        janela = std::make_unique<FRM_VORTELO>();
        janela->carrega();
        janela->TIMER_VERIF->stop();  // the test ticks by hand
    }
    void TearDown() override {
        // Destroys the window before the base teardown runs, so it never outlives what the base
        // fixture set up.
        janela.reset();
        TesteDeRodada::TearDown();
    }
    std::unique_ptr<FRM_VORTELO> janela;
};

TEST_F(JanelaAgenda, ImportarEOTickRodamUmaConsolidacao) {
    EXPECT_EQ(janela->MSK_HORA_ESP->text(), "10:00") << "started at 10:14 with the half-hour rule";
    // 10:14:27 plus 2400 s gives 10:54:27, so the import below sends 10:54 rather than a slot
    // boundary.
    agora = agora.addSecs(60 * 40);  // 10:54
    janela->CMD_IMPORT->click();
    EXPECT_EQ(Painel().horaEsperada(), "10:54") << "the box reaches the scheduler";
    bool ferramentasDuranteRodada = true, importarDuranteRodada = true;
    // The hook runs while the run is inside that step, so it records the button states during the
    // run rather than before or after it.
    Etapas().GravaWmsEntLeg = [&] {
        ferramentasDuranteRodada = janela->CmdComparaEstoque->isEnabled();
        importarDuranteRodada = janela->CMD_IMPORT->isEnabled();
    };
    // Invokes the timer's slot directly and synchronously, so the whole run has finished when the
    // next line checks its results.
    QMetaObject::invokeMethod(janela->TIMER_VERIF, "timeout", Qt::DirectConnection);
    // Two heartbeat rows are the mark of one complete run.
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD_WMS_HORARIO"), 2);
    EXPECT_FALSE(ferramentasDuranteRodada);
    EXPECT_FALSE(importarDuranteRodada);
    EXPECT_TRUE(janela->CmdComparaEstoque->isEnabled());
    EXPECT_TRUE(janela->CMD_IMPORT->isEnabled());
    // After the run the box returns to the rule's slot: 10:54 falls in the half hour that starts
    // at 10:30.
    EXPECT_EQ(janela->MSK_HORA_ESP->text(), "10:30") << "the slot of 10:54";
}

TEST_F(JanelaAgenda, FecharDuranteARodadaERecusado) {
    bool visivelAposFechar = false;
    janela->show();
    Etapas().GravaWmsEntLeg = [&] {
        // Asks to close from inside a step; the window must refuse, stay visible and explain why.
        janela->close();
        visivelAposFechar = janela->isVisible();
    };
    janela->CMD_IMPORT->click();
    TickAgendador();
    EXPECT_TRUE(visivelAposFechar);
    ASSERT_GE(ui.quantos(Pedido::Mensagem), 1);
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, "Aguarde o fim da consolidação para fechar o Vortelo.");
    // close() returns true once no run is active.
    EXPECT_TRUE(janela->close()) << "after the run it closes";
}

TEST_F(JanelaAgenda, ErroCriticoDaRodadaApareceInteiroNaJanela) {
    // The heartbeat refused by the database: the run ends with the provider's own words.
    executaErp("CREATE TRIGGER TR_HORARIO_BLOQUEADO BEFORE INSERT ON EST_PROD_WMS_HORARIO BEGIN "
               "SELECT RAISE(ABORT, 'EST_PROD_WMS_HORARIO: horario bloqueado pela rotina de fechamento do estoque do dia'); END");
    // The window is shown and its events processed, so the label has its real size before the
    // error text arrives.
    janela->show();
    QApplication::processEvents();
    janela->CMD_IMPORT->click();
    TickAgendador();
    const QString erro = janela->LBL_ERRO->text();
    ASSERT_TRUE(erro.startsWith("ERRO CRÍTICO NA CONSOLIDAÇÃO. ")) << erro.toStdString();
    ASSERT_TRUE(erro.endsWith("horario bloqueado pela rotina de fechamento do estoque do dia")) << erro.toStdString();
    auto* rotulo = qobject_cast<kit::RotuloAjustado*>(janela->LBL_ERRO);
    ASSERT_NE(rotulo, nullptr);
    // The message is wider than half the label, so showing it whole depends on the label wrapping
    // its lines.
    EXPECT_GT(rotulo->fontMetrics().horizontalAdvance(erro), rotulo->width() / 2) << "it would not fit half the window";
    EXPECT_FALSE(rotulo->cortado());
    // The wrapped lines, joined with spaces, must rebuild the full message, including the
    // provider's text at the end.
    EXPECT_EQ(rotulo->linhasMostradas().join(QLatin1Char(' ')), erro);
    // The label lies fully inside the window, so no wrapped line ends up off screen.
    EXPECT_TRUE(janela->rect().contains(QRect(rotulo->mapTo(janela.get(), QPoint(0, 0)), rotulo->size())));
}

}  // namespace
