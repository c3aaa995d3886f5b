// The divergent replenishment orders screen: the two grouped searches and their comparison, the
// search types and lookups, the marks, and the retransmission of the ticked orders.
#include "console/envio/grava_wms_saida_leg.h"
#include "console/ui/frm_vortelo.h"
#include "platform/ui/grade_flex.h"
#include "screens/divergencia_ressuprimento.h"
#include "screens/ui/estoque_divergencia_ressuprimento.h"
#include "screens/ui/telas_conferencia.h"
#include "shared/estado.h"
#include "shared/rotinas_sql.h"
#include "shared/transacao_log.h"
#include "support/teste_tela.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using Pedido = InteracaoRoteirizada::Pedido;
using bases::Tipo;

namespace {

using Tela = ESTOQUE_DIVERGENCIA_RESSUPRIMENTO;

// ERP orders of 9 and 10 January against the WMS: 1234 10+5 against 10+4; 1235 equal; 1236 only
// in the ERP; 1237 (10 January, 15:30) the same sum in fewer WMS items; 1238 equal at the
// quantities' precision only; 1239 only in the WMS; 1240 divergent, but of 11 January.
class TelaDivergencia : public TesteDeTela {
protected:
    // Each ERP order is tied to its replenishment number (5001 to 5006) by
    // EST_PROD_TRANSF_EST_WMS_SAI; 1240's link is on branch 2. The WMS side has TBSAIDA headers
    // and TBSAIDAPRODUTO lines, and SAIDA_LEG gets a copy of every WMS line, all with route 5 and
    // client 2. Order 1238's quantities are 0.1 + 0.2 in the ERP against 0.15 + 0.15 in the WMS:
    // the same sum in decimal, apart by the last bit in binary floating point.
    void SetUp() override {
        TesteDeTela::SetUp();
        executaErp(
            "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD, QT_UNI_RESSUPRIMENTO) VALUES (1, 1001, 'A', 10), (1, 1002, 'B', 10),"
            " (1, 1003, 'C', 5), (1, 1004, 'D', 1);"
            "INSERT INTO EST_PROD_TRANSF_EST_WMS_SAI (CD_EMP, CD_FILIAL, CD_CTR, CD_PED_WMS) VALUES "
            "(1, 1, 5001, 1234), (1, 1, 5002, 1235), (1, 1, 5003, 1236), (1, 1, 5004, 1237), (1, 1, 5005, 1238), (1, 2, 5006, 1240);"
            "INSERT INTO EST_WMS_SAI (CD_PED_WMS, CD_ROTA, CD_DEST_ORIG, NM_DEST_ORIG, CROSSDOCKING, DT_PED, CD_DEPO_ORIG) VALUES "
            "(1234, 5, 2, 'LOJA CENTRO', 0, '2026-01-09 00:00:00', 10), (1235, 5, 2, 'LOJA CENTRO', 0, '2026-01-09 00:00:00', 10),"
            "(1236, 5, 2, 'LOJA CENTRO', 0, '2026-01-09 00:00:00', 10), (1237, 6, 3, 'LOJA BAIRRO', 0, '2026-01-10 15:30:00', 10),"
            "(1238, 6, 3, 'LOJA BAIRRO', 0, '2026-01-09 00:00:00', 10), (1240, 6, 3, 'LOJA BAIRRO', 0, '2026-01-11 00:00:00', 10);"
            "INSERT INTO EST_WMS_SAI_IT (CD_PED_WMS, CD_PROD, QT_PROD) VALUES "
            "(1234, 1001, 10), (1234, 1002, 5), (1235, 1003, 20), (1236, 1004, 2), (1237, 1001, 3), (1237, 1002, 2),"
            "(1238, 1001, 0.1), (1238, 1002, 0.2), (1240, 1001, 9)");
        executaWms(
            "INSERT INTO TBSAIDA (CDSAIDA, DTSAIDA, ROTA, NR_CLI, NM_CLI, CROSSDOCKING) VALUES "
            "(1234, '2026-01-09 00:00:00', 5, 2, 'LOJA CENTRO', 0), (1235, '2026-01-09 00:00:00', 5, 2, 'LOJA CENTRO', 0),"
            "(1237, '2026-01-10 15:30:00', 6, 3, 'LOJA BAIRRO', 0), (1238, '2026-01-09 00:00:00', 6, 3, 'LOJA BAIRRO', 0),"
            "(1239, '2026-01-09 00:00:00', 6, 3, 'LOJA BAIRRO', 0), (1240, '2026-01-11 00:00:00', 6, 3, 'LOJA BAIRRO', 0);"
            "INSERT INTO TBSAIDAPRODUTO (CDSAIDA, CDPRODUTO, QTSOLICITADA, EMBALAGEM) VALUES "
            "(1234, 1001, 10, 10), (1234, 1002, 4, 10), (1235, 1003, 20, 5), (1237, 1001, 5, 10),"
            "(1238, 1001, 0.15, 10), (1238, 1002, 0.15, 10), (1239, 1001, 1, 10), (1240, 1001, 8, 10);"
            "INSERT INTO SAIDA_LEG (PEDIDO, COD_PROD, QUANTIDADE, ROTA, NR_CLI, NM_CLI, CROSSDOCKING, DT_PEDIDO, EMBALAGEM, DT_INTEGRACAO) "
            "SELECT CDSAIDA, CDPRODUTO, QTSOLICITADA, 5, 2, 'LOJA CENTRO', 0, '2026-01-09 00:00:00', EMBALAGEM, '2026-01-09 08:00:00' "
            "FROM TBSAIDAPRODUTO");
    }
    static void abre(Tela& tela, const std::function<void(Tela&)>& acao) {
        quandoModal([&](QWidget* m) {
            // The ERP clock is pinned once the dialog is showing and before the action runs, so
            // the queue rows written during retransmission carry the fixed moment that
            // RetransmissaoTudoOuNada expects.
            G().ConexaoERP().defineRelogio([] { return QDateTime(QDate(2026, 1, 12), QTime(9, 30, 0)); });
            acao(static_cast<Tela&>(*m));
            m->close();
        });
        tela.exec();
    }
    // Chooses the search type as a click on the list does: the entry, then the list's own event.
    static void tipo(Tela& t, const QString& texto) {
        const int alvo = t.CboTipoPesq->findText(texto);
        t.CboTipoPesq->setCurrentIndex(alvo);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // emitted here to run the screen's handler that enables and clears the boxes.
        emit t.CboTipoPesq->activated(alvo);
    }
    static void porData(Tela& t, const QString& inicio, const QString& fim) {
        tipo(t, "DATA");
        // Dates are typed as dd/MM/yyyy into the masked boxes.
        t.Msk_DataInicial->setText(inicio);
        t.Msk_DataFinal->setText(fim);
        clica(&t, "CmdPesquisar");
    }
    static void porCodigo(Tela& t, const QString& codigo) {
        tipo(t, "CODIGO DO PEDIDO");
        t.TXT_NR_DOCUMENTO->setText(codigo);
        clica(&t, "CmdPesquisar");
    }
    void observa() {
        // Every statement sent to each base is recorded, so the tests can count queries by table.
        G().ConexaoERP().defineObservador([this](const QString& sql) { erp << sql; });
        G().ConexaoWMS().defineObservador([this](const QString& sql) { wms << sql; });
    }
    int consultas(const QStringList& l, const char* tabela) const {
        int n = 0;
        // A statement counts once however often the name occurs, and the match is a substring:
        // "TBSAIDA" also matches statements on TBSAIDAPRODUTO.
        for (const auto& s : l) n += s.contains(QLatin1String(tabela));
        return n;
    }
    // The WMS's and the queue's rows of an order.
    QString estado(int pedido) const {
        const QString p = QString::number(pedido);
        // Rows are tagged L for SAIDA_LEG (product, quantity), S for the TBSAIDA header and P for
        // TBSAIDAPRODUTO, sorted by tag then code; after " / " come the ERP queue rows. An order
        // sent back to the queue thus reads " / 1234,<stamp>", with an empty WMS part.
        return linhasSql(Tipo::Wms, "SELECT 'L', COD_PROD, QUANTIDADE FROM SAIDA_LEG WHERE PEDIDO = " + p +
                                       " UNION ALL SELECT 'S', CDSAIDA, 0 FROM TBSAIDA WHERE CDSAIDA = " + p +
                                       " UNION ALL SELECT 'P', CDPRODUTO, QTSOLICITADA FROM TBSAIDAPRODUTO WHERE CDSAIDA = " + p +
                                       " ORDER BY 1, 2") +
               " / " + linhasSql(Tipo::Erp, "SELECT CD_PED_WMS, DT_CAD FROM EST_WMS_SAI_PEND WHERE CD_PED_WMS = " + p);
    }
    int naoEfetuadas() const {
        int n = 0;
        // Counts the scripted failure messages; RetransmissaoTudoOuNada expects one when a "yes"
        // ends in failure.
        for (const auto& p : ui.pedidos) n += p.tipo == Pedido::Mensagem && p.texto == "Transação não efetuada!";
        return n;
    }
    QStringList erp, wms;
};

// The title row as CelulasDaGrade renders it: cells split by '|', one line per row, the format's
// alignment marks and padding gone, and an empty first cell for the marks column.
const std::string Titulo = "|Filial|Pedido WMS|Pedido Ressuprimento|Qtde Produtos Estoque|Qtde Produtos WMS|"
                           "Qtde Itens Estoque|Qtde Itens WMS\n";
// Order 1234 on branch 1, replenishment 5001: two products on each side, item sums 10+5 = 15 in
// the ERP against 10+4 = 14 in the WMS.
const std::string Linha1234 = "|1|1234|5001|2|2|"
                              "15|14\n";
// Order 1237 diverges although both sums are 5 (3+2 against 5): two products in the ERP, one in
// the WMS.
const std::string Linha1237 = "|1|1237|5004|2|1|"
                              "5|5\n";
// The single blank row a grid keeps when nothing is listed.
const std::string Vazia = "||||||"
                          "|\n";

TEST_F(TelaDivergencia, AbreDoBotaoComOsControlesDeLimpar) {
    RegistraTelasConferencia();
    FRM_VORTELO janela;
    janela.carrega();
    std::string grade;
    QString titulo, formato, info;
    QStringList tipos;
    QString tipoAtual;
    // Each flag starts opposite to what is expected, so the test fails if the dialog handler never
    // ran.
    bool modal = false, textos = true, datas = true, retransmitir = true;
    QPoint onde(-1, -1);
    quandoModal([&](QWidget* m) {
        auto& t = *qobject_cast<Tela*>(m);
        titulo = t.windowTitle();
        modal = t.isModal();
        onde = t.pos();
        formato = t.grade->FormatString();
        grade = CelulasDaGrade(*t.grade);
        info = t.LBL_INFO->text();
        for (int i = 0; i < t.CboTipoPesq->count(); ++i) tipos << t.CboTipoPesq->itemText(i);
        tipoAtual = t.CboTipoPesq->currentText();
        textos = t.TXT_NR_DOCUMENTO->isEnabled() || t.TXT_RESSUPRIMENTO->isEnabled();
        datas = t.Msk_DataInicial->isEnabled() || t.Msk_DataFinal->isEnabled();
        retransmitir = t.CmdRetransmitirPedidos->isEnabled();
        // The member exists on this screen, but no copy button is built.
        EXPECT_EQ(t.CMD_COPIAR, nullptr);
        EXPECT_EQ(t.CmdRetransmitirPedidos->text(), "&Retransmitir Pedidos");
        EXPECT_EQ(t.TXT_RESSUPRIMENTO->toolTip(), "Número do ressuprimento ERP");
        EXPECT_EQ(t.TXT_NR_DOCUMENTO->toolTip(), "Número fo documento de pesquisa");
        EXPECT_EQ(t.Msk_DataInicial->toolTip(), "Data de início para pesquisa");
        EXPECT_EQ(t.Msk_DataFinal->toolTip(), "Data de término para pesquisa");
        EXPECT_TRUE(t.LBL_INFO->font().bold());
        EXPECT_TRUE(t.LBL_INFO_RES->font().bold());
        m->close();
    });
    janela.CmdRetransmitirPedido->click();
    // The main window's timer is stopped once the dialog has closed.
    janela.TIMER_VERIF->stop();
    EXPECT_EQ(titulo, "Vortelo - Verificação de Pedidos de Ressuprimento Divergentes Ambrel x Wms");
    EXPECT_TRUE(modal);
    EXPECT_EQ(onde, QPoint(0, 0));
    // The raw format string keeps the alignment marks (<, ^, >) and the spacing that set the
    // column widths; the rendered title at 322 shows neither.
    EXPECT_EQ(formato, "      | Filial  |< Pedido WMS|^Pedido Ressuprimento |^ Qtde Produtos Estoque|>Qtde Produtos WMS|"
                       "Qtde Itens Estoque|Qtde Itens WMS");
    EXPECT_EQ(grade, Titulo + Vazia);
    EXPECT_EQ(info, "Pedidos de Ressuprimento com Divergência Ambrel/WMS");
    EXPECT_EQ(tipos, QStringList({"CODIGO DO PEDIDO", "DATA", "<< Não definido >>"}));
    EXPECT_EQ(tipoAtual, "<< Não definido >>");
    EXPECT_FALSE(textos);
    EXPECT_FALSE(datas);
    EXPECT_FALSE(retransmitir);
}

TEST_F(TelaDivergencia, PesquisasListamSoOsDivergentesDosDoisLados) {
    // Guards the fixture: if 1238's two sums were equal in binary, the "same at the quantities'
    // precision" case would pass without testing anything.
    ASSERT_NE(valorSql(Tipo::Erp, "SELECT SUM(QT_PROD) FROM EST_WMS_SAI_IT WHERE CD_PED_WMS = 1238").toDouble(),
              valorSql(Tipo::Wms, "SELECT SUM(QTSOLICITADA) FROM TBSAIDAPRODUTO WHERE CDSAIDA = 1238").toDouble())
        << "the fixture's sum is off at the last bit";
    struct Caso {
        const char* nome;
        std::function<void(Tela&)> pesquisa;
        std::string grade;
    };
    // The two-day range lists 1234 and 1237; 1237, in the afternoon of the last day, shows that
    // the end day is taken whole. 1240 is left out by its later day and other branch, 1235 and
    // 1238 as equal, and 1236 and 1239 as each on one side only.
    const Caso casos[] = {
        {"por data, o último dia inteiro", [](Tela& t) { porData(t, "09/01/2026", "10/01/2026"); }, Titulo + Linha1234 + Linha1237},
        {"por data, um dia só", [](Tela& t) { porData(t, "10/01/2026", "10/01/2026"); }, Titulo + Linha1237},
        {"por código", [](Tela& t) { porCodigo(t, "1234"); }, Titulo + Linha1234},
        {"igual", [](Tela& t) { porCodigo(t, "1235"); }, Titulo + Vazia},
        {"igual na precisão das quantidades", [](Tela& t) { porCodigo(t, " 1238 "); }, Titulo + Vazia},
        {"só no ERP", [](Tela& t) { porCodigo(t, "1236"); }, Titulo + Vazia},
        {"só no WMS", [](Tela& t) { porCodigo(t, "1239"); }, Titulo + Vazia},
        {"nada no período", [](Tela& t) { porData(t, "01/02/2026", "28/02/2026"); }, Titulo + Vazia},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.pedidos.clear();
        Tela tela;
        std::string grade;
        bool retransmitir = false;
        // Starts non-empty, so the isEmpty check fails if the handler never read the label.
        QString info = "x";
        std::vector<std::pair<int, int>> marcas;
        abre(tela, [&](Tela& t) {
            c.pesquisa(t);
            grade = CelulasDaGrade(*t.grade);
            retransmitir = t.CmdRetransmitirPedidos->isEnabled();
            info = t.LBL_INFO->text();
            // Row 0 is the title. Every listed row must start ticked: RowData 1 and the ticked
            // figure in column 0.
            for (int r = 1; r < t.grade->Rows(); ++r) marcas.push_back({t.grade->RowData(r), t.grade->IdFigura(r, 0)});
        });
        EXPECT_EQ(grade, c.grade);
        const bool listou = c.grade != Titulo + Vazia;
        // The retransmit button is enabled exactly when the search listed something.
        EXPECT_EQ(retransmitir, listou);
        EXPECT_TRUE(info.isEmpty());
        if (listou)
            for (const auto& [dado, figura] : marcas) {
                EXPECT_EQ(dado, 1);
                EXPECT_EQ(figura, FiguraMarcada);
            }
        EXPECT_EQ(ui.quantos(Pedido::Mensagem) + ui.quantos(Pedido::Erro), 0);
        // After any search the progress bar, its label, the frame and the pointer are back at
        // rest.
        EXPECT_EQ(tela.PB->value(), 0);
        EXPECT_TRUE(tela.LBL_INFO_PROGRES->text().isEmpty());
        EXPECT_TRUE(tela.Frame1->isEnabled());
        EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
    }
}

TEST_F(TelaDivergencia, CodigoVaiLigadoEOQueNaoEInteiroNaoConsulta) {
    struct Caso {
        const char* nome;
        std::function<void(Tela&)> pesquisa;
        const char* aviso;  // nullptr: searched
        const char* foco;
    };
    // Each bad input must bring one warning, move the focus to the control at fault and send no
    // grouped query. The code with a quote and the decimal code are both refused as not whole
    // numbers, and the day 31 of February is rejected as not a real date.
    const Caso casos[] = {
        {"sem tipo", [](Tela& t) { clica(&t, "CmdPesquisar"); }, "Informe o tipo de pesquisa", "CboTipoPesq"},
        {"código vazio", [](Tela& t) { porCodigo(t, ""); }, "Informe o código do pedido WMS para iniciar pesquisa", "TXT_NR_DOCUMENTO"},
        {"código com SQL", [](Tela& t) { porCodigo(t, "1234' OR '1'='1"); }, "Informe o código do pedido WMS para iniciar pesquisa",
         "TXT_NR_DOCUMENTO"},
        {"código decimal", [](Tela& t) { porCodigo(t, "12.5"); }, "Informe o código do pedido WMS para iniciar pesquisa",
         "TXT_NR_DOCUMENTO"},
        {"data inicial que não é dia", [](Tela& t) { porData(t, "31/02/2026", "10/01/2026"); }, "Informe uma data inicial válida",
         "Msk_DataInicial"},
        {"data final vazia", [](Tela& t) { porData(t, "09/01/2026", ""); }, "Informe uma data final válida", "Msk_DataFinal"},
        {"código", [](Tela& t) { porCodigo(t, "1234"); }, nullptr, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.pedidos.clear();
        erp.clear();
        wms.clear();
        Tela tela;
        QString foco;
        abre(tela, [&](Tela& t) {
            observa();
            c.pesquisa(t);
            // The focus is read while the dialog is still open, before closing moves it.
            if (QApplication::focusWidget()) foco = QApplication::focusWidget()->objectName();
        });
        if (c.aviso) {
            // Neither grouped query may run: EST_WMS_SAI_IT on the ERP, TBSAIDA on the WMS.
            EXPECT_EQ(consultas(erp, "EST_WMS_SAI_IT") + consultas(wms, "TBSAIDA"), 0);
            ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
            EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->titulo, "Advertência");
            EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, c.aviso);
            EXPECT_EQ(foco, c.foco);
        } else {
            ASSERT_EQ(consultas(erp, "EST_WMS_SAI_IT"), 1);
            ASSERT_EQ(consultas(wms, "TBSAIDA"), 1);
            // In every GROUP BY statement the code must travel as a bound parameter, never as text
            // within the SQL.
            for (const QStringList* l : {&erp, &wms})
                for (const auto& s : *l)
                    if (s.contains("GROUP BY")) {
                        EXPECT_TRUE(s.contains("= ?")) << s.toStdString();
                        EXPECT_FALSE(s.contains("1234")) << s.toStdString();
                    }
        }
    }
}

