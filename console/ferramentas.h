#pragma once
#include <QString>
#include <functional>
#include <optional>

// The operator's tools of the main window, without widgets: queue an inbound order again, look up
// and release a replenishment, export the WMS's storage locations. Each writes one database only.

// A number typed in a tool's box: a whole number from 0 to 2147483647, blanks around it ignored.
// Anything else is no number: the tool warns and sends nothing.
std::optional<qint32> NumeroDigitado(const QString& texto);
// The warning of a box that holds no such number ("Advertência"): what to type there.
void AvisaNumeroInvalido(const QString& oQueDigitar);
inline const QString DigitarPedido = QStringLiteral("o número do pedido de entrada");
inline const QString DigitarFilial = QStringLiteral("o código da filial de origem");
inline const QString DigitarRessuprimento = QStringLiteral("o número do ressuprimento");

// Asks, then queues the order in EST_WMS_ENT_PEND when EST_WMS_ENT holds it (one ERP transaction;
// the success message only after the commit). True when queued.
bool RetransmitePedido(qint32 pedido);

struct Ressuprimento {
    bool encontrado = false;
    bool consultaFalhou = false;     // the error dialog has been shown
    QString nomeFantasia;            // of the destination branch
    std::optional<qint64> pedidoWms; // the WMS order already made for it
};
// Opens the ERP (the lookup runs whatever the answer) and looks the replenishment up.
Ressuprimento BuscaRessuprimento(qint32 filial, qint32 controle);
// "Ordem serviço WMS.: 0004567".
QString TextoOrdemServicoWms(qint64 pedidoWms);
// Asks, then releases it (TP_TRANSF 0, DT_TRANSF the server's day, no transaction) and says how it
// went. True when released; false when the operator said no or the update failed.
bool LiberaRessuprimento(qint32 filial, qint32 controle);

// c:\InventEndereco.txt on this system.
QString ArquivoEndereco();
// The ERP, then the WMS; false when either cannot be opened.
bool ConectaBasesEndereco();
// Writes every location of the WMS into ArquivoEndereco(), trimmed, ascending, one per line (CR LF),
// in the ANSI code page; a null or blank location writes no line. The file is replaced whole or not at all.
// Progress and the result in the main window's status outputs; failures through the messages and
// the error dialog, never repeated.
void GeraArquivoEndereco();
// Tests: the writing fails (disk full) after that many lines; a negative number turns it off.
void DefineFalhaGravacaoEndereco(int linhas);
