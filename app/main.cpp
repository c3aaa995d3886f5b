/*
 * Starts the program, and for automated runs also captures screenshots and demonstrates the
 * window's tools. It registers the conference screens and answers `--lista-telas` before anything
 * else. It then leaves at once if another instance is running. Otherwise it parses the options
 * into a `PedidoCaptura` and loads and shows the main window. When a capture or the tools are
 * requested, a lambda runs from the event loop: it captures, demonstrates the tools, closes the
 * window and exits with 0 or 1. A `ProgramaEncerrado` thrown inside the try block supplies the
 * exit code instead of `app.exec()`.
 */
#include "shared/painel_principal.h"
#include "console/ui/captura.h"
#include "console/ui/demonstracao.h"
#include "console/ui/frm_vortelo.h"
#include "platform/os/instancia_unica.h"
#include "screens/ui/dialogos_busca.h"
#include "screens/ui/telas_conferencia.h"
#include "shared/interacao.h"
#include "shared/ui/interacao_widgets.h"
#include "shared/ui/registro_telas.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    // Runs before the raw scan below, which prints whatever `NomesTelas()` returns.
    RegistraTelasConferencia();
    // Listing the screens starts nothing, so it answers even while the program runs.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--lista-telas") == 0) {
            // Only the exact argument `--lista-telas` matches, since the comparison is `strcmp` on
            // the raw argv.
            for (const QString& nome : NomesTelas()) std::printf("%s\n", qUtf8Printable(nome));
            return 0;
        }

    // A second start on this workstation ends at once, before it opens a window or says anything.
    os::InstanciaUnica instancia;
    if (instancia.outraInstancia()) return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vortelo"));

    QCommandLineParser opcoes;
    const QCommandLineOption captura(QStringLiteral("captura"),
                                     QStringLiteral("Grava a janela principal, já carregada, no PNG <arquivo> e fecha."),
                                     QStringLiteral("arquivo"));
    const QCommandLineOption tela(QStringLiteral("tela"),
                                  QStringLiteral("Depois da captura da janela, abre a tela <nome> como o seu botão a abre, "
                                                 "grava-a no PNG <arquivo> e a fecha. Pode repetir-se. GLB_CONSULTA:<texto> pesquisa "
                                                 "<texto> na consulta de produtos, CONS_REF_PROD:<texto> mostra os "
                                                 "códigos encontrados para <texto>."),
                                  QStringLiteral("nome>=<arquivo"));
    // Added only so the parser accepts it and `--help` lists it; a run that carries it has already
    // returned above.
    const QCommandLineOption listaTelas(QStringLiteral("lista-telas"),
                                        QStringLiteral("Escreve os nomes das telas que --tela abre, um por linha."));
    const QCommandLineOption sairApos(QStringLiteral("sair-apos"),
                                      QStringLiteral("Milissegundos de espera antes da captura (padrão 1000)."),
                                      QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption importar(QStringLiteral("importar"),
                                      QStringLiteral("Aperta \"Importar\" ao abrir e faz a captura depois da consolidação."));
    const QCommandLineOption ferramentas(QStringLiteral("ferramentas"),
                                         QStringLiteral("Depois das capturas, usa as ferramentas da janela com os valores da "
                                                        "demonstração, grava os painéis e as caixas em PNG na <pasta> e fecha."),
                                         QStringLiteral("pasta"));
    opcoes.addOption(ferramentas);
    opcoes.addOption(captura);
    opcoes.addOption(tela);
    opcoes.addOption(listaTelas);
    opcoes.addOption(sairApos);
    opcoes.addOption(importar);
    opcoes.addHelpOption();
    // `process()` handles `--help` and unknown options itself and ends the program there.
    opcoes.process(app);

    PedidoCaptura pedido;
    pedido.janela = opcoes.value(captura);
    pedido.abreDialogo = AbreDialogoBusca;
    // Any `--tela` value that `LeTelaCaptura` rejects ends the program with code 2 before a window
    // exists.
    for (const QString& t : opcoes.values(tela)) {
        const auto nomeArquivo = LeTelaCaptura(t);
        if (!nomeArquivo) {
            std::fprintf(stderr, "--tela espera NOME=ARQUIVO, não %s\n", qUtf8Printable(t));
            return 2;
        }
        pedido.telas << *nomeArquivo;
    }

    // Real dialogs for everything that waits for a person (installed while it lives).
    InteracaoWidgets dialogos;

    // Stays 0 when a `ProgramaEncerrado` is not thrown and `exec()` is never reached with another
    // code.
    int codigo = 0;
    try {
        FRM_VORTELO janela;
        janela.carrega();
        janela.show();
        if (!pedido.vazio() || opcoes.isSet(ferramentas)) {
            // Negative or non-numeric values become 0. For example, `--sair-apos 1000` waits 1000
            // ms and gives screens 300 ms, while `--sair-apos -5` gives 0 and 0.
            const int espera = qMax(0, opcoes.value(sairApos).toInt());
            pedido.esperaTelaMs = qMin(espera, 300);
            // Captures by reference; it only runs from the event loop inside this block, while
            // `janela`, `pedido` and `opcoes` still live.
            auto capturaEFecha = [&] {
                bool ok = Captura(janela, pedido);
                // The tools run even after a failed capture; either failure makes the exit code 1.
                if (opcoes.isSet(ferramentas)) ok = DemonstraFerramentas(janela, opcoes.value(ferramentas)) && ok;
                janela.close();
                // Makes `app.exec()` return this code.
                QCoreApplication::exit(ok ? 0 : 1);
            };
            if (opcoes.isSet(importar)) {
                // The scheduler's own path: the button sets the time, the next tick runs.
                // Once: the end of the run may be told more than once, and pictures taken inside
                // pictures would open every window twice.
                auto agendada = std::make_shared<bool>(false);
                // The window is the context, so the connection dies with it. `agendada` is shared
                // so every copy of the lambda sees the same flag. Only the change to "not running"
                // counts.
                QObject::connect(&Painel(), &PainelPrincipal::consolidandoMudou, &janela, [&, espera, agendada](bool rodando) {
                    if (rodando || *agendada) return;
                    *agendada = true;
                    QTimer::singleShot(espera, &janela, capturaEFecha);
                });
                // Deferred to the event loop, so the click happens after `exec()` starts and the
                // connection above is in place.
                QTimer::singleShot(0, janela.CMD_IMPORT, &QPushButton::click);
            } else if (opcoes.isSet(ferramentas) && pedido.vazio()) {
                // Before the scheduler's first tick, so that no run starts under the tools.
                QTimer::singleShot(0, &janela, capturaEFecha);
            } else {
                // Counted from the first pass of the event loop after `show()`.
                QTimer::singleShot(espera, &janela, capturaEFecha);
            }
        }
        codigo = app.exec();
    } catch (const ProgramaEncerrado& fim) {
        // The window is already destroyed by the unwinding when this code is taken.
        codigo = fim.codigo;
    }
    return codigo;
}
