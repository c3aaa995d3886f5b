// The child of the crash tests: runs one real consolidation on the databases of a folder and,
// when asked, kills itself with SIGKILL at the n-th database operation.
#include "console/consolidacao.h"
#include "platform/db/conexao.h"
#include "platform/os/sistema.h"
#include "shared/estado.h"
#include "shared/conexao_banco.h"
#include <QCoreApplication>
#include <csignal>
#include <memory>

int FilhoConsolidacao(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("WINDIR", argv[2]);
    os::defineDiretorioPrograma(QString::fromLocal8Bit(argv[2]));
    const int morte = std::atoi(argv[3]);
    G().CodigoEmpresa = 1;
    G().NomeTerminal = QStringLiteral("Filho");
    auto contador = std::make_shared<int>(0);
    for (auto* c : {&G().ConexaoERP(), &G().ConexaoWMS()})
        c->defineFalha([contador, morte](db::Conexao::Operacao, const QString&, int) -> std::optional<db::ErroBanco> {
            if (++*contador == morte) std::raise(SIGKILL);
            return std::nullopt;
        });
    ExecutaConsolidacao();
    return 0;
}
