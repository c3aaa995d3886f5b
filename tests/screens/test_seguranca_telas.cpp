// The two actions of the check screens that write: the posting of a lot into the WMS stock and
// the retransmission of replenishment orders. Each is broken off at every one of its database
// operations, by an error and by a cut link, through the screen as the operator runs it; and a
// process is killed at every operation of each, between the two commits included. Nothing is left
// half done, nothing is written twice, no transaction stays open, success is shown only when done,
// and the next sending (or a clean repeat) completes the work exactly once.
#include "console/envio/grava_wms_saida_leg.h"
#include "platform/ui/grade_flex.h"
#include "screens/divergencia_ressuprimento.h"
#include "screens/estoque_nota_entrada.h"
#include "screens/ui/estoque_divergencia_ressuprimento.h"
#include "screens/ui/estoque_nota_entrada.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/relogio.h"
#include "support/carga_programa.h"
#include "support/filho_processo.h"
#include "support/gravador_comandos.h"
#include "support/teste_tela.h"
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

using Pedido = InteracaoRoteirizada::Pedido;
using bases::Tipo;

namespace {

// --- Seeds: received items with a lot already at the reserved location and one that is not;
// two divergent replenishment orders of 9 and 10 January and an equal one.

const char* const SementeErp =
    "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD, QT_UNI_RESSUPRIMENTO) VALUES (1, 1001, 'A', 10), (1, 1002, 'B', 10), (1, 1003, 'C', 5);"
    "INSERT INTO EST_PROD_CPL_LOTE (CD_EMP, CD_FILIAL, CD_PROD, NR_LOTE, DT_FABR, DT_VALID) VALUES (1, 1, 1002, 'ND', NULL, '2027-01-01 00:00:00');"
    "INSERT INTO EST_PROD_TRANSF_EST_WMS_SAI (CD_EMP, CD_FILIAL, CD_CTR, CD_PED_WMS) VALUES (1, 1, 5001, 1234), (1, 1, 5002, 1235), (1, 1, 5004, 1237);"
    "INSERT INTO EST_WMS_SAI (CD_PED_WMS, CD_ROTA, CD_DEST_ORIG, NM_DEST_ORIG, CROSSDOCKING, DT_PED, CD_DEPO_ORIG) VALUES "
    "(1234, 5, 2, 'LOJA CENTRO', 0, '2026-01-09 00:00:00', 10), (1235, 5, 2, 'LOJA CENTRO', 0, '2026-01-09 00:00:00', 10),"
    "(1237, 6, 3, 'LOJA BAIRRO', 0, '2026-01-10 15:30:00', 10);"
    "INSERT INTO EST_WMS_SAI_IT (CD_PED_WMS, CD_PROD, QT_PROD) VALUES (1234, 1001, 10), (1234, 1002, 5), (1235, 1003, 20),"
    " (1237, 1001, 3), (1237, 1002, 2);";
// The WMS seed: both entry lines of order 123 (the second with a lot holding a quote, doubled for
// SQL, and a fractional quantity), stock of lot L1 at two locations, the location '99999999'
// registered with type 9, and the three orders in TBSAIDA and TBSAIDAPRODUTO. The lines differ
// from the ERP seed on purpose: 1234/1002 holds 4 where the ERP asks 5, 1237/1001 holds 5 where
// the ERP asks 3, 1237/1002 is absent, and 1235 matches. SAIDA_LEG is filled from TBSAIDAPRODUTO
// by INSERT ... SELECT, so every seeded line is already in the interface exactly once.
const char* const SementeWms =
    "INSERT INTO ENT_WMS (PEDIDO, COD_PROD, LOTE, COD_GRUPO, EMBALAGEM, DESCRICAO, QUANTIDADE_R, FLAG, Documento) VALUES "
    "(123, 1001, 'L1', 1, 100, 'A PARAFUSO', 60, '0', '000777'), (123, 1002, 'L''2', 1, 100, 'B PORCA', 2.5, '0', '000777');"
    "INSERT INTO ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, COD_TIPO, QUANTIDADE, Data_e, Usuario) VALUES "
    "('1001', 'L1', '99999999', 9, 10, '2025-12-18 14:00:00', 'JOAO'), ('1001', 'L1', '01010101', 1, 200, '2025-12-20 09:30:00', 'MARIA');"
    "INSERT INTO Endereco (LOCALIZACAO, COD_TIPO) VALUES ('99999999', 9);"
    "INSERT INTO TBSAIDA (CDSAIDA, DTSAIDA, ROTA, NR_CLI, NM_CLI, CROSSDOCKING) VALUES "
    "(1234, '2026-01-09 00:00:00', 5, 2, 'LOJA CENTRO', 0), (1235, '2026-01-09 00:00:00', 5, 2, 'LOJA CENTRO', 0),"
    "(1237, '2026-01-10 15:30:00', 6, 3, 'LOJA BAIRRO', 0);"
    "INSERT INTO TBSAIDAPRODUTO (CDSAIDA, CDPRODUTO, QTSOLICITADA, EMBALAGEM) VALUES "
    "(1234, 1001, 10, 10), (1234, 1002, 4, 10), (1235, 1003, 20, 5), (1237, 1001, 5, 10);"
    "INSERT INTO SAIDA_LEG (PEDIDO, COD_PROD, QUANTIDADE, ROTA, NR_CLI, NM_CLI, CROSSDOCKING, DT_PEDIDO, EMBALAGEM, DT_INTEGRACAO) "
    "SELECT CDSAIDA, CDPRODUTO, QTSOLICITADA, 5, 2, 'LOJA CENTRO', 0, '2026-01-09 00:00:00', EMBALAGEM, '2026-01-09 08:00:00' FROM TBSAIDAPRODUTO;";

// Fixed server time that relogio() installs on the ERP connection; the retransmission stamps
// DT_CAD of its queue rows with it, which lets the expected queue after a clean run be written out
// literally.
const QDateTime HoraServidor(QDate(2026, 1, 12), QTime(9, 30, 0));

// The two orders the retransmission takes; the children run the same actions without widgets.
[[maybe_unused]] const bool modoLancamento = RegistraModoFilho("lancamento", [](GravadorComandos& g, const QStringList& a) {
    // Exit code 2 when either database cannot be reached; otherwise the child always exits 0, and
    // the parent judges the outcome only from the tables.
    if (!ConectaErp() || !ConectaWms()) return 2;
    // Clears the recorder once connected, so operation numbering, including the kill point
    // RodaFilho passes, starts at the action and not at the connecting.
    g.limpa();
    // Arguments are product, lot and quantity as text; the parent passes "1002", "L'2", "2.5",
    // matching the second seeded entry line.
    IntegraEstoqueProdutoWms(qint32(a.value(0).toInt()), a.value(1), a.value(2).toDouble(), 1);
    return 0;
});
[[maybe_unused]] const bool modoRetransmissao = RegistraModoFilho("retransmissao", [](GravadorComandos& g, const QStringList&) {
    if (!ConectaErp() || !ConectaWms()) return 2;
    g.limpa();
    // Only the two divergent orders are retransmitted; 1235 matches the ERP and stays untouched.
    RetransmitePedidos({1234, 1237});
    return 0;
});

// Erro makes the recorder refuse an operation with an error; Corte makes it drop the link at that
// operation (see falha).
enum class TipoFalha { Erro, Corte };

class SegurancaTelas : public TesteDeTela {
protected:
    void SetUp() override {
        TesteDeTela::SetUp();
        executaErp(SementeErp);
        executaWms(SementeWms);
        // The copies are taken after seeding: restaura copies them back for every run, and
        // violacoesSaidas attaches the WMS copy as wms_semeado to compare against the starting
        // state.
        for (const QString& c : {caminhoErp(), caminhoWms()}) ASSERT_TRUE(QFile::copy(c, c + ".semeado"));
        // A lost link waits a second before it reconnects: not here.
        DefineEspera([](int) {});
    }
    void TearDown() override {
        gravador_.reset();
        // Puts back the default reconnect wait so later tests see the real delay.
        DefineEspera({});
        TesteDeTela::TearDown();
    }
    void restaura() {
        // The recorder goes first, so no armed failure survives into the restored databases.
        gravador_.reset();
        for (const QString& c : {caminhoErp(), caminhoWms()}) {
            // SQLite side files of a broken run are removed too; a leftover hot journal or WAL
            // would be applied to the fresh copy and bring back the interrupted state.
            for (const char* s : {"", "-journal", "-wal", "-shm"}) QFile::remove(c + s);
            ASSERT_TRUE(QFile::copy(c + ".semeado", c));
        }
    }
    // A fresh process as the program leaves it, with a recorder on its connections.
    GravadorComandos& novoProcesso() {
        gravador_.reset();
        // Order matters: the old recorder is dropped, then the process state is reset and loaded
        // as the program loads it, then a new recorder is attached. The returned reference lives
        // until the next novoProcesso or restaura, both of which reset gravador_.
        ReiniciaProcesso();
        CarregaComoPrograma();
        gravador_ = std::make_unique<GravadorComandos>();
        return *gravador_;
    }
    // Called after each screen's carrega(), so it lands on the connection the screen will use.
    static void relogio() { G().ConexaoERP().defineRelogio([] { return HoraServidor; }); }

