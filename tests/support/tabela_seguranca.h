#pragma once
#include <QString>
#include <functional>
#include <vector>

// The consolidation steps as the fault sweep and the crash tests see them: one row per step with
// its seed, the call the run makes and what must hold after the step broke off half way and after
// a clean rerun. A step joins those tests (each row is a test of its own) by adding its row to
// seguranca::Linhas() in tabela_seguranca.cpp.
//
// Checks are SQL run on the ERP database with three others attached: `wms` (the WMS now),
// `semeado` and `wms_semeado` (both as seeded, before any step ran).
namespace seguranca {

// Lists one text per offending row; none while the invariant holds.
struct Verificacao {
    const char* descricao;
    QString sql;
};

// One value that a clean rerun leaves.
struct Contagem {
    QString sql;
    double esperado;
};

// Data for one or more rows. A seed is applied once, however many rows name it, and the crash test
// of the whole run applies every seed of the table together: rows that read the same tables share
// one seed.
struct Semente {
    const char* nome;
    std::function<QString()> erp, wms;  // SQL, SQLite dialect
};

enum class Invariante { SemPerda, SemDuplicados, FilaComPendentes };

// Damage that a check must see: SQL (same databases as the checks) applied after a clean run.
struct Sabotagem {
    Invariante invariante;
    QString sql;
};

// The crash test of the whole run checks every row after a whole run too: where a later step takes
// what this one leaves, a check must hold either way.
struct Linha {
    const char* nome;                            // the step: names the tests and the child's mode
    std::function<void()> executa;               // as the run calls it
    const Semente* semente;
    std::vector<Verificacao> semPerda;           // nothing seeded or written went missing
    std::vector<Verificacao> semDuplicados;      // nothing written twice
    std::vector<Verificacao> filaComPendentes;   // the queue holds the undone work, and only seeded work
    std::vector<Contagem> final;                 // after a clean rerun: of the step, or of a whole run
    std::vector<Sabotagem> sabotagens;           // one per check at least, to show it is not blind
};

const std::vector<Linha>& Linhas();
const Linha* LinhaPorNome(const QString& nome);
// Every seed of the table once, in the order of the rows.
std::vector<const Semente*> Sementes();

const std::vector<Verificacao>& Verificacoes(const Linha& l, Invariante i);
const char* NomeInvariante(Invariante i);

}  // namespace seguranca
