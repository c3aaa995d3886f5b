// The flex grid filled as the check screens fill it: one AddItem at a time, the program's yield
// after every row, the grid shown (offscreen), then one sort by a column. Not run by CI.
//
//   build/bench_grade [linhas=10000] [repetições=5]
#include "platform/ui/grade_flex.h"
#include "shared/interacao.h"
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Medida {
    double preenche, ordena;
};

Medida medeUmaVez(int linhas) {
    GradeFlex g;
    g.setFormatString(QStringLiteral(">Filial  |>Pedido    |<Produto                     |>Quantidade|>Lote   |"
                                     "^Validade  |<Endereço     |>Situação"));
    g.setRows(1);
    g.resize(900, 600);
    g.show();
    QApplication::processEvents();

    QElapsedTimer t;
    t.start();
    for (int i = 0; i < linhas; ++i) {
        // Spread keys, so that the sort has real work to do.
        const int k = int((i * 7919LL) % linhas);
        g.AddItem(QStringLiteral("%1\t%2\tProduto %3 de açúcar\t%4,5\tL%5\t01/02/2027\tR%6-%7\tOK")
                      .arg(i % 7)
                      .arg(k)
                      .arg(k % 500)
                      .arg(i % 97)
                      .arg(i % 13)
                      .arg(i % 40)
                      .arg(i % 9));
        CedeVez();
    }
    QApplication::processEvents();  // the last layout and paint belong to the fill
    const double preenche = t.nsecsElapsed() / 1e6;

    t.restart();
    g.setRow(1);
    g.setCol(1);
    g.setSort(GradeFlex::GenericaCrescente);
    QApplication::processEvents();
    const double ordena = t.nsecsElapsed() / 1e6;

    if (g.Rows() != linhas + 1 || g.TextMatrix(1, 1) != QStringLiteral("0") ||
        g.TextMatrix(linhas, 1) != QString::number(linhas - 1)) {
        std::fprintf(stderr, "grade errada após %d linhas\n", linhas);
        std::exit(1);
    }
    return {preenche, ordena};
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The median of several runs, each on a fresh grid, with the spread beside it: the machine is shared.
Medida mede(int linhas, int repeticoes) {
    std::vector<double> preenchimentos, ordenacoes;
    for (int i = 0; i < repeticoes; ++i) {
        const Medida m = medeUmaVez(linhas);
        preenchimentos.push_back(m.preenche);
        ordenacoes.push_back(m.ordena);
    }
    const Medida m{mediana(preenchimentos), mediana(ordenacoes)};
    const auto [pMin, pMax] = std::minmax_element(preenchimentos.begin(), preenchimentos.end());
    const auto [oMin, oMax] = std::minmax_element(ordenacoes.begin(), ordenacoes.end());
    std::printf("%6d linhas  preenche %8.1f ms (%.1f..%.1f)  %6.1f us/linha  ordena %7.1f ms (%.1f..%.1f)\n", linhas,
                m.preenche, *pMin, *pMax, m.preenche * 1000 / linhas, m.ordena, *oMin, *oMax);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int linhas = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10000;
    const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    medeUmaVez(linhas / 10);  // fonts, styles and pictures load once
    const Medida pequeno = mede(linhas / 10, repeticoes);
    const Medida grande = mede(linhas, repeticoes);
    std::printf("custo por linha %d / %d: %.2f\n", linhas, linhas / 10,
                (grande.preenche / linhas) / (pequeno.preenche / (linhas / 10)));
    // The first rows paint one by one while they fill the view, a cost the small fill carries alone.
    std::printf("custo de cada linha além das %d primeiras: %.1f us\n", linhas / 10,
                (grande.preenche - pequeno.preenche) * 1000 / (linhas - linhas / 10));
    return 0;
}
