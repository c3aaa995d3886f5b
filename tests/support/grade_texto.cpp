#include "support/grade_texto.h"
#include "platform/ui/grade_flex.h"
#include <QStringList>
#include <algorithm>
#include <vector>

std::string GradeComoTexto(const GradeFlex& grade, bool comOcultas) {
    std::vector<int> colunas;
    for (int c = 0; c < grade.Cols(); ++c)
        if (comOcultas || grade.ColWidth(c) != 0) colunas.push_back(c);
    std::vector<qsizetype> larguras(colunas.size(), 0);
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
