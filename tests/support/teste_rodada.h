#pragma once
#include "console/agenda.h"
#include "console/consolidacao.h"
#include "shared/painel_principal.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/relogio.h"
#include "support/bases_teste.h"
#include "support/interacao_roteirizada.h"
#include "support/reinicio.h"

// Fresh databases plus fresh process-wide state for the run, its steps and the scheduler: the
// shared state, the main window's panel, the schedule, the steps, the clock and the Logs folder
// (the test's own folder) are all put back afterwards.
class TesteDeRodada : public TesteComBases {
protected:
    void SetUp() override {
        TesteComBases::SetUp();
        reiniciaTudo();
        G().CodigoEmpresa = 1;
        os::defineDiretorioPrograma(pasta());
        DefineRelogio([this] { return agora; });
    }
    void TearDown() override {
        DefineRelogio({});
        os::defineDiretorioPrograma({});
        reiniciaTudo();
        TesteComBases::TearDown();
    }
    static void reiniciaTudo() { ReiniciaProcesso(); }
    void conecta() {
        ASSERT_TRUE(ConectaErp());
        ASSERT_TRUE(ConectaWms());
    }

    QDateTime agora{QDate(2026, 12, 14), QTime(13, 5, 7)};
    InteracaoRoteirizada ui;
};
