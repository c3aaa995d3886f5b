// Inbound sending and inbound return capture against seeded stand-in databases: each step timed
// (wall and process CPU time), then the very statements it sent (as the data-access layer
// translated them) replayed with the sqlite3 C library alone on an identical copy of the seeded
// databases. Medians of several runs, each on freshly seeded databases. Not run by CI.
//
//   build/bench_entradas [pedidos=2000] [repetições=5]
#include "bench/comum/bancada.h"
#include "capture/grava_ambrel_wms_ent_ret.h"
#include "console/envio/grava_wms_ent_leg.h"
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

// Queued orders of 5 items each, every item received by the WMS, to give the capture as many rows
// as the sending.
void semeia(const bancada::Bases& b, int pedidos) {
    QString erp = SqlProdutos(50);
    QString wms;
    for (int n = 1; n <= pedidos; ++n) {
        PedidoEntrada p;
        p.numero = n;
        p.nome = QStringLiteral("Fornecedor D'Ávila");
        p.documento = n;
        p.itens.clear();
        for (int i = 1; i <= 5; ++i) {
            const int produto = (n * 5 + i) % 50 + 1;
            const QString lote = QStringLiteral("L%1").arg(i);
            p.itens << ItemEntrada{produto, lote, 12.5, QStringLiteral("2026-01-01 00:00:00"), QStringLiteral("2027-01-01 00:00:00")};
            wms += SqlRecebimento(n, produto, lote, 12, QStringLiteral("78900%1").arg(produto));
        }
        erp += SqlPedidoEntrada(p);
    }
    b.semeia(Tipo::Erp, erp);
    b.semeia(Tipo::Wms, wms);
}

struct Etapa {
    const char* nome;
    std::function<bool()> executa;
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
    semeia(b, pedidos);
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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pedidos = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QString logs = QDir::tempPath() + QStringLiteral("/vortelo-bench");
    QDir().mkpath(logs);
    os::defineDiretorioPrograma(logs);
    const Etapa etapas[] = {
        {"GravaWmsEntLeg", [] { return GravaWmsEntLeg(); }, "ENT_LEG", Tipo::Wms},
        {"GravaAmbrelWmsEntRet", [] { return GravaAmbrelWmsEntRet(); }, "EST_WMS_ENT_RET", Tipo::Erp},
    };
    for (const auto& e : etapas) {
        const Resultado pequeno = mede(QString::fromLatin1(e.nome) + QStringLiteral(" (1k)"), e, pedidos / 10, repeticoes);
        const Resultado grande = mede(QString::fromLatin1(e.nome) + QStringLiteral(" (10k)"), e, pedidos, repeticoes);
        std::printf("%-22s custo por linha 10k / 1k: %.2f\n\n", e.nome,
                    (grande.passo.parede.mediana / grande.linhas) / (pequeno.passo.parede.mediana / pequeno.linhas));
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("memória de pico: %.1f MB\n", uso.ru_maxrss / 1024.0);
    return 0;
}
