/*
 * Holds the one EstadoGlobal; ReiniciaEstado destroys it, so earlier references become invalid.
 */
#include "shared/estado.h"

namespace {
std::unique_ptr<EstadoGlobal> estado = std::make_unique<EstadoGlobal>();
}

EstadoGlobal& G() { return *estado; }

void ReiniciaEstado() { estado = std::make_unique<EstadoGlobal>(); }
