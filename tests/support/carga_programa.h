#pragma once

// Sets every process-wide value that the main window's load and the scheduler's tick set before a
// run, read from the INI file in the Windows folder as they read it: the company, the terminal's
// name, the interval, the WMS order mask, the integration branch and the monitored depot. The
// crash tests' child and the in-process fault sweep start from the same values as the program.
void CarregaComoPrograma();
