// The inbound check screen: the search by WMS order or invoice, the product's stock, and the
// posting of a received lot into the WMS stock at the reserved location.
#include "console/ui/frm_vortelo.h"
#include "platform/ui/grade_flex.h"
#include "screens/estoque_nota_entrada.h"
#include "screens/ui/estoque_nota_entrada.h"
#include "screens/ui/telas_conferencia.h"
#include "shared/estado.h"
#include "shared/rotinas_sql.h"
#include "support/teste_tela.h"
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using Pedido = InteracaoRoteirizada::Pedido;
using bases::Tipo;

namespace {

// A lot carrying a quote, a semicolon and comment dashes; SetUp seeds it for product 1002 with the
// quote doubled, and it must come back unchanged in the grid, the stock rows and the lot-date
// lookup.
const QString LoteHostil = QStringLiteral("L'1; DELETE FROM ESTOQUE --");

class TelaNotaEntrada : public TesteDeTela {
protected:
    void SetUp() override {
        TesteDeTela::SetUp();
        // Order 123 (invoice 777) and order 555 (invoice 123); descriptions give the order.
        executaWms("INSERT INTO ENT_WMS (PEDIDO, COD_PROD, LOTE, COD_GRUPO, EMBALAGEM, DESCRICAO, QUANTIDADE_R, COD_BARRA, FLAG, "
                   "Documento, DtVencto) VALUES "
                   "(123, 1001, 'L1', 1, 100, 'B PARAFUSO', 60, '789', '0', '000777', '2027-11-01 00:00:00'),"
                   "(123, 1002, 'L''1; DELETE FROM ESTOQUE --', 1, 100, 'C PORCA', 40, NULL, '0', '000777', NULL),"
                   "(123, 1003, 'LX', 2, 200, 'A ARRUELA', 2.5, NULL, '0', '000777', '2027-02-03 00:00:00'),"
                   "(555, 1004, 'TB', 3, 1, 'TINTA', 8, NULL, '0', '000123', NULL);"
                   "INSERT INTO ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, COD_TIPO, QUANTIDADE, DTFAB, DTVENCTO, LOTE_VEZ, Data_e, Usuario) VALUES "
                   "('1001', 'L1', '99999999', 9, 10, '2025-11-01 00:00:00', '2027-11-01 00:00:00', 0, '2025-12-18 14:00:00', 'JOAO'),"
                   "('1001', 'L1', '01010101', 1, 200, '2025-11-01 00:00:00', '2027-11-01 00:00:00', 0, '2025-12-20 09:30:00', 'MARIA'),"
                   "('1002', 'A', '01020101', 1, 5, NULL, NULL, 0, '2025-12-19 08:00:00', 'JOAO');"
                   "INSERT INTO Endereco (LOCALIZACAO, COD_TIPO) VALUES ('01010101', 1), ('99999999', 9);");
        // Lot LX of 1003 has both dates on branch 1; 1002's ND row is on branch 2 only, so branch
        // 1 lookups for 1002 find nothing.
        executaErp("INSERT INTO EST_PROD_CPL_LOTE (CD_EMP, CD_FILIAL, CD_PROD, NR_LOTE, DT_FABR, DT_VALID) VALUES "
                   "(1, 1, 1003, 'LX', '2026-02-03 00:00:00', '2027-02-03 00:00:00'),"
                   "(1, 2, 1002, 'ND', '2020-01-01 00:00:00', '2020-02-01 00:00:00')");
    }
    // The ERP server's clock: 30 April 2026.
    static void relogioErp() {
        G().ConexaoERP().defineRelogio([] { return QDateTime(QDate(2026, 4, 30), QTime(15, 45, 10)); });
    }
    // Opens the screen modally, runs `acao` on it, closes it.
    static void abre(ESTOQUE_NOTA_ENTRADA& tela, const std::function<void(ESTOQUE_NOTA_ENTRADA&)>& acao) {
        quandoModal([&](QWidget* m) {
            relogioErp();
            acao(static_cast<ESTOQUE_NOTA_ENTRADA&>(*m));
            m->close();
        });
        tela.exec();
    }
    static void pesquisa(ESTOQUE_NOTA_ENTRADA& t, const QString& numero, bool porPedido = true) {
        (porPedido ? t.OptPedido : t.OptNotaFiscal)->setChecked(true);
        t.TXT_NR_DOCUMENTO->setText(numero);
        clica(&t, "CmdPesquisar");
    }
    // Left click on the row (it becomes the current one), then the menu's entry, answering the question.
    void lanca(ESTOQUE_NOTA_ENTRADA& t, int linha, int resposta = 6) {
        clicaCelula(*t.grade, linha, 1);
        // Menu answer 0 picks its only entry; answer 6 accepts the question, and the tests pass 7
        // to refuse it.
        ui.respostasMenu = {0};
        ui.respostasPergunta = {resposta};
        // The right click opens the menu on the row just made current.
        clicaCelula(*t.grade, linha, 1, Qt::RightButton);
    }
    QString estoque() const {
        QStringList r;
        // The whole ESTOQUE table as text: one line per row, fields split by '|', '-' for a null
        // COD_TIPO, DTFAB or DTVENCTO, ordered so that snapshots compare line by line.
        for (const auto& l : executaWms("SELECT COD_PROD, LOTE, LOCALIZACAO, IFNULL(COD_TIPO, '-'), QUANTIDADE, IFNULL(DTFAB, '-'), "
                                        "IFNULL(DTVENCTO, '-'), LOTE_VEZ, Data_e, Usuario FROM ESTOQUE ORDER BY COD_PROD, LOTE, LOCALIZACAO")) {
            QStringList c;
            for (const auto& v : l) c << v.toString();
            r << c.join("|");
        }
        return r.join("\n");
    }
    int consultasEntWms() const {
        int n = 0;
        // Matches the search's spelling "From ENT_WMS" as case-sensitive text; the stock queries
        // ("From ESTOQUE") do not count.
        for (const auto& s : consultas) n += s.contains(QLatin1String("From ENT_WMS"));
        return n;
    }
    void observaWms() {
        G().ConexaoWMS().defineObservador([this](const QString& sql) { consultas << sql; });
    }
    QStringList consultas;
};

// Rows sorted by description (A, B, C); order, invoice and product are padded to six digits, the
// due date shows as dd/MM/yy and is blank when null, and 2.5 keeps its point.
const std::string GradePedido123 =
    "OrEnt|Pedido WMS|Nota fiscal|Código do produto|Descrição|Lote|Vencto|Qtde\n"
    "|000123|000777|001003|A ARRUELA|LX|03/02/27|2.5\n"
    "|000123|000777|001001|B PARAFUSO|L1|01/11/27|60\n"
    "|000123|000777|001002|C PORCA|L'1; DELETE FROM ESTOQUE --||40\n";

TEST_F(TelaNotaEntrada, AbreDoBotaoDaJanelaPrincipalCarregadaELimpa) {
    RegistraTelasConferencia();
    FRM_VORTELO janela;
    janela.carrega();
    QString titulo, numero, produto;
    // Each flag starts opposite to what is expected, so the test fails if the dialog handler never
    // ran.
    bool modal = false, copiar = true, pedido = false;
    std::string grade, estoqueGrade;
    QPoint onde(-1, -1);
    quandoModal([&](QWidget* m) {
        auto& t = *qobject_cast<ESTOQUE_NOTA_ENTRADA*>(m);
        titulo = t.windowTitle();
        modal = t.isModal();
        onde = t.pos();
        numero = t.TXT_NR_DOCUMENTO->text();
        produto = t.TXT_CD_PROD->text();
        pedido = t.OptPedido->isChecked();
        copiar = t.CMD_COPIAR->isEnabled();
        grade = CelulasDaGrade(*t.grade);
        estoqueGrade = CelulasDaGrade(*t.MSHFlexGridProd);
        m->close();
    });
    janela.CmdConferenciaIntegracaoEntrada->click();
    janela.TIMER_VERIF->stop();
    EXPECT_EQ(titulo, "Vortelo - Verificacao de integracao nota fiscal de entrada");
    EXPECT_TRUE(modal);
    EXPECT_EQ(onde, QPoint(0, 0));
    EXPECT_TRUE(numero.isEmpty());
    EXPECT_TRUE(produto.isEmpty());
    EXPECT_TRUE(pedido);
    EXPECT_FALSE(copiar);
    // Empty grids still show one blank row.
    EXPECT_EQ(grade, "OrEnt|Pedido WMS|Nota fiscal|Código do produto|Descrição|Lote|Vencto|Qtde\n"
                     "|||||||\n");
    EXPECT_EQ(estoqueGrade, "Lote|Localização|Fabricação|Vencto|Qtde|Data entrada|Usuário\n"
                            "||||||\n");
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
}

TEST_F(TelaNotaEntrada, ControlesComSuasLegendasEDicas) {
    ESTOQUE_NOTA_ENTRADA tela;
    abre(tela, [&](ESTOQUE_NOTA_ENTRADA& t) {
        EXPECT_EQ(t.OptPedido->text(), "Pedido WMS");
        EXPECT_EQ(t.OptNotaFiscal->text(), "Nota fiscal de entrada");
        EXPECT_EQ(t.TXT_NR_DOCUMENTO->toolTip(), "Número fo documento de pesquisa");
        EXPECT_EQ(t.TXT_CD_PROD->toolTip(), "Código do produto");
        EXPECT_TRUE(t.TXT_CD_PROD->isReadOnly());
        EXPECT_EQ(t.grade->objectName(), "MSHFlexProdNotaFiscal");
        // The spaces inside the format string set each column's width.
        EXPECT_EQ(t.grade->FormatString(), "OrEnt |>Pedido WMS |>Nota fiscal          |>Código do produto|<Descrição" +
                                               QString(97, ' ') + "|^Lote" + QString(14, ' ') + "|^Vencto       |>Qtde" +
                                               QString(16, ' '));
        EXPECT_EQ(t.MSHFlexGridProd->FormatString(), "^Lote" + QString(14, ' ') + "|^Localização |^ Fabricação         |^Vencto" +
                                                         QString(17, ' ') + "|>Qtde" + QString(15, ' ') + "|^Data entrada" +
                                                         QString(33, ' ') + "|<Usuário" + QString(80, ' '));
        // Focus on the number rewrites it with five digits.
        t.TXT_NR_DOCUMENTO->setText("12ab");
        // Focus leaves the box and comes back; processEvents lets the focus handling run. For
        // example "12ab" becomes "00012" with the whole text selected.
        t.OptPedido->setFocus();
        t.TXT_NR_DOCUMENTO->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(t.TXT_NR_DOCUMENTO->text(), "00012");
        EXPECT_EQ(t.TXT_NR_DOCUMENTO->selectedText(), "00012");
    });
}

TEST_F(TelaNotaEntrada, PesquisaPorPedidoOuNotaComONumeroDeSeisDigitos) {
    struct Caso {
        const char* digitado;
        bool porPedido;
        const char* criterio;  // nullptr: no query
        std::string grade;
        bool copiar;
        const char* campo;
    };
    const std::string vazia = "OrEnt|Pedido WMS|Nota fiscal|Código do produto|Descrição|Lote|Vencto|Qtde\n"
                              "|||||||\n";
    // "123" and "00123" both search '000123', six digits, while the box keeps what was typed. By
    // invoice, 123 finds order 555. 999 finds nothing and leaves the copy button off. "abc" and
    // "0" bring a warning and no query, and the box reads "00000" once the focus returns.
    const Caso casos[] = {
        {"123", true, "PEDIDO = '000123'", GradePedido123, true, "123"},
        {"00123", true, "PEDIDO = '000123'", GradePedido123, true, "00123"},
        {"123", false, "Documento = '000123'",
         "OrEnt|Pedido WMS|Nota fiscal|Código do produto|Descrição|Lote|Vencto|Qtde\n"
         "|000555|000123|001004|TINTA|TB||8\n",
         true, "123"},
        {"999", true, "PEDIDO = '000999'", vazia, false, "999"},
        // "0", then five digits as the focus comes back to it.
        {"abc", true, nullptr, vazia, false, "00000"},
        {"0", false, nullptr, vazia, false, "00000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.digitado) + (c.porPedido ? " pedido" : " nota"));
        ui.pedidos.clear();
        consultas.clear();
        ESTOQUE_NOTA_ENTRADA tela;
        std::string grade;
        bool copiar = false, foco = false;
        abre(tela, [&](ESTOQUE_NOTA_ENTRADA& t) {
            observaWms();
            pesquisa(t, c.digitado, c.porPedido);
            grade = CelulasDaGrade(*t.grade);
            copiar = t.CMD_COPIAR->isEnabled();
            foco = t.TXT_NR_DOCUMENTO->hasFocus();
        });
        EXPECT_EQ(grade, c.grade);
        EXPECT_EQ(copiar, c.copiar);
        EXPECT_EQ(tela.TXT_NR_DOCUMENTO->text(), c.campo);
        if (c.criterio) {
            ASSERT_EQ(consultasEntWms(), 1);
            // The last SQL must carry the six-digit criterion and sort by description.
            EXPECT_TRUE(G().UltimoSQL.contains(QString::fromLatin1(" Where ") + c.criterio + " Order By DESCRICAO"))
                << G().UltimoSQL.toStdString();
            EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
            if (!c.grade.empty() && c.copiar) {
                // A listed row starts with the empty check box centred in column 0.
                EXPECT_EQ(tela.grade->IdFigura(1, 0), FiguraCaixaVazia);
                EXPECT_EQ(tela.grade->CellPictureAlignment(1, 0), GradeFlex::CentroCentro);
            }
        } else {
            EXPECT_EQ(consultasEntWms(), 0);
            ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
            EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, "Informe o nota fiscal para iniciar pesquisa");
            // After the warning the focus is back in the number box.
            EXPECT_TRUE(foco);
        }
        // After any search the progress bar, its label, the frame and the pointer are back at
        // rest.
        EXPECT_EQ(tela.PB->value(), 0);
        EXPECT_TRUE(tela.LBL_INFO_PROGRES->text().isEmpty());
        EXPECT_TRUE(tela.Frame1->isEnabled());
        EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
    }
}

TEST_F(TelaNotaEntrada, SemFilialDoDepositoAvisaENaoConsulta) {
    // The branch key is removed from the settings altogether.
    defineChavesIni({{"Outros Parametros", "Filial Integra Wms", std::nullopt}});
    ESTOQUE_NOTA_ENTRADA tela;
    abre(tela, [&](ESTOQUE_NOTA_ENTRADA& t) {
        observaWms();
        pesquisa(t, "123");
    });
    EXPECT_EQ(consultasEntWms(), 0);
    ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->titulo, "Informação");
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto,
              "Filial de integração WMS não informado no arquivo vortelo.INI\r\nColoque no caminho: \r\n [Outros Prametros]\r\n"
              "Filial Integra Wms={codigo da filial deposito}");
}

