// The program's command line for the demo's pictures: the screens it knows, and a screen asked
// for by name after the main window's picture.
#include "platform/os/instancia_unica.h"
#include "screens/ui/telas_conferencia.h"
#include "shared/ui/registro_telas.h"
#include "support/programa_teste.h"
#include <QDir>
#include <QImage>
#include <memory>

namespace {

class LinhaDeComando : public TesteDoPrograma {
protected:
    // codigo stays -1 when the program did not end in time.
    struct Saida {
        int codigo = -1;
        QString saida, erros;
    };
    // Starts the program through inicia, offscreen unless told otherwise, and waits up to 30
    // seconds. On time-out it records a failure, kills and reaps the process and returns an empty
    // Saida. Both output streams are read only after exit.
    Saida roda(const QStringList& argumentos, const QString& plataforma = QStringLiteral("offscreen")) {
        std::unique_ptr<QProcess> p(inicia(argumentos, plataforma));
        Saida s;
        if (!p->waitForFinished(30000)) {
            ADD_FAILURE() << "the program did not end";
            p->kill();
            p->waitForFinished();
            return s;
        }
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        s.codigo = p->exitCode();
        s.saida = QString::fromUtf8(p->readAllStandardOutput());
        s.erros = QString::fromUtf8(p->readAllStandardError());
        return s;
    }
    QString arquivo(const char* nome) const { return QDir(pasta()).filePath(QLatin1String(nome)); }
};

TEST_F(LinhaDeComando, ListaAsTelasMesmoComOProgramaAberto) {
    // The expected list comes from registering the screens in this process: each name on its own
    // line, in registration order. The child must register the same screens in the same order.
    RegistraTelasConferencia();
    QStringList esperado;
    for (const QString& nome : NomesTelas()) esperado << nome + QLatin1Char('\n');
    // Another instance running and no window system: the list needs neither.
    os::InstanciaUnica primeira(QStringLiteral("vortelo"), pastaTravas());
    ASSERT_TRUE(primeira.adquirida());
    const Saida s = roda({QStringLiteral("--lista-telas")}, QStringLiteral("plataforma-inexistente"));
    EXPECT_EQ(s.codigo, 0) << s.erros.toStdString();
    EXPECT_EQ(s.saida, esperado.join(QString()));
}

TEST_F(LinhaDeComando, TelaSemArquivoEUmErroDeUso) {
    const Saida s = roda({QStringLiteral("--tela"), QStringLiteral("EST_ESTOQUE"), QStringLiteral("--sair-apos"), QStringLiteral("0")});
    // A --tela value without "=file" ends with exit code 2 and the expected form NOME=ARQUIVO on
    // standard error.
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.erros.contains(QStringLiteral("NOME=ARQUIVO"))) << s.erros.toStdString();
}

TEST_F(LinhaDeComando, TelaDesconhecidaFalhaDepoisDaFotoDaJanela) {
    const Saida s = roda({QStringLiteral("--captura"), arquivo("janela.png"), QStringLiteral("--tela"),
                          QStringLiteral("TELA_INEXISTENTE=") + arquivo("tela.png"), QStringLiteral("--sair-apos"),
                          QStringLiteral("0")});
    // Exit code 1 with the main window's picture already written shows that the screens are
    // handled after it; the unknown screen writes no file.
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.erros.contains(QStringLiteral("Tela desconhecida: TELA_INEXISTENTE"))) << s.erros.toStdString();
    EXPECT_FALSE(QImage(arquivo("janela.png")).isNull()) << "the main window's picture comes first";
    EXPECT_FALSE(QFileInfo::exists(arquivo("tela.png")));
}

TEST_F(LinhaDeComando, ConsultaEEscolhaDeProdutosComOQueOOperadorDigitou) {
    // The text after ':' goes with the screen's name. Known screens are still captured although a
    // later one fails, and the error names the unknown screen with its suffix.
    const Saida s = roda({QStringLiteral("--tela"), QStringLiteral("GLB_CONSULTA:PARAF=") + arquivo("consulta.png"),
                          QStringLiteral("--tela"), QStringLiteral("CONS_REF_PROD:12=") + arquivo("codigos.png"),
                          QStringLiteral("--tela"), QStringLiteral("OUTRA:12=") + arquivo("outra.png"),
                          QStringLiteral("--sair-apos"), QStringLiteral("0")});
    EXPECT_EQ(s.codigo, 1) << "the unknown one fails";
    EXPECT_TRUE(s.erros.contains(QStringLiteral("Tela desconhecida: OUTRA:12"))) << s.erros.toStdString();
    EXPECT_FALSE(QImage(arquivo("consulta.png")).isNull()) << s.erros.toStdString();
    EXPECT_FALSE(QImage(arquivo("codigos.png")).isNull()) << s.erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(arquivo("outra.png")));
}

}  // namespace
