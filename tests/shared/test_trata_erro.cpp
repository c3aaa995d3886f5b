/*
 * Tests TrataErro, the message boxes, the Yes/No question and the pointer helpers through a
 * scripted interaction object that records each request and hands out queued answers. For
 * TrataErro, the tests cover how the chosen answer decides the return value and the pointer, what
 * text the dialog shows for each error number, and how ABORTAR ends the program by throwing
 * ProgramaEncerrado. With real databases, they also check how it rolls back an open ERP
 * transaction before the dialog. Global state is reset around every test so that G() values never
 * carry over.
 */
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/trata_erro.h"
#include "support/bases_teste.h"
#include "support/interacao_roteirizada.h"

using Pedido = InteracaoRoteirizada::Pedido;

namespace {

// Builds an error record with the given number; the description and origin have defaults, so most
// tests vary only the number.
db::ErroInfo erroDe(std::int32_t numero, const QString& descricao = QStringLiteral("falhou"),
                    const QString& origem = db::OrigemProvedor) {
    db::ErroInfo e;
    e.numero = numero;
    e.origem = origem;
    e.descricao = descricao;
    return e;
}

class TrataErroTeste : public ::testing::Test {
protected:
    // Resetting in both SetUp and TearDown keeps G() values such as RespostaErro and UltimoSQL
    // from one test out of the next.
    void SetUp() override { ReiniciaEstado(); }
    void TearDown() override { ReiniciaEstado(); }
    // Lives for the whole test and records every dialog, message, question and pointer change that
    // the routines under test request.
    InteracaoRoteirizada ui;
};

TEST_F(TrataErroTeste, Erro438VoltaFalsoSemDialogo) {
    ui.ponteiro = Ponteiro::Ampulheta;
    G().RespostaErro = QStringLiteral("REPETIR");
    // Error 438 is handled before anything else. Even with all three flags true, TrataErro returns
    // false with no dialog, leaves the pointer and RespostaErro as they were, and skips the ERP
    // rollback.
    EXPECT_FALSE(TrataErro(erroDe(438), true, true, true)) << "not even the ERP rollback is tried";
    EXPECT_TRUE(ui.pedidos.empty());
    EXPECT_EQ(ui.ponteiro, Ponteiro::Ampulheta);
    EXPECT_EQ(G().RespostaErro, "REPETIR");
}

TEST_F(TrataErroTeste, ResultadoEPonteiroPorResposta) {
    struct Caso {
        QString resposta;
        bool resultado;
        Ponteiro ponteiro;
    };
    // Only REPETIR returns true and puts the hourglass back. Every other answer, including an
    // unknown one, returns false and leaves the normal pointer, and all four are stored in
    // G().RespostaErro.
    const Caso casos[] = {
        {QStringLiteral("REPETIR"), true, Ponteiro::Ampulheta},
        {QStringLiteral("CANCELAR"), false, Ponteiro::Normal},
        {QStringLiteral("CONEXAO"), false, Ponteiro::Normal},
        {QStringLiteral("QUALQUER"), false, Ponteiro::Normal},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta.toStdString());
        // Requests and pointer are reset each round, so each case counts exactly one error dialog
        // and no end request.
        ui.pedidos.clear();
        ui.ponteiro = Ponteiro::Ampulheta;
        ui.respostasErro = {c.resposta};
        EXPECT_EQ(TrataErro(erroDe(5), true, false, false), c.resultado);
        EXPECT_EQ(ui.ponteiro, c.ponteiro);
        EXPECT_EQ(G().RespostaErro, c.resposta);
        EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
        EXPECT_EQ(ui.quantos(Pedido::Encerramento), 0);
    }
}

TEST_F(TrataErroTeste, DialogoAbreComPonteiroNormalERespostaCancelar) {
    ui.ponteiro = Ponteiro::Ampulheta;
    G().RespostaErro = QStringLiteral("REPETIR");
    bool verificado = false;
    // Runs while the dialog is open. By then the pointer is already normal and RespostaErro is
    // preset to CANCELAR, so a dialog closed without a button choice reads as cancel.
    ui.duranteErro = [&] {
        EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
        EXPECT_EQ(G().RespostaErro, "CANCELAR");
        verificado = true;
    };
    EXPECT_FALSE(TrataErro(erroDe(5), true, true, false)) << "the close box leaves CANCELAR";
    EXPECT_TRUE(verificado);
}

TEST_F(TrataErroTeste, AbortarEncerraOPrograma) {
    ui.respostasErro = {QStringLiteral("ABORTAR")};
    // ABORTAR makes TrataErro request the program's end and then throw ProgramaEncerrado. The end
    // request is the last one recorded.
    EXPECT_THROW(TrataErro(erroDe(5), true, true, false), ProgramaEncerrado);
    ASSERT_EQ(ui.quantos(Pedido::Encerramento), 1);
    EXPECT_EQ(ui.pedidos.back().tipo, Pedido::Encerramento);
}

