/*
 * Tests the scheduler in two layers: first the pure rules that decide whether a scheduled time is
 * due and what the next one is, then TickAgendador driven against a fixed clock. The Agendador
 * fixture empties every step except GravaWmsEntLeg. That step counts runs, moves the test clock
 * forward by duracaoRodada seconds and calls the optional durante hook, so a tick's outcome shows
 * in corridas, habilitacoes and the panel. Each scheduler test sets the interval and expected time
 * with agenda, sets the clock with em, and then ticks one or more times.
 */
#include "console/agenda.h"
#include "console/consolidacao.h"
#include "shared/painel_principal.h"
#include "platform/os/sistema.h"
#include "shared/estado.h"
#include "shared/relogio.h"
#include "support/teste_rodada.h"
#include "support/interacao_roteirizada.h"

using Pedido = InteracaoRoteirizada::Pedido;

TEST(AgendaRegras, HoraDevida) {
    // A time is due when the current time is at or past the scheduled one, with one exception: a
    // time in hour 00 is not due late in the evening (23:45 against 00:30). By contrast, 02:00 is
    // due at 23:00. An invalid time such as 25:70 is never due.
    const struct {
        const char *atual, *agendada;
        bool devida;
    } casos[] = {
        {"10:05", "10:00", true}, {"10:00", "10:00", true},  {"09:59", "10:00", false},
        {"23:45", "00:30", false}, {"23:59", "00:59", false}, {"00:30", "00:30", true},
        {"00:29", "00:30", false}, {"00:00", "00:00", true},  {"02:00", "02:00", true},
        {"23:00", "02:00", true},  {"04:59", "23:00", false}, {"05:00", "04:00", true},
        {"10:00", "25:70", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConsolidacaoDevida(c.atual, c.agendada), c.devida) << c.atual << " vs " << c.agendada;
}

TEST(AgendaRegras, ProximaConsolidacao) {
    // With 30 minutes the minute is floored to :00 or :30 (10:45 gives 10:30, 09:14 gives 09:00).
    // Intervals of 60, 240 and 20 add the interval and wrap past midnight (22:00 plus 240 gives
    // 02:00, 23:50 plus 20 gives 00:10). An interval of 1.5 gives 10:01, 0 keeps the time, and an
    // invalid time gives an empty result.
    const struct {
        float intervalo;
        const char* caixa;
        const char* proxima;
    } casos[] = {
        {30, "10:00", "10:00"}, {30, "10:30", "10:30"}, {30, "10:45", "10:30"}, {30, "09:14", "09:00"},
        {60, "23:30", "00:30"}, {240, "22:00", "02:00"}, {20, "23:50", "00:10"}, {0, "10:07", "10:07"},
        {1.5, "10:00", "10:01"}, {60, "25:70", ""},
    };
    for (const auto& c : casos) {
        ReiniciaPainel();
        ReiniciaAgenda();
        Agenda().IntervaloMinutos = c.intervalo;
        Painel().defineHoraEsperada(c.caixa);
        // The scheduled minute comes from the expected time's last two characters, e.g. '09:14'
        // gives 14.
        Agenda().MinutoAgendado = QString(c.caixa).right(2).toDouble();
        CalculaProximaConsolidacao();
        EXPECT_EQ(Agenda().HoraProxima, c.proxima) << c.intervalo << " " << c.caixa;
    }
    // Reset again so the last case's panel and agenda do not carry into later tests.
    ReiniciaPainel();
    ReiniciaAgenda();
}

namespace {

class Agendador : public TesteDeRodada {
protected:
    void SetUp() override {
        TesteDeRodada::SetUp();
        Etapas() = {};
        // Every other step is empty, so this body is the whole run. It counts the run, advances
        // the test clock by duracaoRodada seconds so the elapsed time can be checked, and calls
        // durante for the nested-tick test.
        Etapas().GravaWmsEntLeg = [this] {
            ++corridas;
            agora = agora.addSecs(duracaoRodada);
            if (durante) durante();
        };
        // Counts only enabling signals, so a run that disables and then re-enables the tools adds
        // exactly one.
        QObject::connect(&Painel(), &PainelPrincipal::ferramentasHabilitadasMudou,
                         [this](bool h) { if (h) ++habilitacoes; });
        // Points the INI path at the test's file; some tests compare it afterwards to tell whether
        // a tick read it.
        G().CaminhoIni = arquivoIni();
    }
    // All times fall on one fixed day; a test that crosses midnight sets the next day directly.
    void em(int h, int m, int s = 0) { agora = QDateTime(QDate(2026, 12, 14), QTime(h, m, s)); }
    void agenda(double intervalo, const QString& hora) {
        Agenda().IntervaloMinutos = intervalo;
        Painel().defineHoraEsperada(hora);
    }

    int corridas = 0;
    int habilitacoes = 0;
    int duracaoRodada = 0;
    std::function<void()> durante;
};

TEST_F(Agendador, Intervalo30VoltaAoMesmoHorarioERodaDeNovo) {
    agenda(30, "10:00");
    em(10, 5);
    TickAgendador();
    EXPECT_EQ(corridas, 1);
    EXPECT_EQ(Painel().horaEsperada(), "10:00");
    // After a run with interval 30 the expected time stays 10:00, so a second tick at 10:05 is due
    // again.
    TickAgendador();
    EXPECT_EQ(corridas, 2) << "the next tick runs again";
    EXPECT_FALSE(G().ConexaoERP().estaAberta());
}

TEST_F(Agendador, Intervalo60AtravessaMeiaNoite) {
    agenda(60, "23:30");
    em(23, 30);
    TickAgendador();
    ASSERT_EQ(corridas, 1);
    EXPECT_EQ(Painel().horaEsperada(), "00:30");
    em(23, 45);
    TickAgendador();
    EXPECT_EQ(corridas, 1) << "hour 00 waits for midnight";
    // Only a clock on the next day at 00:30 makes the run due again.
    agora = QDateTime(QDate(2026, 12, 15), QTime(0, 30));
    TickAgendador();
    EXPECT_EQ(corridas, 2);
}

TEST_F(Agendador, Intervalo240DeveLogoDepois) {
    agenda(240, "22:00");
    em(22, 0);
    TickAgendador();
    EXPECT_EQ(Painel().horaEsperada(), "02:00");
    // This is the same 22:00 tick with 02:00 expected; 22:00 counts as past 02:00, so the run
    // happens again.
    TickAgendador();
    EXPECT_EQ(corridas, 2) << "02:00 is not held back";
}

TEST_F(Agendador, NaoConsolidarLeEFechaMasNaoRoda) {
    // A value of '1' lets the tick refresh the clock labels and open and close the ERP connection,
    // but skips the steps.
    defineChavesIni({{"Outros Parametros", "Nao Consolidar", "1"}});
    agenda(30, "10:00");
    em(10, 5, 9);
    TickAgendador();
    EXPECT_EQ(corridas, 0);
    EXPECT_EQ(Painel().texto(Saida::LBL_HORA_SERVER), "10:05:09");
    EXPECT_EQ(Agenda().HoraAtual, "10:05");
    EXPECT_FALSE(G().ConexaoERP().estaAberta()) << "opened and closed again";
    EXPECT_FALSE(G().CaminhoIni.isEmpty());
}

TEST_F(Agendador, RotuloDoAjuste) {
    const struct {
        QString valor, rotulo;
    } casos[] = {
        {"", "Integração de inventário habilitada"},
        {"0", "Integração de inventário habilitada"},
        {"2", "Integração de inventário habilitada por diferença detectada"},
        {"1", ""},
        {"99999999", ""},
    };
    // 23:00 is not due at 10:00, so every tick refreshes the label without running anything.
    agenda(30, "23:00");
    em(10, 0);
    for (const auto& c : casos) {
        defineChavesIni({{"Outros Parametros", "Desabilitar Integracao Ajuste", c.valor}});
        TickAgendador();
        EXPECT_EQ(Painel().texto(Saida::LBL_INFO_INTEGRA_AJUSTE), c.rotulo) << c.valor.toStdString();
    }
}

TEST_F(Agendador, FilialAusenteMostraMensagemEParaOTick) {
    // An empty branch key ends the tick before the run with a message box. It leaves the buttons
    // and the open ERP connection as they were and the agenda not busy.
    defineChavesIni({{"Outros Parametros", "Filial Integra Wms", ""}});
    agenda(30, "10:00");
    em(10, 5);
    TickAgendador();
    EXPECT_EQ(corridas, 0);
    ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->titulo, "Informação");
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto,
              "Filial de integração WMS não informado no arquivo vortelo.INI\r\nColoque no caminho: \r\n"
              " [Outros Prametros]\r\nFilial Integra Wms={codigo da filial deposito}");
    EXPECT_EQ(habilitacoes, 0) << "the buttons are not touched";
    EXPECT_TRUE(G().ConexaoERP().estaAberta()) << "the ERP connection stays open";
    EXPECT_FALSE(Agenda().ocupado);
}

