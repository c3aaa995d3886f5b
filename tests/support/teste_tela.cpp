/*
 * Clicks a grid cell the way an operator would, aiming at the centre of the header section for row
 * 0 and at the viewport cell otherwise.
 */
#include "support/teste_tela.h"
#include "platform/ui/grade_flex.h"
#include <QHeaderView>

void TesteDeTela::clicaCelula(GradeFlex& grade, int r, int c, Qt::MouseButton botao) {
    QWidget* alvo = grade.viewport();
    QPoint ponto;
    if (r == 0) {
        // The title row is the grid's header.
        alvo = grade.horizontalHeader()->viewport();
        ponto = QPoint(grade.horizontalHeader()->sectionViewportPosition(c) + grade.horizontalHeader()->sectionSize(c) / 2,
                       grade.horizontalHeader()->height() / 2);
    } else {
        // Data rows are counted from 1, so routine row r is model row r-1; for example, r=1 clicks
        // the centre of the first model row.
        ponto = grade.visualRect(grade.model()->index(r - 1, c)).center();
    }
    QTest::mouseClick(alvo, botao, Qt::NoModifier, ponto);
}
