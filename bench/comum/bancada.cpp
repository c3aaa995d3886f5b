/*
 * Shared bench harness. Cronometro reads the monotonic and process-CPU clocks, and Resume and
 * MedeVezes reduce the samples to median, minimum and maximum. Bases builds a temporary folder
 * with both databases and the ini file, and resets the program's global state. MedeEtapa runs each
 * repetition in a fixed order: fresh Bases, seed, copy for replay, connect, record, run the step,
 * close, replay the recorded statements with sqlite3 alone, count and check. MedeEscala runs a
 * tenth and then all of the work, and prints how the per-row cost grew.
 */
#include "bench/comum/bancada.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sqlite3.h>
#include <sys/resource.h>

namespace bancada {

namespace {

// Converts the clock's seconds and nanoseconds to milliseconds as a double; tv_sec 2 and tv_nsec
// 500000 give 2000.5.
double ms(clockid_t relogio) {
    timespec t{};
    clock_gettime(relogio, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Every setup, seeding or replay failure ends the process with status 1, so no partial time is
// ever printed as a result.
[[noreturn]] void falha(const char* onde, const char* mensagem) {
    std::fprintf(stderr, "%s: %s\n", onde, mensagem);
    std::exit(1);
}

// Opens read-write without the create flag, so a missing file fails here. sqlite leaves db null
// only when it could not allocate, which is why that case gets its own message.
sqlite3* abre(const QString& arquivo) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        falha("abertura", db ? sqlite3_errmsg(db) : "sem memória");
    // The connection as the driver sets it up.
    sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    return db;
}

// The server's own GETDATE(), as the translated statements call it: a statement the replay cannot
// prepare would be skipped and make the replay look cheaper than it is.
void agora(sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_text(c, "2026-12-15 12:00:00", -1, SQLITE_STATIC); }

// CONVERT(CHAR(n), date, 112) as the translated statements call it (the day of a date, compared
// as text); any other conversion gives the value back.
void converte(sqlite3_context* c, int argc, sqlite3_value** argv) {
    // Only style 112 on a text value is converted: the first ten characters lose their dashes, so
    // "2026-12-15 12:00:00" becomes "20261215".
    if (argc > 2 && sqlite3_value_int(argv[2]) == 112 && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const QByteArray t = QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(argv[1]))).left(10).replace("-", "");
        return sqlite3_result_text(c, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    sqlite3_result_value(c, argv[1]);
}

// DATEADD as the translated statements call it, for the units of seconds to days.
void somaData(sqlite3_context* c, int, sqlite3_value** argv) {
    // Unit names are compared after toUpper, so "hour" and "HH" both give 3600 seconds; an unknown
    // unit gives 0 and becomes an SQL error below.
    const QByteArray unidade = QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))).toUpper();
    const qint64 segundos = unidade == "MINUTE" || unidade == "MI" || unidade == "N" ? 60
                            : unidade == "HOUR" || unidade == "HH"                   ? 3600
                            : unidade == "DAY" || unidade == "DD" || unidade == "D"  ? 86400
                            : unidade == "SECOND" || unidade == "SS" || unidade == "S" ? 1
                                                                                      : 0;
    // Only the first 19 characters are parsed, so fractional seconds are dropped. ('HOUR', 2,
    // '2026-12-15 12:00:00') gives '2026-12-15 14:00:00'.
    const QDateTime t = QDateTime::fromString(
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2]))).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!segundos || !t.isValid()) return sqlite3_result_error(c, "vt_dateadd", -1);
    const QByteArray r = t.addSecs(segundos * sqlite3_value_int64(argv[1])).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    sqlite3_result_text(c, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Records both starting points; decorrido subtracts them, so a Cronometro must be started or
// restarted before it is read.
void Cronometro::reinicia() {
    parede0_ = ms(CLOCK_MONOTONIC);
    cpu0_ = ms(CLOCK_PROCESS_CPUTIME_ID);
}

Tempo Cronometro::decorrido() const { return {ms(CLOCK_MONOTONIC) - parede0_, ms(CLOCK_PROCESS_CPUTIME_ID) - cpu0_}; }

// Sorts its own copy and takes the median from the middle: {4, 1, 3, 2} sorts to 1, 2, 3, 4, so
// the median is 2.5, the minimum 1 and the maximum 4. An empty vector gives a default Resumo.
Resumo Resume(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

double Mediana(std::vector<double> amostras) { return Resume(std::move(amostras)).mediana; }

// Wall and CPU times are summarised separately, so the two medians may come from different runs.
// Zero repetitions give default summaries.
ResumoTempo MedeVezes(int repeticoes, const std::function<Tempo()>& medida) {
    std::vector<double> parede, cpu;
    for (int i = 0; i < repeticoes; ++i) {
        const Tempo t = medida();
        parede.push_back(t.parede);
        cpu.push_back(t.cpu);
    }
    return {Resume(parede), Resume(cpu)};
}

// Creates both database files and writes the ini with the given extras, then points WINDIR at the
// folder. Global state and the panel are reset afterwards, so no setting from an earlier run
// carries over.
Bases::Bases(const QList<bases::ChaveIni>& extras) : dir_(std::make_unique<QTemporaryDir>()) {
    if (!dir_->isValid()) falha("pasta temporária", qUtf8Printable(dir_->errorString()));
    bases::cria(bases::Tipo::Erp, arquivo(bases::Tipo::Erp));
    bases::cria(bases::Tipo::Wms, arquivo(bases::Tipo::Wms));
    bases::ParametrosIni ini;
    ini.extras = extras;
    bases::escreveIni(pasta(), ini);
    qputenv("WINDIR", QFile::encodeName(pasta()));
    ReiniciaEstado();
    ReiniciaPainel();
}

// The destructor body runs before dir_ is destroyed, so both global connections are closed before
// the folder and its files are removed.
Bases::~Bases() {
    G().ConexaoERP().fecha();
    G().ConexaoWMS().fecha();
}

QString Bases::pasta() const { return dir_->path(); }

QString Bases::arquivo(bases::Tipo tipo) const {
    return QDir(pasta()).filePath(tipo == bases::Tipo::Erp ? QStringLiteral("erp.db") : QStringLiteral("wms.db"));
}

// Uses its own connection, separate from the program's. Wrapping the script in one transaction
// commits thousands of inserts at once, and any SQL error ends the process.
void Bases::semeia(bases::Tipo tipo, const QString& sql) const {
    sqlite3* db = abre(arquivo(tipo));
    char* erro = nullptr;
    const QByteArray texto = (QStringLiteral("BEGIN;") + sql + QStringLiteral("COMMIT;")).toUtf8();
    if (sqlite3_exec(db, texto.constData(), nullptr, nullptr, &erro) != SQLITE_OK) falha("semeadura", erro);
    sqlite3_close(db);
}

// Must run after seeding and before the step writes, so that the replay starts from the same data
// the step saw. Old copies are removed first because QFile::copy does not overwrite.
void Bases::guardaParaReplay() const {
    QDir().mkpath(QDir(pasta()).filePath(QStringLiteral("replay")));
    for (bases::Tipo t : {bases::Tipo::Erp, bases::Tipo::Wms}) {
        QFile::remove(arquivoReplay(t));
        if (!QFile::copy(arquivo(t), arquivoReplay(t))) falha("cópia para o replay", qUtf8Printable(arquivo(t)));
    }
}

QString Bases::arquivoReplay(bases::Tipo tipo) const {
    return QDir(pasta()).filePath(QStringLiteral("replay/") + QFileInfo(arquivo(tipo)).fileName());
}

// Returns -1 when the count cannot be prepared or yields no row, for example when the table does
// not exist. The table name is appended as given.
long long Bases::contaLinhas(bases::Tipo tipo, const QString& tabela) const {
    sqlite3* db = abre(arquivo(tipo));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, (QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toUtf8().constData(), -1, &st, nullptr);
    const long long n = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// Registers the vt_ functions on both copies before timing, so the clock covers only preparing,
// stepping and reading the recorded statements.
Tempo Replay(const Bases& b, const std::vector<GravadorComandos::Traduzido>& comandos) {
    sqlite3* erp = abre(b.arquivoReplay(bases::Tipo::Erp));
    sqlite3* wms = abre(b.arquivoReplay(bases::Tipo::Wms));
    for (sqlite3* db : {erp, wms}) {
        sqlite3_create_function_v2(db, "vt_getdate", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, agora, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(db, "vt_dateadd", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, somaData,
                                   nullptr, nullptr, nullptr);
        for (int n : {2, 3})
            sqlite3_create_function_v2(db, "vt_convert", n, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, converte,
                                       nullptr, nullptr, nullptr);
    }
    int falhas = 0, ligados = 0;
    Cronometro c;
    for (const auto& cmd : comandos) {
        sqlite3* db = cmd.base == GravadorComandos::Base::Wms ? wms : erp;
        const QByteArray texto = cmd.texto.toUtf8();
        const char* resto = texto.constData();
        // A recorded text may hold several statements; the tail pointer walks through them. A null
        // statement, as from trailing whitespace, is skipped.
        while (resto && *resto) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, resto, -1, &st, &resto) != SQLITE_OK) {
                ++falhas;
                break;
            }
            if (!st) continue;
            // Counts statements that have parameters. The record carries no values for them, so
            // any such statement ends the replay with an error below.
            ligados += sqlite3_bind_parameter_count(st) > 0;
            int rc;
            // Every column of every row is read, so the cost of fetching results is counted as the
            // step would pay it.
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(st); ++i) sqlite3_column_value(st, i);
            if (rc != SQLITE_DONE) ++falhas;
            sqlite3_finalize(st);
        }
    }
    const Tempo t = c.decorrido();
    sqlite3_close(erp);
    sqlite3_close(wms);
    // Failures are reported only after timing and closing both connections.
    if (falhas) falha("replay", qUtf8Printable(QStringLiteral("%1 comandos falharam").arg(falhas)));
    if (ligados) falha("replay", qUtf8Printable(QStringLiteral("%1 comandos tinham valores ligados, que o registro não traz").arg(ligados)));
    return t;
}


