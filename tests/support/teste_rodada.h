#pragma once
#include "console/agenda.h"
#include "console/consolidacao.h"
#include "shared/painel_principal.h"
#include "shared/relogio.h"
#include "support/teste_processo.h"

// The run's fixture: fresh databases and process state (the shared state, the main window's panel,
// the schedule, the steps, the Logs folder) and a clock the test sets.
class TesteDeRodada : public TesteDeProcesso {
protected:
    void SetUp() override {
        TesteDeProcesso::SetUp();
        DefineRelogio([this] { return agora; });
    }
    void TearDown() override {
        DefineRelogio({});
        TesteDeProcesso::TearDown();
    }

    QDateTime agora{QDate(2026, 12, 14), QTime(13, 5, 7)};
};
