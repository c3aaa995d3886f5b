// The check screens as the operator runs them, offscreen, against seeded stand-in databases: the
// address check's search of one branch (the ERP query, one WMS lookup per row, the grid filled row
// by row with a yield after each). Medians of several runs, each on a fresh screen and freshly
// seeded databases, at a tenth of the rows and at all of them. Not run by CI.
//
//   build/bench_telas [linhas=10000] [repetições=5]
#include "bench/comum/bancada.h"
#include "platform/ui/grade_flex.h"
#include "platform/ui/lista_selecao.h"
#include "screens/ui/est_end_disp_cons.h"
#include "shared/estado.h"
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using bases::Tipo;

namespace {

// `linhas` products of branch 1 over 20 streets of 50 drawers; the WMS holds a third of them as
// the ERP's digits, a third with the dots, and leaves the rest out.
void semeia(const bancada::Bases& b, int linhas) {
    QString erp = QStringLiteral(
        "INSERT INTO PRC_FILIAL (CD_EMP, CD_FILIAL, NM_FANT, FILIAL_MTZ, FLAG_OPERADOR_LOG) VALUES (1, 1, 'CD', 1, 1);"
        "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 20) "
        "INSERT INTO EST_PROD_PRT (CD_PRT, DS_PRT) SELECT i, 'RUA ' || printf('%02d', i) FROM r;"
        "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 20), "
        "g(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM g WHERE j < 50) "
        "INSERT INTO EST_PROD_PRT_GVT (CD_EMP, CD_PRT, CD_GVT, ENDERECO) "
        "SELECT 1, i, j, printf('%02d.%03d', i, j) FROM r, g;");
    erp += QStringLiteral(
               "WITH RECURSIVE p(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM p WHERE k < %1) "
               "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD) SELECT 1, 100000 + k, 'PRODUTO D''ÁVILA ' || k FROM p;"
               "INSERT INTO EST_PROD_CPL (CD_EMP, CD_FILIAL, CD_PROD, PRAT, GAV) "
               "SELECT 1, 1, CD_PROD, (CD_PROD % 20) + 1, ((CD_PROD / 20) % 50) + 1 FROM EST_PROD;")
               .arg(linhas - 1);
    b.semeia(Tipo::Erp, erp);
    QString wms;
    for (int k = 0; k < linhas; ++k) {
        const int prod = 100000 + k;
        const int rua = prod % 20 + 1, gaveta = (prod / 20) % 50 + 1;
        if (k % 3 == 2) continue;
        const QString local = k % 3 == 0 ? QStringLiteral("%1%2").arg(rua, 2, 10, QLatin1Char('0')).arg(gaveta, 3, 10, QLatin1Char('0'))
                                         : QStringLiteral("%1.%2").arg(rua, 2, 10, QLatin1Char('0')).arg(gaveta, 3, 10, QLatin1Char('0'));
        wms += QStringLiteral("INSERT INTO PRODUTO (COD_PROD, LOCALIZACAO) VALUES (%1, '%2');").arg(prod).arg(local);
    }
    b.semeia(Tipo::Wms, wms);
}

// One search on a fresh screen; exits when the grid does not hold every row.
bancada::Tempo medeUmaVez(int linhas) {
    bancada::Bases b;
    semeia(b, linhas);
    G().CodigoEmpresa = 1;
    EST_END_DISP_CONS tela;
    tela.show();
    QApplication::processEvents();
    tela.LST_FILIAL->setSelected(0, true);
    tela.SSTab1->setCurrentIndex(1);
    QApplication::processEvents();

    bancada::Cronometro c;
    tela.CmdPesquisar->click();
    QApplication::processEvents();  // the last layout and paint belong to the search
    const bancada::Tempo t = c.decorrido();

    QLocale local;
    local.setNumberOptions(local.numberOptions() & ~QLocale::OmitGroupSeparator);
    if (tela.MSHFlexGrid1->Rows() != linhas + 1 || tela.LBL_QT_TOT->text() != local.toString(linhas)) {
        std::fprintf(stderr, "busca errada: %d linhas, total %s, esperadas %d\n", tela.MSHFlexGrid1->Rows() - 1,
                     qUtf8Printable(tela.LBL_QT_TOT->text()), linhas);
        std::exit(1);
    }
    tela.close();
    return t;
}

bancada::ResumoTempo mede(int linhas, int repeticoes) {
    const bancada::ResumoTempo r = bancada::MedeVezes(repeticoes, [&] { return medeUmaVez(linhas); });
    std::printf("%6d linhas  busca %8.1f ms (%.1f..%.1f)  cpu %8.1f ms  %6.1f us/linha\n", linhas, r.parede.mediana,
                r.parede.minimo, r.parede.maximo, r.cpu.mediana, r.parede.mediana * 1000 / linhas);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int linhas = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10000;
    const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::printf("Análise de endereço ERP x Wms (EST_END_DISP_CONS), filial 1\n");
    medeUmaVez(linhas / 10);  // fonts, styles and the statement cache warm once
    const auto pequeno = mede(linhas / 10, repeticoes);
    const auto grande = mede(linhas, repeticoes);
    std::printf("custo por linha %d / %d: parede %.2f  cpu %.2f\n", linhas, linhas / 10,
                (grande.parede.mediana / linhas) / (pequeno.parede.mediana / (linhas / 10)),
                (grande.cpu.mediana / linhas) / (pequeno.cpu.mediana / (linhas / 10)));
    bancada::ImprimeMemoriaDePico();
    return 0;
}
