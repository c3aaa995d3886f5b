#include "shared/texto.h"
#include <gtest/gtest.h>

TEST(Texto, RemoveAcentosSomenteNumerosSemNumeros) {
    const struct {
        QString entrada, semAcentos, numeros, semNumeros;
    } casos[] = {
        {"Maçã Ñ 1/2", "Maca Ñ 1 2", "12", "Maçã Ñ /"},
        {"PÃO-DOCE", "PAO DOCE", "", "PÃO-DOCE"},
        {"1.2-3", "1 2 3", "123", ".-"},
        {"AB12C", "AB12C", "12", "ABC"},
        {"âÂàÀáÁãÃéÉêÊíÍóÓôÔõÕúÚçÇ", "aAaAaAaAeEeEiIoOoOoOuUcC", "", "âÂàÀáÁãÃéÉêÊíÍóÓôÔõÕúÚçÇ"},
        {"a\\b*c?d:e;f'g,h|i[j]k¿", "a b c d e f g h i j kC", "", "a\\b*c?d:e;f'g,h|i[j]k¿"},
        {"ü ñ è ì ò ù", "ü ñ è ì ò ù", "", "ü ñ è ì ò ù"},
        {"", "", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(RemoveAcentos(c.entrada), c.semAcentos) << c.entrada.toStdString();
        EXPECT_EQ(RemoveAcentos(c.entrada).size(), c.entrada.size());
        EXPECT_EQ(SomenteNumeros(c.entrada), c.numeros) << c.entrada.toStdString();
        EXPECT_EQ(SemNumeros(c.entrada), c.semNumeros) << c.entrada.toStdString();
    }
    EXPECT_EQ(RemoveAcentos("Nº 5ª ° §"), "N  5     ");
}

TEST(Texto, TextoSqlDobraAspas) {
    EXPECT_EQ(TextoSql("D'Ávila"), "'D''Ávila'");
    EXPECT_EQ(TextoSql("x' OR '1'='1"), "'x'' OR ''1''=''1'");
    EXPECT_EQ(TextoSql(""), "''");
}
