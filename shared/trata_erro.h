#pragma once
#include "platform/db/erro_banco.h"
#include <QString>

// The error policy: shows the error dialog for `erro` and returns True when the operator chose to
// repeat the statement that failed. Abortar ends the program.
bool TrataErro(const db::ErroInfo& erro, bool HabilitaCancelar, bool HabilitaRepetir, bool DesfazErp);
// The dialog's explanation for an error number, lines joined by CR LF.
QString ExplicacaoErro(std::int32_t numero);

// "Versão 4.11.2101".
QString TextoVersao();

void MsgInconsistencia(const QString& Texto);
void MsgAdvertencia(const QString& Texto);
void MsgTransacaoNaoEfetuada();
void MsgInformacao(const QString& Texto);
// 6 (Yes) or 7 (No).
int PerguntaSimNao(const QString& Texto, int PadraoNao);
QString TituloPergunta();
void Ampulheta();
void CursorNormal();
