#pragma once
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "support/bases_teste.h"
#include "support/interacao_roteirizada.h"
#include "support/reinicio.h"

// Fresh databases and fresh process-wide state, with the company and the program's folder (for
// Logs: the test's own folder) as the program has them; everything put back afterwards. The run's
// and the screens' fixtures stand on it.
class TesteDeProcesso : public TesteComBases {
protected:
    void SetUp() override {
        TesteComBases::SetUp();
        ReiniciaProcesso();
        G().CodigoEmpresa = 1;
        os::defineDiretorioPrograma(pasta());
    }
    void TearDown() override {
        os::defineDiretorioPrograma({});
        ReiniciaProcesso();
        TesteComBases::TearDown();
    }
    // Both connections open, as the run and the main window leave them.
    void conecta() {
        ASSERT_TRUE(ConectaErp());
        ASSERT_TRUE(ConectaWms());
    }

    InteracaoRoteirizada ui;
};