TEST_F(Agendador, DuracaoDaRodada) {
    // 250 s from 10:05:00 gives a duration of 00:04:10 and an end of 10:09:10, which is the time
    // shown as the last consolidation.
    duracaoRodada = 250;
    agenda(30, "10:00");
    em(10, 5);
    TickAgendador();
    EXPECT_EQ(Painel().texto(Saida::LBL_TMP), "Tempo do processo: 00:04:10");
    EXPECT_EQ(Painel().texto(Saida::LBL_ULT_CONSD), "Ultima consolidação: 10:09:10");

    // 180 s from 23:58 ends at 00:01 on the next day, and the duration still reads 00:03:00 across
    // midnight.
    duracaoRodada = 180;
    agenda(60, "23:58");
    em(23, 58);
    TickAgendador();
    EXPECT_EQ(Painel().texto(Saida::LBL_TMP), "Tempo do processo: 00:03:00");
}

TEST_F(Agendador, TickAninhadoNadaFazEBotoesUmaVez) {
    agenda(30, "10:00");
    em(10, 5);
    bool durante_ok = false;
    // Runs inside the step. A second tick at 10:06 with a new INI value must change nothing: the
    // hour label, the disabled tools, the consolidating flag and the open connection stay as the
    // outer tick set them.
    durante = [&] {
        const QString antes = Painel().texto(Saida::LBL_HORA_SERVER);
        em(10, 6);
        defineChavesIni({{"Outros Parametros", "Desabilitar Integracao Ajuste", "2"}});
        TickAgendador();
        durante_ok = Painel().texto(Saida::LBL_HORA_SERVER) == antes && !Painel().ferramentasHabilitadas() &&
                     Painel().consolidando() && !Painel().importarHabilitado() && G().ConexaoERP().estaAberta();
    };
    TickAgendador();
    EXPECT_TRUE(durante_ok);
    EXPECT_EQ(corridas, 1);
    EXPECT_EQ(habilitacoes, 1);
    EXPECT_TRUE(Painel().ferramentasHabilitadas());
    EXPECT_TRUE(Painel().importarHabilitado());
    EXPECT_FALSE(Painel().consolidando());
}

