/*
 * Tests the consolidation run and the Etapa frame that each step runs in. The Consolidacao fixture
 * replaces every step with a body that appends its name to ordem. A recorder hook appends
 * 'procedimento' and 'horario' whenever the ERP receives the reprocessing procedure or a
 * heartbeat, so a whole run reduces to a list compared with OrdemCompleta. One step can be made to
 * fail through falhar, and the recorder can refuse a commit, to check what is logged and that the
 * run goes on. The Moldura tests drive Etapa directly: transaction pairs, early endings through
 * exige and exigeConsulta, commit order and status outputs.
 */
#include "capture/grava_ambrel_wms_ent_ret.h"
#include "console/agenda.h"
#include "console/consolidacao.h"
#include "shared/etapa.h"
#include "shared/painel_principal.h"
#include "shared/transacao_log.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/rotinas_sql.h"
#include "shared/trata_erro.h"
#include "support/gravador_comandos.h"
#include "support/semeadura.h"
#include "support/teste_rodada.h"
#include "support/interacao_roteirizada.h"
#include <QDir>

using bases::Tipo;
using Base = GravadorComandos::Base;
using Op = db::Conexao::Operacao;

namespace {

class Consolidacao : public TesteDeRodada {
protected:
    void SetUp() override {
        TesteDeRodada::SetUp();
        gravador.instala();
        G().NomeTerminal = "Sala da Expedicao";
        QDir(pasta()).mkdir("Logs");
        Painel().defineTagVisLog("1");
        auto& e = Etapas();
        e = {};
        auto registra = [this](const char* nome) {
            return [this, nome] {
                ordem << nome;
                if (nome == falhar) {
                    // The failure is raised inside a real Etapa so it takes the step's log path.
                    // The entry carries the step name, code 3709, the message and the UltimoSQL
                    // set just before the throw.
                    Etapa etapa(nome);
                    etapa.executa([] () -> bool {
                        G().UltimoSQL = "SELECT falha";
                        throw db::ErroBanco(3709, db::OrigemProvedor, "x");
                    });
                }
            };
        };
        e.GravaAmbrelProdutos = registra("produtos");
        e.AjusteEstoque = registra("ajuste");
        e.GravaWmsSaidaLeg = registra("ressuprimentos");
        e.GravaAmbrelWmsEntRet = registra("retornos");
        e.PreEntradaConferencia = registra("conferencia");
        e.PreEntradaLiberacao = registra("liberacao");
        e.RequisicaoEntrada = registra("requisicoes");
        e.CancelamentoRessuprimento = registra("cancelamentos");
        e.VolumesLacres = registra("volumes");
        e.SeparacaoRessuprimento = registra("separacoes");
        e.CancelamentoEntrada = registra("cancelamentoEntradas");
        // Everything the ERP connection runs, in order, to see the heartbeats and the procedure.
        e.GravaWmsEntLeg = [this, registra] {
            registra("entradas")();
            // Read while the step runs; the run is expected to lift the WMS time-out to 0 here and
            // put 60 back at the end.
            tempoWmsNaEtapa = G().ConexaoWMS().tempoLimite();
        };
    }
    void chave(const QString& k, const QString& v) {
        // Company-1 configuration key that the run reads to skip steps.
        executaErp(QString("INSERT INTO PRC_EMP_CONFIG(CD_EMP, CD_CHAVE, VALOR) VALUES (1, '%1', '%2')").arg(k, v));
    }
    void executa() {
        // Watch the ERP statements of the run for the procedure call.
        ASSERT_TRUE(ConectaErp());
        // Matches on statement text, so each heartbeat insert appends 'horario' once; a run with
        // two heartbeats shows it twice.
        gravador.aoRegistrar([this](const GravadorComandos::Registro& r) {
            if (r.base != Base::Erp) return;
            if (r.texto.contains("P_REPROCESSA_PENDENCIAS_WMS")) ordem << "procedimento";
            if (r.texto.contains("EST_PROD_WMS_HORARIO")) ordem << "horario";
        });
        ExecutaConsolidacao();
    }

