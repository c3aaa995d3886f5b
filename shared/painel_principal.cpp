/*
 * Keeps the main window's status texts, progress, log tag, scheduled time and button states. Each
 * setter stores first and then emits, so slots see the new value. One instance sits behind
 * Painel().
 */
#include "shared/painel_principal.h"
#include "shared/numeros.h"
#include <memory>

void PainelPrincipal::defineTexto(Saida s, const QString& t) {
    textos_[size_t(s)] = t;
    emit textoMudou(s, t);
}

void PainelPrincipal::defineProgresso(int valor, int maximo) {
    maximo_ = maximo;
    valor_ = valor;
    emit progressoMudou(valor, maximo);
}

void PainelPrincipal::defineTagVisLog(const QString& t) {
    tagVisLog_ = t;
    emit tagVisLogMudou(t);
}

void PainelPrincipal::defineHoraEsperada(const QString& t) {
    // Only this setter skips an unchanged value, so setting the same time emits nothing.
    if (t == horaEsperada_) return;
    horaEsperada_ = t;
    emit horaEsperadaMudou(t);
}

void PainelPrincipal::defineFerramentasHabilitadas(bool h) {
    ferramentas_ = h;
    emit ferramentasHabilitadasMudou(h);
}

void PainelPrincipal::defineImportarHabilitado(bool h) {
    importar_ = h;
    emit importarHabilitadoMudou(h);
}

void PainelPrincipal::defineConsolidando(bool c) {
    consolidando_ = c;
    emit consolidandoMudou(c);
}

// "1" shows the log; "" or "0" hides it.
bool PainelPrincipal::logVisivel() const { return ValorNumerico(tagVisLog_) != 0; }

void PainelPrincipal::limpa() {
    for (size_t i = 0; i < textos_.size(); ++i) defineTexto(Saida(i), QString());
    defineProgresso(0, 100);
}

namespace {
std::unique_ptr<PainelPrincipal> painel = std::make_unique<PainelPrincipal>();
}

PainelPrincipal& Painel() { return *painel; }
// The previous panel is destroyed, so references taken earlier from Painel() must not be used
// afterwards.
void ReiniciaPainel() { painel = std::make_unique<PainelPrincipal>(); }