// Only e.executa is inside the step timer; seeding, the replay copy and connecting come before it.
// Both connections are closed before the replay and the row count, which open their own.
ResultadoEtapa MedeEtapa(const QString& rotulo, const EtapaMedida& e, int pedidos, int repeticoes) {
    ResultadoEtapa r;
    std::vector<double> passoParede, passoCpu, replayParede, replayCpu;
    for (int i = 0; i < repeticoes; ++i) {
        // Each repetition gets fresh databases, with the ini key "Gerar Log Consulta" under
        // "Outros Parametros" set to "0".
        const Bases b({{QStringLiteral("Outros Parametros"), QStringLiteral("Gerar Log Consulta"), QStringLiteral("0")}});
        e.semeia(b, pedidos);
        b.guardaParaReplay();
        G().CodigoEmpresa = 1;
        if (e.prepara) e.prepara();
        ConectaErp();
        ConectaWms();
        GravadorComandos gravador;
        // Only what the replay needs: the record of every operation is no cost of the step's.
        gravador.gravaSoTraduzidos();
        Cronometro c;
        e.executa();
        const Tempo passo = c.decorrido();
        G().ConexaoERP().fecha();
        G().ConexaoWMS().fecha();
        const Tempo replay = Replay(b, gravador.traduzidos());
        // Only the last repetition's row and statement counts are kept in the result.
        r.linhas = b.contaLinhas(e.base, e.tabela);
        r.comandos = gravador.traduzidos().size();
        if (e.confere && !e.confere(b, pedidos, r.linhas)) {
            std::fprintf(stderr, "%s não terminou o trabalho: %lld linhas\n", qUtf8Printable(e.nome), r.linhas);
            std::exit(1);
        }
        passoParede.push_back(passo.parede);
        passoCpu.push_back(passo.cpu);
        replayParede.push_back(replay.parede);
        replayCpu.push_back(replay.cpu);
    }
    r.passo = {Resume(passoParede), Resume(passoCpu)};
    r.replay = {Resume(replayParede), Resume(replayCpu)};
    // A step of 200 ms against a 50 ms replay prints a ratio of 4.00. 10000 rows in 200 ms print
    // 50000 rows/s and 20.0 us/row.
    const double passo = r.passo.parede.mediana, replay = r.replay.parede.mediana;
    std::printf("%-28s %6lld linhas  passo %8.1f ms (cpu %8.1f)  replay %7.1f ms (cpu %7.1f)  razão %5.2f  razão cpu %5.2f"
                "  %7.0f linhas/s  %6.1f us/linha  (%zu comandos)\n",
                qUtf8Printable(rotulo), r.linhas, passo, r.passo.cpu.mediana, replay, r.replay.cpu.mediana, passo / replay,
                r.passo.cpu.mediana / r.replay.cpu.mediana, r.linhas / (passo / 1000), passo * 1000 / r.linhas, r.comandos);
    std::printf("%-28s faixa: passo %.1f..%.1f ms (cpu %.1f..%.1f), replay %.1f..%.1f ms (cpu %.1f..%.1f)\n", "",
                r.passo.parede.minimo, r.passo.parede.maximo, r.passo.cpu.minimo, r.passo.cpu.maximo, r.replay.parede.minimo,
                r.replay.parede.maximo, r.replay.cpu.minimo, r.replay.cpu.maximo);
    return r;
}

