/*
 * Drives scheduled consolidation from the main window's timer. Each tick reads parameters, shows
 * the current time, and runs ExecutaConsolidacao once the panel's scheduled time has come. It then
 * writes the next scheduled time back into the panel. All state lives in one EstadoAgenda, which
 * ReiniciaAgenda replaces. Its ocupado flag keeps a tick from starting while another is at work or
 * an interaction is open, and it is cleared on every exit, thrown ones included.
 */
#include "console/agenda.h"
#include "console/consolidacao.h"
#include "console/inicio.h"
#include "shared/painel_principal.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/relogio.h"
#include "shared/trata_erro.h"
#include <QTime>
#include <limits>
#include <memory>

namespace {
std::unique_ptr<EstadoAgenda> agenda = std::make_unique<EstadoAgenda>();


QTime comoHora(const QString& hhmm) { return QTime::fromString(hhmm, QStringLiteral("HH:mm")); }
// Reads only the hour as a number: "00:45" gives 0, which is how ConsolidacaoDevida tells a time
// in the hour after midnight.
int horaDe(const QString& hhmm) { return int(ValorNumerico(hhmm.section(QLatin1Char(':'), 0, 0))); }

}  // namespace

EstadoAgenda& Agenda() { return *agenda; }
void ReiniciaAgenda() { agenda = std::make_unique<EstadoAgenda>(); }

bool HoraValida(const QString& hhmm) { return comoHora(hhmm).isValid(); }

bool ConsolidacaoDevida(const QString& HoraAtual, const QString& S) {
    const QTime atual = comoHora(HoraAtual);
    const QTime agendada = comoHora(S);
    if (!atual.isValid() || !agendada.isValid()) return false;
    // Scheduled "00:30", checked at 23:10: the hour 23 is above 4 and horaDe gives 0, so it is due
    // only at exactly 00:30, which never happens in this branch. At 00:31 the hour is 0, so the
    // second test applies: 00:31 >= 00:30, and the run is due.
    if (HoraAtual != QLatin1String("00:00") && atual.hour() > 4) {
        // A time in the hour 00 waits for midnight.
        if (horaDe(S) != 0) return atual >= agendada;
        return atual == agendada;
    }
    return atual >= agendada;
}

void CalculaProximaConsolidacao() {
    auto& a = Agenda();
    const QTime base = comoHora(Painel().horaEsperada());
    // A box edited into something that is not a time keeps the last computed time.
    if (base.isValid())
        a.HoraProxima = HoraProximaConsolidacao(base, a.MinutoAgendado, a.IntervaloMinutos).toString(QStringLiteral("HH:mm"));
}

void TickAgendador() {
    auto& a = Agenda();
    // Returning before setting ocupado means an overlapping tick is dropped, not queued.
    if (a.ocupado || interacao().ocupada()) return;
    a.ocupado = true;
    auto& p = Painel();
    auto& g = G();
    try {
        ConectaErp();

        const double ajuste = ValorNumerico(LeOutrosParametros(QStringLiteral("Desabilitar Integracao Ajuste")));
        p.defineTexto(Saida::LBL_INFO_INTEGRA_AJUSTE, QString());
        if (ajuste == 0)
            p.defineTexto(Saida::LBL_INFO_INTEGRA_AJUSTE, QStringLiteral("Integração de inventário habilitada"));
        else if (std::round(ajuste) == 2)
            p.defineTexto(Saida::LBL_INFO_INTEGRA_AJUSTE,
                          QStringLiteral("Integração de inventário habilitada por diferença detectada"));

        p.DepositoMonitorado = LeOutrosParametrosInteiro(QStringLiteral("CdDeposMonitorar"));
        p.FilialDepositoWms = LeFilialIntegraWms();
        // With no WMS branch the tick ends here, before the hourglass or toolbar are touched, so
        // only ocupado needs resetting.
        if (p.FilialDepositoWms == 0) {
            a.ocupado = false;
            return;
        }

        Ampulheta();
        p.defineFerramentasHabilitadas(false);
        p.defineTexto(Saida::LBL_HORA_SERVER, Agora().toString(QStringLiteral("HH:mm:ss")));
        CedeVez();
        // HoraAtual is cut from the label to the minute, so the comparison uses exactly the time
        // the operator sees.
        a.HoraAtual = p.texto(Saida::LBL_HORA_SERVER).left(5);

        // Any open connection is closed before the run; ExecutaConsolidacao connects again itself.
        if (g.ConexaoERP().estaAberta()) g.ConexaoERP().fecha();
        if (g.ConexaoWMS().estaAberta()) g.ConexaoWMS().fecha();

        // A typed time that is not a time of day never starts a run; it stays for the operator to mend.
        const QString agendada = p.horaEsperada();
        if (ValorNumerico(LeOutrosParametros(QStringLiteral("Nao Consolidar"))) == 0 && HoraValida(agendada) &&
            ConsolidacaoDevida(a.HoraAtual, agendada)) {
            p.defineImportarHabilitado(false);
            p.defineConsolidando(true);
            ExecutaConsolidacao();
            p.defineConsolidando(false);
            p.defineTexto(Saida::LBL_INF, QString());
            p.defineTexto(Saida::LBL_NR_REGISTRO, QString());
            // The minute is read from the box as it stands after the run: "14:30" gives 30.
            // CalculaProximaConsolidacao then rewrites the box with the next time.
            a.MinutoAgendado = ValorNumerico(p.horaEsperada().right(2));
            CalculaProximaConsolidacao();
            p.defineHoraEsperada(a.HoraProxima);
            MostraFimConsolidacao();
            p.defineTexto(Saida::LBL_INF, QString());
            p.defineTexto(Saida::LBL_NR_REGISTRO, QString());
            p.defineTexto(Saida::LBL_PERC, QString());
            p.defineImportarHabilitado(true);
        }
    } catch (...) {
        // Abortar in a dialog ends the program; nothing else may leave the tick busy.
        p.defineConsolidando(false);
        a.ocupado = false;
        throw;
    }
    // Reached on normal exits only; the early return above changed neither the cursor nor the
    // toolbar.
    CedeVez();
    CursorNormal();
    p.defineFerramentasHabilitadas(true);
    a.ocupado = false;
}
