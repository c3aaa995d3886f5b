// Inbound sending and inbound return capture against seeded stand-in databases: each step timed,
// then the very statements it sent (as the data-access layer translated them) replayed with the
// sqlite3 C library alone on an identical copy of the seeded databases. Not run by CI.
//
//   build/bench_entradas [pedidos=2000] [repetições=5]
#include "capture/grava_ambrel_wms_ent_ret.h"
#include "console/envio/grava_wms_ent_leg.h"
#include "shared/painel_principal.h"
#include "databases/criacao_bases.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

void exec(const QString& arquivo, const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    char* erro = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
        std::fprintf(stderr, "semeadura: %s\n", erro);
        std::exit(1);
    }
    sqlite3_close(db);
}

// Queued orders of 5 items each, half of them received by the WMS... all of them, to give the
// capture as many rows as the sending.
void semeia(const QString& pasta, int pedidos) {
    QString erp = QStringLiteral("BEGIN;");
    for (int p = 1; p <= 50; ++p)
        erp += QStringLiteral("INSERT INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD, CD_FABRIC) VALUES (1, %1, 'Produto %1 de açúcar', 3);"
                              "INSERT INTO EST_PROD_CD_BARRA(CD_EMP, CD_PROD, CD_BARRA) VALUES (1, %1, '78900%1');")
                   .arg(p);
    QString wms = QStringLiteral("BEGIN;");
    for (int n = 1; n <= pedidos; ++n) {
        erp += QStringLiteral("INSERT INTO EST_WMS_ENT(CD_PED_WMS, CD_DEST_ORIG, NM_DEST_ORIG, DT_EMI_DOC, CD_DEPO_DEST) "
                              "VALUES (%1, 9, 'Fornecedor D''Ávila', '2026-12-01 00:00:00', 1);"
                              "INSERT INTO EST_NF_ENT_PRE_ENTRADA(CD_EMP, CD_CTR_PRE_ENTRADA, NR_NF) VALUES (1, %1, %1);"
                              "INSERT INTO EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT(CD_PED_WMS, CD_EMP, CD_CTR_PRE_ENTRADA) VALUES (%1, 1, %1);"
                              "INSERT INTO EST_WMS_ENT_PEND(CD_PED_WMS) VALUES (%1);")
                   .arg(n);
        for (int i = 1; i <= 5; ++i) {
            const int prod = (n * 5 + i) % 50 + 1;
            erp += QStringLiteral("INSERT INTO EST_WMS_ENT_IT(CD_PED_WMS, CD_EMP, CD_PROD, LOTE, DT_FABRIC, DT_VALID, QT_PROD) "
                                  "VALUES (%1, 1, %2, 'L%3', '2026-01-01 00:00:00', '2027-01-01 00:00:00', 12.5);")
                       .arg(n)
                       .arg(prod)
                       .arg(i);
            wms += QStringLiteral("INSERT INTO ENT_WMS(PEDIDO, COD_PROD, LOTE, EMBALAGEM, QUANTIDADE_R, COD_BARRA, FLAG) "
                                  "VALUES (%1, %2, 'L%3', 6, 12, '78900%2', '0');"
                                  "INSERT INTO ENT_WMS_PEND(PEDIDO, COD_PROD, LOTE) VALUES (%1, %2, 'L%3');")
                       .arg(n)
                       .arg(prod)
                       .arg(i);
        }
    }
    exec(pasta + QStringLiteral("/erp.db"), erp + QStringLiteral("COMMIT;"));
    exec(pasta + QStringLiteral("/wms.db"), wms + QStringLiteral("COMMIT;"));
}

struct Gravado {
    bool wms;
    QString sql;
};

// The server's own GETDATE(), as the translated statements call it: a statement the replay cannot
// prepare would be skipped and make the replay look cheaper than it is.
void agora(sqlite3_context* c, int, sqlite3_value**) {
    sqlite3_result_text(c, "2026-12-15 12:00:00", -1, SQLITE_STATIC);
}

sqlite3* abreReplay(const QString& arquivo) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    sqlite3_create_function_v2(db, "vt_getdate", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, agora, nullptr, nullptr, nullptr);
    return db;
}

double replay(const QString& pasta, const std::vector<Gravado>& comandos) {
    sqlite3* erp = abreReplay(pasta + QStringLiteral("/erp.db"));
    sqlite3* wms = abreReplay(pasta + QStringLiteral("/wms.db"));
    int falhas = 0;
    QElapsedTimer t;
    t.start();
    for (const auto& c : comandos) {
        const QByteArray texto = c.sql.toUtf8();
        const char* resto = texto.constData();
        while (resto && *resto) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(c.wms ? wms : erp, resto, -1, &st, &resto) != SQLITE_OK) {
                ++falhas;
                break;
            }
            if (!st) continue;
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(st); ++i) sqlite3_column_value(st, i);
            }
            if (rc != SQLITE_DONE) ++falhas;
            sqlite3_finalize(st);
        }
    }
    const double ms = t.nsecsElapsed() / 1e6;
    if (falhas) {
        std::fprintf(stderr, "replay: %d comandos falharam\n", falhas);
        std::exit(1);
    }
    sqlite3_close(erp);
    sqlite3_close(wms);
    return ms;
}

