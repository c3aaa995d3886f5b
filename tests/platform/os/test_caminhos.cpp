/*
 * Checks two helpers from platform/os. os::caminhoLocal turns a Windows path into a local one by
 * placing drive C under a folder read from an environment variable. os::textoAnsi encodes text as
 * Windows-1252 bytes, with '?' for anything the code page lacks. The UnidadeC fixture records the
 * variable in SetUp and restores or unsets it in TearDown, so its test can change the variable
 * freely.
 */
#include "platform/os/caminhos.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

class UnidadeC : public ::testing::Test {
protected:
    void SetUp() override {
        // Records whether the variable was set at all, not just its value, so TearDown can tell an
        // unset variable from an empty one.
        tinha_ = qEnvironmentVariableIsSet("VORTELO_UNIDADE_C");
        anterior_ = qgetenv("VORTELO_UNIDADE_C");
    }
    void TearDown() override {
        if (tinha_) qputenv("VORTELO_UNIDADE_C", anterior_);
        else qunsetenv("VORTELO_UNIDADE_C");
    }

private:
    bool tinha_ = false;
    QByteArray anterior_;
};

TEST_F(UnidadeC, CaminhosDoWindowsNaPastaDaUnidade) {
    qputenv("VORTELO_UNIDADE_C", "/srv/vortelo/c/");
    const std::pair<const char*, const char*> casos[] = {
        {"c:\\InventEndereco.txt", "/srv/vortelo/c/InventEndereco.txt"},
        {"C:\\Pasta\\Sub\\a.txt", "/srv/vortelo/c/Pasta/Sub/a.txt"},
        {"c:/a.txt", "/srv/vortelo/c/a.txt"},
        {"d:\\a.txt", "d:/a.txt"},  // no other drive is mapped
        {"relativo\\a.txt", "relativo/a.txt"},
        {"c:a.txt", "c:a.txt"},
    };
    // Only c: followed by a separator is mapped. Backslashes become slashes in every path, and a
    // drive-relative c:a.txt is returned as it is.
    for (const auto& [windows, local] : casos) EXPECT_EQ(os::caminhoLocal(QString::fromUtf8(windows)), local) << windows;
    qputenv("VORTELO_UNIDADE_C", "/");
    // With / as the folder, the result has a single leading slash, not two.
    EXPECT_EQ(os::caminhoLocal("c:\\a.txt"), "/a.txt");
    qunsetenv("VORTELO_UNIDADE_C");
    // Without the variable, drive C falls back to the user's home folder.
    EXPECT_EQ(os::unidadeC(), QDir::homePath());
    EXPECT_EQ(os::caminhoLocal("c:\\a.txt"), QDir::homePath() + "/a.txt");
}

TEST(TextoAnsi, Windows1252ComInterrogacaoParaOResto) {
    const std::pair<QString, QByteArray> casos[] = {
        {"AB 01-9", "AB 01-9"},
        {QString::fromUtf8("ÇÃÉçãéÿ"), "\xC7\xC3\xC9\xE7\xE3\xE9\xFF"},
        {QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"),
         "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F"},
        {QString::fromUtf8("Ω→"), "??"},
        {QString::fromUtf8("\U0001F600!"), "?!"},     // one character, one "?"
        {QString(QChar(0x81)) + QChar(0x9D), "??"},   // control characters the code page does not print
        {QString(QChar(0xD800)) + "x", "?x"},          // a lone surrogate
    };
    // Each character yields exactly one byte. A character outside the BMP takes two UTF-16 units,
    // yet still yields one '?', as does a lone surrogate.
    for (const auto& [texto, bytes] : casos) EXPECT_EQ(os::textoAnsi(texto), bytes) << texto.toStdString();
}

}  // namespace
