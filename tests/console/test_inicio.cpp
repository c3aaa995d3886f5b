/*
 * Tests the start-up helpers: title-casing a name while leaving connecting words in lower case,
 * reading the computer name into the global state, and scheduling the first run time. It also
 * covers building the order mask of zeros and reading the ini keys for order digits and interval.
 * Parameterized suites hold the text and time cases. The ChavesInicio fixture writes one key at a
 * time; for invalid values it checks, through a scripted InteracaoRoteirizada, that a critical
 * message and then an end request with SaidaConfiguracaoInvalida are issued while
 * ProgramaEncerrado is thrown.
 */
#include "console/inicio.h"
#include "platform/os/sistema.h"
#include "shared/estado.h"
#include "support/bases_teste.h"
#include "support/interacao_roteirizada.h"
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// One case: the test name, the input and the expected title-cased text.
struct CasoTitulo {
    const char* nome;
    const char* entrada;
    const char* esperado;
};

class TituloNome : public ::testing::TestWithParam<CasoTitulo> {};

// As the cases show, connecting words stay lower case even when they come first, and leading and
// trailing blanks go while inner blanks stay. A hyphen does not start a new word.
TEST_P(TituloNome, PrimeiraMaiusculaDeixaMenoresAsPalavrasDeLigacao) {
    QString texto = QString::fromUtf8(GetParam().entrada);
    const QString original = texto;
    EXPECT_EQ(PrimeiraMaiuscula(texto).toStdString(), GetParam().esperado);
    // The argument comes back in lower case with one blank added.
    EXPECT_EQ(texto, original.toLower() + QLatin1Char(' '));
}

INSTANTIATE_TEST_SUITE_P(Casos, TituloNome,
                         ::testing::Values(CasoTitulo{"Maiusculas", "SALA DA EXPEDICAO", "Sala da Expedicao"},
                                           CasoTitulo{"LigacaoNoInicio", "de loja", "de Loja"},
                                           CasoTitulo{"BrancosNoInicioEDentro", "  pc  01", "Pc  01"},
                                           CasoTitulo{"VariasLigacoes", "DOS SANTOS E FILHOS PARA A LOJA",
                                                      "dos Santos e Filhos para a Loja"},
                                           CasoTitulo{"BrancosNoFim", "DEPOSITO  ", "Deposito"},
                                           CasoTitulo{"AcentoEHifen", "ÉLIO-PC", "Élio-pc"},
                                           CasoTitulo{"UmaPalavra", "dados", "Dados"},
                                           CasoTitulo{"Vazio", "", ""}),
                         [](const ::testing::TestParamInfo<CasoTitulo>& i) { return std::string(i.param.nome); });

// The expectation is built the way the function must build it: the host name title-cased and
// trimmed. It must also land in G().NomeTerminal.
TEST(NomeComputador, GuardaONomeDaEstacaoEmTituloNoNomeTerminal) {
    ReiniciaEstado();
    QString esperado = os::nomeComputador();
    esperado = PrimeiraMaiuscula(esperado).trimmed();
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(NomeComputador(), esperado);
    EXPECT_EQ(G().NomeTerminal, esperado);
}

struct CasoAgenda {
    const char* agora;
    float intervalo;
    const char* esperado;
};

class PrimeiraAgenda : public ::testing::TestWithParam<CasoAgenda> {};