    // The entry time only as present: the children run on the real clock.
    QString estoque() const {
        // Data_e is compared only as present or absent, and rows are ordered, so a posting made by
        // the test process and one made by a child give the same text.
        return linhasSql(Tipo::Wms, "SELECT COD_PROD, LOTE, LOCALIZACAO, COD_TIPO, QUANTIDADE, DTFAB, DTVENCTO, LOTE_VEZ, Data_e IS NOT NULL, "
                                 "Usuario FROM ESTOQUE ORDER BY COD_PROD, LOTE, LOCALIZACAO");
    }
    // An empty queue gives the empty string, which the repeat checks expect.
    QString filaErp() const { return linhasSql(Tipo::Erp, "SELECT CD_PED_WMS, DT_CAD FROM EST_WMS_SAI_PEND ORDER BY 1"); }
    QString saidasWms() const {
        // One listing tagged L for interface rows, S for order headers (product and quantity 0)
        // and P for order lines, sorted by tag, order and product; a line of order 1234 for
        // product 1002 with quantity 5 reads "P,1234,1002,5".
        return linhasSql(Tipo::Wms, "SELECT 'L', PEDIDO, COD_PROD, QUANTIDADE FROM SAIDA_LEG UNION ALL SELECT 'S', CDSAIDA, 0, 0 FROM TBSAIDA "
                                 "UNION ALL SELECT 'P', CDSAIDA, CDPRODUTO, QTSOLICITADA FROM TBSAIDAPRODUTO ORDER BY 1, 2, 3");
    }
    // Offending rows of the invariants of the replenishment orders, on the databases as they are.
    QStringList violacoesSaidas() const {
        // Both WMS files are attached to the ERP connection, so each check runs through executaErp
        // and can join the live WMS (wms), the seeded WMS (wms_semeado) and the unqualified ERP
        // tables in one query.
        const QString anexos = QStringLiteral("ATTACH DATABASE '%1' AS wms; ATTACH DATABASE '%2' AS wms_semeado;")
                                   .arg(caminhoWms(), caminhoWms() + ".semeado");
        // Each query returns one text column naming an offending row, so an empty result means
        // every invariant holds.
        const char* const verificacoes[] = {
            // Every order the WMS had is still there or queued to be sent again.
            "SELECT 'perdido ' || S.CDSAIDA FROM wms_semeado.TBSAIDA S WHERE NOT EXISTS (SELECT 1 FROM wms.TBSAIDA T WHERE T.CDSAIDA = S.CDSAIDA) "
            "AND NOT EXISTS (SELECT 1 FROM EST_WMS_SAI_PEND P WHERE P.CD_PED_WMS = S.CDSAIDA)",
            "SELECT 'na fila duas vezes ' || CD_PED_WMS FROM EST_WMS_SAI_PEND GROUP BY CD_PED_WMS HAVING COUNT(*) > 1",
            "SELECT 'interface duas vezes ' || PEDIDO || '/' || COD_PROD FROM wms.SAIDA_LEG GROUP BY PEDIDO, COD_PROD HAVING COUNT(*) > 1",
            // A line holds what the WMS had or what the ERP asks, never more.
            "SELECT 'quantidade ' || P.CDSAIDA || '/' || P.CDPRODUTO || ' = ' || P.QTSOLICITADA FROM wms.TBSAIDAPRODUTO P "
            "LEFT JOIN EST_WMS_SAI_IT I ON I.CD_PED_WMS = P.CDSAIDA AND I.CD_PROD = P.CDPRODUTO "
            "LEFT JOIN wms_semeado.TBSAIDAPRODUTO S ON S.CDSAIDA = P.CDSAIDA AND S.CDPRODUTO = P.CDPRODUTO "
            "WHERE P.QTSOLICITADA IS NOT I.QT_PROD AND P.QTSOLICITADA IS NOT S.QTSOLICITADA",
        };
        QStringList r;
        for (const char* v : verificacoes)
            for (const auto& l : executaErp(anexos + QString::fromLatin1(v))) r << l.value(0).toString();
        return r;
    }
    // Wider test: any error dialog, or the "not done" message, counts as the operator having been
    // told.
    bool foiDito() const {
        for (const auto& p : ui.pedidos)
            if (p.tipo == Pedido::Erro || (p.tipo == Pedido::Mensagem && p.texto == "Transação não efetuada!")) return true;
        return false;
    }
    // Narrower test, used where the work was done: only the explicit "not done" message counts as
    // a false report.
    bool naoEfetuadaDita() const {
        for (const auto& p : ui.pedidos)
            if (p.tipo == Pedido::Mensagem && p.texto == "Transação não efetuada!") return true;
        return false;
    }
    // Arms the recorder to fail operation n, the numbering starting at the last limpa().
    static void falha(GravadorComandos& g, TipoFalha tipo, int n) {
        if (tipo == TipoFalha::Erro)
            g.recusa(GravadorComandos::operacao(n));
        else
            g.corta(GravadorComandos::operacao(n));
    }
    static std::string nomeFalha(TipoFalha t) { return t == TipoFalha::Erro ? "erro" : "ligação cortada"; }
    static void informa(const char* chave, const std::string& nome, int quantos) {
        ::testing::Test::RecordProperty(chave, quantos);
        std::printf("%s: %s = %d\n", nome.c_str(), chave, quantos);
    }

