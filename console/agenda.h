#pragma once
#include <QString>

// The scheduler's state, held by the main window while it is loaded.
struct EstadoAgenda {
    float IntervaloMinutos = 30;
    QString HoraProxima;   // "hh:mm" as computed
    QString HoraAtual;     // "hh:mm" as the last tick saw it
    double MinutoAgendado = 0;
    bool ocupado = false;  // a tick is at work
};

EstadoAgenda& Agenda();
void ReiniciaAgenda();

// The 500 ms tick of the main window's timer.
void TickAgendador();
// Whether a run is due at `HoraAtual` for the scheduled time `S` (both "hh:mm").
bool ConsolidacaoDevida(const QString& HoraAtual, const QString& S);
// The next scheduled time, from the scheduled box, the interval and MinutoAgendado.
void CalculaProximaConsolidacao();
// A text that is a valid time of day "hh:mm".
bool HoraValida(const QString& hhmm);
