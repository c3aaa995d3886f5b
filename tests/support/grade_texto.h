#pragma once
#include <string>

class GradeFlex;

// The grid's texts as a table for assertions: one line per row, the title row first, the cells
// separated by " | " and padded to the widest cell of their column. Columns of width 0 are hidden
// on the screen and left out unless `comOcultas`.
std::string GradeComoTexto(const GradeFlex& grade, bool comOcultas = false);