    // --- The posting through the screen: order 123 searched, the menu's entry on `linha`.
    // `antes` runs once the screen is ready, right before the posting.
    void lancaPelaTela(int linha, const std::function<void()>& antes = {}) {
        ESTOQUE_NOTA_ENTRADA tela;
        tela.carrega();
        relogio();
        tela.TXT_NR_DOCUMENTO->setText("123");
        tela.Pesquisar();
        // The search must list three grid rows; rows 1 and 2 are the two posting cases in
        // CasosLancamento.
        ASSERT_EQ(tela.grade->Rows(), 3);
        tela.grade->setRow(linha);
        // Scripts the answer to the posting's confirmation question.
        ui.respostasPergunta = {6};
        // Runs after the search, so a limpa() or armed failure here numbers only the posting's
        // operations.
        if (antes) antes();
        // Nothing may escape the menu action, since the screen calls it from a click.
        EXPECT_NO_THROW(tela.ExecutaOpcaoMenuNota(1));
    }
    // --- The retransmission through the screen: a search of 9 and 10 January, every listed order
    // ticked. `reset` tells whether the screen went back to its Limpar state.
    void retransmitePelaTela(const std::function<void()>& antes = {}, bool* reset = nullptr, bool* listou = nullptr) {
        ESTOQUE_DIVERGENCIA_RESSUPRIMENTO tela;
        tela.carrega();
        relogio();
        tela.CboTipoPesq->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt sends only for user choice, so the
        // signal is sent by hand to let the screen switch to its date search.
        emit tela.CboTipoPesq->activated(1);
        tela.Msk_DataInicial->setText("09/01/2026");
        tela.Msk_DataFinal->setText("10/01/2026");
        tela.Pesquisar();
        if (listou) *listou = tela.CmdRetransmitirPedidos->isEnabled();
        // The button is enabled only when the search listed orders; with nothing listed, nothing
        // is clicked and listou reports false.
        if (!tela.CmdRetransmitirPedidos->isEnabled()) return;
        ui.respostasPergunta = {6};
        if (antes) antes();
        EXPECT_NO_THROW(tela.CmdRetransmitirPedidos->click());
        // Back in its Limpar state means the search type returned to its undefined entry and the
        // button is disabled again.
        if (reset) *reset = tela.CboTipoPesq->currentText() == "<< Não definido >>" && !tela.CmdRetransmitirPedidos->isEnabled();
    }
    void envia() {
        EXPECT_TRUE(ConectaErp() && ConectaWms());
        // The sending step that moves queued orders from the ERP into the WMS, the same one the
        // "etapa" child runs.
        GravaWmsSaidaLeg();
    }

