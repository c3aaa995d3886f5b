#pragma once

// Registers every check screen under the name its button opens (shared/ui/registro_telas.h).
// Called once at start-up, before the main window loads.
void RegistraTelasConferencia();