TEST_F(TelaNotaEntrada, EscNoMeioDoPreenchimentoGuardaAsLinhasJaListadas) {
    ESTOQUE_NOTA_ENTRADA tela;
    std::string grade;
    bool copiar = false;
    QString fase;
    abre(tela, [&](ESTOQUE_NOTA_ENTRADA& t) {
        // After the first row: the bar has moved once.
        const auto ligacao = QObject::connect(t.PB, &QProgressBar::valueChanged, &t, [&](int valor) {
            if (valor != 1) return;
            fase = t.LBL_INFO_PROGRES->text();
            QTest::keyClick(&t, Qt::Key_Escape);
        });
        pesquisa(t, "123");
        // Disconnected before the grid is read, so later changes to the bar cannot fire Esc again.
        QObject::disconnect(ligacao);
        grade = CelulasDaGrade(*t.grade);
        copiar = t.CMD_COPIAR->isEnabled();
    });
    EXPECT_EQ(fase, "Preenchendo o resultado da consulta.  \"ESC para cancelar pesquisa\"");
    // GradePedido123 cut after its second line break: the title and the A ARRUELA row only.
    EXPECT_EQ(grade, GradePedido123.substr(0, GradePedido123.find('\n', GradePedido123.find('\n') + 1) + 1));
    // One row was listed before Esc, so the copy button is enabled.
    EXPECT_TRUE(copiar);
    EXPECT_EQ(tela.PB->value(), 0);
    EXPECT_TRUE(tela.LBL_INFO_PROGRES->text().isEmpty());
}

