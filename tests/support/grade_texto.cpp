/*
 * Renders a grid's cell texts, background tints and check-box pictures as plain strings for tests
 * to compare, and finds a list item by its data value. Each function only reads the grid, through
 * Rows, Cols, TextMatrix and the like.
 */
#include "support/grade_texto.h"
#include "platform/ui/grade_flex.h"
#include "platform/ui/lista_selecao.h"
#include <QColor>
#include <QStringList>
#include <algorithm>
#include <vector>

std::string GradeComoTexto(const GradeFlex& grade, bool comOcultas) {
    std::vector<int> colunas;
    // A column counts as hidden only when its width is exactly 0; kept columns stay in grid order.
    for (int c = 0; c < grade.Cols(); ++c)
        if (comOcultas || grade.ColWidth(c) != 0) colunas.push_back(c);
    std::vector<qsizetype> larguras(colunas.size(), 0);
    // Widths are measured over every row, the title row included, so a long title widens its whole
    // column.
    for (int r = 0; r < grade.Rows(); ++r)
        for (size_t i = 0; i < colunas.size(); ++i) larguras[i] = std::max(larguras[i], grade.TextMatrix(r, colunas[i]).size());
    QString saida;
    for (int r = 0; r < grade.Rows(); ++r) {
        QStringList celulas;
        for (size_t i = 0; i < colunas.size(); ++i) {
            const QString texto = grade.TextMatrix(r, colunas[i]);
            // The last cell unpadded: a blank at the end of a line is then one the grid holds.
            celulas << (i + 1 < colunas.size() ? texto.leftJustified(larguras[i]) : texto);
        }
        saida += celulas.join(QStringLiteral(" | ")) + QLatin1Char('\n');
    }
    return saida.toStdString();
}

std::string CelulasDaGrade(const GradeFlex& grade) {
    std::string r;
    for (int l = 0; l < grade.Rows(); ++l) {
        QStringList celulas;
        for (int c = 0; c < grade.Cols(); ++c) celulas << grade.TextMatrix(l, c).trimmed();
        r += celulas.join(u'|').toStdString() + "\n";
    }
    return r;
}

std::string LinhasTingidas(const GradeFlex& grade, const QColor& tinta, bool marca) {
    QStringList saida;
    // Starts at row 1, so the title row is left out.
    for (int r = 1; r < grade.Rows(); ++r) {
        QStringList celulas;
        if (marca) {
            const int figura = grade.IdFigura(r, 0);
            celulas << (figura == FiguraMarcada ? "x" : figura == FiguraCaixaVazia ? "o" : "");
        }
        bool tingida = false;
        for (int c = marca ? 1 : 0; c < grade.Cols(); ++c) {
            celulas << grade.TextMatrix(r, c).trimmed();
            // One tinted cell is enough to mark the row; with marca, column 0's color is never
            // checked, since the loop starts at 1.
            tingida = tingida || grade.CellBackColor(r, c) == tinta;
        }
        saida << celulas.join(u'|') + (tingida ? "|*" : "");
    }
    return saida.join(u'\n').toStdString();
}

int IndicePorDado(const ListaSelecao& lista, int dado) {
    for (int i = 0; i < lista.ListCount(); ++i)
        if (lista.ItemData(i) == dado) return i;
    return -1;
}