TEST_F(TelaDivergencia, SemFilialDoDepositoAMesmaMensagemDaAgenda) {
    // A depot branch key that is not a number must bring the same message as a missing key.
    defineChavesIni({{"Outros Parametros", "Filial Integra Wms", "x"}});
    Tela tela;
    abre(tela, [&](Tela& t) {
        observa();
        porCodigo(t, "1234");
    });
    // The message comes before any ERP grouped query.
    EXPECT_EQ(consultas(erp, "EST_WMS_SAI_IT"), 0);
    ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto,
              "Filial de integração WMS não informado no arquivo vortelo.INI\r\nColoque no caminho: \r\n [Outros Prametros]\r\n"
              "Filial Integra Wms={codigo da filial deposito}");
}

TEST_F(TelaDivergencia, TiposDePesquisaEBuscasAoSairDasCaixas) {
    Tela tela;
    abre(tela, [&](Tela& t) {
        // A date typed before choosing search by code must be cleared; both masks then show only
        // their separators.
        t.Msk_DataInicial->setText("09/01/2026");
        tipo(t, "CODIGO DO PEDIDO");
        EXPECT_TRUE(t.TXT_NR_DOCUMENTO->isEnabled());
        EXPECT_TRUE(t.TXT_RESSUPRIMENTO->isEnabled());
        EXPECT_FALSE(t.Msk_DataInicial->isEnabled());
        EXPECT_EQ(Tela::TextoMascara(t.Msk_DataInicial), "  /  /    ");
        EXPECT_EQ(Tela::TextoMascara(t.Msk_DataFinal), "  /  /    ");

        // Leaving the WMS order box fills the ERP's number, and the other way round.
        digita(&t, "TXT_NR_DOCUMENTO", "1234");
        // Tab leaves the box and triggers the lookup: WMS order 1234 gives replenishment 5001
        // through the link table.
        QTest::keyClick(t.TXT_NR_DOCUMENTO, Qt::Key_Tab);
        EXPECT_EQ(t.TXT_RESSUPRIMENTO->text(), "5001");
        t.TXT_RESSUPRIMENTO->setFocus();
        t.TXT_RESSUPRIMENTO->setText("5004");
        // Moving the focus away from the ERP box looks the other way: 5004 gives WMS order 1237.
        t.TXT_NR_DOCUMENTO->setFocus();
        EXPECT_EQ(t.TXT_NR_DOCUMENTO->text(), "1237");
        t.TXT_NR_DOCUMENTO->setText("9999");
        t.TXT_RESSUPRIMENTO->setFocus();
        EXPECT_EQ(t.TXT_RESSUPRIMENTO->text(), "5004") << "nothing found: nothing changes";
        // A number that is not a number finds nothing and leaves the WMS box at 9999, as an
        // unknown code does.
        t.TXT_RESSUPRIMENTO->setText("5001' OR '1'='1");
        t.TXT_NR_DOCUMENTO->setFocus();
        EXPECT_EQ(t.TXT_NR_DOCUMENTO->text(), "9999");

        tipo(t, "DATA");
        EXPECT_TRUE(t.Msk_DataInicial->isEnabled());
        EXPECT_TRUE(t.Msk_DataFinal->isEnabled());
        // Switching to DATA empties both code boxes.
        EXPECT_TRUE(t.TXT_NR_DOCUMENTO->text().isEmpty());
        EXPECT_TRUE(t.TXT_RESSUPRIMENTO->text().isEmpty());
        t.Msk_DataInicial->setText("09/01/2026");
        // Going back to the undefined type keeps the date boxes enabled and their text as it was,
        // unlike at opening, when they are disabled.
        tipo(t, "<< Não definido >>");
        EXPECT_TRUE(t.Msk_DataInicial->isEnabled());
        EXPECT_EQ(Tela::TextoMascara(t.Msk_DataInicial), "09/01/2026");
    });
    EXPECT_EQ(ui.quantos(Pedido::Erro) + ui.quantos(Pedido::Mensagem), 0);
}