TEST_F(TelaNotaEntrada, EstoqueDoProdutoPorDuploCliqueOuEspaco) {
    ESTOQUE_NOTA_ENTRADA tela;
    std::string vazia, porClique, porEspaco;
    QString codigo, descricao, codigoVazio;
    int consultasEstoque = 0;
    abre(tela, [&](ESTOQUE_NOTA_ENTRADA& t) {
        observaWms();
        // The empty row of an empty grid: nothing.
        QTest::mouseDClick(t.grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                           t.grade->visualRect(t.grade->model()->index(0, 1)).center());
        t.grade->setFocus();
        QTest::keyClick(t.grade, Qt::Key_Space);
        codigoVazio = t.TXT_CD_PROD->text();
        vazia = CelulasDaGrade(*t.MSHFlexGridProd);
        // Neither the double click nor the space on the empty row may query the stock.
        for (const auto& s : consultas) consultasEstoque += s.contains(QLatin1String("From ESTOQUE"));

        pesquisa(t, "123");
        // The model's row 1 is the grid's second listed row, B PARAFUSO (1001); the grid's row 0
        // is the title, not a model row.
        const QRect celula = t.grade->visualRect(t.grade->model()->index(1, 3));
        QTest::mouseClick(t.grade->viewport(), Qt::LeftButton, Qt::NoModifier, celula.center());
        QTest::mouseDClick(t.grade->viewport(), Qt::LeftButton, Qt::NoModifier, celula.center());
        codigo = t.TXT_CD_PROD->text();
        descricao = t.LBL_DS_PROD->text();
        porClique = CelulasDaGrade(*t.MSHFlexGridProd);
        // Row 3 is C PORCA (1002); Space then loads its stock.
        clicaCelula(*t.grade, 3, 1);
        t.grade->setFocus();
        QTest::keyClick(t.grade, Qt::Key_Space);
        porEspaco = CelulasDaGrade(*t.MSHFlexGridProd);
    });
    EXPECT_TRUE(codigoVazio.isEmpty());
    EXPECT_EQ(consultasEstoque, 0);
    EXPECT_EQ(vazia, "Lote|Localização|Fabricação|Vencto|Qtde|Data entrada|Usuário\n"
                     "||||||\n");
    EXPECT_EQ(codigo, "001001");
    EXPECT_EQ(descricao, "B PARAFUSO");
    // Stock rows are listed newest Data_e first, dates shown as dd/MM/yyyy, empty for null.
    EXPECT_EQ(porClique,
              "Lote|Localização|Fabricação|Vencto|Qtde|Data entrada|Usuário\n"
              "L1|01010101|01/11/2025|01/11/2027|200|20/12/2025 09:30:00|MARIA\n"
              "L1|99999999|01/11/2025|01/11/2027|10|18/12/2025 14:00:00|JOAO\n");
    EXPECT_EQ(porEspaco,
              "Lote|Localização|Fabricação|Vencto|Qtde|Data entrada|Usuário\n"
              "A|01020101|||5|19/12/2025 08:00:00|JOAO\n");
    // The product code goes unpadded in the stock query, although the grid shows it with six
    // digits.
    EXPECT_TRUE(G().UltimoSQL.contains("Where COD_PROD = '1002' Order By Data_e DESC")) << G().UltimoSQL.toStdString();
}