TEST_F(TrataErroTeste, DadosDoDialogo) {
    const QString crlf = QStringLiteral("\r\n");
    struct Caso {
        std::int32_t numero;
        QString numeroTexto;
        QStringList linhas;
    };
    // Each case pairs an error number with the explanation lines expected. The first three numbers
    // have their own text; the last two fall to the generic lines, which carry one and two leading
    // spaces. The two db::erro constants appear in the detail as their negative decimal values.
    const Caso casos[] = {
        {db::erro::Sintaxe, QStringLiteral("-2147217900"),
         {QStringLiteral("Código de Erro gerado pelo programa."), QStringLiteral("Campo para pesquisa em branco"),
          QStringLiteral("Caso não deseja efetuar pesquisa clique em cancelar"),
          QStringLiteral("Clique no botão Detalhes para maiores informações.")}},
        {94, QStringLiteral("94"),
         {QStringLiteral("Código de Erro gerado pelo programa."), QStringLiteral("Campo no banco de dados se encontra nulo."),
          QStringLiteral("Clique no botão Detalhes para maiores informações.")}},
        {481, QStringLiteral("481"),
         {QStringLiteral("Código de Erro gerado pelo programa."), QStringLiteral("Arquivo Inválido, Verifique!!!"),
          QStringLiteral("Clique no botão Detalhes para maiores informações.")}},
        {db::erro::ConexaoPerdida, QStringLiteral("-2147467259"),
         {QStringLiteral(" Erro não interpretado."), QStringLiteral("  Clique no botão Detalhes para maiores informações.")}},
        {3021, QStringLiteral("3021"),
         {QStringLiteral(" Erro não interpretado."), QStringLiteral("  Clique no botão Detalhes para maiores informações.")}},
    };
    // UltimoSQL is copied into the dialog as it stands, so it is set once before the loop and
    // compared per case.
    G().UltimoSQL = QStringLiteral("SELECT * FROM TAB WHERE X = ");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numeroTexto.toStdString());
        ui.pedidos.clear();
        // The origin becomes the dialog title, and the detail is the number, " - ", then the
        // description, e.g. "94 - Incorrect syntax near '='.".
        TrataErro(erroDe(c.numero, QStringLiteral("Incorrect syntax near '='."), QStringLiteral("Origem X")), true, false, false);
        const Pedido* p = ui.ultimo(Pedido::Erro);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->erro.titulo, "Origem X");
        EXPECT_EQ(p->erro.explicacao, c.linhas.join(crlf));
        EXPECT_EQ(p->erro.detalhe, c.numeroTexto + " - Incorrect syntax near '='.");
        EXPECT_EQ(p->erro.ultimoSql, G().UltimoSQL);
        EXPECT_EQ(p->erro.versao, "Versão 4.11.2101");
    }
}

TEST(TextosDaInteracao, VersaoETituloDaPergunta) {
    EXPECT_EQ(TextoVersao(), QStringLiteral("Versão %1.%2.%3").arg(VORTELO_VERSAO_MAIOR).arg(VORTELO_VERSAO_MENOR).arg(VORTELO_VERSAO_REVISAO));
    // The question title is compared with a fixed text, while the version text is built from the
    // three version macros, so only the latter follows a change of those macros.
    EXPECT_EQ(TituloPergunta(), "Pergunta 04.11.2101");
}

// Each helper records exactly one message request, in call order. Only MsgInconsistencia uses the
// critical icon; the other three use the information icon.
TEST_F(TrataErroTeste, CaixasDeMensagem) {
    MsgInconsistencia(QStringLiteral("a"));
    MsgAdvertencia(QStringLiteral("b"));
    MsgTransacaoNaoEfetuada();
    MsgInformacao(QStringLiteral("c"));
    struct Esperado {
        IconeMensagem icone;
        QString titulo, texto;
    };
    const Esperado esperado[] = {
        {IconeMensagem::Critico, QStringLiteral("Inconsistência de Dados"), QStringLiteral("a")},
        {IconeMensagem::Informacao, QStringLiteral("Advertência"), QStringLiteral("b")},
        {IconeMensagem::Informacao, QStringLiteral("Transação"), QStringLiteral("Transação não efetuada!")},
        {IconeMensagem::Informacao, QStringLiteral("Informação"), QStringLiteral("c")},
    };
    ASSERT_EQ(ui.pedidos.size(), std::size(esperado));
    for (size_t i = 0; i < std::size(esperado); ++i) {
        EXPECT_EQ(ui.pedidos[i].tipo, Pedido::Mensagem);
        EXPECT_EQ(ui.pedidos[i].icone, esperado[i].icone) << i;
        EXPECT_EQ(ui.pedidos[i].titulo, esperado[i].titulo);
        EXPECT_EQ(ui.pedidos[i].texto, esperado[i].texto);
    }
}

