// Replenishment (outbound) orders against seeded stand-in databases: each step timed (wall and
// process CPU time), then the very statements it sent (as the data-access layer translated them)
// replayed with the sqlite3 C library alone on an identical copy of the seeded databases. Medians
// of several runs, each on freshly seeded databases. Not run by CI.
//
//   build/bench_saidas [pedidos=2000] [repetições=5]
#include "bench/comum/bancada.h"
#include "console/envio/grava_wms_saida_leg.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "support/gravador_comandos.h"
#include "support/semeadura.h"
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using bases::Tipo;

namespace {

// --- What every half of this benchmark shares.

struct Etapa {
    const char* nome;
    std::function<bool()> executa;
    std::function<void(const bancada::Bases&, int pedidos)> semeia;
    const char* tabela;  // what it writes, to count
    Tipo base;
};

struct Medida {
    long long linhas = 0;
    size_t comandos = 0;
    bancada::Tempo passo, replay;
};

Medida medeUmaVez(const Etapa& e, int pedidos) {
    const bancada::Bases b({{QStringLiteral("Outros Parametros"), QStringLiteral("Gerar Log Consulta"), QStringLiteral("0")}});
    e.semeia(b, pedidos);
    b.guardaParaReplay();
    G().CodigoEmpresa = 1;
    ConectaErp();
    ConectaWms();
    GravadorComandos gravador;
    gravador.gravaTraduzidos();
    Medida m;
    bancada::Cronometro c;
    e.executa();
    m.passo = c.decorrido();
    G().ConexaoERP().fecha();
    G().ConexaoWMS().fecha();
    m.comandos = gravador.traduzidos().size();
    m.replay = bancada::Replay(b, gravador.traduzidos());
    m.linhas = b.contaLinhas(e.base, QString::fromLatin1(e.tabela));
    return m;
}

struct Resultado {
    long long linhas = 0;
    bancada::ResumoTempo passo, replay;
};

Resultado mede(const QString& nome, const Etapa& e, int pedidos, int repeticoes) {
    Resultado r;
    size_t comandos = 0;
    std::vector<double> passoParede, passoCpu, replayParede, replayCpu;
    for (int i = 0; i < repeticoes; ++i) {
        const Medida m = medeUmaVez(e, pedidos);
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
    std::printf("%-26s %6lld linhas  passo %8.1f ms (cpu %8.1f)  replay %7.1f ms (cpu %7.1f)  razão %5.2f  razão cpu %5.2f"
                "  %7.0f linhas/s  %6.1f us/linha  (%zu comandos)\n",
                qUtf8Printable(nome), r.linhas, passo, r.passo.cpu.mediana, replay, r.replay.cpu.mediana, passo / replay,
                r.passo.cpu.mediana / r.replay.cpu.mediana, r.linhas / (passo / 1000), passo * 1000 / r.linhas, comandos);
    std::printf("%-26s faixa: passo %.1f..%.1f ms (cpu %.1f..%.1f), replay %.1f..%.1f ms (cpu %.1f..%.1f)\n", "",
                r.passo.parede.minimo, r.passo.parede.maximo, r.passo.cpu.minimo, r.passo.cpu.maximo, r.replay.parede.minimo,
                r.replay.parede.maximo, r.replay.cpu.minimo, r.replay.cpu.maximo);
    return r;
}

// One step at a tenth of the orders and at all of them: the per-row cost must not grow with the size.
void medeEscala(const Etapa& e, int pedidos, int repeticoes) {
    const Resultado pequeno = mede(QString::fromLatin1(e.nome) + QStringLiteral(" (1k)"), e, pedidos / 10, repeticoes);
    const Resultado grande = mede(QString::fromLatin1(e.nome) + QStringLiteral(" (10k)"), e, pedidos, repeticoes);
    std::printf("%-22s custo por linha 10k / 1k: %.2f (cpu %.2f)\n\n", e.nome,
                (grande.passo.parede.mediana / grande.linhas) / (pequeno.passo.parede.mediana / pequeno.linhas),
                (grande.passo.cpu.mediana / grande.linhas) / (pequeno.passo.cpu.mediana / pequeno.linhas));
}

// --- The sending: queued orders of 5 items each, one SAIDA_LEG row per item.

void semeiaEnvio(const bancada::Bases& b, int pedidos) {
    QString erp = SqlProdutos(50);
    for (int n = 1; n <= pedidos; ++n) {
        PedidoSaida p;
        p.numero = n;
        p.nome = QStringLiteral("LOJA D'OESTE");
        p.itens.clear();
        for (int i = 1; i <= 5; ++i) p.itens << ItemSaida{(n * 5 + i) % 50 + 1, 12.5};
        erp += SqlPedidoSaida(p);
    }
    b.semeia(Tipo::Erp, erp);
}

void medeEnvio(int pedidos, int repeticoes) {
    medeEscala({"GravaWmsSaidaLeg", [] { return GravaWmsSaidaLeg(); }, semeiaEnvio, "SAIDA_LEG", Tipo::Wms}, pedidos, repeticoes);
}

// --- The separation capture's half goes here.

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pedidos = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QString logs = QDir::tempPath() + QStringLiteral("/vortelo-bench");
    QDir().mkpath(logs);
    os::defineDiretorioPrograma(logs);
    medeEnvio(pedidos, repeticoes);
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("memória de pico: %.1f MB\n", uso.ru_maxrss / 1024.0);
    return 0;
}