TEST_F(Agendador, TickComDialogoAbertoNadaFaz) {
    agenda(30, "10:00");
    em(10, 5);
    // An open dialog makes the tick return before it reads anything.
    ui.emDialogo = true;
    TickAgendador();
    EXPECT_EQ(corridas, 0);
    EXPECT_TRUE(G().CaminhoIni == arquivoIni()) << "nothing read";
    EXPECT_EQ(Painel().texto(Saida::LBL_HORA_SERVER), "");
}

TEST_F(Agendador, HoraDigitadaInvalidaNaoRodaNemPara) {
    agenda(30, "25:70");
    em(10, 5);
    TickAgendador();
    EXPECT_EQ(corridas, 0);
    EXPECT_EQ(Painel().horaEsperada(), "25:70") << "left for the operator to mend";
    EXPECT_TRUE(Painel().ferramentasHabilitadas());
}

TEST_F(Agendador, RodadaSemConexaoNaoInventaDuracao) {
    Painel().defineTexto(Saida::LBL_TMP, "Tempo do processo: 00:01:00");
    // Removing the WMS database file makes the connection fail, and the scripted operator answers
    // CANCELAR.
    QFile::remove(caminhoWms());
    ui.respostasErro = {"CANCELAR"};
    agenda(30, "10:00");
    em(10, 5);
    TickAgendador();
    EXPECT_EQ(corridas, 0);
    // The previous duration stays because no step ran. The last-consolidation label shows the tick
    // time, and the expected time is not advanced.
    EXPECT_EQ(Painel().texto(Saida::LBL_TMP), "Tempo do processo: 00:01:00");
    EXPECT_EQ(Painel().texto(Saida::LBL_ULT_CONSD), "Ultima consolidação: 10:05:00");
    EXPECT_EQ(Painel().horaEsperada(), "10:00");
}

}  // namespace