    // Refusals use the integrity error code so the log line can be matched by that number.
    static db::ErroBanco recusa(const char* texto) { return db::ErroBanco(db::erro::Integridade, db::OrigemProvedor, texto); }
    static GravadorComandos::Alvo commit(Base base) {
        // Matches only commit operations on the given side, so a test can refuse one commit while
        // every statement before it goes through.
        return GravadorComandos::quando([base](const auto& r) { return r.base == base && r.operacao == Op::Confirmacao; });
    }

    GravadorComandos gravador;
    QStringList ordem;
    const char* falhar = "";
    int tempoWmsNaEtapa = -1;
};

// 'horario' appears twice: one heartbeat after ressuprimentos and one at the end. 'procedimento'
// falls between requisicoes and cancelamentos.
const QStringList OrdemCompleta = {"produtos", "ajuste", "entradas", "ressuprimentos", "horario", "retornos",
                                   "conferencia", "liberacao", "requisicoes", "procedimento", "cancelamentos",
                                   "volumes", "separacoes", "cancelamentoEntradas", "horario"};

TEST_F(Consolidacao, OrdemFixaEChavesQueSoBloqueiamCom1) {
    // Only the exact value '1' skips anything; 'S', 'true' and ' 1' with a leading space leave the
    // order complete. Blocking entry returns skips four steps plus the procedure.
    const struct {
        QString chave, valor;
        QStringList pulados;
    } casos[] = {
        {"", "", {}},
        {"BLOQUEAR_ENVIO_PRODUTOS_WMS", "1", {"produtos"}},
        {"BLOQUEAR_ENVIO_AJUSTE_ESTOQUE_WMS", "1", {"ajuste"}},
        {"BLOQUEAR_RETORNO_ENTRADA", "1", {"retornos", "conferencia", "liberacao", "requisicoes", "procedimento"}},
        {"BLOQUEAR_RETORNO_ENTRADA", "S", {}},
        {"BLOQUEAR_ENVIO_PRODUTOS_WMS", "true", {}},
        {"BLOQUEAR_ENVIO_AJUSTE_ESTOQUE_WMS", " 1", {}},
    };
    for (const auto& c : casos) {
        // Cleared for each case so only that case's key is present.
        executaErp("DELETE FROM PRC_EMP_CONFIG");
        if (!c.chave.isEmpty()) chave(c.chave, c.valor);
        ordem.clear();
        executa();
        QStringList esperado = OrdemCompleta;
        for (const auto& p : c.pulados) esperado.removeAll(p);
        EXPECT_EQ(ordem, esperado) << c.chave.toStdString() << "=" << c.valor.toStdString();
        EXPECT_EQ(Painel().texto(Saida::LBL_ERRO), "");
    }
}

TEST_F(Consolidacao, DoisHorariosComVersaoETerminalEConexoesFechadas) {
    executa();
    // Both heartbeats carry the program version and the terminal name set in SetUp.
    const auto linhas = executaErp("SELECT VERSAO_VORTELO, NM_TEMINAL FROM EST_PROD_WMS_HORARIO");
    ASSERT_EQ(linhas.size(), 2);
    for (const auto& l : linhas) {
        EXPECT_EQ(l[0].toString(), "Versão 4.11.2101");
        EXPECT_EQ(l[1].toString(), "Sala da Expedicao");
    }
    EXPECT_EQ(tempoWmsNaEtapa, 0) << "the WMS time-out is unlimited while the steps work";
    EXPECT_FALSE(G().ConexaoERP().estaAberta());
    EXPECT_FALSE(G().ConexaoWMS().estaAberta());
    EXPECT_EQ(G().ConexaoWMS().tempoLimite(), 60);
    EXPECT_FALSE(Tempos().HoraInicio.isEmpty());
    EXPECT_TRUE(Painel().texto(Saida::LBL_ULT_CONSD).startsWith("Ultima consolidação: "));
}

TEST_F(Consolidacao, HorarioQueFalhaEncerraComErroCritico) {
    // With the heartbeat table gone, the first heartbeat fails and the run stops there. No later
    // step runs, and the error label gets the critical message followed by the provider's text.
    executaErp("DROP TABLE EST_PROD_WMS_HORARIO");
    executa();
    EXPECT_EQ(ordem, QStringList({"produtos", "ajuste", "entradas", "ressuprimentos", "horario"}));
    const QString erro = Painel().texto(Saida::LBL_ERRO);
    EXPECT_TRUE(erro.startsWith("ERRO CRÍTICO NA CONSOLIDAÇÃO. ")) << erro.toStdString();
    EXPECT_TRUE(erro.contains("EST_PROD_WMS_HORARIO")) << "the provider's description follows";
    EXPECT_FALSE(G().ConexaoERP().estaAberta());
    EXPECT_FALSE(G().ConexaoWMS().estaAberta());
}

TEST_F(Consolidacao, EtapaQueFalhaERegistradaEARodadaSegue) {
    // The failing step is logged under its own name, and the steps after it still run.
    falhar = "ressuprimentos";
    executa();
    EXPECT_EQ(ordem, OrdemCompleta);
    EXPECT_TRUE(Painel().texto(Saida::TXT_LOG).startsWith("[ressuprimentos] - "));
    EXPECT_TRUE(Painel().texto(Saida::TXT_LOG).contains("\r\n3709 - x\r\nÚltima SQL = SELECT falha\r\n"));
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_WMS_HORARIO"), 2);
}

TEST_F(Consolidacao, SegundoCommitQueFalhaNumaEtapaRegistraEARodadaSegue) {
    // The capture commits the ERP, then the WMS refuses its commit: the step logs its own error and
    // the run goes on; the item the ERP already holds is not captured twice by the next run.
    PedidoEntrada p;
    // An ERP order for product 2 with item A and a WMS receipt for it give the real retornos step
    // something to capture.
    p.itens = {ItemEntrada{2, "A"}};
    executaErp(SqlProdutos(2) + SqlPedidoEntrada(p));
    executaWms(SqlRecebimento(1, 2, "A", 3));
    // Wraps the real capture so ordem still records it.
    Etapas().GravaAmbrelWmsEntRet = [this] {
        ordem << "retornos";
        GravaAmbrelWmsEntRet();
    };
    // The WMS commit fails after the ERP side has committed. That leaves the receipt written in
    // the ERP and the queue row kept in the WMS.
    gravador.recusa(commit(Base::Wms), recusa("commit recusado"));
    executa();
    EXPECT_EQ(ordem, OrdemCompleta);
    EXPECT_EQ(Painel().texto(Saida::LBL_ERRO), "");
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_WMS_HORARIO"), 2) << "the second heartbeat too";
    const QString log = Painel().texto(Saida::TXT_LOG);
    EXPECT_TRUE(log.startsWith("[GravaAmbrelWmsEntRet] - ")) << log.toStdString();
    EXPECT_TRUE(log.contains(QString("\r\n%1 - commit recusado\r\n").arg(db::erro::Integridade))) << log.toStdString();
    // The last SQL is the queue delete that ran before the refused commit, not the commit itself.
    EXPECT_TRUE(log.contains("Última SQL = DELETE FROM ENT_WMS_PEND WHERE PEDIDO = 1\r\n")) << log.toStdString();
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET"), 1);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_WMS_PEND"), 1) << "the WMS side stayed queued";

    // Second run without refusals: the capture finds the item already in EST_WMS_ENT_RET, writes
    // nothing more and clears the queue row.
    gravador.semFalhas();
    ordem.clear();
    executa();
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET"), 1) << "already captured: not written again";
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_WMS_PEND"), 0);
}

