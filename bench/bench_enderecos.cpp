// The address export as the operator starts it: "Arquivo Endereço" on the main window (offscreen),
// over the WMS's storage locations, the file replaced at every run. Not run by CI.
//
//   build/bench_enderecos [endereços=10000] [repetições=5]
#include "bench/comum/bancada.h"
#include "console/ferramentas.h"
#include "console/ui/frm_vortelo.h"
#include "shared/painel_principal.h"
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

using bases::Tipo;

int main(int argc, char** argv) {
    // An existing `QT_QPA_PLATFORM` is kept, so the run can be watched on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto args = bancada::Inicia(argc, argv);
    // With no arguments, 10000 addresses; otherwise whatever `bancada::Inicia` parsed.
    if (argc <= 1) args.pedidos = 10000;
    const int n = args.pedidos;

    bancada::Bases b;
    // Set before the window is built and loaded.
    qputenv("VORTELO_UNIDADE_C", QFile::encodeName(b.pasta()));
    QString sql;
    // Rows of the WMS's own shape: eight digits, some with blanks around.
    for (int i = 0; i < n; ++i)
        sql += QStringLiteral("INSERT INTO ENDERECO (LOCALIZACAO, COD_TIPO) VALUES ('%1%2%3', 1);")
                   .arg(i % 7 == 0 ? QStringLiteral(" ") : QString())
                   .arg((i * 7919) % 100000000, 8, 10, QLatin1Char('0'))
                   .arg(i % 5 == 0 ? QStringLiteral("  ") : QString());
    // Example: i = 35 is a multiple of both 7 and 5, and 35 × 7919 = 277165, so its row is '
    // 00277165  ' with one blank before and two after.
    b.semeia(Tipo::Wms, sql);

    FRM_VORTELO janela;
    janela.carrega();
    // Stopped so that no tick of this timer runs between or inside the timed clicks.
    janela.TIMER_VERIF->stop();
    janela.show();
    // Lets the pending show and layout events finish before the first timing.
    QCoreApplication::processEvents();

    bool certo = true;
    // Counts CRLF pairs in the written file; an unopenable file gives -1, which fails the check
    // below.
    auto linhas = [&] {
        QFile f(ArquivoEndereco());
        if (!f.open(QIODevice::ReadOnly)) return -1;
        return int(f.readAll().count("\r\n"));
    };
    const bancada::ResumoTempo botao = bancada::MedeVezes(args.repeticoes, [&] {
        // Cleared so the success text checked after the click can only come from that click.
        Painel().defineTexto(Saida::LBL_INF, QString());
        bancada::Cronometro c;
        janela.CmdGerarAqEndereco->click();
        const bancada::Tempo t = c.decorrido();
        certo = certo && linhas() == n && Painel().texto(Saida::LBL_INF) == QStringLiteral("Arquivo gerado com sucesso.");
        return t;
    });
    // The same export without the button and window, so the two medians show what the window adds.
    const bancada::ResumoTempo so = bancada::MedeVezes(args.repeticoes, [&] {
        bancada::Cronometro c;
        GeraArquivoEndereco();
        const bancada::Tempo t = c.decorrido();
        certo = certo && linhas() == n;
        return t;
    });
    // `certo` covers every run of both measurements, so one wrong file fails the whole bench
    // before anything prints.
    if (!certo) {
        std::fprintf(stderr, "o arquivo não saiu com as %d linhas\n", n);
        return 1;
    }
    std::printf("Exportação de %d endereços (mediana de %d; mín-máx)\n", n, args.repeticoes);
    std::printf("  pelo botão (janela offscreen): %8.1f ms parede (%.1f-%.1f), %8.1f ms CPU\n", botao.parede.mediana,
                botao.parede.minimo, botao.parede.maximo, botao.cpu.mediana);
    std::printf("  só a gravação (consulta+arquivo): %5.1f ms parede (%.1f-%.1f), %8.1f ms CPU\n", so.parede.mediana,
                so.parede.minimo, so.parede.maximo, so.cpu.mediana);
    bancada::ImprimeMemoriaDePico();
    return 0;
}