// With an interval of exactly 30, the time snaps to the half hour. Minutes under 15 give the full
// hour and 15 or more give half past, never the next hour. Any other interval is added to the time
// with its seconds dropped, wrapping at midnight: 10:14 + 29.5 min = 10:43:30, shown as 10:43.
TEST_P(PrimeiraAgenda, SegueAMeiaHoraOuSomaOIntervalo) {
    const QTime agora = QTime::fromString(QString::fromLatin1(GetParam().agora), QStringLiteral("hh:mm:ss"));
    ASSERT_TRUE(agora.isValid());
    EXPECT_EQ(PrimeiraHoraAgendada(agora, GetParam().intervalo).toStdString(), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, PrimeiraAgenda,
                         ::testing::Values(CasoAgenda{"10:14:00", 30, "10:00"},  // already past: the first tick runs
                                           CasoAgenda{"10:15:00", 30, "10:30"},
                                           CasoAgenda{"10:14:59", 30, "10:00"},  // seconds do not count
                                           CasoAgenda{"09:05:00", 30, "09:00"},
                                           CasoAgenda{"23:45:00", 30, "23:30"},  // the hour never advances
                                           CasoAgenda{"23:50:00", 20, "00:10"},
                                           CasoAgenda{"23:30:00", 60, "00:30"},
                                           CasoAgenda{"10:14:00", 0, "10:14"},
                                           CasoAgenda{"10:14:40", 1.5f, "10:15"},  // 10:14 + 1.5 min = 10:15:30
                                           CasoAgenda{"00:10:00", -20, "23:50"},
                                           CasoAgenda{"10:14:00", 1440, "10:14"},
                                           CasoAgenda{"10:14:00", 29.5f, "10:43"}),
                         // "As101440Cada1_5": the time's digits and the interval, a minus sign spelt out.
                         [](const ::testing::TestParamInfo<CasoAgenda>& i) {
                             std::string nome = "As";
                             for (const char* c = i.param.agora; *c; ++c)
                                 if (*c != ':') nome += *c;
                             nome += "Cada";
                             for (char c : QString::number(i.param.intervalo).toStdString())
                                 nome += c == '-' ? std::string("Menos") : c == '.' ? std::string("_") : std::string(1, c);
                             return nome;
                         });

// Only 30.0 follows the half-hour rule; at 30.5 the interval is added instead: 10:45 + 30 min 30 s
// = 11:15:30.
TEST(PrimeiraAgenda, SoTrintaExatosSeguemAMeiaHora) {
    EXPECT_EQ(HoraProximaConsolidacao(QTime(10, 0), 0, 30.0f), QTime(10, 0));
    EXPECT_EQ(HoraProximaConsolidacao(QTime(10, 45), 45, 30.0f), QTime(10, 30));
    EXPECT_EQ(HoraProximaConsolidacao(QTime(10, 45), 45, 30.5f), QTime(11, 15, 30));
}

// The digit count is rounded to the nearest whole number, ties to even, and that many zeros are
// returned; 0 gives an empty mask.
TEST(MascaraPedido, UmZeroPorDigito) {
    EXPECT_EQ(MascaraPedidoWms(7), QStringLiteral("0000000"));
    EXPECT_EQ(MascaraPedidoWms(0), QString());
    EXPECT_EQ(MascaraPedidoWms(6.6), QStringLiteral("0000000"));
    EXPECT_EQ(MascaraPedidoWms(2.5), QStringLiteral("00"));    // halves to even
    EXPECT_EQ(MascaraPedidoWms(3.5), QStringLiteral("0000"));
}

// The start-up keys, read from the Vortelo.ini in the Windows folder.
class ChavesInicio : public TesteComBases {
protected:
    // The global state is reset so that each test reads the keys afresh.
    void SetUp() override {
        TesteComBases::SetUp();
        ReiniciaEstado();
    }
    // Writes one key under Outros Parametros; std::nullopt stands for the key being absent.
    void defineChave(const char* chave, std::optional<QString> valor) {
        defineChavesIni({{QStringLiteral("Outros Parametros"), QString::fromLatin1(chave), valor}});
    }
    // Expects the critical message (and only it) followed by the end of the program.
    void esperaFim(const InteracaoRoteirizada& ui, const QString& texto) {
        ASSERT_EQ(ui.pedidos.size(), 2u);
        EXPECT_EQ(ui.pedidos[0].tipo, InteracaoRoteirizada::Pedido::Mensagem);
        EXPECT_EQ(ui.pedidos[0].icone, IconeMensagem::Critico);
        EXPECT_EQ(ui.pedidos[0].titulo, QStringLiteral("Inconsistência de Dados"));
        EXPECT_EQ(ui.pedidos[0].texto, texto);
        EXPECT_EQ(ui.pedidos[1].tipo, InteracaoRoteirizada::Pedido::Encerramento);
        EXPECT_EQ(ui.pedidos[1].codigo, SaidaConfiguracaoInvalida);
    }
};

// Values are trimmed and rounded before they become the mask, and no message is shown.
TEST_F(ChavesInicio, DigitosDoPedidoViramAMascara) {
    InteracaoRoteirizada ui;
    for (auto [valor, mascara] : {std::pair{"7", "0000000"}, {" 5 ", "00000"}, {"0", ""}, {"6.6", "0000000"}}) {
        defineChave("Quantidade digitos pedido", QString::fromLatin1(valor));
        EXPECT_EQ(LeMascaraPedidoWms().toStdString(), mascara) << valor;
    }
    EXPECT_TRUE(ui.pedidos.empty());
}

TEST_F(ChavesInicio, DigitosAusentesOuNaoNumericosEncerramOPrograma) {
    const QString texto = QStringLiteral(
        "Quantidade de dígitos do pedido Wms não informado no arquivo ini\r\n"
        "Informe a quantidade na chave Outros Parametros >> Quantidade digitos pedido");
    // Missing, empty and non-numeric values all give the same missing-key message.
    for (std::optional<QString> valor : {std::optional<QString>{}, std::optional<QString>{QString()},
                                         std::optional<QString>{QStringLiteral("sete")},
                                         std::optional<QString>{QStringLiteral("7a")}}) {
        SCOPED_TRACE(valor ? valor->toStdString() : "(sem chave)");
        defineChave("Quantidade digitos pedido", valor);
        // A fresh ui for each value, so that esperaFim sees only this value's two requests.
        InteracaoRoteirizada ui;
        EXPECT_THROW(LeMascaraPedidoWms(), ProgramaEncerrado);
        esperaFim(ui, texto);
    }
}

TEST_F(ChavesInicio, DigitosNegativosOuDemaisEncerramComMensagemPropria) {
    // Values below zero or above 255 get the out-of-range message instead. This includes -0.4,
    // although 0 itself is accepted; 255 is the largest count that passes.
    for (const char* valor : {"-1", "-0.4", "256", "1e12"}) {
        SCOPED_TRACE(valor);
        defineChave("Quantidade digitos pedido", QString::fromLatin1(valor));
        InteracaoRoteirizada ui;
        EXPECT_THROW(LeMascaraPedidoWms(), ProgramaEncerrado);
        esperaFim(ui, MensagemDigitosPedidoForaDaFaixa());
        EXPECT_TRUE(ui.pedidos[0].texto.contains(QStringLiteral("Quantidade digitos pedido")));
        EXPECT_NE(ui.pedidos[0].texto, MensagemDigitosPedidoAusente());
    }
    InteracaoRoteirizada ui;
    defineChave("Quantidade digitos pedido", QStringLiteral("255"));
    EXPECT_EQ(LeMascaraPedidoWms().size(), 255);
}

// An absent or empty Intervalo means 30 minutes; blanks are trimmed and fractions are kept.
TEST_F(ChavesInicio, IntervaloVazioOuAusenteDaTrinta) {
    InteracaoRoteirizada ui;
    defineChave("Intervalo", std::nullopt);
    EXPECT_EQ(LeIntervaloMinutos(), 30.0f);
    defineChave("Intervalo", QString());
    EXPECT_EQ(LeIntervaloMinutos(), 30.0f);
    for (auto [valor, minutos] : {std::pair{"20", 20.0f}, {"0", 0.0f}, {"1.5", 1.5f}, {" 45 ", 45.0f}}) {
        defineChave("Intervalo", QString::fromLatin1(valor));
        EXPECT_EQ(LeIntervaloMinutos(), minutos) << valor;
    }
    EXPECT_TRUE(ui.pedidos.empty());
}

TEST_F(ChavesInicio, IntervaloQueNaoEhNumeroEncerraOPrograma) {
    // 1e39 parses as a number but lies beyond float's range of about 3.4e38, so it is refused just
    // like text.
    for (const char* valor : {"meia hora", "30min", "1e39"}) {
        SCOPED_TRACE(valor);
        defineChave("Intervalo", QString::fromLatin1(valor));
        InteracaoRoteirizada ui;
        EXPECT_THROW(LeIntervaloMinutos(), ProgramaEncerrado);
        esperaFim(ui, MensagemIntervaloInvalido());
        EXPECT_TRUE(ui.pedidos[0].texto.contains(QStringLiteral("Outros Parametros >> Intervalo")));
    }
}

}  // namespace