TEST_F(Consolidacao, SemConexaoNadaRoda) {
    // With the WMS database file gone and the operator cancelling the connection error, the run
    // ends before any step or heartbeat and leaves HoraInicio empty.
    QFile::remove(caminhoWms());
    ui.respostasErro = {"CANCELAR"};
    executa();
    EXPECT_TRUE(ordem.isEmpty());
    EXPECT_TRUE(Tempos().HoraInicio.isEmpty());
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_WMS_HORARIO"), 0);
}

// The frame itself.
class Moldura : public Consolidacao {};

TEST_F(Moldura, ErroDesfazTransacoesAbertasERegistra) {
    ASSERT_TRUE(ConectaErp());
    ASSERT_TRUE(ConectaWms());
    Etapa etapa("GravaTeste");
    // transacao(erp, wms) declares a unit: ambos spans both databases, while soWms covers only the
    // WMS and is never started, yet must also be reported closed.
    auto& ambos = etapa.transacao(true, true);
    auto& soWms = etapa.transacao(false, true);
    const bool r = etapa.executa([&] {
        etapa.inicia(ambos);
        GravaRegistro("PRC_EMP", {"CD_EMP"}, {"7"}, false, 0);
        GravaRegistro("TBFABRICANTE", {"CDFABRICANTE"}, {"7"}, false, 1);
        etapa.confirma(ambos);
        // Second unit: the repeated key 8 fails on insert and this unit is rolled back. The first
        // unit, already confirmed, keeps key 7 and manufacturer 7.
        etapa.inicia(ambos);
        GravaRegistro("PRC_EMP", {"CD_EMP"}, {"8"}, false, 0);
        GravaRegistro("PRC_EMP", {"CD_EMP"}, {"8"}, false, 0);  // duplicate key
        return true;
    });
    EXPECT_FALSE(r);
    EXPECT_FALSE(soWms.aberta());
    EXPECT_FALSE(ambos.aberta());
    EXPECT_EQ(contaLinhas(Tipo::Erp, "PRC_EMP"), 1) << "the second unit was rolled back";
    EXPECT_EQ(contaLinhas(Tipo::Wms, "TBFABRICANTE"), 1);
    EXPECT_FALSE(G().ConexaoERP().emTransacao());
    EXPECT_FALSE(G().ConexaoWMS().emTransacao());
    const QString log = Painel().texto(Saida::TXT_LOG);
    EXPECT_TRUE(log.startsWith("[GravaTeste] - "));
    EXPECT_TRUE(log.contains(QString("\r\n%1 - ").arg(db::erro::Integridade)));
    EXPECT_TRUE(log.contains("Última SQL = Insert Into PRC_EMP(CD_EMP) Values (8)"));
}

