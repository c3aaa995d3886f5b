// Separation capture of replenishment orders against seeded stand-in databases: the step timed
// (wall and process CPU time), then the very statements it sent (as the data-access layer
// translated them) replayed with the sqlite3 C library alone on an identical copy of the seeded
// databases. Medians of several runs, each on freshly seeded databases. Not run by CI.
//
//   build/bench_separacao [pedidos=2000] [repetições=5]
#include "bench/comum/bancada.h"
#include "capture/grava_ambrel_wms_sai_ret.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/gravador_comandos.h"
#include "support/semeadura.h"
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using bases::Tipo;

namespace {

constexpr int Produtos = 50;

// Separated orders of 5 items each, every one known to the ERP and quiet for ten minutes, so that
// each item becomes one EST_WMS_SAI_RET row.
void semeia(const bancada::Bases& b, int pedidos) {
    QString erp = SqlProdutos(Produtos) + QStringLiteral("INSERT INTO GLB_USU(CD_USU, NM_USU) VALUES (7, 'JOAO');");
    QString wms;
    for (int p = 1; p <= Produtos; ++p)
        wms += QStringLiteral("INSERT INTO TBPRODUTO(CDPRODUTO, PESO) VALUES (%1, %2);").arg(p).arg(p * 100);
    for (int n = 1; n <= pedidos; ++n) {
        erp += QStringLiteral("INSERT INTO EST_WMS_SAI(CD_PED_WMS) VALUES (%1);").arg(n);
        QList<ItemSeparado> itens;
        for (int i = 1; i <= 5; ++i) itens << ItemSeparado{(n * 5 + i) % Produtos + 1, QStringLiteral("L%1").arg(i), 12.5};
        wms += SqlSeparacao(n, itens);
    }
    b.semeia(Tipo::Erp, erp);
    b.semeia(Tipo::Wms, wms);
}

struct Medida {
    long long linhas = 0;
    size_t comandos = 0;
    bancada::Tempo passo, replay;
};

Medida medeUmaVez(int pedidos) {
    const bancada::Bases b({{QStringLiteral("Outros Parametros"), QStringLiteral("Gerar Log Consulta"), QStringLiteral("0")}});
    semeia(b, pedidos);
    b.guardaParaReplay();
    G().CodigoEmpresa = 1;
    Painel().MascaraPedidoWms = QStringLiteral("0000000");
    ConectaErp();
    ConectaWms();
    GravadorComandos gravador;
    gravador.gravaTraduzidos();
    Medida m;
    bancada::Cronometro c;
    GravaAmbrelWmsSaiRet();
    m.passo = c.decorrido();
    G().ConexaoERP().fecha();
    G().ConexaoWMS().fecha();
    m.comandos = gravador.traduzidos().size();
    m.replay = bancada::Replay(b, gravador.traduzidos());
    m.linhas = b.contaLinhas(Tipo::Erp, QStringLiteral("EST_WMS_SAI_RET"));
    if (m.linhas != pedidos * 5 || b.contaLinhas(Tipo::Wms, QStringLiteral("SAIDA_WMS_PEND")) != 0) {
        std::fprintf(stderr, "a captura não terminou: %lld linhas\n", m.linhas);
        std::exit(1);
    }
    return m;
}

struct Resultado {
    long long linhas = 0;
    bancada::ResumoTempo passo, replay;
};

Resultado mede(const QString& nome, int pedidos, int repeticoes) {
    Resultado r;
    size_t comandos = 0;
    std::vector<double> passoParede, passoCpu, replayParede, replayCpu;
    for (int i = 0; i < repeticoes; ++i) {
        const Medida m = medeUmaVez(pedidos);
        passoParede.push_back(m.passo.parede);
        passoCpu.push_back(m.passo.cpu);
        replayParede.push_back(m.replay.parede);
        replayCpu.push_back(m.replay.cpu);
        r.linhas = m.linhas;
        comandos = m.comandos;
    }
    r.passo = {bancada::Resume(passoParede), bancada::Resume(passoCpu)};
    r.replay = {bancada::Resume(replayParede), bancada::Resume(replayCpu)};
    const double passo = r.passo.parede.mediana, replay = r.replay.parede.mediana;
    std::printf(
        "%-28s %6lld linhas  passo %8.1f ms (cpu %8.1f)  replay %7.1f ms (cpu %7.1f)  razão %5.2f  razão cpu %5.2f"
        "  %7.0f linhas/s  %6.1f us/linha  (%zu comandos)\n",
        qUtf8Printable(nome), r.linhas, passo, r.passo.cpu.mediana, replay, r.replay.cpu.mediana, passo / replay,
        r.passo.cpu.mediana / r.replay.cpu.mediana, r.linhas / (passo / 1000), passo * 1000 / r.linhas, comandos);
    std::printf("%-28s faixa: passo %.1f..%.1f ms (cpu %.1f..%.1f), replay %.1f..%.1f ms (cpu %.1f..%.1f)\n", "",
                r.passo.parede.minimo, r.passo.parede.maximo, r.passo.cpu.minimo, r.passo.cpu.maximo, r.replay.parede.minimo,
                r.replay.parede.maximo, r.replay.cpu.minimo, r.replay.cpu.maximo);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pedidos = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QString logs = QDir::tempPath() + QStringLiteral("/vortelo-bench");
    QDir().mkpath(logs);
    os::defineDiretorioPrograma(logs);
    const Resultado pequeno = mede(QStringLiteral("GravaAmbrelWmsSaiRet (1k)"), pedidos / 10, repeticoes);
    const Resultado grande = mede(QStringLiteral("GravaAmbrelWmsSaiRet (10k)"), pedidos, repeticoes);
    std::printf("%-22s custo por linha 10k / 1k: %.2f (cpu %.2f)\n\n", "GravaAmbrelWmsSaiRet",
                (grande.passo.parede.mediana / grande.linhas) / (pequeno.passo.parede.mediana / pequeno.linhas),
                (grande.passo.cpu.mediana / grande.linhas) / (pequeno.passo.cpu.mediana / pequeno.linhas));
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("memória de pico: %.1f MB\n", uso.ru_maxrss / 1024.0);
    return 0;
}