TEST_F(TelaDivergencia, CliqueMarcaEDesmarca) {
    Tela tela;
    abre(tela, [&](Tela& t) {
        porData(t, "09/01/2026", "10/01/2026");
        // A click on any column of row 2 toggles its tick (RowData 0, empty box) without touching
        // row 1; a click on column 1 ticks it again.
        clicaCelula(*t.grade, 2, 3);
        EXPECT_EQ(t.grade->RowData(2), 0);
        EXPECT_EQ(t.grade->IdFigura(2, 0), FiguraCaixaVazia);
        EXPECT_EQ(t.grade->RowData(1), 1);
        clicaCelula(*t.grade, 2, 1);
        EXPECT_EQ(t.grade->RowData(2), 1);
        EXPECT_EQ(t.grade->IdFigura(2, 0), FiguraMarcada);
    });
}

// Which orders are ticked, what the queue held before, and what must come of it.
TEST_F(TelaDivergencia, RetransmissaoTudoOuNada) {
    struct Caso {
        const char* nome;
        const char* filaAntes;        // SQL on the ERP before
        std::vector<int> desmarcar;   // rows unticked
        int resposta;                 // to the question
        bool feita;
    };
    // 6 answers yes and 7 no, as the cases "todas" and "não" show. With 1234 already queued, or
    // 1237 queued while 1234 goes first and succeeds, the whole run must roll back. With nothing
    // ticked the question is still asked and the run reports failure.
    const Caso casos[] = {
        {"já na fila e só ela marcada", "INSERT INTO EST_WMS_SAI_PEND (CD_PED_WMS, DT_CAD) VALUES (1234, '2026-01-10 00:00:00')", {2}, 6,
         false},
        {"nenhuma marcada", "", {1, 2}, 6, false},
        {"a segunda falha", "INSERT INTO EST_WMS_SAI_PEND (CD_PED_WMS, DT_CAD) VALUES (1237, '2026-01-10 00:00:00')", {}, 6, false},
        {"não", "", {}, 7, false},
        {"todas", "", {}, 6, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The queue is emptied per case before the optional row, so no row from an earlier case
        // remains.
        executaErp("DELETE FROM EST_WMS_SAI_PEND");
        if (*c.filaAntes) executaErp(c.filaAntes);
        // 1235 is never listed, so its state must not change in any case.
        const QString antes1234 = estado(1234), antes1237 = estado(1237), antes1235 = estado(1235);
        ui.pedidos.clear();
        Tela tela;
        std::string gradeDepois;
        QString tipoDepois, rotulo;
        bool retransmitir = true;
        abre(tela, [&](Tela& t) {
            porData(t, "09/01/2026", "10/01/2026");
            for (int r : c.desmarcar) clicaCelula(*t.grade, r, 1);
            ui.respostasPergunta = {c.resposta};
            // At the first queue statement the observer catches the progress label, proving it
            // names the order being sent, 1234 first.
            G().ConexaoERP().defineObservador([&](const QString& sql) {
                if (sql.contains("EST_WMS_SAI_PEND") && rotulo.isEmpty()) rotulo = t.LBL_INFO_RES->text();
            });
            clica(&t, "CmdRetransmitirPedidos");
            // The observer is removed before the captures below, so later statements cannot change
            // rotulo.
            G().ConexaoERP().defineObservador({});
            gradeDepois = CelulasDaGrade(*t.grade);
            tipoDepois = t.CboTipoPesq->currentText();
            retransmitir = t.CmdRetransmitirPedidos->isEnabled();
            // The label is cleared once retransmission ends, whatever the outcome.
            EXPECT_TRUE(t.LBL_INFO_RES->text().isEmpty());
        });
        ASSERT_EQ(ui.quantos(Pedido::Pergunta), 1);
        EXPECT_EQ(ui.ultimo(Pedido::Pergunta)->texto, "Deseja fazer a retransmição dos pedidos?");
        EXPECT_FALSE(G().ConexaoERP().emTransacao());
        EXPECT_FALSE(G().ConexaoWMS().emTransacao());
        EXPECT_EQ(estado(1235), antes1235);
        if (c.feita) {
            EXPECT_EQ(naoEfetuadas(), 0);
            // On success both orders' WMS rows are gone (nothing before " / ") and each has one
            // queue row stamped with the pinned clock.
            EXPECT_EQ(estado(1234), " / 1234,2026-01-12 09:30:00");
            EXPECT_EQ(estado(1237), " / 1237,2026-01-12 09:30:00");
            // A successful run resets the screen: empty grid, undefined type, button disabled.
            EXPECT_EQ(gradeDepois, Titulo + Vazia);
            EXPECT_EQ(tipoDepois, "<< Não definido >>");
            EXPECT_FALSE(retransmitir);
            EXPECT_EQ(rotulo, "Retransmitindo pedido: 1234");
        } else {
            // Exactly one failure message after "yes"; none after "no".
            EXPECT_EQ(naoEfetuadas(), c.resposta == 6 ? 1 : 0);
            EXPECT_EQ(estado(1234), antes1234);
            EXPECT_EQ(estado(1237), antes1237);
            EXPECT_NE(gradeDepois, Titulo + Vazia) << "the screen is not reset";
        }
        if (c.resposta == 6 && !c.feita) {
            const auto* m = ui.ultimo(Pedido::Mensagem);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->titulo, "Transação");
        }
    }
}