TEST_F(Moldura, FalhaNoProprioTratamentoChegaARodada) {
    ASSERT_TRUE(ConectaErp());
    ASSERT_TRUE(ConectaWms());
    Etapa etapa("GravaTeste");
    auto& t = etapa.transacao(true, true);
    EXPECT_THROW(etapa.executa([&]() -> bool {
        etapa.inicia(t);
        // With the WMS link cut and the ERP query failing, the handler's own rollback fails too.
        // That second error leaves executa as an exception rather than a False result.
        G().ConexaoWMS().corta();  // the roll back of the handler fails as well
        G().ConexaoERP().executa("SELECT * FROM TABELA_AUSENTE");
        return true;
    }),
                 db::ErroBanco);
}

TEST_F(Moldura, InicioWmsQueFalhaDesfazOErp) {
    ASSERT_TRUE(ConectaErp());
    ASSERT_TRUE(ConectaWms());
    G().ConexaoWMS().iniciaTransacao();  // makes the step's WMS begin fail
    Etapa etapa("GravaTeste");
    auto& t = etapa.transacao(true, true);
    EXPECT_FALSE(etapa.executa([&] {
        etapa.inicia(t);
        return true;
    }));
    EXPECT_FALSE(G().ConexaoERP().emTransacao()) << "no ERP transaction is left open";
}

TEST_F(Moldura, ConfirmaWmsPrimeiroEErpQueFalhaNaoDesfazWms) {
    ASSERT_TRUE(ConectaErp());
    ASSERT_TRUE(ConectaWms());
    Etapa etapa("GravaTeste");
    auto& t = etapa.transacao(true, true);
    // Refuses the ERP commit. confirmaWmsPrimeiro has already committed the WMS by then, so its
    // row survives.
    gravador.recusa(commit(Base::Erp), recusa("recusado"));
    EXPECT_FALSE(etapa.executa([&] {
        etapa.inicia(t);
        GravaRegistro("TBFABRICANTE", {"CDFABRICANTE"}, {"9"}, false, 1);
        etapa.confirmaWmsPrimeiro(t);
        return true;
    }));
    QStringList ordemCommits;
    // Collects the commit operations in recorded order to show that the WMS came first.
    for (const auto& r : gravador.registros())
        if (r.operacao == Op::Confirmacao) ordemCommits << (r.base == Base::Erp ? "erp" : "wms");
    EXPECT_EQ(ordemCommits, QStringList({"wms", "erp"}));
    EXPECT_EQ(contaLinhas(Tipo::Wms, "TBFABRICANTE"), 1);
}

