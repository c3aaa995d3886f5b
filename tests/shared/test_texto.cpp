/*
 * Checks the text helpers. RemoveAcentos, SomenteNumeros and SemNumeros are run over one table of
 * inputs. TextoSql builds a quoted literal, and EsquerdaTexto cuts a string to at most n UTF-16
 * units without leaving half of a surrogate pair.
 */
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
        // RemoveAcentos maps each character to exactly one character, so the length never changes
        // and positions in the text still line up.
        EXPECT_EQ(RemoveAcentos(c.entrada).size(), c.entrada.size());
        EXPECT_EQ(SomenteNumeros(c.entrada), c.numeros) << c.entrada.toStdString();
        EXPECT_EQ(SemNumeros(c.entrada), c.semNumeros) << c.entrada.toStdString();
    }
    // º, ª, ° and § each become a space, so the nine characters in become nine characters out.
    EXPECT_EQ(RemoveAcentos("Nº 5ª ° §"), "N  5     ");
}

TEST(Texto, TextoSqlDobraAspasETiraNulos) {
    const QString nul(QChar(u'\0'));
    const struct {
        QString entrada, literal;
    } casos[] = {
        {"D'Ávila", "'D''Ávila'"},
        {"x' OR '1'='1", "'x'' OR ''1''=''1'"},
        {"", "''"},
        {"L" + nul + "01", "'L01'"},
        {nul + "'" + nul + nul, "''''"},
        {nul, "''"},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoSql(c.entrada).toStdString(), c.literal.toStdString());
}

TEST(Texto, EsquerdaTextoNaoPartePares) {
    const QString emoji = QStringLiteral("\U0001F600");  // two UTF-16 units
    ASSERT_EQ(emoji.size(), 2);
    const struct {
        QString entrada;
        qsizetype n;
        QString esperado;
    } casos[] = {
        {"abcdef", 3, "abc"},
        {"abc", 3, "abc"},
        {"ab", 5, "ab"},
        {"abc", 0, ""},
        {"abc", -1, ""},
        {"", 4, ""},
        {"ab" + emoji + "c", 3, "ab"},          // the cut falls inside the pair: the emoji goes
        {"ab" + emoji + "c", 4, "ab" + emoji},  // after the pair: it stays whole
        {"ab" + emoji, 3, "ab"},
        {emoji + emoji, 3, emoji},
        {"çãõ€" + emoji, 4, "çãõ€"},
        {QString(19, 'L') + emoji, 20, QString(19, 'L')},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada.toStdString());
        const QString r = EsquerdaTexto(c.entrada, c.n);
        EXPECT_EQ(r, c.esperado);
        // The result is never longer than n, and a negative n counts as 0.
        EXPECT_LE(r.size(), std::max<qsizetype>(c.n, 0));
        EXPECT_TRUE(r.isEmpty() || !r.back().isHighSurrogate());
        // A lone surrogate would become a replacement character in UTF-8, so equal UTF-8 bytes
        // prove that no half pair was kept.
        EXPECT_EQ(r.toUtf8(), c.esperado.toUtf8()) << "nothing turns into a replacement character";
    }
}
