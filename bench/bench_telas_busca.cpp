// The product search as the operator uses it: a search that finds more than a thousand products
// fills the grid with the first 1000 (query included), then a click on a title sorts them, twice
// (descending, then ascending; by code, numbers, and by description, text). Offscreen, on fresh
// seeded databases. Not run by CI.
//
//   build/bench_telas_busca [repetições=7]
#include "bench/comum/bancada.h"
#include "platform/ui/grade_flex.h"
#include "screens/ui/glb_consulta.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A left click on a column's title, as the mouse gives it.
void clicaTitulo(GradeFlex& g, int c) {
    QWidget* v = g.horizontalHeader()->viewport();
    const QPointF p(g.horizontalHeader()->sectionViewportPosition(c) + g.horizontalHeader()->sectionSize(c) / 2.0,
                    g.horizontalHeader()->height() / 2.0);
    const QPointF global = v->mapToGlobal(p);
    QMouseEvent aperta(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent solta(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v, &aperta);
    QApplication::sendEvent(v, &solta);
}

struct Medida {
    double pesquisa, ordena;
};

Medida medeUmaVez(GLB_CONSULTA& d) {
    QElapsedTimer t;
    t.start();
    d.txt_Procura->setText(QStringLiteral("ITEM"));
    d.pesquisa();
    QApplication::processEvents();  // the repaint belongs to the fill
    const double pesquisa = t.nsecsElapsed() / 1e6;
    if (d.Grid1->Rows() != 1001) {
        std::fprintf(stderr, "a pesquisa deu %d linhas\n", d.Grid1->Rows() - 1);
        std::exit(1);
    }
    // Four clicks per run, so every run starts descending.
    t.restart();
    double ordena = 0;
    const int colunas[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        clicaTitulo(*d.Grid1, colunas[i]);
        QApplication::processEvents();
        ordena += t.nsecsElapsed() / 1e6;
        // Codes as numbers: the greatest on top first, the least then.
        const int primeiro = d.Grid1->TextMatrix(1, 0).toInt(), segundo = d.Grid1->TextMatrix(2, 0).toInt();
        if ((i == 0 && primeiro < segundo) || (i == 1 && primeiro > segundo)) {
            std::fprintf(stderr, "ordem errada: %d, %d\n", primeiro, segundo);
            std::exit(1);
        }
        t.restart();
    }
    return {pesquisa, ordena};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    bancada::Bases bases;
    G().CodigoEmpresa = 1;
    bases.semeia(bases::Tipo::Erp,
                 "INSERT INTO EST_PROD_FABRIC (CD_FABRIC, NM_FABRIC) VALUES (1, 'METALURGICA FIXA'), (2, 'TINTAS BOA COR');"
                 "INSERT INTO EST_ARV_MERC_LINHA (CD_EMP, CD_ARV_MERC_LINHA, DS_ARV_MERC_LINHA) VALUES (1, 1, 'FIXAÇÃO'),"
                 " (1, 2, 'PINTURA');"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                 "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD, DS_USUAL, CD_FABRIC, NR_NCM, STS_PROD) "
                 "SELECT 1, (i * 7919) % 100000, 'PRODUTO DE AÇÚCAR ' || ((i * 31) % 977) || ' CAIXA COM ' || (i % 50),"
                 " 'ITEM ' || printf('%05d', i), 1 + i % 2, '7318' || printf('%04d', i), 0 FROM n;"
                 "INSERT INTO EST_PROD_EST_ARV_MERCADOLOGICA (CD_EMP, CD_PROD, CD_ARV_MERC_LINHA) "
                 "SELECT 1, CD_PROD, 1 + CD_PROD % 2 FROM EST_PROD;");
    if (!ConectaErp()) {
        std::fprintf(stderr, "sem conexão com o ERP\n");
        return 1;
    }
    std::unique_ptr<GLB_CONSULTA> d(NovaConsultaProdutos(nullptr));
    d->show();
    QApplication::processEvents();
    medeUmaVez(*d);  // fonts, styles and the statement's first run

    std::vector<double> pesquisas, ordenacoes, totais;
    for (int i = 0; i < repeticoes; ++i) {
        const Medida m = medeUmaVez(*d);
        pesquisas.push_back(m.pesquisa);
        ordenacoes.push_back(m.ordena);
        totais.push_back(m.pesquisa + m.ordena / 4);
    }
    const auto p = bancada::Resume(pesquisas), o = bancada::Resume(ordenacoes), t = bancada::Resume(totais);
    std::printf("1000 linhas  pesquisa e preenche %7.1f ms (%.1f..%.1f)  4 ordenações %7.1f ms (%.1f..%.1f)\n",
                p.mediana, p.minimo, p.maximo, o.mediana, o.minimo, o.maximo);
    std::printf("preenchida e ordenada uma vez: %.1f ms (limite 500 ms)\n", t.mediana);
    return t.mediana <= 500 ? 0 : 1;
}
