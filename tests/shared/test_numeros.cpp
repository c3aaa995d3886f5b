/*
 * Checks the number helpers. ValorNumerico reads the numeric prefix of a text, both for plain
 * whole numbers and for general forms. The field wrappers ValorCampo, Inteiro32Campo and
 * CampoNumeroSql take a QVariant holding text. NumeroComZeros pads with leading zeros. Each
 * casosValor row becomes one named instance of the parameterized suite, and each instance checks
 * both the value and the sign bit.
 */
#include "shared/numeros.h"
#include <QVariant>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct CasoValor {
    const char* nome;
    const char* texto;
    double valor;
    bool negativo;  // the sign of a zero counts too
};

// Whole numbers take a short way; everything else the general conversion. Both must read alike.
const CasoValor casosValor[] = {
    {"Inteiro", "123", 123, false},
    {"BrancosELetras", "  42abc", 42, false},
    {"ZerosAEsquerda", "007", 7, false},
    {"SinalMais", "+7", 7, false},
    {"Negativo", "-15", -15, true},
    {"ZeroNegativo", "-0", 0, true},
    {"Zero", "0", 0, false},
    {"QuinzeDigitos", "123456789012345", 123456789012345.0, false},
    {"AlemDe2a53", "9007199254740993", 9007199254740992.0, false},  // past 2^53: rounded as the general conversion does
    {"Decimal", "1.5", 1.5, false},
    {"DecimalNegativoELetra", "-12.5x", -12.5, true},
    {"Expoente", "1e3", 1000, false},
    {"ExpoenteSemDigitos", "12e", 12, false},
    {"SoDecimais", ".5", 0.5, false},
    {"Vazio", "", 0, false},
    {"Letras", "abc", 0, false},
    {"SoSinal", "-", 0, false},
    {"DigitoDeOutraEscrita", "\xd9\xa3", 0, false},  // a digit of another script: no number
};

class ValorNumericoTexto : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ValorNumericoTexto, LeOPrefixoNumerico) {
    const double v = ValorNumerico(QString::fromUtf8(GetParam().texto));
    EXPECT_EQ(v, GetParam().valor) << GetParam().texto;
    // EXPECT_EQ alone cannot tell "-0" from "0", because -0.0 == 0.0 is true, so the sign bit is
    // compared separately.
    EXPECT_EQ(std::signbit(v), GetParam().negativo) << GetParam().texto;
}

// The name lambda uses nome as the test name, so each nome must be unique and made only of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casos, ValorNumericoTexto, ::testing::ValuesIn(casosValor),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nome); });

TEST(ValorNumerico, CampoDeTextoEInteiro) {
    EXPECT_EQ(ValorCampo(QVariant(QStringLiteral("41"))) + 1, 42);
    EXPECT_EQ(Inteiro32Campo(QVariant(QStringLiteral("2147483647"))), 2147483647);
    // 2147483648 is one past the largest 32-bit int, so it must throw rather than wrap to a
    // negative value.
    EXPECT_THROW(Inteiro32Campo(QVariant(QStringLiteral("2147483648"))), std::exception);
    EXPECT_EQ(CampoNumeroSql(QVariant(QStringLiteral(" 0012"))), QStringLiteral("12"));
}

TEST(NumeroComZeros, ZerosAntesESinalAntesDosZeros) {
    EXPECT_EQ(NumeroComZeros(123, 6), QStringLiteral("000123"));
    // The width counts digits only and the sign goes in front: -12 with width 5 gives "00012" and
    // then "-00012". A wider number, as on the next line, is never cut.
    EXPECT_EQ(NumeroComZeros(-12, 5), QStringLiteral("-00012"));
    EXPECT_EQ(NumeroComZeros(1234567, 3), QStringLiteral("1234567"));
    EXPECT_EQ(NumeroComZeros(0, 3), QStringLiteral("000"));
}

}  // namespace