// The postings from the menu, each from the seeded stock.
TEST_F(TelaNotaEntrada, LancamentoNoEnderecoReservado) {
    struct Caso {
        const char* nome;
        int linha;  // row of the grid of order 123
        int vezes;
        QString linhaNova;  // the row written at '99999999' ("" when an existing one is updated)
        QString existente;  // the existing row after the postings
    };
    // A snapshot of the stock as seeded; every case is reset to it and compared against it.
    const QString antes = estoque();
    // Row 2 (1001, L1, 60) adds to the existing 10 at '99999999', giving 70 and then 130, and sets
    // Usuario to ERP while the dates stay. Row 3 (1002, the lot with the quote) finds no ERP lot
    // on branch 1, so a new row gets dates derived from the pinned server day. Row 1 (1003, LX)
    // takes the ERP lot's dates.
    const Caso casos[] = {
        {"linha existente", 2, 1, "", "1001|L1|99999999|9|70|2025-11-01 00:00:00|2027-11-01 00:00:00|0|2025-12-18 14:00:00|ERP"},
        {"duas vezes", 2, 2, "", "1001|L1|99999999|9|130|2025-11-01 00:00:00|2027-11-01 00:00:00|0|2025-12-18 14:00:00|ERP"},
        {"lote sem datas no ERP", 3, 1,
         "1002|L'1; DELETE FROM ESTOQUE --|99999999|9|40|2026-02-28 00:00:00|2027-04-30 00:00:00|0|2026-04-30 15:45:10|ERP",
         ""},
        {"lote com as suas datas", 1, 1,
         "1003|LX|99999999|9|2.5|2026-02-03 00:00:00|2027-02-03 00:00:00|0|2026-04-30 15:45:10|ERP", ""},
    };
    // A Brazilian default locale would print 2.5 as "2,5" if the insert were locale-aware; the
    // check at 960 requires ",2.5,". The default is restored to C at 964.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Drops the rows inserted at '99999999' by earlier cases and puts 1001's row back to 10 by
        // JOAO; the ASSERT confirms the reset matches the snapshot.
        executaWms("DELETE FROM ESTOQUE WHERE Usuario = 'ERP' AND LOCALIZACAO = '99999999' AND COD_PROD <> '1001';"
                   "UPDATE ESTOQUE SET QUANTIDADE = 10, Usuario = 'JOAO' WHERE COD_PROD = '1001' AND LOCALIZACAO = '99999999'");
        ASSERT_EQ(estoque(), antes);
        ui.pedidos.clear();
        consultas.clear();
        ESTOQUE_NOTA_ENTRADA tela;
        abre(tela, [&](ESTOQUE_NOTA_ENTRADA& t) {
            observaWms();
            pesquisa(t, "123");
            for (int i = 0; i < c.vezes; ++i) lanca(t, c.linha);
        });
        EXPECT_EQ(ui.quantos(Pedido::Pergunta), c.vezes);
        EXPECT_EQ(ui.ultimo(Pedido::Pergunta)->texto, "Deseja efetuar a gravação do registro atual?");
        EXPECT_FALSE(ui.ultimo(Pedido::Pergunta)->padraoNao);
        ASSERT_EQ(ui.quantos(Pedido::Menu), c.vezes);
        EXPECT_EQ(ui.ultimo(Pedido::Menu)->entradas, QStringList{"Integra estoque do produto no WMS Zelvo"});
        EXPECT_EQ(ui.quantos(Pedido::Mensagem) + ui.quantos(Pedido::Erro), 0);
        // One search at the start, then one more after each posting.
        EXPECT_EQ(consultasEntWms(), 1 + c.vezes) << "searched again after each posting";
        EXPECT_FALSE(G().ConexaoWMS().emTransacao());
        QString esperado = antes;
        // The expected stock starts from the snapshot: either 1001's row at '99999999' is
        // replaced, or the new row is added and the lines re-sorted as estoque orders them.
        if (!c.existente.isEmpty())
            esperado.replace("1001|L1|99999999|9|10|2025-11-01 00:00:00|2027-11-01 00:00:00|0|2025-12-18 14:00:00|JOAO",
                             c.existente);
        QStringList linhas = esperado.split('\n');
        if (!c.linhaNova.isEmpty()) {
            linhas << c.linhaNova;
            std::sort(linhas.begin(), linhas.end());
        }
        EXPECT_EQ(estoque(), linhas.join('\n'));
        if (c.linha == 1) {
            bool comPonto = false;
            for (const auto& s : consultas) comPonto |= s.startsWith("Insert Into ESTOQUE") && s.contains(",2.5,");
            EXPECT_TRUE(comPonto) << "the quantity with a point whatever the locale";
        }
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(TelaNotaEntrada, NaoLinhaVaziaEConsultaQueFalhaNaoGravamNada) {
    const QString antes = estoque();
    ESTOQUE_NOTA_ENTRADA tela;
    int comecos = 0;
    abre(tela, [&](ESTOQUE_NOTA_ENTRADA& t) {
        observaWms();
        // The empty row: no question, nothing written.
        ui.respostasMenu = {0};
        // A right click on the empty row of the empty grid: the menu opens, but with no row there
        // is no question.
        clicaCelula(*t.grade, 1, 1, Qt::RightButton);
        EXPECT_EQ(ui.quantos(Pedido::Pergunta), 0);
        pesquisa(t, "123");
        // "No".
        lanca(t, 3, 7);
        // The stock-row check fails: no second row, no update.
        G().ConexaoWMS().defineFalha([](db::Conexao::Operacao, const QString& sql, int) -> std::optional<db::ErroBanco> {
            if (sql.contains("Select QUANTIDADE From ESTOQUE")) return db::ErroBanco(-2147217900, "Teste", "falhou");
            return std::nullopt;
        });
        const int antesDaFalha = ui.quantos(Pedido::Erro);
        lanca(t, 2);
        lanca(t, 3);
        EXPECT_EQ(ui.quantos(Pedido::Erro), antesDaFalha + 2);
        G().ConexaoWMS().defineFalha({});
        // Title plus three rows: the failed postings leave the listed rows in place.
        comecos = t.grade->Rows();
    });
    EXPECT_EQ(comecos, 4) << "the grid stays as it was";
    EXPECT_EQ(estoque(), antes);
    // Three questions were asked: the refused one and the two that failed.
    EXPECT_EQ(ui.quantos(Pedido::Pergunta), 3);
    int naoEfetuadas = 0;
    for (const auto& p : ui.pedidos) naoEfetuadas += p.tipo == Pedido::Mensagem && p.texto == "Transação não efetuada!";
    // The failure message appears only for the two failed postings, not for the refusal.
    EXPECT_EQ(naoEfetuadas, 2);
    EXPECT_FALSE(G().ConexaoWMS().emTransacao());
}

// The menu posts the row it was opened on, not the row clicked before; below the last row there
// is no row to post.
TEST_F(TelaNotaEntrada, MenuLancaALinhaDoCliqueDireito) {
    ESTOQUE_NOTA_ENTRADA tela;
    int abaixo = -1;
    abre(tela, [&](ESTOQUE_NOTA_ENTRADA& t) {
        pesquisa(t, "123");
        // Row 1 becomes current first, so the test can show that the menu ignores it.
        clicaCelula(*t.grade, 1, 1);  // A ARRUELA, 1003
        // Two menu answers: one for row 3, one for the click below the rows.
        ui.respostasMenu = {0, 0};
        ui.respostasPergunta = {6};
        clicaCelula(*t.grade, 3, 1, Qt::RightButton);  // C PORCA, 1002
        // A click 3 pixels above the viewport's bottom, below the three listed rows.
        QTest::mouseClick(t.grade->viewport(), Qt::RightButton, {}, QPoint(10, t.grade->viewport()->height() - 3));
        abaixo = t.grade->Row();
    });
    EXPECT_EQ(abaixo, 0) << "no row";
    EXPECT_EQ(ui.quantos(Pedido::Menu), 2);
    EXPECT_EQ(ui.quantos(Pedido::Pergunta), 1) << "nothing asked for no row";
    // Only 1002, the right-clicked row, was posted with its 40; 1003 stayed out of stock.
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ESTOQUE", "COD_PROD = '1002' AND LOCALIZACAO = '99999999' AND QUANTIDADE = 40"), 1);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ESTOQUE", "COD_PROD = '1003'"), 0);
}

