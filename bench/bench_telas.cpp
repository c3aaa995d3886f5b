// The check screens as the operator runs them, offscreen, against seeded stand-in databases: the
// address check's search of one branch (the ERP query, one WMS lookup per row, the grid filled row
// by row with a yield after each). Medians of several runs, each on a fresh screen and freshly
// seeded databases, at a tenth of the rows and at all of them. Then the product search dialog:
// 1000 rows found, filled and sorted by a title click. Not run by CI.
//
// The stock check likewise: its search with no row and with every row divergent, the copy of the
// grid, an import of as many lines, and the stock requests of every divergent row as a step
// replayed statement by statement.
//
//   build/bench_telas [linhas=10000] [repetições=5]
#include "bench/comum/bancada.h"
#include "platform/ui/grade_flex.h"
#include "platform/ui/lista_selecao.h"
#include "screens/conferencia_estoque.h"
#include "screens/ui/est_end_disp_cons.h"
#include "screens/ui/est_estoque.h"
#include "screens/ui/glb_consulta.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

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

struct MedidaConsulta {
    double pesquisa, ordena;
};

MedidaConsulta medeConsulta(GLB_CONSULTA& d) {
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

// The product search: more than a thousand products found, the first 1000 listed (query included),
// then a click on a title sorts them, four times (descending, then ascending; by code, numbers, and
// by description, text). True within 0.5 s for the fill and one sort.
bool medeConsultaProdutos(int repeticoes) {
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
        return false;
    }
    std::unique_ptr<GLB_CONSULTA> d(NovaConsultaProdutos(nullptr));
    d->show();
    QApplication::processEvents();
    medeConsulta(*d);  // fonts, styles and the statement's first run

    std::vector<double> pesquisas, ordenacoes, totais;
    for (int i = 0; i < repeticoes; ++i) {
        const MedidaConsulta m = medeConsulta(*d);
        pesquisas.push_back(m.pesquisa);
        ordenacoes.push_back(m.ordena);
        totais.push_back(m.pesquisa + m.ordena / 4);
    }
    const auto p = bancada::Resume(pesquisas), o = bancada::Resume(ordenacoes), t = bancada::Resume(totais);
    std::printf("1000 linhas  pesquisa e preenche %7.1f ms (%.1f..%.1f)  4 ordenações %7.1f ms (%.1f..%.1f)\n",
                p.mediana, p.minimo, p.maximo, o.mediana, o.minimo, o.maximo);
    std::printf("preenchida e ordenada uma vez: %.1f ms (limite 500 ms)\n", t.mediana);
    return t.mediana <= 500;
}

// `linhas` products of branch 1 in one drawer and line, ERP stock 10; the WMS holds 10 of each, or 9
// when every row is to differ (then each row also looks for a segregation and an adjustment).
void semeiaEstoque(const bancada::Bases& b, int linhas, bool divergentes) {
    b.semeia(Tipo::Erp, QStringLiteral(
                            "INSERT INTO PRC_FILIAL (CD_EMP, CD_FILIAL, NM_FANT, FILIAL_MTZ, FLAG_OPERADOR_LOG) VALUES (1, 1, 'CD', 1, 1);"
                            "INSERT INTO EST_PROD_PRT_GVT (CD_EMP, CD_PRT, CD_GVT, ENDERECO) VALUES (1, 1, 1, '01.01');"
                            "INSERT INTO EST_ARV_MERC_LINHA (CD_EMP, CD_ARV_MERC_LINHA, DS_ARV_MERC_LINHA) VALUES (1, 1, 'LINHA');"
                            "WITH RECURSIVE p(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM p WHERE k < %1) "
                            "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD) SELECT 1, 100000 + k, 'PRODUTO ' || k FROM p;"
                            "INSERT INTO EST_PROD_CPL (CD_EMP, CD_FILIAL, CD_PROD, QT_EST, PRAT, GAV) SELECT 1, 1, CD_PROD, 10, 1, 1 FROM EST_PROD;"
                            "INSERT INTO EST_PROD_EST_ARV_MERCADOLOGICA (CD_EMP, CD_PROD, CD_ARV_MERC_LINHA) SELECT 1, CD_PROD, 1 FROM EST_PROD;")
                            .arg(linhas - 1));
    b.semeia(Tipo::Wms, QStringLiteral("WITH RECURSIVE p(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM p WHERE k < %1) "
                                       "INSERT INTO ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE) "
                                       "SELECT CAST(100000 + k AS TEXT), '', 'A', %2 FROM p;")
                            .arg(linhas - 1)
                            .arg(divergentes ? 9 : 10));
}

void confereGrade(EST_ESTOQUE& t, int linhas, const char* oque) {
    if (t.MSHFlexProdEstoque->Rows() != linhas + 1) {
        std::fprintf(stderr, "%s errada: %d linhas, esperadas %d\n", oque, t.MSHFlexProdEstoque->Rows() - 1, linhas);
        std::exit(1);
    }
}

