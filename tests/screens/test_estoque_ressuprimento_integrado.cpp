// The replenishment checkout check: the statements, the marks, the search on the real window, the
// buttons, and the two actions with their refusals; then the road of an order through capture,
// undo, force and capture again.
#include "capture/grava_ambrel_wms_sai_ret.h"
#include "platform/ui/grade_flex.h"
#include "screens/ressuprimento_integrado.h"
#include "screens/ui/estoque_ressuprimento_integrado.h"
#include "screens/ui/telas_conferencia.h"
#include "semente_ressuprimento.h"
#include "shared/estado.h"
#include "shared/numeros.h"
#include "shared/painel_principal.h"
#include "shared/ui/registro_telas.h"
#include "support/carga_programa.h"
#include "support/gravador_comandos.h"
#include "support/teste_tela.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

using bases::Tipo;
using Pedido = InteracaoRoteirizada::Pedido;
using Base = GravadorComandos::Base;
using Tela = ESTOQUE_RESSUPRIMENTO_INTEGRADO;
namespace sr = semente_ressuprimento;

namespace {

// Fixture for the replenishment screen tests. Each test starts from the base fixture's setup, then
// runs the ERP seed and the WMS seed. The helpers open the modal screen, read its grids as text,
// and take a snapshot of both databases.
class RessuprimentoIntegrado : public TesteDeTela {
protected:
    void SetUp() override {
        TesteDeTela::SetUp();
        executaErp(sr::Erp);
        // The ERP seed runs before the WMS seed, and every test begins from both. Within a test,
        // any change one case makes stays for the next case unless that test undoes it.
        executaWms(sr::Wms);
    }
    // Rewrites STS_TRANSF of transfer 312 on branch 1. This is the transfer that the link table
    // ties to order 123 (see the insert that restores that link). For example, status(3) makes a
    // search show "3 - Confirmado" and enables the undo.
    void status(int s) { executaErp(QString("UPDATE EST_PROD_TRANSF SET STS_TRANSF = %1 WHERE CD_FILIAL = 1 AND CD_CTR = 312").arg(s)); }

