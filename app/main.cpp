#include "shared/painel_principal.h"
#include "console/ui/frm_vortelo.h"
#include "platform/os/instancia_unica.h"
#include "shared/interacao.h"
#include "shared/ui/interacao_widgets.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    // A second start on this workstation ends at once, before it opens a window or says anything.
    os::InstanciaUnica instancia;
    if (instancia.outraInstancia()) return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vortelo"));

    QCommandLineParser opcoes;
    const QCommandLineOption captura(QStringLiteral("captura"),
                                     QStringLiteral("Grava a janela principal, já carregada, no PNG <arquivo> e fecha."),
                                     QStringLiteral("arquivo"));
    const QCommandLineOption sairApos(QStringLiteral("sair-apos"),
                                      QStringLiteral("Milissegundos de espera antes da captura (padrão 1000)."),
                                      QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption importar(QStringLiteral("importar"),
                                      QStringLiteral("Aperta \"Importar\" ao abrir e faz a captura depois da consolidação."));
    opcoes.addOption(captura);
    opcoes.addOption(sairApos);
    opcoes.addOption(importar);
    opcoes.addHelpOption();
    opcoes.process(app);

    // Real dialogs for everything that waits for a person (installed while it lives).
    InteracaoWidgets dialogos;

    int codigo = 0;
    try {
        FRM_VORTELO janela;
        janela.carrega();
        janela.show();
        if (opcoes.isSet(captura)) {
            const QString arquivo = opcoes.value(captura);
            const int espera = qMax(0, opcoes.value(sairApos).toInt());
            auto capturaEFecha = [&] {
                if (!janela.grab().save(arquivo, "PNG")) {
                    std::fprintf(stderr, "Não foi possível gravar %s\n", qUtf8Printable(arquivo));
                    QCoreApplication::exit(1);
                    return;
                }
                janela.close();
                QCoreApplication::exit(0);
            };
            if (opcoes.isSet(importar)) {
                // The scheduler's own path: the button sets the time, the next tick runs.
                QObject::connect(&Painel(), &PainelPrincipal::consolidandoMudou, &janela, [&, espera](bool rodando) {
                    if (!rodando) QTimer::singleShot(espera, &janela, capturaEFecha);
                });
                QTimer::singleShot(0, janela.CMD_IMPORT, &QPushButton::click);
            } else {
                QTimer::singleShot(espera, &janela, capturaEFecha);
            }
        }
        codigo = app.exec();
    } catch (const ProgramaEncerrado& fim) {
        codigo = fim.codigo;
    }
    return codigo;
}
