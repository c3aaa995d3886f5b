#pragma once
#include <string>

class GradeFlex;
class ListaSelecao;
class QColor;

// The grid's texts as a table for assertions: one line per row, the title row first, the cells
// separated by " | " and padded to the widest cell of their column. Columns of width 0 are hidden
// on the screen and left out unless `comOcultas`.
std::string GradeComoTexto(const GradeFlex& grade, bool comOcultas = false);

// Every row, the title row first, its cells trimmed and joined by "|", each line ended by "\n".
std::string CelulasDaGrade(const GradeFlex& grade);

// The data rows as "cell|cell|...", cells trimmed, with "|*" after a row that has a cell in `tinta`;
// a line each, no line break after the last. With `marca`, column 0 is read as its check-box
// picture: "x" marked, "o" not, "" without one.
std::string LinhasTingidas(const GradeFlex& grade, const QColor& tinta, bool marca = false);

// The index of the list's item whose data value is `dado`, or -1.
int IndicePorDado(const ListaSelecao& lista, int dado);
