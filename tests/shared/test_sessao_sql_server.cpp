// What a real SQL Server session keeps from one batch to the next, seen at the statement level:
// the SQLite ODBC driver stands in for the server (FonteComoSqlServer) and the recorder shows what
// the ERP connection is asked, in order.
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/rotinas_sql.h"
#include "support/bases_teste.h"
#include "support/fonte_sql_server.h"
#include "support/gravador_comandos.h"
#include "support/interacao_roteirizada.h"
#include <optional>

using Base = GravadorComandos::Base;
using Pedido = InteracaoRoteirizada::Pedido;

namespace {

const QString Versao = QStringLiteral("SELECT left(replace(cast(@@VERSION as nvarchar),'Microsoft SQL Server ',''),4) AS 'Version'");

// The ERP on the SQL Server stand-in (or, for comparison, on the embedded engine); the WMS stays embedded.
class SessaoSqlServer : public TesteComBases {
protected:
    void SetUp() override {
        TesteComBases::SetUp();
        ReiniciaEstado();
        executaErp("CREATE TABLE T(A); INSERT INTO T(A) VALUES (1), (2)");
    }
    void TearDown() override {
        ReiniciaEstado();
        fonte_.reset();
        TesteComBases::TearDown();
    }

    // Opens the ERP with the recorder already on it.
    void conecta(bool sqlServer) {
        if (sqlServer) {
            fonte_.emplace();
            defineChavesIni({{"Banco de Dados", "Servidor", "srv-erp"}, {"Banco de Dados", "Arquivo Dados", caminhoErp()}});
        }
        gravador.instala();
        gravador.gravaTraduzidos();
        ASSERT_TRUE(ConectaErp());
    }
    // The statements as they went to the engine.
    QStringList enviados() const {
        QStringList r;
        for (const auto& t : gravador.traduzidos())
            if (t.base == Base::Erp) r << t.texto;
        return r;
    }

    InteracaoRoteirizada ui;
    GravadorComandos gravador;

private:
    std::optional<FonteComoSqlServer> fonte_;
};

// The batch goes to SQL Server as the routine wrote it: the read, its COMMIT and the level put back.
TEST_F(SessaoSqlServer, LeituraSemBloqueioVaiInteiraEVoltaONivel) {
    conecta(true);
    gravador.limpa();
    db::Recordset rs;
    ASSERT_TRUE(ExecutaConsulta(rs, "T", "A", "A > 1", "A", BancoErp, LeituraSemBloqueio));
    EXPECT_EQ(rs.contagem(), 1);
    EXPECT_EQ(enviados(), QStringList({"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; Select A From T "
                                       "Where A > 1 Order By A;COMMIT;SET TRANSACTION ISOLATION LEVEL READ COMMITTED;"}));
}

// Every connection to SQL Server is told the order of our date literals before anything else runs
// on it: the first one and the one a lost link makes the query runner open.
TEST_F(SessaoSqlServer, FormatoDeDataAntesDeTudoEmCadaConexao) {
    conecta(true);
    EXPECT_EQ(enviados(), QStringList({"SET DATEFORMAT mdy", Versao}));

    gravador.limpa();
    G().ConexaoERP().corta();
    db::Recordset rs;
    EXPECT_TRUE(ExecutaConsulta(rs, "T", "A", "", "", BancoErp));
    EXPECT_EQ(enviados(), QStringList({"SET DATEFORMAT mdy", Versao, " Select A From T"}));
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
}

}  // namespace
