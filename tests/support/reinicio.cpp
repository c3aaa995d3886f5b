/*
 * Restores process-wide state by calling each module's reset function in sequence.
 */
#include "support/reinicio.h"
#include "console/agenda.h"
#include "console/consolidacao.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"

void ReiniciaProcesso() {
    ReiniciaEstado();
    ReiniciaPainel();
    ReiniciaAgenda();
    ReiniciaTempos();
    RestauraEtapas();
}
