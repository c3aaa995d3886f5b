#pragma once
// What the benchmarks share: wall and process CPU time, the median of several runs, fresh seeded
// stand-in databases in a temporary folder, and the replay of recorded statements on the bare
// sqlite3 library, the floor a step is compared with.
#include "databases/criacao_bases.h"
#include "support/gravador_comandos.h"
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace bancada {

// Milliseconds of wall time and of the process's CPU time.
struct Tempo {
    double parede = 0;
    double cpu = 0;
};

// Both clocks from its construction (or the last reinicia()).
class Cronometro {
public:
    Cronometro() { reinicia(); }
    void reinicia();
    Tempo decorrido() const;

private:
    double parede0_ = 0, cpu0_ = 0;
};

// The median and the spread of a set of samples: one run that the machine (other processes, the
// disk's write-back) slowed down or sped up does not move the median.
struct Resumo {
    double mediana = 0, minimo = 0, maximo = 0;
};
Resumo Resume(std::vector<double> amostras);
double Mediana(std::vector<double> amostras);

// Runs `medida` `repeticoes` times; the median of each clock.
struct ResumoTempo {
    Resumo parede, cpu;
};
ResumoTempo MedeVezes(int repeticoes, const std::function<Tempo()>& medida);

// A temporary folder with fresh ERP and WMS stand-in databases (erp.db, wms.db), a Vortelo.ini
// that points at them (the extras applied), WINDIR set to the folder and the process state reset.
class Bases {
public:
    explicit Bases(const QList<bases::ChaveIni>& extras = {});
    ~Bases();
    QString pasta() const;
    QString arquivo(bases::Tipo tipo) const;
    // SQL (SQLite dialect) run straight on the file in one transaction; exits on a failure.
    void semeia(bases::Tipo tipo, const QString& sql) const;
    // Keeps the seeded files as they are now, for Replay.
    void guardaParaReplay() const;
    QString arquivoReplay(bases::Tipo tipo) const;
    long long contaLinhas(bases::Tipo tipo, const QString& tabela) const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// Runs the statements as the drivers ran them (GravadorComandos::gravaTraduzidos) with the sqlite3
// library alone, on the copies Bases::guardaParaReplay kept. Exits on a statement that fails or
// that had bound values (the record holds only its text): a replay that skips work looks cheaper.
Tempo Replay(const Bases& b, const std::vector<GravadorComandos::Traduzido>& comandos);


// One step as the benchmarks measure it: seeded afresh for every run, timed, then its statements
// replayed; `confere` (optional) stops the benchmark when the step did not finish its work.
struct EtapaMedida {
    QString nome;
    std::function<void()> executa;
    std::function<void(const Bases&, int pedidos)> semeia;
    QString tabela;  // what it writes, counted after each run
    bases::Tipo base;
    std::function<void()> prepara = {};  // process values the step reads, after the reset
    std::function<bool(const Bases&, int pedidos, long long linhas)> confere = {};
};
struct ResultadoEtapa {
    long long linhas = 0;
    size_t comandos = 0;
    ResumoTempo passo, replay;
};
// `repeticoes` runs; prints the medians, the step/replay ratios and the spread under `rotulo`.
ResultadoEtapa MedeEtapa(const QString& rotulo, const EtapaMedida& e, int pedidos, int repeticoes);
// At a tenth of the orders and at all of them: the per-row cost must not grow with the size.
void MedeEscala(const EtapaMedida& e, int pedidos, int repeticoes);

// The command line every benchmark takes, [pedidos=2000] [repetições=5], and the Logs folder.
struct Argumentos {
    int pedidos = 2000;
    int repeticoes = 5;
};
Argumentos Inicia(int argc, char** argv);
void ImprimeMemoriaDePico();

}  // namespace bancada