struct MedidasEstoque {
    bancada::Tempo busca, copia;
};
// One search on a fresh screen (every row listed), then the copy of what it listed.
MedidasEstoque medeEstoqueUmaVez(int linhas, bool divergentes) {
    bancada::Bases b;
    semeiaEstoque(b, linhas, divergentes);
    G().CodigoEmpresa = 1;
    EST_ESTOQUE tela;
    tela.show();
    QApplication::processEvents();
    tela.LST_FILIAL->setSelected(0, true);
    tela.ChkSomenteProdutosComDivergencia->setChecked(false);
    QApplication::processEvents();
    MedidasEstoque m;
    bancada::Cronometro c;
    tela.CmdPesquisar->click();
    QApplication::processEvents();
    m.busca = c.decorrido();
    confereGrade(tela, linhas, "busca");
    c.reinicia();
    tela.CMD_COPIAR->click();
    QApplication::processEvents();
    m.copia = c.decorrido();
    tela.close();
    return m;
}

bancada::ResumoTempo medeEstoque(int linhas, int repeticoes, bool divergentes) {
    std::vector<double> copias;
    const bancada::ResumoTempo r = bancada::MedeVezes(repeticoes, [&] {
        const MedidasEstoque m = medeEstoqueUmaVez(linhas, divergentes);
        copias.push_back(m.copia.parede);
        return m.busca;
    });
    std::printf("%6d linhas %s  busca %8.1f ms (%.1f..%.1f)  cpu %8.1f ms  %6.1f us/linha  copia %8.1f ms\n", linhas,
                divergentes ? "divergentes" : "iguais     ", r.parede.mediana, r.parede.minimo, r.parede.maximo, r.cpu.mediana,
                r.parede.mediana * 1000 / linhas, bancada::Mediana(copias));
    return r;
}

// An import of `linhas` lines, one search each, appended to the grid.
void medeImportacao(int linhas) {
    bancada::Bases b;
    semeiaEstoque(b, linhas, true);
    G().CodigoEmpresa = 1;
    const QString arquivo = b.pasta() + QStringLiteral("/importacao.txt");
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) std::exit(1);
    for (int k = 0; k < linhas; ++k) f.write(QStringLiteral("%1;PRODUTO %2\r\n").arg(100000 + k).arg(k).toUtf8());
    f.close();
    EST_ESTOQUE tela;
    tela.show();
    QApplication::processEvents();
    tela.LST_FILIAL->setSelected(0, true);
    tela.ChkInfProduto->setChecked(true);
    tela.Txt_Arq_Ent->setText(arquivo);
    bancada::Cronometro c;
    tela.importaArquivo();
    QApplication::processEvents();
    const bancada::Tempo t = c.decorrido();
    confereGrade(tela, linhas, "importação");
    std::printf("%6d linhas importadas  %8.1f ms  cpu %8.1f ms  %6.1f us/linha\n", linhas, t.parede, t.cpu, t.parede * 1000 / linhas);
    tela.close();
}

// The stock requests of every row, as the screen's action sends them (the row's product, its old
// requests deleted and one written, a WMS transaction each).
QVector<qint32> produtosPedidos;
void semeiaPedidos(const bancada::Bases& b, int produtos) {
    produtosPedidos.clear();
    for (int k = 0; k < produtos; ++k) produtosPedidos << 100000 + k;
    b.semeia(Tipo::Wms, QStringLiteral("WITH RECURSIVE p(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM p WHERE k < %1) "
                                       "INSERT INTO EstoqueIntegracao (CODPRODUTO, MOTIVO) SELECT 100000 + k, 7 FROM p WHERE k % 2 = 0;")
                            .arg(produtos - 1));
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

    std::printf("\nAnálise de estoque ERP x Wms (EST_ESTOQUE), filial 1, todas as linhas listadas\n");
    medeEstoqueUmaVez(linhas / 10, true);
    for (bool divergentes : {false, true}) {
        const auto p = medeEstoque(linhas / 10, repeticoes, divergentes);
        const auto g = medeEstoque(linhas, repeticoes, divergentes);
        std::printf("custo por linha %d / %d: parede %.2f  cpu %.2f\n", linhas, linhas / 10,
                    (g.parede.mediana / linhas) / (p.parede.mediana / (linhas / 10)),
                    (g.cpu.mediana / linhas) / (p.cpu.mediana / (linhas / 10)));
    }
    medeImportacao(linhas / 10);
    medeImportacao(linhas);
    bancada::EtapaMedida e{QStringLiteral("IgualaEstoqueWms"), [] { IgualaEstoqueWms(produtosPedidos); }, semeiaPedidos,
                           QStringLiteral("EstoqueIntegracao"), Tipo::Wms};
    e.confere = [](const bancada::Bases&, int produtos, long long pedidos) { return pedidos == produtos; };
    bancada::MedeEscala(e, linhas, repeticoes);
    bancada::ImprimeMemoriaDePico();
    std::printf("Consulta de produtos (GLB_CONSULTA)\n");
    return medeConsultaProdutos(repeticoes) ? 0 : 1;
}
