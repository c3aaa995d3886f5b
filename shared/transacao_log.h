#pragma once
#include <QString>

// Transaction action codes.
enum AcaoTransacao : unsigned char { Iniciar = 0, Confirmar = 1, Desfazer = 2 };

// Begins, commits or rolls back on the ERP and/or WMS connection, always the ERP first. True after
// a begin, False otherwise: the caller keeps it as its transaction-open flag. Failures are thrown.
bool ControlaTransacao(unsigned char Acao, bool Erp, bool UsaWms);

// A step error entry: to the daily log file and, while the log panel is shown, to TXT_LOG.
void RegistraErroEtapa(const QString& Origem, const QString& Mensagem, const QString& UltimaSql);
QString TextoEntradaErro(const QString& Origem, const QString& Mensagem, const QString& UltimaSql);

// Appends one entry to the daily log file when "Gerar Log Consulta" asks for it.
void LogSistema(const QString& DsOperacao);
QString ArquivoLogDoDia();

// The most TXT_LOG holds before it is emptied (the text box's own limit).
constexpr int LimiteTextoLog = 65535;
