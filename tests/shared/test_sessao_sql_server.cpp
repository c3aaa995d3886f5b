// What a real SQL Server session keeps from one batch to the next, seen at the statement level:
// the SQLite ODBC driver stands in for the server (FonteComoSqlServer) and the recorder shows what
// the ERP connection is asked, in order.
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/rotinas_sql.h"
#include "support/bases_teste.h"
#include "support/espera_teste.h"
#include "support/fonte_sql_server.h"
#include "support/gravador_comandos.h"
#include "support/interacao_roteirizada.h"
#include <optional>

using Base = GravadorComandos::Base;
using Pedido = InteracaoRoteirizada::Pedido;

namespace {

const QString Versao = QStringLiteral("SELECT left(replace(cast(@@VERSION as nvarchar),'Microsoft SQL Server ',''),4) AS 'Version'");

// What must follow a failed no-lock read, outside and inside a transaction of the program's.
const QString DesfazLote =
    QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION;SET TRANSACTION ISOLATION LEVEL READ COMMITTED;");
const QString FechaAninhamento =
    QStringLiteral("IF @@TRANCOUNT > 1 COMMIT TRANSACTION;SET TRANSACTION ISOLATION LEVEL READ COMMITTED;");
// Stands for the read itself in the tables below.
const QString Leitura = QStringLiteral("<leitura>");

db::ErroBanco erroTempoEsgotado() {
    return db::ErroBanco(db::erro::TempoEsgotado, db::OrigemProvedor, QStringLiteral("Query timeout expired"),
                         QStringLiteral("HYT00"));
}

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
    EsperaDeTeste espera;

private:
    std::optional<FonteComoSqlServer> fonte_;
};

struct CasoLeitura {
    const char* nome;
    bool sqlServer;
    enum Falha { Nenhuma, ObjetoInexistente, TempoEsgotado, TempoEsgotadoELigacaoCai } falha;
    bool naTransacao;
    const char* resposta;  // to the read's error dialog
    bool achou;            // what ExecutaConsulta returns
    int dialogos;
    QStringList depois;    // what the connection is asked after the read, the caller's end included
};

const CasoLeitura casosLeitura[] = {
    {"SucessoForaDaTransacao", true, CasoLeitura::Nenhuma, false, "CANCELAR", true, 0, {}},
    {"SucessoNaTransacao", true, CasoLeitura::Nenhuma, true, "CANCELAR", true, 0, {"COMMIT"}},
    {"ErroForaDaTransacao", true, CasoLeitura::ObjetoInexistente, false, "CANCELAR", false, 1, {DesfazLote}},
    {"ErroNaTransacao", true, CasoLeitura::ObjetoInexistente, true, "CANCELAR", false, 1, {FechaAninhamento, "ROLLBACK"}},
    {"TempoEsgotadoForaDaTransacao", true, CasoLeitura::TempoEsgotado, false, "CANCELAR", false, 1, {DesfazLote}},
    {"TempoEsgotadoNaTransacao", true, CasoLeitura::TempoEsgotado, true, "CANCELAR", false, 1, {FechaAninhamento, "ROLLBACK"}},
    // Repeated and then read, the unit of work commits: the failed try's nesting must be gone by then,
    // or that COMMIT would only count down and leave the transaction open.
    {"TempoEsgotadoRepetidoNaTransacao", true, CasoLeitura::TempoEsgotado, true, "REPETIR", true, 1,
     {FechaAninhamento, Leitura, "COMMIT"}},
    // The link drops while the batch is being ended: the session and its transaction are gone, so
    // the read is repeated on a new connection without asking, as after any lost link.
    {"LigacaoCaiAoDesfazerOLote", true, CasoLeitura::TempoEsgotadoELigacaoCai, false, "CANCELAR", true, 0,
     {DesfazLote, Versao, Leitura}},
    // The embedded engine translates the wrapper away: nothing is left to end.
    {"EmbutidoErroForaDaTransacao", false, CasoLeitura::ObjetoInexistente, false, "CANCELAR", false, 1, {}},
    {"EmbutidoTempoEsgotadoNaTransacao", false, CasoLeitura::TempoEsgotado, true, "CANCELAR", false, 1, {"ROLLBACK"}},
};

void PrintTo(const CasoLeitura& c, std::ostream* o) { *o << c.nome; }

class LeituraSemBloqueioFalha : public SessaoSqlServer, public testing::WithParamInterface<CasoLeitura> {};

TEST_P(LeituraSemBloqueioFalha, SoODesfazimentoQueOLoteDeixouSegue) {
    const CasoLeitura& caso = GetParam();
    conecta(caso.sqlServer);
    gravador.limpa();
    auto& erp = G().ConexaoERP();
    if (caso.naTransacao) erp.iniciaTransacao();
    if (caso.falha == CasoLeitura::TempoEsgotado || caso.falha == CasoLeitura::TempoEsgotadoELigacaoCai)
        gravador.recusa(gravador.proximoComando(Base::Erp), erroTempoEsgotado());
    if (caso.falha == CasoLeitura::TempoEsgotadoELigacaoCai)
        gravador.corta(GravadorComandos::comandoQue(Base::Erp, [](const QString& s) { return s.startsWith("IF @@TRANCOUNT"); }));
    ui.respostasErro = {caso.resposta};

    const QString tabela = caso.falha == CasoLeitura::ObjetoInexistente ? "NAO_HA" : "T";
    const QString leitura = TextoConsulta(tabela, "A", "", "A", true);
    db::Recordset rs;
    EXPECT_EQ(ExecutaConsulta(rs, tabela, "A", "", "A", BancoErp, LeituraSemBloqueio), caso.achou);
    EXPECT_EQ(G().UltimaConsultaFalhou, !caso.achou);
    if (caso.achou) {
        EXPECT_EQ(rs.contagem(), 2);
    }
    // Only the read's own error is shown: ending the batch never asks anything.
    ASSERT_EQ(ui.quantos(Pedido::Erro), caso.dialogos);
    if (caso.dialogos) {
        EXPECT_EQ(ui.ultimo(Pedido::Erro)->erro.ultimoSql, leitura);
        const QString motivo = caso.falha == CasoLeitura::ObjetoInexistente ? "no such table" : "Query timeout expired";
        EXPECT_TRUE(ui.ultimo(Pedido::Erro)->erro.detalhe.contains(motivo)) << ui.ultimo(Pedido::Erro)->erro.detalhe.toStdString();
    }
    // The caller ends its unit of work, and that reports no error.
    if (caso.naTransacao) {
        if (caso.achou) {
            EXPECT_NO_THROW(erp.confirmaTransacao());
        } else {
            EXPECT_NO_THROW(erp.desfazTransacao());
        }
    }

    QStringList esperado;
    if (caso.naTransacao) esperado << "BEGIN";
    esperado << leitura;
    for (const QString& s : caso.depois) esperado << (s == Leitura ? leitura : s);
    EXPECT_EQ(gravador.textos(Base::Erp), esperado);
    EXPECT_TRUE(erp.estaAberta());
    EXPECT_FALSE(erp.emTransacao());
}

INSTANTIATE_TEST_SUITE_P(Casos, LeituraSemBloqueioFalha, testing::ValuesIn(casosLeitura),
                         [](const testing::TestParamInfo<CasoLeitura>& i) { return std::string(i.param.nome); });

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
