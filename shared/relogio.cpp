#include "shared/relogio.h"

namespace {
std::function<QDateTime()> relogio;
}

QDateTime Agora() { return relogio ? relogio() : QDateTime::currentDateTime(); }
void DefineRelogio(std::function<QDateTime()> r) { relogio = std::move(r); }
