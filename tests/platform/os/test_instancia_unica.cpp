#include "platform/os/instancia_unica.h"
#include "support/programa_teste.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(InstanciaUnica, SegundaTravaFalhaEnquantoAPrimeiraVive) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    std::optional<os::InstanciaUnica> primeira(std::in_place, QStringLiteral("vortelo"), pasta.path());
    ASSERT_TRUE(primeira->adquirida());
    EXPECT_FALSE(primeira->outraInstancia());
    EXPECT_TRUE(QFileInfo(primeira->arquivo()).absolutePath() == QFileInfo(pasta.path()).absoluteFilePath());
    {
        // Each lock is its own open file, so the lock holds against this process too.
        os::InstanciaUnica segunda(QStringLiteral("vortelo"), pasta.path());
        EXPECT_FALSE(segunda.adquirida());
        EXPECT_TRUE(segunda.outraInstancia());
        // Another program's name is another lock.
        os::InstanciaUnica outra(QStringLiteral("outro"), pasta.path());
        EXPECT_TRUE(outra.adquirida());
    }
    primeira.reset();
    os::InstanciaUnica terceira(QStringLiteral("vortelo"), pasta.path());
    EXPECT_TRUE(terceira.adquirida());
}

TEST(InstanciaUnica, PastaInacessivelNaoPassaPorOutraInstancia) {
    os::InstanciaUnica trava(QStringLiteral("vortelo"), QStringLiteral("/nao/existe/pasta"));
    EXPECT_FALSE(trava.adquirida());
    EXPECT_FALSE(trava.outraInstancia());
}

TEST(InstanciaUnica, PastaPadraoEhADoUsuario) {
    const QByteArray anterior = qgetenv("XDG_RUNTIME_DIR");
    const bool tinha = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    QTemporaryDir pasta;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta.path()));
    EXPECT_EQ(os::InstanciaUnica::pastaPadrao(), pasta.path());
    qputenv("XDG_RUNTIME_DIR", "/nao/existe");
    EXPECT_EQ(os::InstanciaUnica::pastaPadrao(), QDir::tempPath());
    if (tinha)
        qputenv("XDG_RUNTIME_DIR", anterior);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

// The program itself, started twice: the second start ends at once and silently.
class ProgramaDuasVezes : public TesteDoPrograma {};

TEST_F(ProgramaDuasVezes, SegundaInstanciaSaiNaHoraSemMensagem) {
    const QString png = QDir(pasta()).filePath(QStringLiteral("janela.png"));
    const QStringList argumentos = {QStringLiteral("--captura"), png, QStringLiteral("--sair-apos"), QStringLiteral("0")};

    // The same command, with no other instance, shows the window and saves it.
    {
        std::unique_ptr<QProcess> livre(inicia(argumentos, QStringLiteral("offscreen")));
        ASSERT_TRUE(livre->waitForFinished(30000));
        EXPECT_EQ(livre->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(livre->exitCode(), 0) << livre->readAllStandardError().toStdString();
        EXPECT_TRUE(QFileInfo::exists(png));
        QFile::remove(png);
    }

    // With the first instance running: no window, no output. A platform that does not exist would
    // make the program fail if it got as far as the window system.
    os::InstanciaUnica primeira(QStringLiteral("vortelo"), pastaTravas());
    ASSERT_TRUE(primeira.adquirida());
    QElapsedTimer relogio;
    relogio.start();
    std::unique_ptr<QProcess> segunda(inicia(argumentos, QStringLiteral("plataforma-inexistente")));
    ASSERT_TRUE(segunda->waitForFinished(10000));
    EXPECT_LT(relogio.elapsed(), 5000);
    EXPECT_EQ(segunda->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda->exitCode(), 0);
    EXPECT_TRUE(segunda->readAllStandardOutput().isEmpty());
    EXPECT_TRUE(segunda->readAllStandardError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(png));
    // The first instance still holds its lock.
    EXPECT_TRUE(primeira.adquirida());
    EXPECT_TRUE(os::InstanciaUnica(QStringLiteral("vortelo"), pastaTravas()).outraInstancia());
}

}  // namespace
