// The operator's tools of the main window: queueing an inbound order again, the replenishment
// release and the address export, through the core routines and through the window's buttons.
#include "console/envio/grava_wms_ent_leg.h"
#include "console/ferramentas.h"
#include "console/ui/frm_vortelo.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/bases_teste.h"
#include "support/gravador_comandos.h"
#include "support/interacao_roteirizada.h"
#include "support/janela_modal.h"
#include "support/reinicio.h"
#include "support/semeadura.h"
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using bases::Tipo;
using Pedido = InteracaoRoteirizada::Pedido;
using Base = GravadorComandos::Base;

namespace {

// Fixed ERP server moment; the queue's DT_CAD and the release's DT_TRANSF are checked against it.
const QDateTime Servidor(QDate(2026, 3, 9), QTime(14, 30, 5));

// Besides the script, whether the ERP had a transaction open when each box was shown.
class InteracaoVigiada : public InteracaoRoteirizada {
public:
    // Gets one entry per mensagem call only; error dialogs add none.
    std::vector<bool> comTransacao;
    // Optional hook run as any message box or error dialog is shown. Tests use it to act on the
    // window while the box is up.
    std::function<void()> aoMostrar;
    void mensagem(IconeMensagem icone, const QString& titulo, const QString& texto) override {
        comTransacao.push_back(G().ConexaoERP().emTransacao());
        if (aoMostrar) aoMostrar();
        InteracaoRoteirizada::mensagem(icone, titulo, texto);
    }
    QString mostraErro(const DadosDialogoErro& d) override {
        if (aoMostrar) aoMostrar();
        return InteracaoRoteirizada::mostraErro(d);
    }
    // Returns the texts of the message boxes asked for, in order, leaving questions and error
    // dialogs out.
    QStringList mensagens() const {
        QStringList r;
        for (const auto& p : pedidos)
            if (p.tipo == Pedido::Mensagem) r << p.texto;
        return r;
    }
};

// A window with a fixed local hour and no tray, so its state does not depend on the machine
// running the tests.
class JanelaFerramentas : public FRM_VORTELO {
protected:
    QTime horaLocal() const override { return QTime(10, 14, 27); }
    bool bandejaDisponivel() const override { return false; }
};

class FerramentasDaJanela : public TesteComBases {
protected:
    void SetUp() override {
        TesteComBases::SetUp();
        // ReiniciaProcesso runs at both ends, so each test starts and leaves with fresh global
        // state.
        ReiniciaProcesso();
        G().CodigoEmpresa = 1;
        os::defineDiretorioPrograma(pasta());
        // Only the ERP clock is pinned here.
        G().ConexaoERP().defineRelogio([] { return Servidor; });
        gravador = std::make_unique<GravadorComandos>();
        // Whether the variable was set, and its value, are kept so TearDown can restore it
        // exactly, including leaving it unset.
        tinhaUnidade_ = qEnvironmentVariableIsSet("VORTELO_UNIDADE_C");
        unidadeAnterior_ = qgetenv("VORTELO_UNIDADE_C");
        unidade.reset(new QTemporaryDir);
        // The address file is written into a temporary folder named through this variable.
        qputenv("VORTELO_UNIDADE_C", QFile::encodeName(unidade->path()));
        // Every test here uses -1 to mean no injected write failure; cases set a line index to
        // make the write fail.
        DefineFalhaGravacaoEndereco(-1);
        // Seeds branches 1 to 3 and inbound orders 90 and 91. Transfer 120 of branch 3 goes to
        // branch 2 and is already linked to WMS order 4567; transfer 121 of branch 1 goes to
        // branch 3 and is unlinked. So 3/120 shows 'LOJA CENTRO' with a WMS line, and 1/121 shows
        // 'LOJA BAIRRO' without one.
        executaErp("INSERT INTO PRC_FILIAL (CD_EMP, CD_FILIAL, NM_FANT) VALUES (1, 1, 'CENTRO'), (1, 2, 'LOJA CENTRO'), "
                   "(1, 3, 'LOJA BAIRRO');"
                   "INSERT INTO EST_WMS_ENT (CD_PED_WMS, CD_DEST_ORIG) VALUES (90, 1), (91, 1);"
                   "INSERT INTO EST_PROD_TRANSF (CD_EMP, CD_FILIAL, CD_CTR, CD_FIL_DEST, TP_TRANSF) VALUES "
                   "(1, 3, 120, 2, 1), (1, 1, 121, 3, 1);"
                   "INSERT INTO EST_PROD_TRANSF_EST_WMS_SAI (CD_EMP, CD_FILIAL, CD_CTR, CD_PED_WMS) VALUES (1, 3, 120, 4567);");
    }
    void TearDown() override {
        // The window is destroyed first, while the recorder and the environment still exist.
        janela.reset();
        gravador.reset();
        DefineFalhaGravacaoEndereco(-1);
        // Restores the variable exactly as SetUp found it.
        if (tinhaUnidade_) qputenv("VORTELO_UNIDADE_C", unidadeAnterior_);
        else qunsetenv("VORTELO_UNIDADE_C");
        os::defineDiretorioPrograma({});
        ReiniciaProcesso();
        TesteComBases::TearDown();
    }
public:
    JanelaFerramentas& carregada() {
        // Each call destroys the previous window and loads a new one.
        janela = std::make_unique<JanelaFerramentas>();
        janela->carrega();
        return *janela;
    }
    // Five rounds of event processing let queued focus changes and posted events settle before the
    // checks.
    static void espera() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    long long naFila(const QString& criterio = {}) const { return contaLinhas(Tipo::Erp, "EST_WMS_ENT_PEND", criterio); }
    QString arquivo() const { return QDir(unidade->path()).filePath("InventEndereco.txt"); }
    QByteArray conteudo() const {
        QFile f(arquivo());
        // Returns a marker rather than empty bytes, so a missing file is told apart from an empty
        // one in failure output.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
    }
    void gravaAntigo() const {
        QFile f(arquivo());
        // An ASSERT inside a void helper only leaves the helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTIGO\r\n");
    }
    // Hidden entries are included so that a leftover temporary file would show.
    QStringList arquivosNaUnidade() const { return QDir(unidade->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
    // valores is appended as SQL text and must be a list of parenthesised tuples.
    void enderecos(const QString& valores) { executaWms("INSERT INTO ENDERECO (LOCALIZACAO) VALUES " + valores); }

    InteracaoVigiada ui;
    std::unique_ptr<GravadorComandos> gravador;
    std::unique_ptr<QTemporaryDir> unidade;
    std::unique_ptr<JanelaFerramentas> janela;

private:
    bool tinhaUnidade_ = false;
    QByteArray unidadeAnterior_;
};

// Surrounding spaces are trimmed and leading zeros accepted, so '  0004567 ' gives 4567 and the
// twenty-digit '...01' gives 1. Signs, separators, hex, inner spaces and Arabic-Indic digits are
// rejected, as is 2147483648, one past the largest qint32.
TEST(NumeroDigitado, SoInteirosNaoNegativosDeTrintaEDoisBits) {
    const std::pair<const char*, std::optional<qint32>> casos[] = {
        {"0", 0},
        {"120", 120},
        {"  0004567 ", 4567},
        {"2147483647", 2147483647},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12a", std::nullopt},
        {"1,5", std::nullopt},
        {"1.5", std::nullopt},
        {"-3", std::nullopt},
        {"+3", std::nullopt},
        {"1 2", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"00000000000000000001", 1},
        {"123'; DELETE FROM EST_WMS_ENT_PEND; --", std::nullopt},
        {"1 OR 1=1", std::nullopt},
        {"\u0661\u0662", std::nullopt},  // digits, but not the ones a number is typed with
        {"0x10", std::nullopt},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(NumeroDigitado(QString::fromUtf8(texto)), esperado) << texto;
}

// Retransmission ------------------------------------------------------------------------------

TEST_F(FerramentasDaJanela, RetransmissaoCasoACaso) {
    // Each case sets whether the order is already queued, the scripted answer and an optional
    // refusal. It also gives the expected queue rows, messages and error dialogs.
    const struct Caso {
        const char* nome;
        qint32 pedido;
        bool jaNaFila;
        int resposta;  // to the question
        std::function<void(GravadorComandos&)> sabota;
        long long filaDepois;  // rows of the order
        QStringList mensagens;
        int erros;
    } casos[] = {
        {"conhecido", 90, false, 6, {}, 1, {"Pedido Retransmitido."}, 0},
        {"desconhecido", 777, false, 6, {}, 0, {"Pedido de entrada não localizado.", "Transação não efetuada!"}, 0},
        {"já na fila", 90, true, 6, {}, 2, {"Pedido Retransmitido."}, 0},
        {"não", 90, false, 7, {}, 0, {}, 0},
        {"inserção recusada", 90, false, 6,
         [](GravadorComandos& g) {
             g.recusa(GravadorComandos::comandoQue(Base::Erp, [](const QString& s) { return s.startsWith("Insert Into EST_WMS_ENT_PEND"); }));
         },
         0, {"Transação não efetuada!"}, 0},
        {"confirmação recusada", 90, false, 6,
         [](GravadorComandos& g) {
             g.recusa(GravadorComandos::quando([](const GravadorComandos::Registro& r) {
                 return r.operacao == GravadorComandos::Operacao::Confirmacao;
             }));
         },
         0, {"Transação não efetuada!"}, 0},
        {"consulta com erro", 90, false, 6,
         [](GravadorComandos& g) {
             g.recusa(GravadorComandos::comandoQue(Base::Erp, [](const QString& s) { return s.contains("From EST_WMS_ENT "); }));
         },
         0, {"Transação não efetuada!"}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executaErp("DELETE FROM EST_WMS_ENT_PEND");
        // An older DT_CAD is used, so MAX(DT_CAD) below can only equal the server moment if a new
        // row was written.
        if (c.jaNaFila) executaErp(QString("INSERT INTO EST_WMS_ENT_PEND (CD_PED_WMS, DT_CAD) VALUES (%1, '2026-01-01 00:00:00')").arg(c.pedido));
        // The ERP connection is closed so the No case can check that the question alone opens
        // nothing.
        G().ConexaoERP().fecha();
        // Old refusals and recorded commands are cleared before this case installs its own
        // sabotage.
        gravador->semFalhas();
        gravador->limpa();
        if (c.sabota) c.sabota(*gravador);
        ui.pedidos.clear();
        ui.comTransacao.clear();
        ui.respostasPergunta = {c.resposta};

        // Returns true only when the queue grew. 'já na fila' goes from 1 to 2, giving true;
        // 'desconhecido' stays at 0, giving false; a refused insert or commit leaves 0.
        EXPECT_EQ(RetransmitePedido(c.pedido), c.filaDepois > (c.jaNaFila ? 1 : 0));

        ASSERT_GE(ui.pedidos.size(), 1u);
        EXPECT_EQ(ui.pedidos[0].tipo, Pedido::Pergunta);
        EXPECT_EQ(ui.pedidos[0].texto, "Deseja fazer a retransmição do pedido?");
        EXPECT_FALSE(ui.pedidos[0].padraoNao);
        EXPECT_EQ(ui.mensagens(), c.mensagens);
        EXPECT_EQ(ui.quantos(Pedido::Erro), c.erros);
        // Every message box came after the transaction had closed, including the failure messages.
        for (bool t : ui.comTransacao) EXPECT_FALSE(t) << "no box while the transaction is open";
        EXPECT_FALSE(G().ConexaoERP().emTransacao());
        EXPECT_EQ(naFila(QString("CD_PED_WMS = %1").arg(c.pedido)), c.filaDepois);
        // The whole queue equals the order's rows, so no other order was queued.
        EXPECT_EQ(naFila(), c.filaDepois);
        // 7 is the No answer; the check below shows nothing runs and the connection stays closed.
        if (c.resposta == 7) {
            EXPECT_EQ(gravador->operacoes(), 0) << "nothing sent after No";
            EXPECT_FALSE(G().ConexaoERP().estaAberta());
        }
        if (c.filaDepois > (c.jaNaFila ? 1 : 0)) {
            EXPECT_EQ(valorSql(Tipo::Erp, "SELECT MAX(DT_CAD) FROM EST_WMS_ENT_PEND").toString(), "2026-03-09 14:30:05")
                << "the server's moment";
            // The typed number never became SQL text.
            for (const QString& s : gravador->comandos(Base::Erp)) EXPECT_FALSE(s.contains("90")) << s.toStdString();
        }
    }
}

// Order 90 is recreated with two items. It is queued once by the seeding and once by the
// retransmission, yet one sending run writes each item once and empties both queue rows.
TEST_F(FerramentasDaJanela, PedidoRetransmitidoDuasVezesSaiUmaVezPorItem) {
    PedidoEntrada p;
    p.numero = 90;
    p.itens = {ItemEntrada{1, "A"}, ItemEntrada{2, "B"}};
    executaErp("DELETE FROM EST_WMS_ENT WHERE CD_PED_WMS = 90;" + SqlProdutos(2) + SqlPedidoEntrada(p));
    ASSERT_EQ(naFila(), 1);
    ASSERT_TRUE(RetransmitePedido(90));
    ASSERT_EQ(naFila(), 2);
    ASSERT_TRUE(ConectaWms());
    EXPECT_TRUE(GravaWmsEntLeg());
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_LEG", "PEDIDO = 90"), 2);
    EXPECT_EQ(naFila(), 0);
}

// Release -------------------------------------------------------------------------------------

TEST_F(FerramentasDaJanela, SolicitacaoJaEnviadaAoWmsNaoSeGrava) {
    // Branch 3, transfer 120 is already linked to WMS order 4567. The lookup shows that number
    // padded to seven digits, locks both boxes and keeps Gravar off, all without showing a box.
    JanelaFerramentas& j = carregada();
    j.CmdSolicitacao->click();
    j.TXT_FILIAL_ORIGEM->setText("3");
    j.TXT_CD->setText("120");
    // Invoked directly to run the leave handler without moving focus.
    QMetaObject::invokeMethod(&j, "TXT_CD_LostFocus", Qt::DirectConnection);
    EXPECT_EQ(j.LBL_NM_FANT->text(), "LOJA CENTRO");
    EXPECT_EQ(j.LBL_INF_INT_WMS->text(), "Ordem serviço WMS.: 0004567");
    EXPECT_FALSE(j.TXT_FILIAL_ORIGEM->isEnabled());
    EXPECT_FALSE(j.TXT_CD->isEnabled());
    EXPECT_FALSE(j.CmdGravar->isEnabled());
    EXPECT_TRUE(ui.pedidos.empty());
    // Every ERP command touching the transfer tables binds its values instead of writing them into
    // the text.
    for (const QString& s : gravador->comandos(Base::Erp)) {
        if (!s.contains("EST_PROD_TRANSF")) continue;
        EXPECT_FALSE(s.contains("120")) << "bound, not written in: " << s.toStdString();
        EXPECT_TRUE(s.contains("CD_FILIAL = ?")) << s.toStdString();
    }

    // Opened again: waiting for typing, without the last lookup's WMS line.
    j.CmdFechar->click();
    // Fechar hides the release panel; reopening it must clear what the previous lookup filled.
    EXPECT_TRUE(j.PFSolicitacao->isHidden());
    j.CmdSolicitacao->click();
    EXPECT_EQ(j.LBL_INF_INT_WMS->text(), "");
    EXPECT_EQ(j.LBL_NM_FANT->text(), "");
    EXPECT_EQ(j.TXT_CD->text(), "");
    EXPECT_TRUE(j.TXT_FILIAL_ORIGEM->isEnabled());
    EXPECT_TRUE(j.TXT_CD->isEnabled());
    EXPECT_FALSE(j.CmdGravar->isEnabled());
}

TEST_F(FerramentasDaJanela, SolicitacaoLiberadaFechaOPainel) {
    JanelaFerramentas& j = carregada();
    j.CmdSolicitacao->click();
    // Branch ' 1 ' is trimmed. Transfer 121 goes to branch 3, so the name is 'LOJA BAIRRO' and
    // there is no WMS line.
    j.TXT_FILIAL_ORIGEM->setText(" 1 ");
    j.TXT_CD->setText("121");
    QMetaObject::invokeMethod(&j, "TXT_CD_LostFocus", Qt::DirectConnection);
    EXPECT_EQ(j.LBL_NM_FANT->text(), "LOJA BAIRRO");
    EXPECT_EQ(j.LBL_INF_INT_WMS->text(), "");
    ASSERT_TRUE(j.CmdGravar->isEnabled());

    // Answering No to the save question writes nothing and keeps the panel.
    ui.respostasPergunta = {7};
    j.CmdGravar->click();
    EXPECT_FALSE(j.PFSolicitacao->isHidden()) << "No leaves it as it was";
    EXPECT_EQ(valorSql(Tipo::Erp, "SELECT TP_TRANSF FROM EST_PROD_TRANSF WHERE CD_FILIAL = 1 AND CD_CTR = 121").toInt(), 1);

    ui.pedidos.clear();
    // The second click saves: first the question, then the success message.
    j.CmdGravar->click();
    ASSERT_EQ(ui.pedidos.size(), 2u);
    EXPECT_EQ(ui.pedidos[0].texto, "Deseja salvar o registro atual?");
    EXPECT_FALSE(ui.pedidos[0].padraoNao);
    EXPECT_EQ(ui.pedidos[1].titulo, "Informação");
    EXPECT_EQ(ui.pedidos[1].texto, "Transacao efetuada com sucesso.");
    const auto linha = executaErp("SELECT TP_TRANSF, DT_TRANSF FROM EST_PROD_TRANSF WHERE CD_FILIAL = 1 AND CD_CTR = 121");
    ASSERT_EQ(linha.size(), 1);
    // TP_TRANSF goes from 1 to 0, and DT_TRANSF takes the server date at midnight.
    EXPECT_EQ(linha[0][0].toInt(), 0);
    EXPECT_EQ(linha[0][1].toString(), "2026-03-09 00:00:00") << "the server's day, without the time";
    EXPECT_EQ(valorSql(Tipo::Erp, "SELECT TP_TRANSF FROM EST_PROD_TRANSF WHERE CD_FILIAL = 3").toInt(), 1) << "only that one";
    // Saving closes the panel and gives the frame and the timer back.
    EXPECT_TRUE(j.PFSolicitacao->isHidden());
    EXPECT_TRUE(j.Frame1->isEnabled());
    EXPECT_TRUE(j.TIMER_VERIF->isActive());
}

// An UPDATE is refused: one failure message appears and the panel stays as it was. Gravar stays
// on, the frame stays off and the timer stays stopped while the panel is open; the row keeps
// TP_TRANSF 1.
TEST_F(FerramentasDaJanela, LiberacaoRecusadaDeixaOPainelAberto) {
    JanelaFerramentas& j = carregada();
    j.CmdSolicitacao->click();
    j.TXT_FILIAL_ORIGEM->setText("1");
    j.TXT_CD->setText("121");
    QMetaObject::invokeMethod(&j, "TXT_CD_LostFocus", Qt::DirectConnection);
    ASSERT_TRUE(j.CmdGravar->isEnabled());
    gravador->recusa(GravadorComandos::comandoQue(Base::Erp, [](const QString& s) { return s.startsWith("UPDATE EST_PROD_TRANSF"); }));
    j.CmdGravar->click();
    EXPECT_EQ(ui.mensagens(), QStringList{"Transação não efetuada!"});
    EXPECT_FALSE(j.PFSolicitacao->isHidden());
    EXPECT_TRUE(j.CmdGravar->isEnabled());
    EXPECT_FALSE(j.Frame1->isEnabled());
    EXPECT_FALSE(j.TIMER_VERIF->isActive());
    EXPECT_EQ(valorSql(Tipo::Erp, "SELECT TP_TRANSF FROM EST_PROD_TRANSF WHERE CD_FILIAL = 1 AND CD_CTR = 121").toInt(), 1);
}

TEST_F(FerramentasDaJanela, ConsultaComErroNaoMudaOPainel) {
    JanelaFerramentas& j = carregada();
    j.CmdSolicitacao->click();
    j.TXT_FILIAL_ORIGEM->setText("3");
    j.TXT_CD->setText("120");
    // The lookup of the WMS order fails: whether it went to the WMS is unknown.
    gravador->recusa(GravadorComandos::comandoQue(Base::Erp, [](const QString& s) { return s.contains("From EST_PROD_TRANSF_EST_WMS_SAI"); }));
    QMetaObject::invokeMethod(&j, "TXT_CD_LostFocus", Qt::DirectConnection);
    EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
    EXPECT_TRUE(j.TXT_CD->isEnabled());
    EXPECT_FALSE(j.CmdGravar->isEnabled());
    EXPECT_EQ(j.LBL_NM_FANT->text(), "");
}

// Typed input: a warning that says what to type, and nothing opened or sent.
TEST_F(FerramentasDaJanela, TextoDigitadoQueNaoENumeroNaoChegaABase) {
    // Each text is tried in each of the three boxes, through the button or the leave handler that
    // checks that box.
    const char* ruins[] = {"", "  ", "12a", "1,5", "1.5", "-3", "99999999999", "2147483648",
                           "123'; DELETE FROM EST_WMS_ENT_PEND; --", "1 OR 1=1", "\u0661\u0662"};
    const long long fila = naFila();
    JanelaFerramentas& j = carregada();
    for (const char* texto : ruins) {
        const QString t = QString::fromUtf8(texto);
        // A blank TXT_CD, unlike the other two boxes, shows no warning.
        const bool vazio = t.trimmed().isEmpty();
        struct Caixa {
            const char* nome;
            std::function<void()> prepara, age;
            QString oQueDigitar;
            bool vazioAvisa;
        } caixas[] = {
            {"TXT_PEDIDO_WMS", [&] { j.CMD_REENVIA_PED_WMS->click(); j.TXT_PEDIDO_WMS->setText(t); },
             [&] { j.CMD_PED_WMS_OK->click(); }, DigitarPedido, true},
            {"TXT_FILIAL_ORIGEM", [&] { j.CmdSolicitacao->click(); j.TXT_FILIAL_ORIGEM->setText(t); j.TXT_CD->setText("120"); },
             [&] { QMetaObject::invokeMethod(&j, "TXT_CD_LostFocus", Qt::DirectConnection); }, DigitarFilial, true},
            // An empty TXT_CD is left alone, as a replenishment not found.
            {"TXT_CD", [&] { j.CmdSolicitacao->click(); j.TXT_FILIAL_ORIGEM->setText("3"); j.TXT_CD->setText(t); },
             [&] { QMetaObject::invokeMethod(&j, "TXT_CD_LostFocus", Qt::DirectConnection); }, DigitarRessuprimento, false},
        };
        for (const Caixa& c : caixas) {
            SCOPED_TRACE(std::string(c.nome) + " <" + texto + ">");
            // Both connections are closed, so the check that the ERP stays closed proves nothing
            // opened it.
            G().ConexaoERP().fecha();
            G().ConexaoWMS().fecha();
            c.prepara();
            ui.pedidos.clear();
            gravador->limpa();
            c.age();
            if (vazio && !c.vazioAvisa) {
                EXPECT_TRUE(ui.pedidos.empty());
            } else {
                ASSERT_EQ(ui.pedidos.size(), 1u);
                EXPECT_EQ(ui.pedidos[0].tipo, Pedido::Mensagem);
                EXPECT_EQ(ui.pedidos[0].titulo, "Advertência");
                // The warning names what to type for that box.
                EXPECT_TRUE(ui.pedidos[0].texto.contains(c.oQueDigitar)) << ui.pedidos[0].texto.toStdString();
            }
            EXPECT_EQ(gravador->operacoes(), 0);
            EXPECT_FALSE(G().ConexaoERP().estaAberta());
            EXPECT_EQ(naFila(), fila);
            EXPECT_TRUE(j.TXT_CD->isEnabled());
            EXPECT_FALSE(j.CmdGravar->isEnabled());
            // Both close buttons are clicked, one for each panel the cases open.
            j.CmdFechar->click();
            j.CMD_PED_WMS_CANCELAR->click();
        }
    }
}

// The boxes of the release panel as the operator uses them: selected on entering, only digits,
// comma and point typed, the lookup once on leaving, "Fec&har" in one click.
TEST_F(FerramentasDaJanela, CaixasDoPainelDeLiberacaoComoOOperador) {
    JanelaFerramentas& j = carregada();
    // The window is shown and active so that focus moves as it would for the operator.
    j.show();
    esperaAtiva(&j);
    j.CmdSolicitacao->click();
    espera();
    ASSERT_EQ(QApplication::focusWidget(), j.TXT_FILIAL_ORIGEM);
    // Keys are typed one by one into the origin box. The letter, minus, semicolon and quote are
    // dropped, leaving '3,.'.
    for (QChar c : QString("3a-,.;'")) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(j.TXT_FILIAL_ORIGEM, &k);
    }
    EXPECT_EQ(j.TXT_FILIAL_ORIGEM->text(), "3,.");
    // A comma passes the keys, not the check: the warning, and the lookup once.
    j.TXT_CD->setFocus(Qt::TabFocusReason);
    espera();
    // Entering a box paints its background light yellow.
    EXPECT_EQ(j.TXT_CD->palette().color(QPalette::Base), QColor(255, 255, 128));
    j.TXT_CD->setText("120");
    int avisosDuranteAviso = 0;
    // While the warning is up, a focus-out caused by window activation reaches TXT_CD. It must not
    // start a second check: that would record a box before this one, making the count above zero.
    ui.aoMostrar = [&] {
        // The box loses the window's activation while a box is shown; that is no leaving.
        QFocusEvent saida(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(j.TXT_CD, &saida);
        espera();
        avisosDuranteAviso = int(ui.pedidos.size());
    };
    // Tabbing out of TXT_CD runs the check, and '3,.' fails as a branch number.
    j.CmdFechar->setFocus(Qt::TabFocusReason);
    espera();
    ui.aoMostrar = {};
    ASSERT_EQ(ui.pedidos.size(), 1u);
    EXPECT_EQ(avisosDuranteAviso, 0);
    EXPECT_TRUE(ui.pedidos[0].texto.contains(DigitarFilial));
    EXPECT_EQ(QApplication::focusWidget(), j.TXT_FILIAL_ORIGEM) << "back where the mistake is";

    // Mended, leaving TXT_CD looks the replenishment up.
    j.TXT_FILIAL_ORIGEM->setText("3");
    // Entering and leaving TXT_CD again runs the lookup once; no new box is added.
    j.TXT_CD->setFocus(Qt::TabFocusReason);
    espera();
    j.CmdFechar->setFocus(Qt::TabFocusReason);
    espera();
    EXPECT_EQ(j.LBL_NM_FANT->text(), "LOJA CENTRO");
    EXPECT_EQ(ui.pedidos.size(), 1u);

    // With a wrong number in TXT_CD, a click on "Fec&har" closes without a warning in between.
    j.CmdFechar->click();
    j.CmdSolicitacao->click();
    j.TXT_FILIAL_ORIGEM->setText("3");
    j.TXT_CD->setFocus(Qt::TabFocusReason);
    j.TXT_CD->setText("12x");
    espera();
    ui.pedidos.clear();
    // Focus arrives by mouse, as in a real click on 'Fec&har'. No warning comes between leaving
    // TXT_CD and the close.
    j.CmdFechar->setFocus(Qt::MouseFocusReason);
    espera();
    j.CmdFechar->click();
    espera();
    EXPECT_TRUE(ui.pedidos.empty());
    EXPECT_TRUE(j.PFSolicitacao->isHidden());
    EXPECT_TRUE(j.TIMER_VERIF->isActive());

    // A click into a box keeps the selection its entering made: what is typed replaces the text.
    j.CmdSolicitacao->click();
    espera();
    j.TXT_FILIAL_ORIGEM->setText("3");
    j.TXT_CD->setText("99");
    // A click in the middle of the box after entering it keeps the selection, so the typed keys
    // replace '99'.
    QTest::mouseClick(j.TXT_CD, Qt::LeftButton, {}, QPoint(j.TXT_CD->width() / 2, j.TXT_CD->height() / 2));
    QTest::keyClicks(j.TXT_CD, "120");
    EXPECT_EQ(j.TXT_CD->text(), "120");
    j.CmdFechar->click();
}

// The timer and the frame ---------------------------------------------------------------------

TEST_F(FerramentasDaJanela, AgendaEQuadroEmCadaSequencia) {
    // Checks which sequences of opening and closing the panels and exporting leave the check timer
    // running and Frame1 enabled.
    enderecos("('A1'), ('A2')");
    struct Passo {
        const char* nome;
        std::function<void(JanelaFerramentas&)> faz;
    };
    const Passo abreR{"abre retransmissão", [](JanelaFerramentas& j) { j.CMD_REENVIA_PED_WMS->click(); }};
    const Passo fechaR{"fecha retransmissão", [](JanelaFerramentas& j) { j.CMD_PED_WMS_CANCELAR->click(); }};
    const Passo abreS{"abre liberação", [](JanelaFerramentas& j) { j.CmdSolicitacao->click(); }};
    const Passo fechaS{"fecha liberação", [](JanelaFerramentas& j) { j.CmdFechar->click(); }};
    const Passo exporta{"exporta", [](JanelaFerramentas& j) { j.CmdGerarAqEndereco->click(); }};
    const Passo retransmite{"retransmite", [](JanelaFerramentas& j) { j.TXT_PEDIDO_WMS->setText("90"); j.CMD_PED_WMS_OK->click(); }};
    // Traced: an open retransmission panel stops the timer but keeps Frame1, and the release panel
    // also disables Frame1. The timer returns only when no panel stays open. So {abreR, abreS,
    // fechaS} gives timer off and frame on, and an export with retransmission open leaves the
    // timer off.
    const struct {
        std::vector<Passo> passos;
        bool timer, frame1;
    } casos[] = {
        {{abreR}, false, true},
        {{abreR, retransmite}, false, true},
        {{abreR, fechaR}, true, true},
        {{abreS}, false, false},
        {{abreS, fechaS}, true, true},
        {{abreR, abreS}, false, false},
        {{abreR, abreS, fechaS}, false, true},
        {{abreR, abreS, fechaS, fechaR}, true, true},
        {{exporta}, true, true},
        {{abreR, exporta}, false, true},
        {{abreR, exporta, fechaR}, true, true},
    };
    for (const auto& c : casos) {
        std::string nome;
        for (const Passo& p : c.passos) nome += std::string(p.nome) + "; ";
        SCOPED_TRACE(nome);
        // Each case uses a fresh window.
        JanelaFerramentas& j = carregada();
        for (const Passo& p : c.passos) p.faz(j);
        EXPECT_EQ(j.TIMER_VERIF->isActive(), c.timer);
        EXPECT_EQ(j.Frame1->isEnabled(), c.frame1);
    }
}

// Each way out of the export: what the window was meanwhile and what it is after.
TEST_F(FerramentasDaJanela, ExportacaoDevolveAJanelaEmTodaSaida) {
    struct {
        const char* nome;
        std::function<void(FerramentasDaJanela&)> prepara;
        QStringList mensagens;
        int erros;
    } casos[] = {
        {"com endereços", [](FerramentasDaJanela& t) { t.enderecos("('A1'), ('A2')"); }, {}, 0},
        {"tabela vazia", [](FerramentasDaJanela&) {}, {"Nenhum produto encontrado."}, 0},
        {"consulta com erro",
         [](FerramentasDaJanela& t) {
             t.enderecos("('A1')");
             t.gravador->recusa(GravadorComandos::comandoQue(Base::Wms, [](const QString& s) { return s.contains("From ENDERECO"); }));
         },
         {}, 1},
        {"sem a pasta",
         [](FerramentasDaJanela& t) {
             t.enderecos("('A1')");
             // Points the variable at a folder that does not exist.
             qputenv("VORTELO_UNIDADE_C", QFile::encodeName(t.unidade->path() + "/nao_existe"));
         },
         {"Caminho de geração do arquivo não informado."}, 0},
        {"gravação falha", [](FerramentasDaJanela& t) { t.enderecos("('A1'), ('A2')"); DefineFalhaGravacaoEndereco(1); }, {}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executaWms("DELETE FROM ENDERECO");
        // The environment, the write failure and the refusals are reset for each case, since
        // earlier cases change them.
        qputenv("VORTELO_UNIDADE_C", QFile::encodeName(unidade->path()));
        DefineFalhaGravacaoEndereco(-1);
        gravador->semFalhas();
        JanelaFerramentas& j = carregada();
        c.prepara(*this);
        ui.pedidos.clear();
        std::vector<bool> durante;
        // The error dialog puts the arrow back itself: the pointer is looked at while the file is written.
        auto olha = [&](bool ponteiro) {
            // Records true if anything meant to be off during the export is on: the frame, the
            // timer, any of the five buttons, or, on progress updates only, a pointer other than
            // the hourglass.
            durante.push_back(j.Frame1->isEnabled() || j.TIMER_VERIF->isActive() || j.CmdSolicitacao->isEnabled() ||
                              j.CmdReconferir->isEnabled() || j.CmdGerarAqEndereco->isEnabled() || j.CMD_IMPORT->isEnabled() ||
                              j.CmdRetransmitirPedido->isEnabled() || (ponteiro && ui.ponteiro != Ponteiro::Ampulheta));
        };
        ui.aoMostrar = [&] { olha(false); };
        // Progress changes fire while rows are written, so the state is checked in the middle of
        // the export.
        auto ligacao = QObject::connect(&Painel(), &PainelPrincipal::progressoMudou, [&] { olha(true); });
        j.CmdGerarAqEndereco->click();
        QObject::disconnect(ligacao);
        ui.aoMostrar = {};
        // At least one check ran, either from a box or from a progress change.
        EXPECT_FALSE(durante.empty());
        for (bool algoLigado : durante) EXPECT_FALSE(algoLigado) << "frame, timer, buttons and pointer off meanwhile";
        EXPECT_EQ(ui.mensagens(), c.mensagens);
        EXPECT_EQ(ui.quantos(Pedido::Erro), c.erros);
        EXPECT_TRUE(j.Frame1->isEnabled());
        EXPECT_TRUE(j.TIMER_VERIF->isActive());
        for (QPushButton* b : {j.CmdSolicitacao, j.CmdReconferir, j.CmdGerarAqEndereco, j.CMD_IMPORT, j.CmdRetransmitirPedido})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(Painel().ferramentasHabilitadas());
        EXPECT_TRUE(Painel().importarHabilitado());
        EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
    }
}

// Address export ------------------------------------------------------------------------------

TEST_F(FerramentasDaJanela, ArquivoDeEnderecosByteABytePorCimaDoAntigo) {
    // Eight locations: padded, null, blank, accented with the euro sign, one starting with a
    // character outside Windows-1252, a long number and a lowercase one.
    enderecos("(' 02 '), ('01'), (NULL), ('   '), ('AÇO-€'), ('\U0001F600X'), ('b1'), ('99999999')");
    gravaAntigo();
    ASSERT_TRUE(ConectaBasesEndereco());
    GeraArquivoEndereco();
    // The two empty lines come first, and 'b1' follows 'AÇO-€'. The character outside the code
    // page is written as '?'.
    EXPECT_EQ(conteudo(), QByteArray("\r\n\r\n01\r\n02\r\n99999999\r\nA\xC7O-\x80\r\nb1\r\n?X\r\n"))
        << "trimmed, ascending, CR LF, Windows-1252, no byte-order mark, an empty line for a null or blank location";
    // Only the final file is left in the folder, with no temporary file beside it.
    EXPECT_EQ(arquivosNaUnidade(), QStringList{"InventEndereco.txt"});
    EXPECT_EQ(Painel().texto(Saida::LBL_INF), "Arquivo gerado com sucesso.");
    EXPECT_EQ(Painel().texto(Saida::LBL_NR_REGISTRO), "");
    EXPECT_EQ(Painel().progressoValor(), 0);
    // The bar's maximum is the eight rows read, and its value returns to 0 at the end.
    EXPECT_EQ(Painel().progressoMaximo(), 8);
    EXPECT_TRUE(ui.pedidos.empty());
    // ArquivoEndereco is the file inside the folder the variable names.
    EXPECT_EQ(ArquivoEndereco(), arquivo());
}

// An empty ENDERECO table shows the message and writes nothing. It neither creates a file nor
// overwrites one already there.
TEST_F(FerramentasDaJanela, TabelaVaziaNaoTocaNoArquivo) {
    ASSERT_TRUE(ConectaBasesEndereco());
    GeraArquivoEndereco();
    EXPECT_EQ(ui.mensagens(), QStringList{"Nenhum produto encontrado."});
    EXPECT_TRUE(arquivosNaUnidade().isEmpty()) << "no file written";
    gravaAntigo();
    ui.pedidos.clear();
    GeraArquivoEndereco();
    EXPECT_EQ(conteudo(), "ANTIGO\r\n");
    EXPECT_EQ(ui.mensagens(), QStringList{"Nenhum produto encontrado."});
}

// A write failure reaches the error dialog once, leaves the old file as it was, and leaves no
// extra file in the folder.
TEST_F(FerramentasDaJanela, FalhasDoArquivoGuardamOAntigo) {
    enderecos("('A1'), ('A2'), ('A3')");
    ASSERT_TRUE(ConectaBasesEndereco());
    struct {
        const char* nome;
        std::function<void(FerramentasDaJanela&)> prepara;
        const char* motivo;  // in the dialog's description
    } casos[] = {
        {"disco cheio na terceira linha", [](FerramentasDaJanela&) { DefineFalhaGravacaoEndereco(2); }, "No space left on device"},
        {"no lugar do arquivo uma pasta",
         [](FerramentasDaJanela& t) {
             QFile::remove(t.arquivo());
             QDir(t.unidade->path()).mkdir("InventEndereco.txt");
         },
         "directory"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        DefineFalhaGravacaoEndereco(-1);
        // Removes the directory made by the second case; in the first case it does nothing.
        QDir(unidade->path()).rmdir("InventEndereco.txt");
        gravaAntigo();
        c.prepara(*this);
        const QStringList antes = arquivosNaUnidade();
        ui.pedidos.clear();
        // The scripted answer asks to repeat, yet the dialog comes only once.
        ui.respostasErro = {"REPETIR"};
        GeraArquivoEndereco();
        ASSERT_EQ(ui.quantos(Pedido::Erro), 1) << "not repeated, whatever the answer";
        const DadosDialogoErro& e = ui.ultimo(Pedido::Erro)->erro;
        EXPECT_TRUE(e.detalhe.contains(arquivo())) << e.detalhe.toStdString();
        EXPECT_TRUE(e.detalhe.contains(c.motivo, Qt::CaseInsensitive)) << e.detalhe.toStdString();
        EXPECT_TRUE(ui.mensagens().isEmpty());
        EXPECT_EQ(arquivosNaUnidade(), antes) << "no temporary file left";
        // In the directory case there is no file to compare.
        if (QFileInfo(arquivo()).isFile()) {
            EXPECT_EQ(conteudo(), "ANTIGO\r\n");
        }
        EXPECT_NE(Painel().texto(Saida::LBL_INF), "Arquivo gerado com sucesso.");
        EXPECT_EQ(Painel().progressoValor(), 0);
    }
}

TEST_F(FerramentasDaJanela, PastaSemPermissaoVaiAoDialogoDeErro) {
    // Root ignores the permission bits, so this case cannot fail there.
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    enderecos("('A1')");
    gravaAntigo();
    ASSERT_TRUE(ConectaBasesEndereco());
    // The folder is left readable and enterable but not writable.
    QFile::setPermissions(unidade->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    GeraArquivoEndereco();
    // Permissions are restored before any ASSERT can leave, so the temporary folder can still be
    // removed.
    QFile::setPermissions(unidade->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(ui.quantos(Pedido::Erro), 1);
    EXPECT_TRUE(ui.ultimo(Pedido::Erro)->erro.detalhe.contains(arquivo()));
    EXPECT_EQ(conteudo(), "ANTIGO\r\n");
    EXPECT_EQ(arquivosNaUnidade(), QStringList{"InventEndereco.txt"});
}

}  // namespace