TEST_F(TelaDivergencia, RetransmitidoVoltaPeloEnvioEDeixaDeDivergir) {
    std::string depois;
    Tela tela;
    abre(tela, [&](Tela& t) {
        porCodigo(t, "1234");
        ui.respostasPergunta = {6};
        clica(&t, "CmdRetransmitirPedidos");
        // The send routine consumes the queue and rewrites 1234's WMS rows from the ERP, so a new
        // search finds no divergence.
        EXPECT_TRUE(GravaWmsSaidaLeg());
        porCodigo(t, "1234");
        depois = CelulasDaGrade(*t.grade);
    });
    EXPECT_EQ(depois, Titulo + Vazia);
    // The WMS now holds the ERP's 10 and 5 in both SAIDA_LEG and TBSAIDAPRODUTO, where the fixture
    // had 4 for product 1002, and the queue is empty.
    EXPECT_EQ(estado(1234), "L,1001,10;L,1002,5;P,1001,10;P,1002,5;S,1234,0 / ");
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_SAI_PEND"), 0);
}

// The routines one by one: a missing order header fails, missing lines and interface rows do not.
TEST_F(TelaDivergencia, RotinasPorPedido) {
    conecta();
    // One transaction on both bases, rolled back at the end, so nothing these calls write reaches
    // the fixture.
    ControlaTransacao(Iniciar, true, true);
    // 1236 has no WMS rows at all: with no lines or interface rows the delete still succeeds, but
    // with no header it fails.
    EXPECT_TRUE(ExcluiSaidaLeg(1236));
    EXPECT_FALSE(ExcluiTbSaida(1236));
    EXPECT_TRUE(ExcluiTbSaidaProduto(1236));
    EXPECT_TRUE(IncluiPendenciaSaida(1236));
    EXPECT_FALSE(IncluiPendenciaSaida(1236)) << "a second queue row would double the next send";
    // Only statements containing "From SAIDA_LEG" fail, with the error given here; the failure is
    // lifted before the rollback so that the rollback itself runs.
    G().ConexaoWMS().defineFalha([](db::Conexao::Operacao, const QString& sql, int) -> std::optional<db::ErroBanco> {
        if (sql.contains("From SAIDA_LEG")) return db::ErroBanco(-2147217900, "Teste", "falhou");
        return std::nullopt;
    });
    EXPECT_FALSE(ExcluiSaidaLeg(1234)) << "a failed check is no \"none there\"";
    G().ConexaoWMS().defineFalha({});
    ControlaTransacao(Desfazer, true, true);
}

}  // namespace