TEST_F(TrataErroTeste, PerguntaSimNao) {
    // One answer is queued, so only the first call consumes it. The later calls get what the
    // scripted object returns with an empty queue: the default button's code, 6 for Yes and 7 for
    // No. The second argument sets padraoNao: 0 leaves Yes as the default, while -1 and 1 both
    // make No the default.
    ui.respostasPergunta = {6};
    EXPECT_EQ(PerguntaSimNao(QStringLiteral("Continuar?"), -1), 6);
    EXPECT_EQ(PerguntaSimNao(QStringLiteral("De novo?"), 0), 6) << "Yes is the default without PadraoNao";
    EXPECT_EQ(PerguntaSimNao(QStringLiteral("E agora?"), 1), 7);
    ASSERT_EQ(ui.quantos(Pedido::Pergunta), 3);
    EXPECT_EQ(ui.pedidos[0].titulo, "Pergunta 04.11.2101");
    EXPECT_EQ(ui.pedidos[0].texto, "Continuar?");
    EXPECT_TRUE(ui.pedidos[0].padraoNao);
    EXPECT_FALSE(ui.pedidos[1].padraoNao);
    EXPECT_TRUE(ui.pedidos[2].padraoNao);
}

TEST_F(TrataErroTeste, AmpulhetaECursorNormal) {
    Ampulheta();
    EXPECT_EQ(ui.ponteiro, Ponteiro::Ampulheta);
    CursorNormal();
    EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
}

// The ERP rollback needs a real connection.
class TrataErroDesfazErp : public TesteComBases {
protected:
    // Creates table T directly in the ERP file, then connects through the program's layer, so
    // TrataErro has a real ERP connection whose transaction it can roll back.
    void SetUp() override {
        TesteComBases::SetUp();
        ReiniciaEstado();
        executaErp("CREATE TABLE T(A)");
        ASSERT_TRUE(ConectaErp());
    }
    void TearDown() override {
        ReiniciaEstado();
        TesteComBases::TearDown();
    }
    InteracaoRoteirizada ui;
};

TEST_F(TrataErroDesfazErp, DesfazATransacaoDoErpAntesDoDialogo) {
    auto& erp = G().ConexaoERP();
    erp.iniciaTransacao();
    erp.executa(QStringLiteral("INSERT INTO T(A) VALUES (1)"));
    // Checked while the dialog is up, which proves the rollback happens before the dialog. The
    // inserted row is gone afterwards.
    ui.duranteErro = [&] { EXPECT_FALSE(G().ConexaoERP().emTransacao()); };
    ui.respostasErro = {QStringLiteral("REPETIR")};
    EXPECT_TRUE(TrataErro(erroDe(5), true, false, true));
    EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "T"), 0);
}

TEST_F(TrataErroDesfazErp, SemTransacaoAbertaSoMostraODialogo) {
    // After a failed begin, or with the connection gone, there is nothing to roll back.
    for (bool fechada : {false, true}) {
        ui.pedidos.clear();
        // The second round closes the connection. In both rounds no transaction is open, so no
        // rollback is attempted and no failure box appears.
        if (fechada) G().ConexaoERP().fecha();
        ui.respostasErro = {QStringLiteral("CANCELAR")};
        EXPECT_FALSE(TrataErro(erroDe(5), true, false, true)) << fechada;
        EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0) << "no \"Falha Geral\"";
        EXPECT_EQ(ui.quantos(Pedido::Encerramento), 0);
        EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
    }
}

TEST_F(TrataErroDesfazErp, DesfazQueFalhaFalhaGeralEEncerra) {
    G().ConexaoERP().iniciaTransacao();
    // corta leaves a transaction open that can no longer be rolled back. TrataErro then shows a
    // critical "Falha Geral" box with the rollback's own error text, restores the normal pointer,
    // requests the end and throws without ever showing the error dialog.
    G().ConexaoERP().corta();
    ui.ponteiro = Ponteiro::Ampulheta;
    EXPECT_THROW(TrataErro(erroDe(5), true, false, true), ProgramaEncerrado);
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
    const Pedido* m = ui.ultimo(Pedido::Mensagem);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->icone, IconeMensagem::Critico);
    EXPECT_EQ(m->titulo, "Falha Geral");
    EXPECT_TRUE(m->texto.startsWith(QString::number(db::erro::ConexaoPerdida) + " - ")) << m->texto.toStdString();
    EXPECT_GT(m->texto.size(), QString::number(db::erro::ConexaoPerdida).size() + 3) << "the failure's own text follows";
    EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
    ASSERT_EQ(ui.pedidos.back().tipo, Pedido::Encerramento);
}

}  // namespace
