#include "shared/numeros.h"
#include <QVariant>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct CasoValor {
    const char* texto;
    double valor;
    bool negativo;  // the sign of a zero counts too
};

// Whole numbers take a short way; everything else the general conversion. Both must read alike.
const CasoValor casosValor[] = {
    {"123", 123, false},
    {"  42abc", 42, false},
    {"007", 7, false},
    {"+7", 7, false},
    {"-15", -15, true},
    {"-0", 0, true},
    {"0", 0, false},
    {"123456789012345", 123456789012345.0, false},
    {"9007199254740993", 9007199254740992.0, false},  // past 2^53: rounded as the general conversion does
    {"1.5", 1.5, false},
    {"-12.5x", -12.5, true},
    {"1e3", 1000, false},
    {"12e", 12, false},
    {".5", 0.5, false},
    {"", 0, false},
    {"abc", 0, false},
    {"-", 0, false},
    {"\xd9\xa3", 0, false},  // a digit of another script: no number
};

class ValorNumericoTexto : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ValorNumericoTexto, LeOPrefixoNumerico) {
    const double v = ValorNumerico(QString::fromUtf8(GetParam().texto));
    EXPECT_EQ(v, GetParam().valor) << GetParam().texto;
    EXPECT_EQ(std::signbit(v), GetParam().negativo) << GetParam().texto;
}

INSTANTIATE_TEST_SUITE_P(Casos, ValorNumericoTexto, ::testing::ValuesIn(casosValor));

TEST(ValorNumerico, CampoDeTextoEInteiro) {
    EXPECT_EQ(ValorCampo(QVariant(QStringLiteral("41"))) + 1, 42);
    EXPECT_EQ(Inteiro32Campo(QVariant(QStringLiteral("2147483647"))), 2147483647);
    EXPECT_THROW(Inteiro32Campo(QVariant(QStringLiteral("2147483648"))), std::exception);
    EXPECT_EQ(CampoNumeroSql(QVariant(QStringLiteral(" 0012"))), QStringLiteral("12"));
}

}  // namespace