    std::unique_ptr<GravadorComandos> gravador_;
};

struct CasoLancamento {
    const char* nome;
    int linha;
};
// Row 1 posts a lot already at the reserved location; row 2 posts a lot not yet in stock.
const CasoLancamento CasosLancamento[] = {{"lote no endereço reservado", 1}, {"lote novo", 2}};

TEST_F(SegurancaTelas, LancamentoFalhaEmCadaOperacao) {
    for (const auto& caso : CasosLancamento) {
        restaura();
        const QString antes = estoque();
        auto& limpo = novoProcesso();
        // The clean run defines both the number of operations to break and the finished stock
        // every broken run must end at.
        lancaPelaTela(caso.linha, [&] { limpo.limpa(); });
        const int total = limpo.operacoes();
        const QString depois = estoque();
        ASSERT_NE(depois, antes) << caso.nome;
        ASSERT_GT(total, 3) << caso.nome;
        for (TipoFalha tipo : {TipoFalha::Erro, TipoFalha::Corte}) {
            int pontos = 0;
            for (int n = 1; n <= total; ++n) {
                const std::string onde = std::string(caso.nome) + ", " + nomeFalha(tipo) + " na operação " + std::to_string(n) + " de " +
                                         std::to_string(total);
                restaura();
                ui.pedidos.clear();
                auto& g = novoProcesso();
                lancaPelaTela(caso.linha, [&] {
                    g.limpa();
                    falha(g, tipo, n);
                });
                const QString agora = estoque();
                EXPECT_EQ(g.falhas(), 1) << onde;
                // Only the untouched or the finished stock is allowed; anything between is a
                // half-done posting.
                EXPECT_TRUE(agora == antes || agora == depois) << onde << ": " << agora.toStdString();
                EXPECT_FALSE(G().ConexaoWMS().emTransacao()) << onde;
                EXPECT_FALSE(G().ConexaoERP().emTransacao()) << onde;
                // Untouched must be reported to the operator; finished must not be reported as
                // failed.
                if (agora == antes) {
                    EXPECT_TRUE(foiDito()) << onde << ": not written, and nobody told";
                } else {
                    EXPECT_FALSE(naoEfetuadaDita()) << onde << ": written, yet told it was not";
                }
                // A clean repeat where it was not done: done once.
                if (agora == antes) {
                    novoProcesso();
                    lancaPelaTela(caso.linha);
                }
                EXPECT_EQ(estoque(), depois) << onde << ", depois de repetir";
                ++pontos;
            }
            informa("pontos_de_falha", std::string("lançamento, ") + caso.nome + ", " + nomeFalha(tipo), pontos);
        }
    }
}

TEST_F(SegurancaTelas, RetransmissaoFalhaEmCadaOperacao) {
    const QString filaAntes = filaErp(), wmsAntes = saidasWms();
    auto& limpo = novoProcesso();
    bool reset = false;
    retransmitePelaTela([&] { limpo.limpa(); }, &reset);
    const int total = limpo.operacoes();
    const QString filaDepois = filaErp(), wmsDepois = saidasWms();
    ASSERT_TRUE(reset);
    // A clean retransmission queues both divergent orders once, stamped with the fixed server
    // time.
    ASSERT_EQ(filaDepois, "1234,2026-01-12 09:30:00;1237,2026-01-12 09:30:00");
    ASSERT_GT(total, 10);
    // What a clean repeat ends with: the WMS holds both orders as the ERP has them, once.
    envia();
    // Reference end state: after the sending, 1234/1002 carries the ERP's 5 instead of the seeded
    // 4.
    const QString wmsFinal = saidasWms();
    ASSERT_TRUE(wmsFinal.contains("P,1234,1002,5")) << wmsFinal.toStdString();

    for (TipoFalha tipo : {TipoFalha::Erro, TipoFalha::Corte}) {
        int pontos = 0, entre = 0;
        for (int n = 1; n <= total; ++n) {
            const std::string onde = nomeFalha(tipo) + " na operação " + std::to_string(n) + " de " + std::to_string(total);
            restaura();
            ui.pedidos.clear();
            auto& g = novoProcesso();
            bool resetada = false;
            retransmitePelaTela(
                [&] {
                    g.limpa();
                    falha(g, tipo, n);
                },
                &resetada);
            const QString fila = filaErp(), wms = saidasWms();
            EXPECT_EQ(g.falhas(), 1) << onde;
            const bool eAntes = fila == filaAntes && wms == wmsAntes, eDepois = fila == filaDepois && wms == wmsDepois;
            // ERP committed first: queued again with the WMS still whole.
            const bool eEntre = fila == filaDepois && wms == wmsAntes;
            EXPECT_TRUE(eAntes || eDepois || eEntre) << onde << ": " << fila.toStdString() << " / " << wms.toStdString();
            entre += eEntre;
            EXPECT_FALSE(G().ConexaoWMS().emTransacao()) << onde;
            EXPECT_FALSE(G().ConexaoERP().emTransacao()) << onde;
            // The screen resets only when the run completed, never on a failure or the in-between
            // state.
            EXPECT_EQ(resetada, eDepois) << onde << ": the screen resets only when done";
            if (eDepois) {
                EXPECT_FALSE(naoEfetuadaDita()) << onde;
            } else {
                EXPECT_TRUE(foiDito()) << onde;
            }
            // The invariants must hold right after every break, whatever state it left.
            EXPECT_TRUE(violacoesSaidas().isEmpty()) << onde << ": " << violacoesSaidas().join("; ").toStdString();

            // The operator's clean repeat: the next sending, a search, what is listed retransmitted, a sending.
            novoProcesso();
            // The repeat first sends whatever the broken run queued, then retransmits whatever the
            // search still lists, if anything, and sends again; every path must end at wmsFinal
            // with the queue drained.
            envia();
            bool listou = false;
            retransmitePelaTela({}, nullptr, &listou);
            envia();
            EXPECT_EQ(saidasWms(), wmsFinal) << onde << ", depois de repetir";
            EXPECT_EQ(filaErp(), "") << onde << ", depois de repetir";
            ++pontos;
        }
        informa("pontos_de_falha", "retransmissão, " + nomeFalha(tipo), pontos);
        // Counts how many break points left the state between the two commits.
        informa("entre_os_commits", "retransmissão, " + nomeFalha(tipo), entre);
    }
}

TEST_F(SegurancaTelas, ProcessoMortoEmCadaOperacaoDoLancamento) {
    const QString antes = estoque();
    // The lot holds a quote, so quoting on the way into the WMS is exercised under every kill.
    const QStringList argumentos{"1002", "L'2", "2.5"};
    const auto limpo = RodaFilho("lancamento", pasta(), 0, argumentos);
    ASSERT_EQ(limpo.codigo, 0) << limpo.erros.toStdString();
    const QString depois = estoque();
    ASSERT_NE(depois, antes);
    ASSERT_GT(limpo.operacoes, 3);
    int mortes = 0;
    for (int ponto = 1; ponto <= limpo.operacoes; ++ponto) {
        restaura();
        const std::string onde = "morto na operação " + std::to_string(ponto) + " de " + std::to_string(limpo.operacoes);
        const auto r = RodaFilho("lancamento", pasta(), ponto, argumentos);
        EXPECT_TRUE(r.morto) << onde << ": " << r.erros.toStdString();
        mortes += r.morto;
        const QString agora = estoque();
        EXPECT_TRUE(agora == antes || agora == depois) << onde << ": " << agora.toStdString();
        // A killed child that wrote nothing is run again cleanly; one that finished is left alone,
        // and both must end at the same stock.
        if (agora == antes) {
            const auto repetido = RodaFilho("lancamento", pasta(), 0, argumentos);
            EXPECT_EQ(repetido.codigo, 0) << onde;
        }
        EXPECT_EQ(estoque().toStdString(), depois.toStdString()) << onde << ", depois de repetir";
    }
    // Every kill point lies inside the clean run's operations, so each child must actually die.
    EXPECT_EQ(mortes, limpo.operacoes);
    informa("processos_mortos", "lançamento", mortes);
}

TEST_F(SegurancaTelas, ProcessoMortoEmCadaOperacaoDaRetransmissaoEDepoisOEnvio) {
    const auto limpo = RodaFilho("retransmissao", pasta(), 0);
    ASSERT_EQ(limpo.codigo, 0) << limpo.erros.toStdString();
    // The clean child queues exactly the two retransmitted orders.
    ASSERT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_SAI_PEND"), 2);
    ASSERT_GT(limpo.operacoes, 10);
    int mortes = 0;
    for (int ponto = 1; ponto <= limpo.operacoes; ++ponto) {
        restaura();
        const std::string onde = "morto na operação " + std::to_string(ponto) + " de " + std::to_string(limpo.operacoes);
        const auto r = RodaFilho("retransmissao", pasta(), ponto);
        EXPECT_TRUE(r.morto) << onde << ": " << r.erros.toStdString();
        mortes += r.morto;
        EXPECT_TRUE(violacoesSaidas().isEmpty()) << onde << ": " << violacoesSaidas().join("; ").toStdString();
        // The sending runs in its own child right after each kill, as the next scheduled sending
        // would.
        const auto envio = RodaFilho("etapa", pasta(), 0, {"GravaWmsSaidaLeg"});
        EXPECT_EQ(envio.codigo, 0) << onde << ": " << envio.erros.toStdString();
        EXPECT_TRUE(violacoesSaidas().isEmpty()) << onde << ", depois do envio: " << violacoesSaidas().join("; ").toStdString();
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_SAI_PEND"), 0) << onde << ", depois do envio";
        // After the sending the queue is empty and the WMS again holds exactly the three seeded
        // orders.
        EXPECT_EQ(contaLinhas(Tipo::Wms, "TBSAIDA"), 3) << onde << ", depois do envio";
    }
    EXPECT_EQ(mortes, limpo.operacoes);
    informa("processos_mortos", "retransmissão", mortes);
}

}  // namespace
