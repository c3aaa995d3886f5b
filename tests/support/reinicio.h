#pragma once

// Puts back every process-wide value the program keeps: the shared state, the main window's panel,
// the schedule, the run's times and its steps.
void ReiniciaProcesso();