TEST_F(Moldura, UnidadeAbandonadaDesfazSemRegistrarELimpaStatus) {
    // A False write and a failed check end the unit of work the same way.
    for (bool consulta : {false, true}) {
        ASSERT_TRUE(ConectaErp());
        ASSERT_TRUE(ConectaWms());
        Etapa etapa("GravaTeste");
        auto& ambos = etapa.transacao(true, true);
        bool depois = false;
        const bool r = etapa.executa([&] {
            etapa.inicia(ambos);
            etapa.processando("Capturando...", 2);
            etapa.registro(1);
            GravaRegistro("PRC_EMP", {"CD_EMP"}, {"7"}, false, 0);
            GravaRegistro("TBFABRICANTE", {"CDFABRICANTE"}, {"7"}, false, 1);
            if (consulta) {
                db::Recordset rs;
                ui.respostasErro = {"CANCELAR"};
                // The operator cancels the query's error dialog, and exigeConsulta then finds the
                // failed query and ends the unit.
                ExecutaConsulta(rs, "TABELA_AUSENTE", "A", "", "", 1);
                etapa.exigeConsulta();
            } else {
                // exige ends the unit when it receives False, here the result of deleting from a
                // missing table.
                etapa.exige(ExcluiRegistro("TABELA_AUSENTE", "", false, 0));
            }
            depois = true;
            return true;
        });
        EXPECT_FALSE(r) << consulta;
        EXPECT_FALSE(depois) << "the body stops at the failure";
        EXPECT_FALSE(ambos.aberta());
        EXPECT_FALSE(G().ConexaoERP().emTransacao());
        EXPECT_FALSE(G().ConexaoWMS().emTransacao());
        EXPECT_EQ(contaLinhas(Tipo::Erp, "PRC_EMP"), 0) << consulta;
        EXPECT_EQ(contaLinhas(Tipo::Wms, "TBFABRICANTE"), 0) << consulta;
        EXPECT_EQ(Painel().texto(Saida::TXT_LOG), "") << "no log entry";
        // The status outputs are cleared even though no log entry is written.
        for (Saida s : {Saida::LBL_INF, Saida::LBL_NR_REGISTRO, Saida::LBL_PERC}) EXPECT_EQ(Painel().texto(s), "");
    }
}

TEST_F(Moldura, SegundoCommitQueFalhaDeixaOPrimeiroERegistraOErroReal) {
    ASSERT_TRUE(ConectaErp());
    ASSERT_TRUE(ConectaWms());
    // Refuses only the WMS commit. confirma commits the ERP first, so that side is kept.
    gravador.recusa(commit(Base::Wms), recusa("commit recusado"));
    Etapa etapa("GravaTeste");
    auto& ambos = etapa.transacao(true, true);
    bool r = true;
    ASSERT_NO_THROW(r = etapa.executa([&] {
        etapa.inicia(ambos);
        GravaRegistro("PRC_EMP", {"CD_EMP"}, {"7"}, false, 0);
        GravaRegistro("TBFABRICANTE", {"CDFABRICANTE"}, {"7"}, false, 1);
        etapa.confirma(ambos);
        return true;
    })) << "the committed ERP side is not rolled back, so nothing reaches the run";
    EXPECT_FALSE(r);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "PRC_EMP"), 1) << "the ERP committed first";
    EXPECT_EQ(contaLinhas(Tipo::Wms, "TBFABRICANTE"), 0);
    EXPECT_FALSE(G().ConexaoWMS().emTransacao());
    const QString log = Painel().texto(Saida::TXT_LOG);
    EXPECT_TRUE(log.contains(QString("\r\n%1 - commit recusado\r\n").arg(db::erro::Integridade))) << log.toStdString();
    // The log names the last data statement, the TBFABRICANTE insert, not the refused commit.
    EXPECT_TRUE(log.contains("Última SQL = Insert Into TBFABRICANTE(CDFABRICANTE) Values (7)\r\n")) << log.toStdString();
}

