/*
 * Optional test replacements for the clock and the wait; an empty std::function means the real
 * clock, or that the caller waits itself.
 */
#include "shared/relogio.h"

namespace {
std::function<QDateTime()> relogio;
std::function<void(int)> espera;
}

QDateTime Agora() { return relogio ? relogio() : QDateTime::currentDateTime(); }
void DefineRelogio(std::function<QDateTime()> r) { relogio = std::move(r); }

void DefineEspera(std::function<void(int)> e) { espera = std::move(e); }
bool EsperaSubstituida(int ms) {
    if (!espera) return false;
    espera(ms);
    return true;
}