    // Opens the screen, types `pedido`, runs `acao` on it (after the search unless `pesquisa` is
    // false), then closes it.
    void abre(const QString& pedido, const std::function<void(Tela&)>& acao, bool pesquisa = true) {
        // The screen is a local object and is destroyed when abre returns. Anything a test wants
        // to check must therefore be read or asserted inside acao.
        Tela tela;
        // The callback runs while exec() is inside its modal loop. The final m->close() is what
        // makes tela.exec() return. Without it, the test would block.
        quandoModal([&](QWidget* m) {
            // The cast assumes the modal that opens is this screen.
            auto& t = static_cast<Tela&>(*m);
            // With pesquisa false, acao sees the screen exactly as it loaded, before any search.
            if (pesquisa) pesquisaPedido(t, pedido);
            acao(t);
            m->close();
        });
        tela.exec();
    }
    // Sets the typed order, then clicks the search button by its object name, as a user would.
    static void pesquisaPedido(Tela& t, const QString& pedido) {
        t.TXT_NR_DOCUMENTO->setText(pedido);
        clica(&t, "CmdPesquisar");
    }
    // One line per item row: mark, code, lot, date, column 5, column 6.
    static QStringList itens(const Tela& t) {
        QStringList r;
        for (int i = 1; i < t.MSHFlexGridProd->Rows(); ++i) {
            QStringList l{QString::number(t.MSHFlexGridProd->IdFigura(i, 0))};
            for (int c : {1, 3, 4, 5, 6}) l << t.MSHFlexGridProd->TextMatrix(i, c);
            r << l.join(' ').trimmed();
        }
        return r;
    }
    // Joins every column of each row after the title with '|'. An empty row therefore reads "|" in
    // a two-column grid and "||" in a three-column grid. The tests use these forms to check for
    // empty lists.
    static QStringList linhas(const GradeFlex& g) {
        QStringList r;
        for (int i = 1; i < g.Rows(); ++i) {
            QStringList l;
            for (int c = 0; c < g.Cols(); ++c) l << g.TextMatrix(i, c);
            r << l.join('|');
        }
        return r;
    }
    // Runs sr::FotoErp and then sr::FotoWms. Each row's values are joined with commas and the rows
    // are joined with newlines. Comparing two snapshots shows whether an action changed either
    // database.
    QString foto() const {
        QStringList r;
        for (auto [tipo, sql] : {std::pair{Tipo::Erp, sr::FotoErp}, std::pair{Tipo::Wms, sr::FotoWms}})
            for (const auto& linha : executaSql(tipo, sql)) {
                QStringList l;
                for (const auto& v : linha) l << v.toString();
                r << l.join(',');
            }
        return r.join('\n');
    }
    // Returns the last message request the fake ui recorded, or null when there is none. In that
    // case textoMensagem gives an empty string.
    const Pedido* mensagem() const { return ui.ultimo(Pedido::Mensagem); }
    QString textoMensagem() const { return mensagem() ? mensagem()->texto : QString(); }
};

// The item grid for order 123 at the seed's status 3. Column 5 sums to 4+12+8+0 = 24 and column 6
// to 0+12+6+0 = 18. These are the totals the search shows in LBL_QT_TOT and LBL_QT_RES.
const QStringList ItensDe123 = {"103 001003 L3 29/02/28 4 0", "102 001001 L1 01/11/27 12 12", "103 001002 L2  8 6",
                                "101 001004 L4  0 0"};

// Checks each query builder's table, field list, criterion and order text exactly, case by case.
TEST_F(RessuprimentoIntegrado, TextosDasConsultas) {
    struct Caso {
        const char* nome;
        ConsultaSql c;
        const char *tabela, *campos, *criterio, *ordem;
    };
    // The link table joined to the transfer on company, branch and control.
    const QString juncao =
        "EST_PROD_TRANSF_EST_WMS_SAI INNER JOIN EST_PROD_TRANSF ON EST_PROD_TRANSF_EST_WMS_SAI.CD_EMP = EST_PROD_TRANSF.CD_EMP"
        " AND EST_PROD_TRANSF_EST_WMS_SAI.CD_FILIAL = EST_PROD_TRANSF.CD_FILIAL AND EST_PROD_TRANSF_EST_WMS_SAI.CD_CTR = "
        "EST_PROD_TRANSF.CD_CTR";
    const std::string j = juncao.toStdString();
    // A nonzero depot (10) adds the EST_WMS_SAI join and a CD_DEPO_ORIG filter. With 0, the first
    // case shows no join and no filter.
    const std::string jDepo = j + " INNER JOIN EST_WMS_SAI ON EST_WMS_SAI.CD_PED_WMS = EST_PROD_TRANSF_EST_WMS_SAI.CD_PED_WMS";
    // WMS tables take the order as a quoted six-digit text ('000123'), while a seven-digit number
    // stays as it is. ERP tables take the bare number. Quotes inside text are doubled. The capture
    // lookup trims the lot, so " D'AVILA " becomes 'D''AVILA' and is compared with the exact
    // quantity 2.5.
    const Caso casos[] = {
        {"transferência", ConsultaRessuprimentoErp(123, 0), j.c_str(),
         "EST_PROD_TRANSF_EST_WMS_SAI.CD_FILIAL, EST_PROD_TRANSF_EST_WMS_SAI.CD_CTR, EST_PROD_TRANSF.STS_TRANSF",
         "EST_PROD_TRANSF_EST_WMS_SAI.CD_PED_WMS = 123", ""},
        {"transferência do depósito", ConsultaRessuprimentoErp(123, 10), jDepo.c_str(),
         "EST_PROD_TRANSF_EST_WMS_SAI.CD_FILIAL, EST_PROD_TRANSF_EST_WMS_SAI.CD_CTR, EST_PROD_TRANSF.STS_TRANSF",
         "EST_PROD_TRANSF_EST_WMS_SAI.CD_PED_WMS = 123 AND EST_WMS_SAI.CD_DEPO_ORIG=10", ""},
        {"separados", ConsultaItensSeparados(123),
         "SAIDA_WMS INNER JOIN PRODUTO ON SAIDA_WMS.COD_PROD = PRODUTO.COD_PROD LEFT OUTER JOIN SAIDA_WMS_PEND ON "
         "SAIDA_WMS.PEDIDO = SAIDA_WMS_PEND.PEDIDO",
         "SAIDA_WMS.PEDIDO, SAIDA_WMS.COD_PROD, SAIDA_WMS.LOTE, SAIDA_WMS.DTVENCTO, SAIDA_WMS.QUANTIDADE_E, PRODUTO.DESCRICAO, "
         "ISNULL(SAIDA_WMS_PEND.PEDIDO,'') AS PEND_INTEGRA",
         "SAIDA_WMS.PEDIDO = '000123'", "DESCRICAO"},
        {"em separação", ConsultaItensEmSeparacao(1234567), "SEPARACAO INNER JOIN PRODUTO ON SEPARACAO.COD_PROD = PRODUTO.COD_PROD",
         "SEPARACAO.PEDIDO, SEPARACAO.COD_PROD, SEPARACAO.LOTE, SEPARACAO.QUANTIDADE_E, PRODUTO.DESCRICAO",
         "PEDIDO = '1234567'", "DESCRICAO"},
        {"volumes", ConsultaVolumes(5), "Volume", "NumeroVolume, Status", "CodPedido = '000005'", "NumeroVolume"},
        {"histórico com aspas", ConsultaHistoricoVolume("1'; DELETE FROM Volume; --", 2), "VOLUMEHISTORICO",
         "CASE STATUS WHEN 1 THEN 'Impressão volume' WHEN 2 THEN 'Inicio separação' WHEN 3 THEN 'Final de separação' WHEN 4 THEN "
         "'Inicio de conferencia' WHEN 5 THEN 'Fim de conferencia' WHEN 6 THEN 'Finalização' ELSE 'Não definido' END AS "
         "STS_VOLUME, DATAHORA, USUARIO",
         "CODPEDIDO = '1''; DELETE FROM Volume; --' AND NUMEROVOLUME = 2", "NUMEROVOLUME , STATUS, DATAHORA"},
        {"captura, lote com aspas", ConsultaCapturaItem(123, 1001, " D'AVILA ", 2.5), "EST_WMS_SAI_RET", "CD_IT,QT_PROD",
         "CD_PED_WMS =123 AND CD_PROD = 1001 AND LOTE = 'D''AVILA' AND QT_PROD = 2.5", ""},
        {"atendido", ConsultaAtendidoItem(1, 312, 1001), "EST_PROD_TRANSF_IT", "QT_AT",
         "CD_EMP = 1 AND CD_FILIAL = 1 AND CD_CTR = 312 AND CD_PROD = 1001", ""},
        {"status", ConsultaStatusRessuprimento(123, 1, 312), j.c_str(), " EST_PROD_TRANSF.STS_TRANSF",
         "EST_PROD_TRANSF_EST_WMS_SAI.CD_PED_WMS = 123 AND EST_PROD_TRANSF_EST_WMS_SAI.CD_FILIAL = 1 AND "
         "EST_PROD_TRANSF_EST_WMS_SAI.CD_CTR = 312",
         ""},
        {"fases", ConsultaFasesConferencia(1, 312), "EST_PROD_TRANSF_CONF_FASES", "CD_CONTROLE, CD_CTR_FASES",
         "CD_EMP = 1 AND CD_FILIAL=1 AND CD_CTR = 312", ""},
    };
    for (const auto& c : casos) {
        // SCOPED_TRACE names the failing case in the output of the loop's EXPECTs.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.c.Tabela.toStdString(), c.tabela);
        EXPECT_EQ(c.c.Campos.toStdString(), c.campos);
        EXPECT_EQ(c.c.Criterio.toStdString(), c.criterio);
        EXPECT_EQ(c.c.Ordem.toStdString(), c.ordem);
    }
}

TEST_F(RessuprimentoIntegrado, FormasDoPedidoETextosDeStatus) {
    // NumeroPedido accepts spaces and leading zeros. Halves round to the even neighbour: 12.5
    // gives 12 and 13.5 gives 14. Zero, negatives, empty text, trailing text and values past
    // qint32 all give 0. 2147483647 is the largest value accepted.
    const std::pair<const char*, qint32> numeros[] = {{"123", 123}, {" 0123 ", 123}, {"12.5", 12}, {"13.5", 14}, {"1e3", 1000},
                                                      {"0", 0}, {"-5", 0}, {"", 0}, {"123 OR 1=1", 0}, {"1'; --", 0},
                                                      {"99999999999", 0}, {"2147483647", 2147483647}};
    for (const auto& [texto, n] : numeros) EXPECT_EQ(NumeroPedido(texto), n) << texto;
    // PedidoCincoDigitos pads to five digits. Text that is not a number gives "00000", and a
    // longer number is kept as it is. A negative number keeps its sign ahead of the padding, and
    // 7.6 rounds to 8.
    const std::pair<const char*, const char*> cinco[] = {{"123", "00123"}, {"", "00000"}, {"abc", "00000"}, {"1234567", "1234567"},
                                                         {"-5", "-00005"}, {"7.6", "00008"}};
    for (const auto& [texto, r] : cinco) EXPECT_EQ(PedidoCincoDigitos(texto).toStdString(), r) << texto;
    // PedidoPreenchido pads to six digits; 1234567 already has seven and stays unchanged.
    EXPECT_EQ(PedidoPreenchido(123), "000123");
    EXPECT_EQ(PedidoPreenchido(1234567), "1234567");

    // Statuses 0 to 6 map to the texts in this array. For 7, DescricaoStatusTransf gives an empty
    // text, while TextoStatusTransf falls back to the number itself, as 9 gives "9" and -1 gives
    // "-1".
    const char* transf[] = {"0 - Não Faturado", "1 - Pré Fatura", "2 - Faturado", "3 - Confirmado", "4 - Cancelada",
                            "5 - CheckOut iniciado", "6 - Saldo pendente"};
    for (int s = 0; s <= 6; ++s) EXPECT_EQ(DescricaoStatusTransf(static_cast<unsigned char>(s)).toStdString(), transf[s]);
    EXPECT_EQ(DescricaoStatusTransf(7), "");
    EXPECT_EQ(TextoStatusTransf(9), "9");
    EXPECT_EQ(TextoStatusTransf(-1), "-1");
    // Volume statuses 0 to 7 have texts. Any value outside that range, above or below, gives "Não
    // definido".
    const char* volume[] = {"Visualizado", "Impresso", "Separação inicializada", "Separação finalizada", "Conferência inicialiazada",
                            "Conferência finalizada", "Volume finalizado", "Cancelado"};
    for (int s = 0; s <= 7; ++s) EXPECT_EQ(DescricaoStatusVolume(s).toStdString(), volume[s]);
    EXPECT_EQ(DescricaoStatusVolume(8), "Não definido");
    EXPECT_EQ(DescricaoStatusVolume(-1), "Não definido");
}

TEST_F(RessuprimentoIntegrado, MarcasDosItens) {
    conecta();
    // Adds captures for 1005 (lot ND), 1006 (2.5), 1007 (negative) and 1008. It also adds transfer
    // items: 1006 with 3 attended and 1008 with a null QT_AT.
    executaErp("INSERT INTO EST_WMS_SAI_RET (CD_PED_WMS, CD_IT, CD_PROD, LOTE, QT_PROD) VALUES"
               " (123, 3, 1005, 'ND', 3), (123, 4, 1006, 'L6', 2.5), (123, 5, 1007, 'L7', -2), (123, 6, 1008, 'L8', 5);"
               "INSERT INTO EST_PROD_TRANSF_IT (CD_EMP, CD_FILIAL, CD_CTR, CD_PROD, QT_SOL, QT_AT) VALUES"
               " (1, 1, 312, 1006, 3, 3), (1, 1, 312, 1008, 5, NULL)");
    struct Caso {
        const char* nome;
        qint64 produto;
        QVariant lote, qt;
        qint32 transf;
        int figura;
        double integrada;
        const char* coluna6;
    };
    // The mark is 101 when the separated quantity is 0 or null. It is 102 when a capture matches
    // the product, the trimmed lot and the exact quantity. Anything else is 103. The integrated
    // amount is the captured quantity capped by QT_AT: 1002 captured 8 with 6 attended gives 6 and
    // mark 103. With transfer 0 there is no cap, so the result is 8 and mark 102. A null QT_AT
    // gives 0.
    const Caso casos[] = {
        {"separado zero", 1004, "L4", 0, 312, 101, 0, "0"},
        {"capturado igual", 1001, "L1", 12, 312, 102, 12, "12"},
        {"lote com brancos", 1001, " L1 ", 12, 312, 102, 12, "12"},
        {"atendido menos", 1002, "L2", 8, 312, 103, 6, "6"},
        {"sem captura", 1003, "L3", 4, 312, 103, 0, "0"},
        {"quantidade diferente da capturada", 1001, "L1", 11, 312, 103, 0, "0"},
        {"negativo", 1007, "L7", -2, 312, 103, 0, "0"},
        {"quantidade nula", 1001, "L1", QVariant(), 312, 101, 0, "0"},
        {"lote nulo, capturado como ND", 1005, QVariant(), 3, 312, 102, 3, "3"},
        {"decimais, comparados sem arredondar", 1006, "L6", 2.5, 312, 102, 2.5, "2.5"},
        {"sem transferência: sem teto", 1002, "L2", 8, 0, 102, 8, "8"},
        {"atendido nulo", 1008, "L8", 5, 312, 103, 0, "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The fourth argument is passed as 1 in every case.
        const MarcaItem m = MarcaDoItem(123, c.produto, c.lote, 1, c.transf, c.qt);
        EXPECT_EQ(m.figura, c.figura);
        EXPECT_DOUBLE_EQ(m.integrada, c.integrada);
        EXPECT_EQ(m.coluna6.toStdString(), c.coluna6);
    }
}

TEST_F(RessuprimentoIntegrado, CarregaLegendaEControles) {
    // pesquisa is false, so these are the controls exactly as the screen loads.
    abre({}, [&](Tela& t) {
        EXPECT_EQ(t.windowTitle(), "Vortelo - Verificacao de integracao ressuprimento WMS checkOut");
        EXPECT_FALSE(t.CmdRefazerIntegracao->isEnabled());
        EXPECT_FALSE(t.CmdForcarIntegracao->isEnabled());
        EXPECT_FALSE(t.CMD_COPIAR->isEnabled());
        EXPECT_TRUE(t.TXT_NR_DOCUMENTO->text().isEmpty());
        EXPECT_FALSE(t.TXT_RESSUPRIMENTO->isEnabled());
        EXPECT_TRUE(t.TXT_RESSUPRIMENTO->isReadOnly());
        EXPECT_EQ(t.TXT_NR_DOCUMENTO->toolTip(), "Número fo documento de pesquisa");
        EXPECT_EQ(t.LBL_QT_RES->toolTip(), "Qtde produto integrado no ambrel (Quantidade atendida)");
        EXPECT_EQ(t.Frame2->title(), "Legenda integração");
        // The legend images are compared by cacheKey, so they must share the pixmap that
        // FiguraLinha returns for each mark.
        EXPECT_EQ(t.Image1->pixmap().cacheKey(), FiguraLinha(101).cacheKey());
        EXPECT_EQ(t.Image2->pixmap().cacheKey(), FiguraLinha(102).cacheKey());
        EXPECT_EQ(t.Image3->pixmap().cacheKey(), FiguraLinha(103).cacheKey());
        // These six Label1 indices are the same ones whose double-click enables the undo in
        // TabelaDosBotoes.
        const std::pair<int, const char*> rotulos[] = {{0, "Ressuprimento ERP"}, {1, "Código pedido WMS"}, {2, "Total conferido:"},
                                                       {6, "ChekOut zerado"},    {7, "Integrado"},         {8, "Nao integrado"}};
        for (const auto& [i, texto] : rotulos) EXPECT_EQ(t.Label1[i]->text().toStdString(), texto);
        EXPECT_EQ(t.MSHFlexGridProd->Cols(), 7);
        EXPECT_EQ(t.MSHFlexGridVolumes->Cols(), 2);
        EXPECT_EQ(t.MSHFlexGridHistoricoVolumes->Cols(), 3);
        EXPECT_EQ(t.CmdForcarIntegracao->text(), "&Forçar integração");
        EXPECT_EQ(t.CmdRefazerIntegracao->text(), "&Refazer integração");
        EXPECT_EQ(t.PB->parentWidget(), &t);
    }, false);
}

// Typed 123: the WMS lists padded, the ERP lookups bare, the history with the box's text.
TEST_F(RessuprimentoIntegrado, PedidoDigitadoEmTresFormas) {
    // The recorder keeps the statements sent to each base while it lives. Here it spans the whole
    // screen session.
    GravadorComandos gravador;
    QStringList erp, wms, volumes, historico;
    QString depoisDoFoco, totalSep, totalInt, info, infoRes, ctr;
    abre("123", [&](Tela& t) {
        erp = gravador.comandos(Base::Erp);
        wms = gravador.comandos(Base::Wms);
        volumes = linhas(*t.MSHFlexGridVolumes);
        totalSep = t.LBL_QT_TOT->text();
        totalInt = t.LBL_QT_RES->text();
        infoRes = t.LBL_INFO_RES->text();
        info = t.LBL_INFO->text();
        ctr = t.TXT_RESSUPRIMENTO->text();
        EXPECT_EQ(itens(t), ItensDe123);
        // Clearing the recorder here means the next checks see only what the volume click sent.
        gravador.limpa();
        // Clicking row 1 of the volumes loads that volume's history. value(0) below requires the
        // history query to be the first WMS statement after the click.
        clicaCelula(*t.MSHFlexGridVolumes, 1, 0);
        historico = linhas(*t.MSHFlexGridHistoricoVolumes);
        EXPECT_EQ(gravador.comandos(Base::Wms).filter("VOLUMEHISTORICO").size(), 1);
        EXPECT_TRUE(gravador.comandos(Base::Wms).value(0).contains("CODPEDIDO = '123' AND NUMEROVOLUME = 1"));
        // Taking focus rewrites the box in five-digit form and selects it, so "123" becomes
        // "00123". processEvents lets the focus event run before the text is read.
        t.TXT_NR_DOCUMENTO->setFocus();
        QApplication::processEvents();
        depoisDoFoco = t.TXT_NR_DOCUMENTO->text();
        EXPECT_EQ(t.TXT_NR_DOCUMENTO->selectedText(), "00123");
    });
    EXPECT_TRUE(erp.filter("EST_PROD_TRANSF_EST_WMS_SAI.CD_PED_WMS = 123").size() == 1) << erp.join('\n').toStdString();
    // Only three items have a separated quantity above 0 (4, 12 and 8). Item 1004, with 0, gets no
    // capture lookup and keeps mark 101.
    EXPECT_EQ(erp.filter("CD_PED_WMS =123 AND CD_PROD = ").size(), 3) << "one capture lookup per item above 0";
    EXPECT_EQ(wms.filter("SAIDA_WMS.PEDIDO = '000123'").size(), 1);
    EXPECT_EQ(wms.filter("CodPedido = '000123'").size(), 1);
    // The forms never cross: the ERP never receives the padded text, and the WMS never receives
    // the bare " = 123".
    EXPECT_EQ(erp.filter("000123").size() + wms.filter(" = 123").size(), 0);
    EXPECT_EQ(volumes, QStringList({"001|Volume finalizado", "002|Não definido"}));
    EXPECT_EQ(historico, QStringList({"Impressão volume|08:02:10|MARIA", "Inicio separação|08:05:44|JOAO", "Não definido|09:00:00|ANA"}));
    EXPECT_EQ(depoisDoFoco, "00123");
    EXPECT_EQ(totalSep, "24");
    EXPECT_EQ(totalInt, "18");
    EXPECT_EQ(infoRes, "3 - Confirmado");
    // The control number is shown padded to six digits, so 312 becomes "000312".
    EXPECT_EQ(ctr, "000312");
    EXPECT_TRUE(info.isEmpty());
}

// What the transfer status and the marks enable, and what a search shows without a transfer.
TEST_F(RessuprimentoIntegrado, StatusELupaHabilitamAsAcoes) {
    // The force is enabled at statuses 0, 3 and 9 and without a transfer, but not at 2. The undo
    // is enabled only at 3. The copy button is enabled in every case.
    struct Caso {
        const char* nome;
        int status;  // -1: no transfer linked
        const char* texto;
        bool forcar, refazer;
        QStringList itens;
    };
    // Without a transfer there is no QT_AT cap, so 1002 shows 8 integrated and mark 102 instead of
    // 6 and 103.
    const QStringList semTeto = {"103 001003 L3 29/02/28 4 0", "102 001001 L1 01/11/27 12 12", "102 001002 L2  8 8",
                                 "101 001004 L4  0 0"};
    const Caso casos[] = {
        {"não faturado", 0, "0 - Não Faturado", true, false, ItensDe123},
        {"faturado", 2, "2 - Faturado", false, false, ItensDe123},
        {"confirmado", 3, "3 - Confirmado", true, true, ItensDe123},
        {"fora da tabela", 9, "9", true, false, ItensDe123},
        {"sem transferência", -1, "", true, false, semTeto},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share the database. Case -1 deletes the link, and the insert at the end of the
        // loop restores it.
        if (c.status >= 0) status(c.status);
        else executaErp("DELETE FROM EST_PROD_TRANSF_EST_WMS_SAI WHERE CD_PED_WMS = 123");
        bool forcar = false, refazer = true, copiar = false;
        QString texto, ctr;
        QStringList lista;
        abre("123", [&](Tela& t) {
            forcar = t.CmdForcarIntegracao->isEnabled();
            refazer = t.CmdRefazerIntegracao->isEnabled();
            copiar = t.CMD_COPIAR->isEnabled();
            texto = t.LBL_INFO_RES->text();
            ctr = t.TXT_RESSUPRIMENTO->text();
            lista = itens(t);
        });
        EXPECT_EQ(forcar, c.forcar);
        EXPECT_EQ(refazer, c.refazer);
        EXPECT_TRUE(copiar);
        EXPECT_EQ(texto.toStdString(), c.texto);
        EXPECT_EQ(ctr.isEmpty(), c.status < 0);
        EXPECT_EQ(lista, c.itens);
        // Restores the link that the -1 case removed, with company 1, branch 1 and control 312.
        if (c.status < 0) executaErp("INSERT INTO EST_PROD_TRANSF_EST_WMS_SAI (CD_EMP, CD_FILIAL, CD_CTR, CD_PED_WMS) VALUES (1, 1, 312, 123)");
    }
}

TEST_F(RessuprimentoIntegrado, TransferenciaSemItemNaoIntegradoAindaAssimForcaComStatus0) {
    // Removing 1002 and 1003 leaves no item with mark 103. Status 0 still enables the force, while
    // status 3 does not, because at 3 the force needs an item that is not integrated.
    executaWms("DELETE FROM SAIDA_WMS WHERE COD_PROD IN (1002, 1003)");
    for (int s : {0, 3}) {
        status(s);
        bool forcar = true;
        abre("123", [&](Tela& t) { forcar = t.CmdForcarIntegracao->isEnabled(); });
        EXPECT_EQ(forcar, s == 0) << "status " << s;
    }
}

// The other ends of the search: in separation, unknown to the WMS, queued, refused texts.
TEST_F(RessuprimentoIntegrado, PedidoEmSeparacaoDesconhecidoNaFilaERecusado) {
    // Order 000124 exists only in SEPARACAO, 000125 only in Volume, and 000123 is queued in
    // SAIDA_WMS_PEND.
    executaWms("INSERT INTO SEPARACAO (PEDIDO, COD_PROD, LOTE, QUANTIDADE_E) VALUES ('000124', 1001, 'L1', 6), ('000124', 1004, NULL, 1);"
               "INSERT INTO Volume (CodPedido, NumeroVolume, Status) VALUES ('000125', 3, 0);"
               "INSERT INTO SAIDA_WMS_PEND (PEDIDO) VALUES ('000123')");
    struct Caso {
        const char* nome;
        const char* digitado;
        const char *caixa, *info;
        QStringList itens, volumes;
        bool copiar;
        const char* aviso;  // the warning, when the search stops
    };
    // An order in separation lists SEPARACAO rows with mark 101 and fewer columns. An unknown
    // order leaves one blank item row, read as "0", but its volumes are still listed. A queued
    // order shows its items and the queue notice. "12A" and "000" stop with a warning and disable
    // the copy button.
    const Caso casos[] = {
        {"em separação", "124", "124", "Ressuprimento sem conferencia iniciada", {"101 001001 L1  6", "101 001004   1"}, {}, true, ""},
        {"desconhecido, volumes consultados", "125", "125", "Pedido não encontrado na base de dados do WMS.", {"0"}, {"003|Visualizado"},
         false, ""},
        {"na fila do WMS", "123", "123", "Pedido na pendencia de integração.", ItensDe123, {"001|Volume finalizado", "002|Não definido"},
         true, ""},
        {"não numérico", "12A", "0", "", {"0"}, {}, false, "Informe o numero do ressuprimento no WMS para iniciar pesquisa"},
        {"zero", "000", "000", "", {"0"}, {}, false, "Informe o numero do ressuprimento no WMS para iniciar pesquisa"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears the recorded requests so that mensagem() and quantos() refer only to this case.
        ui.pedidos.clear();
        QString caixa, info;
        QStringList lista, volumes;
        bool copiar = true, foco = false;
        abre(c.digitado, [&](Tela& t) {
            caixa = t.TXT_NR_DOCUMENTO->text();
            info = t.LBL_INFO->text();
            lista = itens(t);
            volumes = linhas(*t.MSHFlexGridVolumes);
            copiar = t.CMD_COPIAR->isEnabled();
            foco = t.TXT_NR_DOCUMENTO->hasFocus();
        });
        // A refused search shows a warning and puts the focus in the box. The focus then pads the
        // box to five digits.
        if (*c.aviso) {
            ASSERT_NE(mensagem(), nullptr);
            EXPECT_EQ(mensagem()->titulo, "Advertência");
            EXPECT_EQ(textoMensagem().toStdString(), c.aviso);
            EXPECT_TRUE(foco);
            // The focus rewrites the box; before it, the search left "0".
            EXPECT_EQ(caixa, "00000");
        } else {
            EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
            EXPECT_EQ(caixa.toStdString(), c.caixa);
        }
        EXPECT_EQ(info.toStdString(), c.info);
        EXPECT_EQ(lista, c.itens);
        // With no volumes, the grid keeps one empty two-column row, which reads "|".
        EXPECT_EQ(volumes, c.volumes.isEmpty() ? QStringList({"|"}) : c.volumes) << "the empty row when none";
        EXPECT_EQ(copiar, c.copiar);
    }
}

TEST_F(RessuprimentoIntegrado, FilialZeroParaAntesDeLimparAsListas) {
    QStringList antes, depois;
    bool forcar = true;
    abre("123", [&](Tela& t) {
        antes = itens(t);
        // The ini key is changed while the screen is open. The next search reads it again and
        // stops at branch 0, before any list is cleared.
        defineChavesIni({{"Outros Parametros", "Filial Integra Wms", "0"}});
        clica(&t, "CmdPesquisar");
        depois = itens(t);
        forcar = t.CmdForcarIntegracao->isEnabled();
    });
    EXPECT_EQ(depois, antes) << "the lists keep what they showed";
    EXPECT_FALSE(forcar);
    ASSERT_NE(mensagem(), nullptr);
    EXPECT_EQ(mensagem()->titulo, "Informação");
    // The message is compared verbatim, including its CRLF breaks.
    EXPECT_EQ(textoMensagem(), "Filial de integração WMS não informado no arquivo vortelo.INI\r\nColoque no caminho: \r\n [Outros Prametros]\r\n"
                               "Filial Integra Wms={codigo da filial deposito}");
}

TEST_F(RessuprimentoIntegrado, CliqueNoTituloOuNaLinhaVaziaLimpaOHistorico) {
    // Seeds a volume for order 000777; no case here searches that order.
    executaWms("INSERT INTO Volume (CodPedido, NumeroVolume, Status) VALUES ('000777', 1, 1)");
    struct Caso {
        const char* nome;
        const char* pedido;
        int linha;
        int historico;  // rows listed
    };
    // Row 0 is the title. Order 999 has no volumes, so row 1 is the empty row. Volume 2 of 123 has
    // no history rows.
    const Caso casos[] = {{"volume com histórico", "123", 1, 3}, {"volume sem histórico", "123", 2, 0}, {"título", "123", 0, 0},
                          {"linha vazia", "999", 1, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList historico;
        abre(c.pedido, [&](Tela& t) {
            // Another volume's history first, so that clearing shows.
            if (EhNumerico(t.MSHFlexGridVolumes->TextMatrix(1, 0))) clicaCelula(*t.MSHFlexGridVolumes, 1, 0);
            clicaCelula(*t.MSHFlexGridVolumes, c.linha, 0);
            historico = linhas(*t.MSHFlexGridHistoricoVolumes);
        });
        // The three-column history grid keeps its title row and one empty row, which reads "||".
        if (c.historico == 0) EXPECT_EQ(historico, QStringList({"||"})) << "the title row and one empty row";
        else EXPECT_EQ(historico.size(), c.historico);
    }
}

// The buttons' table: who disables and enables each one.
TEST_F(RessuprimentoIntegrado, TabelaDosBotoes) {
    abre({}, [&](Tela& t) {
        // Three digits, in this order: force, undo, copy; 1 means enabled.
        auto estado = [&] {
            return QString("%1%2%3").arg(int(t.CmdForcarIntegracao->isEnabled())).arg(int(t.CmdRefazerIntegracao->isEnabled()))
                .arg(int(t.CMD_COPIAR->isEnabled()));
        };
        EXPECT_EQ(estado(), "000") << "at load";
        // A double-click on any of these labels enables the undo, whether or not a search has run.
        for (int i : {0, 1, 2, 6, 7, 8}) {
            t.CmdRefazerIntegracao->setEnabled(false);
            QTest::mouseDClick(t.Label1[i], Qt::LeftButton);
            EXPECT_TRUE(t.CmdRefazerIntegracao->isEnabled()) << "Label1(" << i << ")";
        }
        pesquisaPedido(t, "123");
        EXPECT_EQ(estado(), "111") << "status 3 with items not integrated";
        // Enables the undo just before the next search, to show that the search turns it off
        // again.
        QTest::mouseDClick(t.Label1[7], Qt::LeftButton);
        status(2);
        pesquisaPedido(t, "123");
        EXPECT_EQ(estado(), "001") << "the search disables the undo even after a double-click; status 2 never forces";
        QTest::mouseDClick(t.Label1[0], Qt::LeftButton);
        // A double-click on Label1[0] turns the undo back on, giving "011".
        EXPECT_EQ(estado(), "011");
        pesquisaPedido(t, "abc");
        // "abc" is refused before the lookup. Copy goes off, and force and undo keep the values
        // they had.
        EXPECT_EQ(estado(), "010") << "a refused search stops before the lookup: the undo stays as it was, copying goes off";
        t.Limpar();
        EXPECT_EQ(estado(), "010") << "Limpar leaves the undo alone";
        EXPECT_TRUE(t.CmdPesquisar->isEnabled());
        EXPECT_TRUE(t.Frame1->isEnabled());
        // Esc neither sets CancelaPesquisa nor closes the screen.
        QTest::keyClick(&t, Qt::Key_Escape);
        EXPECT_FALSE(t.CancelaPesquisa) << "Esc does nothing here";
        EXPECT_TRUE(t.isVisible());
    }, false);
}

// --- The actions.

TEST_F(RessuprimentoIntegrado, ForcarNaoUmaVezEDuas) {
    // A pending ERP row already exists for 123. The force deletes it and then inserts a new one,
    // so the count stays 1 even after two forces.
    executaErp("INSERT INTO EST_WMS_SAI_RET_PEND (CD_PED_WMS, DT_CONSD) VALUES (123, '2026-01-01 00:00:00')");
    const QString antes = foto();
    GravadorComandos gravador;
    QStringList itensAntes, itensDepois;
    abre("123", [&](Tela& t) {
        itensAntes = itens(t);
        // The ERP server's clock, apart from the workstation's.
        G().ConexaoERP().defineRelogio([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
        // Only one answer is queued, and the first click uses it. That click writes nothing. The
        // two clicks after it find no queued answer and go ahead.
        ui.respostasPergunta = {7};
        gravador.limpa();
        clica(&t, "CmdForcarIntegracao");
        EXPECT_EQ(foto(), antes);
        EXPECT_TRUE(gravador.registros().empty()) << "No asks nothing of the databases";
        EXPECT_EQ(ui.ultimo(Pedido::Pergunta)->texto, "Deseja forçar integração?");
        EXPECT_FALSE(ui.ultimo(Pedido::Pergunta)->padraoNao);
        for (int vez = 1; vez <= 2; ++vez) {
            // The recorder is cleared on each pass, so the lists checked below are from the second
            // force alone.
            gravador.limpa();
            clica(&t, "CmdForcarIntegracao");
            EXPECT_EQ(textoMensagem(), "Registro enviado para reprocessamento") << vez;
        }
        // The third WMS statement is taken from itself because its time text is checked only by
        // prefix on the next line. Delete and insert sit between BEGIN and COMMIT.
        EXPECT_EQ(gravador.textos(Base::Wms),
                  QStringList({"BEGIN", "DELETE FROM SAIDA_WMS_PEND WHERE PEDIDO='000123'",
                               gravador.textos(Base::Wms).value(2), "COMMIT"}));
        EXPECT_TRUE(gravador.textos(Base::Wms).value(2).startsWith("Insert Into SAIDA_WMS_PEND(PEDIDO,DT_CAD) Values ('000123','"));
        const QStringList e = gravador.textos(Base::Erp);
        // The ERP stream runs BEGIN, a clock read, the delete, another clock read, the insert and
        // COMMIT.
        ASSERT_EQ(e.size(), 6) << e.join('\n').toStdString();
        EXPECT_EQ(e[0], "BEGIN");
        EXPECT_EQ(e[1], "SELECT GETDATE()");
        EXPECT_EQ(e[2], "DELETE FROM EST_WMS_SAI_RET_PEND WHERE CD_PED_WMS='123'");
        EXPECT_EQ(e[3], "SELECT GETDATE()");
        EXPECT_TRUE(e[4].startsWith("Insert Into EST_WMS_SAI_RET_PEND(CD_PED_WMS,DT_CONSD) Values ('000123','"));
        EXPECT_EQ(e[5], "COMMIT");
        itensDepois = itens(t);
        EXPECT_TRUE(t.CmdForcarIntegracao->isEnabled());
    });
    // The grids keep what the search showed; the force does not refresh them.
    EXPECT_EQ(itensDepois, itensAntes) << "the lists are not refreshed";
    EXPECT_EQ(contaLinhas(Tipo::Wms, "SAIDA_WMS_PEND", "PEDIDO = 123"), 1);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_SAI_RET_PEND", "CD_PED_WMS = 123"), 1);
    // The deletes filter on order 123, so order 777's pending rows in both bases remain.
    EXPECT_EQ(contaLinhas(Tipo::Wms, "SAIDA_WMS_PEND", "PEDIDO = 777"), 1);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_SAI_RET_PEND", "CD_PED_WMS = 777"), 1);
    // The ERP server's time on both sides.
    EXPECT_EQ(valorSql(Tipo::Erp, "SELECT DT_CONSD FROM EST_WMS_SAI_RET_PEND WHERE CD_PED_WMS = 123").toString(), "2026-03-04 05:06:07");
    EXPECT_EQ(valorSql(Tipo::Wms, "SELECT DT_CAD FROM SAIDA_WMS_PEND WHERE PEDIDO = 123").toString(), "2026-03-04 05:06:07");
}

TEST_F(RessuprimentoIntegrado, ForcarComInsercaoRecusadaDeixaAsDuasFilas) {
    // Each pass refuses the insert on one base. The snapshot then shows that the other statements
    // on both bases were rolled back as well.
    for (Base b : {Base::Wms, Base::Erp}) {
        SCOPED_TRACE(b == Base::Wms ? "WMS" : "ERP");
        const QString antes = foto();
        QStringList itensAntes, itensDepois;
        abre("123", [&](Tela& t) {
            itensAntes = itens(t);
            GravadorComandos gravador;
            // comandoQue matches any statement on base b that starts with "Insert Into"; recusa
            // makes those statements fail.
            gravador.recusa(GravadorComandos::comandoQue(b, [](const QString& s) { return s.startsWith("Insert Into"); }));
            clica(&t, "CmdForcarIntegracao");
            itensDepois = itens(t);
            // Neither connection may be left inside a transaction after the failure.
            EXPECT_FALSE(G().ConexaoERP().emTransacao());
            EXPECT_FALSE(G().ConexaoWMS().emTransacao());
        });
        EXPECT_EQ(foto(), antes);
        ASSERT_NE(mensagem(), nullptr);
        EXPECT_EQ(mensagem()->titulo, "Transação");
        EXPECT_EQ(textoMensagem(), "Transação não efetuada!");
        EXPECT_EQ(itensDepois, itensAntes);
    }
}

TEST_F(RessuprimentoIntegrado, RefazerRecusadoPeloStatus) {
    // 1, 2, 4 and 9 all refuse the undo before any question is asked.
    for (int s : {1, 2, 4, 9}) {
        SCOPED_TRACE(s);
        status(s);
        const QString antes = foto();
        ui.pedidos.clear();
        QString texto;
        abre("123", [&](Tela& t) {
            // A double-click on Label1[1] enables the undo button, so the click reaches the
            // handler whatever status was searched.
            QTest::mouseDClick(t.Label1[1], Qt::LeftButton);
            // The screen showed 3 when it was searched: the check reads the status again.
            if (s != 9) executaErp("UPDATE EST_PROD_TRANSF SET STS_TRANSF = 3 WHERE CD_FILIAL = 1 AND CD_CTR = 312");
            // At the click the stored status is s. The handler reads it from the database, and the
            // label then shows TextoStatusTransf(s), with 9 shown as "9".
            status(s);
            clica(&t, "CmdRefazerIntegracao");
            texto = t.LBL_INFO_RES->text();
        });
        EXPECT_EQ(foto(), antes);
        EXPECT_EQ(ui.quantos(Pedido::Pergunta), 0);
        ASSERT_NE(mensagem(), nullptr);
        EXPECT_EQ(textoMensagem(), " O status do ressuprimento não permite esta ação");
        EXPECT_EQ(texto, TextoStatusTransf(s));
    }
}

// The undo: with the transfer's two phases, and without any; then the search shows it undone.
TEST_F(RessuprimentoIntegrado, RefazerComESemFases) {
    // Both passes share the database. The second pass deletes the phases and puts back the
    // capture, the lot and status 3, since the first pass's undo removed them.
    for (bool fases : {true, false}) {
        SCOPED_TRACE(fases ? "com fases" : "sem fases");
        if (!fases) {
            executaErp("DELETE FROM EST_PROD_TRANSF_CONF_FASES WHERE CD_CTR = 312 AND CD_FILIAL = 1;"
                       "INSERT INTO EST_WMS_SAI_RET (CD_PED_WMS, CD_IT, CD_PROD, LOTE, QT_PROD) VALUES (123, 1, 1001, 'L1', 12);"
                       "INSERT INTO EST_PROD_TRANSF_IT_LOTE (CD_EMP, CD_FILIAL, CD_CTR, CD_PROD, LOTE) VALUES (1, 1, 312, 1001, 'L1');"
                       "UPDATE EST_PROD_TRANSF SET STS_TRANSF = 3 WHERE CD_FILIAL = 1 AND CD_CTR = 312");
        }
        // Counts the phase items under phase controls 50 and 60, which belong to other transfers.
        // The scoped deletes must leave them in place.
        const QString outras = "SELECT COUNT(*) FROM EST_PROD_TRANSF_CONF_FASES_ITENS WHERE CD_CTR_FASES IN (50, 60)";
        GravadorComandos gravador;
        QStringList lista;
        QString texto;
        bool forcar = false;
        abre("123", [&](Tela& t) {
            gravador.limpa();
            clica(&t, "CmdRefazerIntegracao");
            lista = itens(t);
            texto = t.LBL_INFO_RES->text();
            forcar = t.CmdForcarIntegracao->isEnabled();
        });
        EXPECT_EQ(ui.ultimo(Pedido::Pergunta)->texto, "Deseja refazer a integração com o ERP?");
        const QStringList e = gravador.comandos(Base::Erp);
        // The phase deletes use CD_CTR_FASES (41, 42) and CD_CONTROLE (7, 8) from the phases
        // lookup for transfer 312. The undo then resets QT_AT to QT_SOL and the status to 0.
        const QStringList esperados = {
            "DELETE FROM EST_PROD_TRANSF_CONF_FASES_ITENS WHERE CD_EMP = 1 AND CD_CTR_FASES IN (41,42) AND CD_CONTROLE IN (7,8)",
            "DELETE FROM EST_PROD_TRANSF_CONF WHERE CD_EMP = 1 AND CD_CTR_FASES IN (41,42) AND CD_CONTROLE IN (7,8)",
            "DELETE FROM EST_WMS_SAI_RET WHERE CD_PED_WMS = 123",
            "DELETE FROM EST_PROD_TRANSF_CONF_FASES WHERE CD_EMP = 1 AND CD_FILIAL=1 AND CD_CTR = 312",
            "DELETE FROM EST_PROD_TRANSF_IT_LOTE WHERE CD_EMP = 1 AND CD_FILIAL=1 AND CD_CTR = 312",
            "UPDATE EST_PROD_TRANSF_IT SET QT_AT = QT_SOL Where CD_EMP = 1 AND CD_FILIAL=1 AND CD_CTR = 312",
            "UPDATE EST_PROD_TRANSF SET STS_TRANSF = 0 Where CD_EMP = 1 AND CD_FILIAL=1 AND CD_CTR = 312"};
        for (const QString& s : esperados) {
            const bool deFase = s.contains("CD_CTR_FASES IN");
            // Without phases, the two phase deletes are not issued at all. Every other statement
            // is issued exactly once.
            EXPECT_EQ(e.count(s), deFase && !fases ? 0 : 1) << s.toStdString();
        }
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_SAI_RET", "CD_PED_WMS = 123"), 0);
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_SAI_RET", "CD_PED_WMS = 777"), 1);
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_TRANSF_CONF_FASES", "CD_FILIAL = 1 AND CD_CTR = 312"), 0);
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_TRANSF_IT_LOTE", "CD_FILIAL = 1 AND CD_CTR = 312"), 0);
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_TRANSF_IT", "CD_FILIAL = 1 AND CD_CTR = 312 AND QT_AT <> QT_SOL"), 0);
        // Transfer 400's phase shares control 7, branch 2's transfer 312 has its own: all intact.
        EXPECT_EQ(valorSql(Tipo::Erp, outras).toInt(), 2);
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_TRANSF_CONF", "CD_CTR_FASES IN (50, 60)"), 2);
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_TRANSF_CONF_FASES", "CD_CTR_FASES IN (50, 60)"), 2);
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_TRANSF_IT_LOTE", "CD_CTR = 400 OR CD_FILIAL = 2"), 2);
        EXPECT_EQ(valorSql(Tipo::Erp, "SELECT QT_AT FROM EST_PROD_TRANSF_IT WHERE CD_FILIAL = 2").toInt(), 5);
        EXPECT_EQ(valorSql(Tipo::Erp, "SELECT STS_TRANSF FROM EST_PROD_TRANSF WHERE CD_FILIAL = 2").toInt(), 2);
        EXPECT_EQ(texto, "0 - Não Faturado");
        // The search after the undo shows every item with a quantity as 103 with 0 integrated.
        // 1004 stays at 101. Status 0 now enables the force.
        EXPECT_EQ(lista, QStringList({"103 001003 L3 29/02/28 4 0", "103 001001 L1 01/11/27 12 0", "103 001002 L2  8 0",
                                      "101 001004 L4  0 0"}));
        EXPECT_TRUE(forcar);
    }
}

// The undo's refusals: no transfer, another branch's transfer, the box changed since the search
// (typed text that would change the statement included).
TEST_F(RessuprimentoIntegrado, AcoesRecusadasSemTransacao) {
    struct Caso {
        const char* nome;
        const char* depois;  // box text at the click ("" keeps it)
        const char* botao;
        // 0 changes nothing before the click.
        int prepara;  // 1: the link to the transfer gone; 2: a depot filter of another branch
        const char* aviso;
    };
    const Caso casos[] = {
        {"refazer com a caixa alterada", "124", "CmdRefazerIntegracao", 0, "O pedido da caixa não é o pesquisado. Pesquise-o antes desta ação"},
        {"refazer com OR", "123 OR 1=1", "CmdRefazerIntegracao", 0, "O pedido da caixa não é o pesquisado. Pesquise-o antes desta ação"},
        {"forçar com comando", "1'; DELETE FROM EST_WMS_SAI_RET; --", "CmdForcarIntegracao", 0,
         "O pedido da caixa não é o pesquisado. Pesquise-o antes desta ação"},
        {"forçar com OR", "123 OR 1=1", "CmdForcarIntegracao", 0, "O pedido da caixa não é o pesquisado. Pesquise-o antes desta ação"},
        {"refazer sem transferência", "", "CmdRefazerIntegracao",
         1,
         "Pedido sem ressuprimento no ERP: não há integração a refazer"},
        {"refazer no depósito de outra filial", "", "CmdRefazerIntegracao",
         2,
         "O ressuprimento é de outra filial que a de integração: não há integração a refazer nesta filial"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.prepara == 1) executaErp("DELETE FROM EST_PROD_TRANSF_EST_WMS_SAI WHERE CD_PED_WMS = 123");
        if (c.prepara == 2) defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", "10"}});
        const QString antes = foto();
        ui.pedidos.clear();
        QStringList todos;
        abre("123", [&](Tela& t) {
            GravadorComandos gravador;
            // "" keeps the searched 123 in the box. Any other text replaces it after the search.
            if (*c.depois) t.TXT_NR_DOCUMENTO->setText(c.depois);
            // Both buttons are enabled by hand, so the refusal must come from the handler itself
            // and not from a disabled button.
            t.CmdForcarIntegracao->setEnabled(true);
            t.CmdRefazerIntegracao->setEnabled(true);
            clica(&t, c.botao);
            for (const auto& r : gravador.registros()) todos << r.texto;
        });
        EXPECT_EQ(foto(), antes);
        // Every recorded statement is collected; an empty list means no database was touched.
        EXPECT_TRUE(todos.isEmpty()) << todos.join('\n').toStdString();
        EXPECT_EQ(ui.quantos(Pedido::Pergunta), 0);
        ASSERT_NE(mensagem(), nullptr);
        EXPECT_EQ(mensagem()->titulo, "Advertência");
        EXPECT_EQ(textoMensagem().toStdString(), c.aviso);
        // Resets the process state between cases. The company code is set back to 1 for the seed's
        // rows, and the link and the depot key are restored.
        ReiniciaProcesso();
        G().CodigoEmpresa = 1;
        executaErp("DELETE FROM EST_PROD_TRANSF_EST_WMS_SAI WHERE CD_PED_WMS = 123;"
                   "INSERT INTO EST_PROD_TRANSF_EST_WMS_SAI (CD_EMP, CD_FILIAL, CD_CTR, CD_PED_WMS) VALUES (1, 1, 312, 123)");
        defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", "0"}});
    }
}

TEST_F(RessuprimentoIntegrado, FalhaDoStatusOuDaConsultaDaTransferenciaNaoAgem) {
    // The status check fails: no question, no change.
    const QString antes = foto();
    abre("123", [&](Tela& t) {
        GravadorComandos gravador;
        // This text matches the status query's field list, with its leading space. Refusing it
        // makes the undo stop with one error message and no question.
        gravador.recusa(GravadorComandos::comandoQue(Base::Erp, [](const QString& s) { return s.contains(" EST_PROD_TRANSF.STS_TRANSF"); }));
        clica(&t, "CmdRefazerIntegracao");
    });
    EXPECT_EQ(foto(), antes);
    EXPECT_EQ(ui.quantos(Pedido::Pergunta), 0);
    EXPECT_EQ(ui.quantos(Pedido::Erro), 1);

    // The search's transfer lookup fails: neither action is enabled, not even by the marks.
    status(0);
    bool forcar = true, refazer = true;
    abre("123", [&](Tela& t) {
        GravadorComandos gravador;
        // This text matches the search's transfer lookup. With it refused, temTransf stays false
        // and neither action is enabled, even at status 0.
        gravador.recusa(GravadorComandos::comandoQue(Base::Erp, [](const QString& s) { return s.contains("EST_PROD_TRANSF.STS_TRANSF From"); }));
        clica(&t, "CmdPesquisar");
        forcar = t.CmdForcarIntegracao->isEnabled();
        refazer = t.CmdRefazerIntegracao->isEnabled();
        EXPECT_FALSE(t.pesquisado().temTransf);
    });
    EXPECT_FALSE(forcar);
    EXPECT_FALSE(refazer);
}

// --- The road: captured, undone, forced, captured again: nothing doubled or lost.

TEST_F(RessuprimentoIntegrado, CapturaRefazForcaECapturaDeNovo) {
    // Only what the WMS separated is captured: start from a capture of the order itself.
    executaErp("DELETE FROM EST_WMS_SAI_RET WHERE CD_PED_WMS = 123");
    // The seven-digit queue entry '0000123' still counts as PEDIDO = 123 below, and the capture
    // consumes it.
    executaWms("INSERT INTO SAIDA_WMS_PEND (PEDIDO) VALUES ('0000123')");
    // The capture runs as the program does: loaded, connected and then run.
    CarregaComoPrograma();
    conecta();
    GravaAmbrelWmsSaiRet();
    // Lists each captured row as product/lot/quantity, sorted by product, so lists from before and
    // after can be compared.
    const QString capturado = "SELECT CD_PROD || '/' || LOTE || '/' || QT_PROD FROM EST_WMS_SAI_RET WHERE CD_PED_WMS = 123 ORDER BY CD_PROD";
    auto lista = [&] {
        QStringList r;
        for (const auto& l : executaErp(capturado)) r << l.value(0).toString();
        return r;
    };
    const QStringList antes = lista();
    // 1004 is captured with 0, because the capture takes what the WMS separated, zeros included.
    ASSERT_EQ(antes, QStringList({"1001/L1/12", "1002/L2/8", "1003/L3/4", "1004/L4/0"}));
    EXPECT_EQ(contaLinhas(Tipo::Wms, "SAIDA_WMS_PEND", "PEDIDO = 123"), 0);

    abre("123", [&](Tela& t) {
        // The undo sets the status to 0, which lets the force in the same session go ahead.
        clica(&t, "CmdRefazerIntegracao");
        EXPECT_TRUE(lista().isEmpty());
        clica(&t, "CmdForcarIntegracao");
        EXPECT_EQ(textoMensagem(), "Registro enviado para reprocessamento");
    });
    // The force queues the order once. The next capture restores the same four rows and empties
    // the queue.
    EXPECT_EQ(contaLinhas(Tipo::Wms, "SAIDA_WMS_PEND", "PEDIDO = 123"), 1);
    GravaAmbrelWmsSaiRet();
    EXPECT_EQ(lista(), antes);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "SAIDA_WMS_PEND", "PEDIDO = 123"), 0);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_SAI_RET", "CD_PED_WMS = 123"), 4);

    // Forcing a fully captured order adds nothing.
    abre("123", [&](Tela& t) { clica(&t, "CmdForcarIntegracao"); });
    GravaAmbrelWmsSaiRet();
    EXPECT_EQ(lista(), antes);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "SAIDA_WMS_PEND", "PEDIDO = 123"), 0);
}

TEST_F(RessuprimentoIntegrado, AbreDoBotaoDaJanelaPrincipal) {
    // Registers the checkout screens so that CriaTela can build this one by name. The unique_ptr
    // deletes the dialog, and the cast confirms its concrete type.
    RegistraTelasConferencia();
    ASSERT_TRUE(TelaRegistrada("ESTOQUE_RESSUPRIMENTO_INTEGRADO"));
    std::unique_ptr<QDialog> tela(CriaTela("ESTOQUE_RESSUPRIMENTO_INTEGRADO", nullptr));
    ASSERT_TRUE(qobject_cast<Tela*>(tela.get()));
    EXPECT_EQ(tela->objectName(), "ESTOQUE_RESSUPRIMENTO_INTEGRADO");
}

}  // namespace
