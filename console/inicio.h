#pragma once
#include "shared/conexao_banco.h"
#include <QString>
#include <QTime>

// Start-up of the main window: the workstation name, the INI settings read once at load and the
// first scheduled consolidation time. The current time is always an argument, so that every rule
// can be checked at any hour.

// The title case of workstation names. `Texto` is replaced by its lower-case form followed by one
// blank (callers rely on that); the result has every word capitalised except de, da, do, das, dos,
// a, e and para, the blanks at both ends trimmed and inner runs of blanks kept.
QString PrimeiraMaiuscula(QString& Texto);
// The workstation name in title case, trimmed; also stored in NomeTerminal. "" when the system
// cannot tell it.
QString NomeComputador();

// The INI file and section of the start-up settings; the bare name is looked up in the Windows folder.
inline const QString IniInicio = QStringLiteral("Vortelo.ini");

// "Intervalo": minutes between consolidations; empty or missing gives 30 (the half-hour slot rule).
// A text that is not a number ends the program after a message.
float LeIntervaloMinutos();
// "Quantidade digitos pedido" as the mask of WMS order numbers. A missing or non-numeric value, a
// negative one or one above MaximoDigitosPedido ends the program after a message.
QString LeMascaraPedidoWms();
// As many "0" as the number of digits (rounded to the nearest whole number, halves to even).
QString MascaraPedidoWms(double QuantidadeDigitos);

// The next consolidation after the scheduled time `Agendada`. With exactly 30 minutes the half-hour
// slot of the scheduled hour (minutes below 15 give :00, else :30; the hour never advances);
// otherwise the scheduled time plus the interval, past midnight wrapping round.
QTime HoraProximaConsolidacao(const QTime& Agendada, double MinutoAgendado, float IntervaloMinutos);
// The first scheduled time of a window loaded at `Agora`, "hh:mm".
QString PrimeiraHoraAgendada(const QTime& Agora, float IntervaloMinutos);

// Messages of the start-up settings (the one of the digits key is the system's own text).
QString MensagemDigitosPedidoAusente();
QString MensagemDigitosPedidoForaDaFaixa();
QString MensagemIntervaloInvalido();
// WMS order numbers are far shorter; the bound keeps a typing slip from building a huge mask.
inline constexpr int MaximoDigitosPedido = 255;
// Exit code of a program ended by a bad start-up setting.
inline constexpr int SaidaConfiguracaoInvalida = 1;