struct Resultado {
    int linhas;
    double passo, replay;
    size_t comandos;
};

Resultado medeUmaVez(const std::function<bool()>& etapa, int pedidos, const char* tabela, bool naWms) {
    QTemporaryDir dir;
    const QString pasta = dir.path();
    bases::cria(bases::Tipo::Erp, pasta + QStringLiteral("/erp.db"));
    bases::cria(bases::Tipo::Wms, pasta + QStringLiteral("/wms.db"));
    bases::ParametrosIni ini;
    ini.extras = {{QStringLiteral("Outros Parametros"), QStringLiteral("Gerar Log Consulta"), QStringLiteral("0")}};
    bases::escreveIni(pasta, ini);
    semeia(pasta, pedidos);
    QDir().mkpath(pasta + QStringLiteral("/copia"));
    for (const char* f : {"erp.db", "wms.db"})
        QFile::copy(pasta + QLatin1Char('/') + QLatin1String(f), pasta + QStringLiteral("/copia/") + QLatin1String(f));
    qputenv("WINDIR", QFile::encodeName(pasta));
    ReiniciaEstado();
    ReiniciaPainel();
    G().CodigoEmpresa = 1;
    ConectaErp();
    ConectaWms();
    std::vector<Gravado> comandos;
    G().ConexaoERP().defineObservador([&](const QString& s) { comandos.push_back({false, s}); });
    G().ConexaoWMS().defineObservador([&](const QString& s) { comandos.push_back({true, s}); });
    QElapsedTimer t;
    t.start();
    etapa();
    const double passo = t.nsecsElapsed() / 1e6;
    G().ConexaoERP().fecha();
    G().ConexaoWMS().fecha();
    const double rep = replay(pasta + QStringLiteral("/copia"), comandos);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(pasta + (naWms ? QStringLiteral("/wms.db") : QStringLiteral("/erp.db"))).constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, (QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)).toUtf8().constData(), -1, &st, nullptr);
    sqlite3_step(st);
    const int linhas = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return {linhas, passo, rep, comandos.size()};
}

// The median of several runs, each on freshly seeded databases: one run that the machine (other
// processes, the disk's write-back) slowed down or sped up moves neither figure.
Resultado mede(const QString& nome, const std::function<bool()>& etapa, int pedidos, const char* tabela, bool naWms,
               int repeticoes) {
    std::vector<double> passos, replays;
    Resultado r{};
    for (int i = 0; i < repeticoes; ++i) {
        r = medeUmaVez(etapa, pedidos, tabela, naWms);
        passos.push_back(r.passo);
        replays.push_back(r.replay);
    }
    auto mediana = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    r.passo = mediana(passos);
    r.replay = mediana(replays);
    std::printf("%-26s %6d linhas  passo %8.1f ms  replay %8.1f ms  razão %5.2f  %7.0f linhas/s  %6.1f us/linha  (%zu comandos)\n",
                qUtf8Printable(nome), r.linhas, r.passo, r.replay, r.passo / r.replay,
                r.linhas / (r.passo / 1000), r.passo * 1000 / r.linhas, r.comandos);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pedidos = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QString logs = QDir::tempPath() + QStringLiteral("/vortelo-bench");
    QDir().mkpath(logs);
    os::defineDiretorioPrograma(logs);
    const std::pair<const char*, std::pair<std::function<bool()>, std::pair<const char*, bool>>> etapas[] = {
        {"GravaWmsEntLeg", {[] { return GravaWmsEntLeg(); }, {"ENT_LEG", true}}},
        {"GravaAmbrelWmsEntRet", {[] { return GravaAmbrelWmsEntRet(); }, {"EST_WMS_ENT_RET", false}}},
    };
    for (const auto& [nome, e] : etapas) {
        const Resultado pequeno = mede(QString::fromLatin1(nome) + QStringLiteral(" (1k)"), e.first, pedidos / 10, e.second.first, e.second.second,
                                      repeticoes);
        const Resultado grande = mede(QString::fromLatin1(nome) + QStringLiteral(" (10k)"), e.first, pedidos, e.second.first, e.second.second,
                                     repeticoes);
        std::printf("%-22s custo por linha 10k / 1k: %.2f\n\n", nome,
                    (grande.passo / grande.linhas) / (pequeno.passo / pequeno.linhas));
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("memória de pico: %.1f MB\n", uso.ru_maxrss / 1024.0);
    return 0;
}