// The posting routine itself, as the child of the crash tests and the menu call it.
TEST_F(TelaNotaEntrada, DatasDoLoteDoLoteDoNDOuDaDataDoServidor) {
    conecta();
    relogioErp();
    // 1005's ND row has a manufacture date but no validity; 1006's lot, with a quote, has a
    // validity but no manufacture date.
    executaErp("INSERT INTO EST_PROD_CPL_LOTE (CD_EMP, CD_FILIAL, CD_PROD, NR_LOTE, DT_FABR, DT_VALID) VALUES "
               "(1, 1, 1005, 'ND', '2025-01-15 00:00:00', NULL), (1, 1, 1006, 'Q''1', NULL, '2028-05-06 00:00:00')");
    struct Caso {
        qint32 produto;
        QString lote;
        const char* fabricacao;
        const char* validade;
    };
    // LX matches in lower case as well. OUTRO, unknown for 1005, takes the ND row's manufacture
    // date and a validity from the server day. Q'1 is found despite its quote, and its missing
    // date comes from the server day. The 1002 lot finds nothing on branch 1, so both dates come
    // from the server day.
    const Caso casos[] = {
        {1003, "LX", "03/02/2026", "03/02/2027"},
        {1003, "lx", "03/02/2026", "03/02/2027"},
        {1005, "OUTRO", "15/01/2025", "30/04/2027"},
        {1006, "Q'1", "28/02/2026", "06/05/2028"},
        {1002, LoteHostil, "28/02/2026", "30/04/2027"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lote.toStdString());
        QString fab, val;
        ASSERT_TRUE(BuscaDatasLote(c.produto, c.lote, 1, fab, val));
        EXPECT_EQ(fab, c.fabricacao);
        EXPECT_EQ(val, c.validade);
    }
    // Every statement on EST_PROD_CPL_LOTE fails from here on.
    G().ConexaoERP().defineFalha([](db::Conexao::Operacao, const QString& sql, int) -> std::optional<db::ErroBanco> {
        if (sql.contains("EST_PROD_CPL_LOTE")) return db::ErroBanco(-2147217900, "Teste", "falhou");
        return std::nullopt;
    });
    QString fab = "x", val = "y";
    // On failure the routine returns false and leaves its output arguments as they were.
    EXPECT_FALSE(BuscaDatasLote(1003, "LX", 1, fab, val)) << "a failed lookup is no answer";
    EXPECT_EQ(fab, "x");
}

}  // namespace