void MedeEscala(const EtapaMedida& e, int pedidos, int repeticoes) {
    // Per-row cost ratio: 1000 rows in 100 ms and 10000 rows in 1200 ms give 0.12 / 0.1 = 1.20, so
    // each row cost 20% more at full size.
    const ResultadoEtapa pequeno = MedeEtapa(e.nome + QStringLiteral(" (1k)"), e, pedidos / 10, repeticoes);
    const ResultadoEtapa grande = MedeEtapa(e.nome + QStringLiteral(" (10k)"), e, pedidos, repeticoes);
    std::printf("%-22s custo por linha 10k / 1k: %.2f (cpu %.2f)\n\n", qUtf8Printable(e.nome),
                (grande.passo.parede.mediana / grande.linhas) / (pequeno.passo.parede.mediana / pequeno.linhas),
                (grande.passo.cpu.mediana / grande.linhas) / (pequeno.passo.cpu.mediana / pequeno.linhas));
}

// A non-numeric argument reads as 0 through atoi and is raised to the minimum of 10 orders or 1
// repetition. Logs go to a folder under the system temp path.
Argumentos Inicia(int argc, char** argv) {
    Argumentos a;
    if (argc > 1) a.pedidos = std::max(10, std::atoi(argv[1]));
    if (argc > 2) a.repeticoes = std::max(1, std::atoi(argv[2]));
    const QString logs = QDir::tempPath() + QStringLiteral("/vortelo-bench");
    QDir().mkpath(logs);
    os::defineDiretorioPrograma(logs);
    return a;
}

// ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes.
void ImprimeMemoriaDePico() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("memória de pico: %.1f MB\n", uso.ru_maxrss / 1024.0);
}

}  // namespace bancada