TEST_F(Moldura, EntradaNomeiaSoAsInstrucoesDaPropriaEtapa) {
    ASSERT_TRUE(ConectaErp());
    ASSERT_TRUE(ConectaWms());
    // Left by the run's configuration lookup before the step.
    G().UltimoSQL = "Insert Into GLB_CHAVE_FRM(CD_FRM,CD_CHAVE) Values (1,'X')";
    Etapa etapa("GravaTeste");
    EXPECT_FALSE(etapa.executa([] {
        // The step's own failing command replaces the leftover UltimoSQL, so only this command
        // appears in the log.
        ExecutaComando("EXECUTE P_QUE_NAO_EXISTE", 1);
        return true;
    }));
    const QString log = Painel().texto(Saida::TXT_LOG);
    EXPECT_TRUE(log.contains("Última SQL = EXECUTE P_QUE_NAO_EXISTE\r\n")) << log.toStdString();
    EXPECT_FALSE(log.contains("GLB_CHAVE_FRM"));
}

TEST_F(Moldura, LinkPerdidoNaTransacaoNaoDeixaMeiaUnidade) {
    // The WMS link drops in the middle of a unit of work on both databases: the ERP side is rolled
    // back, the WMS one went with the link, and rolling that back is not an error.
    for (int wms : {0, 1}) {
        ASSERT_TRUE(ConectaErp());
        ASSERT_TRUE(ConectaWms());
        Etapa etapa("GravaTeste");
        auto& ambos = etapa.transacao(true, true);
        bool depois = false;
        EXPECT_FALSE(etapa.executa([&] {
            etapa.inicia(ambos);
            GravaRegistro("PRC_EMP", {"CD_EMP"}, {"7"}, false, 0);
            GravaRegistro("TBFABRICANTE", {"CDFABRICANTE"}, {"7"}, false, 1);
            // ConexaoPorFlag picks the side by flag, 0 for ERP and 1 for WMS, matching the flag
            // the query uses, so the query runs on the cut link.
            ConexaoPorFlag(wms).corta();
            db::Recordset rs;
            ExecutaConsulta(rs, "PRC_EMP", "CD_EMP", "", "", wms);
            etapa.exigeConsulta();
            depois = true;
            GravaRegistro("PRC_EMP", {"CD_EMP"}, {"8"}, false, 0);
            return true;
        }));
        EXPECT_FALSE(depois) << wms;
        EXPECT_EQ(contaLinhas(Tipo::Erp, "PRC_EMP"), 0) << wms;
        EXPECT_EQ(contaLinhas(Tipo::Wms, "TBFABRICANTE"), 0) << wms;
        // A lost link ends the unit quietly, with no error dialog and no log entry.
        EXPECT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Erro), 0);
        EXPECT_EQ(Painel().texto(Saida::TXT_LOG), "");
        // Both connections are closed so the next pass reconnects from scratch.
        G().ConexaoERP().fecha();
        G().ConexaoWMS().fecha();
    }
}

TEST_F(Moldura, SaidasDeStatus) {
    Etapa etapa("GravaTeste");
    etapa.inicio("Consultando...");
    EXPECT_EQ(Painel().texto(Saida::LBL_INF), "Consultando...");
    // Three records: after registro(1) and one avanca, the bar is at 1 of 3 and the percentage
    // reads 33 %, truncated from 33.3.
    etapa.processando("Capturando...", 3);
    etapa.registro(1);
    EXPECT_EQ(Painel().texto(Saida::LBL_NR_REGISTRO), "Processando registro.: 1 de 3");
    etapa.item("Pedido: 12");
    etapa.avanca();
    EXPECT_EQ(Painel().texto(Saida::LBL_PERC), "33 %");
    EXPECT_EQ(Painel().progressoValor(), 1);
    EXPECT_EQ(Painel().progressoMaximo(), 3);
    // fim clears the four labels and resets the bar value to 0.
    etapa.fim();
    for (Saida s : {Saida::LBL_INF, Saida::LBL_NR_REGISTRO, Saida::LBL_PERC, Saida::LBL_LENDO_PRODUTO})
        EXPECT_EQ(Painel().texto(s), "");
    EXPECT_EQ(Painel().progressoValor(), 0);
}

}  // namespace
