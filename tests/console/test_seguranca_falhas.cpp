// Faults at every statement of a run, and a process killed in the middle of one: nothing queued
// is lost, nothing is written twice, and the queues hold exactly what was not yet done.
#include "capture/grava_ambrel_wms_ent_ret.h"
#include "console/consolidacao.h"
#include "console/envio/grava_wms_ent_leg.h"
#include "shared/painel_principal.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "support/bases_teste.h"
#include "support/interacao_roteirizada.h"
#include "support/reinicio.h"
#include "support/semeadura.h"
#include <QFile>
#include <QProcess>
#include <QCoreApplication>

using bases::Tipo;
using Op = db::Conexao::Operacao;

namespace {

class SegurancaFalhas : public TesteComBases {
protected:
    void SetUp() override {
        TesteComBases::SetUp();
        os::defineDiretorioPrograma(pasta());
        reinicia();
        QString erp = SqlProdutos(6);
        for (int i = 1; i <= 22; ++i) {
            PedidoEntrada p;
            p.numero = i;
            p.tipo = i % 4 == 0 ? TipoEntrada::TelaEstoque : i % 3 == 0 ? TipoEntrada::TransfNota : TipoEntrada::Fornecedor;
            p.documento = i;
            p.itens = {ItemEntrada{2, "A"}, ItemEntrada{3, i % 2 ? "<null>" : "B"}};
            erp += SqlPedidoEntrada(p);
        }
        executaErp(erp);
        // Receipts: orders 1..6 known, 900 unknown; order 2 has two rows of one item.
        QString wms;
        for (int i = 1; i <= 6; ++i) wms += SqlRecebimento(i, 2, "A", i) + SqlRecebimento(i, 3, "B", 1);
        wms += "INSERT INTO ENT_WMS(PEDIDO, COD_PROD, LOTE, QUANTIDADE_R, FLAG) VALUES (2, 2, 'A', 9, '0');";
        wms += SqlRecebimento(900, 2, "A", 1);
        executaWms(wms);
        QFile::copy(caminhoErp(), caminhoErp() + ".limpo");
        QFile::copy(caminhoWms(), caminhoWms() + ".limpo");
    }
    void TearDown() override {
        os::defineDiretorioPrograma({});
        ReiniciaProcesso();
        TesteComBases::TearDown();
    }
    void reinicia() {
        ReiniciaProcesso();
        G().CodigoEmpresa = 1;
        G().NomeTerminal = "Teste";
    }
    void restauraBases() {
        reinicia();
        for (const QString& c : {caminhoErp(), caminhoWms()}) {
            QFile::remove(c);
            QFile::copy(c + ".limpo", c);
        }
    }
    void conecta() {
        ASSERT_TRUE(ConectaErp());
        ASSERT_TRUE(ConectaWms());
    }
    // Every operation on both connections counts; the n-th fails (0: none).
    void instala(int n) {
        auto contador = std::make_shared<int>(0);
        for (auto* c : {&G().ConexaoERP(), &G().ConexaoWMS()})
            c->defineFalha([contador, n](Op, const QString&, int) -> std::optional<db::ErroBanco> {
                if (++*contador == n) return db::ErroBanco(db::erro::Integridade, db::OrigemProvedor, "falha injetada");
                return std::nullopt;
            });
        operacoes = contador;
    }
    void rodaEtapa(const std::function<void()>& etapa) {
        try {
            etapa();
        } catch (const db::ErroBanco&) {
            // As the run does after an error of a step's own handler: both connections closed.
        }
        G().ConexaoERP().fecha();
        G().ConexaoWMS().fecha();
    }

    // After a failed run: nothing left the queue without being written.
    void verificaSemPerda(const std::string& onde) {
        // A dequeued order has every item in ENT_LEG.
        const auto enviados = executaWms("SELECT PEDIDO, COD_PROD, LOTE FROM ENT_LEG");
        QSet<QString> emEntLeg;
        for (const auto& l : enviados) emEntLeg << QString("%1/%2/%3").arg(l[0].toString(), l[1].toString(), l[2].toString());
        const auto itens = executaErp("SELECT I.CD_PED_WMS, I.CD_PROD, IFNULL(I.LOTE,'ND') FROM EST_WMS_ENT_IT I "
                                      "WHERE NOT EXISTS (SELECT 1 FROM EST_WMS_ENT_PEND P WHERE P.CD_PED_WMS = I.CD_PED_WMS)");
        for (const auto& l : itens)
            EXPECT_TRUE(emEntLeg.contains(QString("%1/%2/%3").arg(l[0].toString(), l[1].toString(), l[2].toString())))
                << onde << ": order " << l[0].toString().toStdString() << " dequeued but not sent";
        // A received item out of its queue is captured (when its order is known).
        QSet<QString> capturados;
        for (const auto& l : executaErp("SELECT CD_PED_WMS, CD_PROD, LOTE FROM EST_WMS_ENT_RET"))
            capturados << QString("%1/%2/%3").arg(l[0].toString(), l[1].toString(), l[2].toString());
        const auto recebidos = executaWms("SELECT DISTINCT W.PEDIDO, W.COD_PROD, W.LOTE FROM ENT_WMS W WHERE W.PEDIDO <> 900 AND "
                                          "NOT EXISTS (SELECT 1 FROM ENT_WMS_PEND P WHERE P.PEDIDO = W.PEDIDO)");
        for (const auto& l : recebidos)
            EXPECT_TRUE(capturados.contains(QString("%1/%2/%3").arg(l[0].toString(), l[1].toString(), l[2].toString())))
                << onde << ": item of order " << l[0].toString().toStdString() << " dequeued but not captured";
        verificaSemDuplicados(onde);
    }
    void verificaSemDuplicados(const std::string& onde) {
        EXPECT_EQ(valorSql(Tipo::Wms, "SELECT COUNT(*) FROM (SELECT 1 FROM ENT_LEG GROUP BY PEDIDO, COD_PROD, LOTE HAVING COUNT(*) > 1)").toInt(), 0) << onde;
        EXPECT_EQ(valorSql(Tipo::Erp, "SELECT COUNT(*) FROM (SELECT 1 FROM EST_WMS_ENT_RET GROUP BY CD_PED_WMS, CD_PROD, LOTE HAVING COUNT(*) > 1)").toInt(), 0) << onde;
    }
    // After a clean run: everything is done, exactly once.
    void verificaCompleto(const std::string& onde) {
        verificaSemDuplicados(onde);
        EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_LEG"), 44) << onde;
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_PEND"), 0) << onde;
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET"), 12) << onde;
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET_PEND"), 12) << onde;
        EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_WMS_PEND"), 0) << onde;
        EXPECT_EQ(valorSql(Tipo::Erp, "SELECT SUM(QT_PROD) FROM EST_WMS_ENT_RET").toDouble(), 21 + 6) << onde;
    }

    std::shared_ptr<int> operacoes;
    InteracaoRoteirizada ui;
};

TEST_F(SegurancaFalhas, FalhaEmCadaOperacaoDeCadaEtapa) {
    const std::pair<const char*, std::function<void()>> etapas[] = {
        {"GravaWmsEntLeg", [] { GravaWmsEntLeg(); }},
        {"GravaAmbrelWmsEntRet", [] { GravaAmbrelWmsEntRet(); }},
    };
    int pontos = 0;
    for (const auto& [nome, etapa] : etapas) {
        restauraBases();
        conecta();
        instala(0);
        rodaEtapa(etapa);
        const int total = *operacoes;
        ASSERT_GT(total, 20) << nome;
        for (int n = 1; n <= total; ++n) {
            restauraBases();
            conecta();
            instala(n);
            rodaEtapa(etapa);
            const std::string onde = std::string(nome) + " falha na operação " + std::to_string(n);
            verificaSemPerda(onde);
            // Then a clean run of both steps completes the work.
            conecta();
            rodaEtapa([] { GravaWmsEntLeg(); });
            conecta();
            rodaEtapa([] { GravaAmbrelWmsEntRet(); });
            verificaCompleto(onde);
            ++pontos;
        }
    }
    RecordProperty("pontos_de_falha", pontos);
    std::printf("pontos de falha tentados: %d\n", pontos);
}

TEST_F(SegurancaFalhas, ProcessoMortoNoMeioDaRodada) {
    // A whole run in a child first, then children killed at points spread over such a run.
    restauraBases();
    {
        QProcess filho;
        filho.start(QCoreApplication::applicationFilePath(), {"--filho-consolidacao", pasta(), "0"});
        ASSERT_TRUE(filho.waitForFinished(60000));
        ASSERT_EQ(filho.exitCode(), 0) << filho.readAllStandardError().toStdString();
    }
    verificaCompleto("rodada inteira no processo filho");
    ASSERT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_WMS_HORARIO"), 2) << "the child reached the end of its run";

    int mortes = 0;
    for (int ponto : {3, 9, 17, 30, 55, 80, 120, 160, 200, 240, 300, 360}) {
        restauraBases();
        QProcess filho;
        filho.start(QCoreApplication::applicationFilePath(), {"--filho-consolidacao", pasta(), QString::number(ponto)});
        ASSERT_TRUE(filho.waitForFinished(60000));
        const std::string onde = "morto na operação " + std::to_string(ponto);
        if (filho.exitStatus() == QProcess::CrashExit) ++mortes;
        verificaSemPerda(onde);
        QProcess limpo;
        limpo.start(QCoreApplication::applicationFilePath(), {"--filho-consolidacao", pasta(), "0"});
        ASSERT_TRUE(limpo.waitForFinished(60000));
        ASSERT_EQ(limpo.exitCode(), 0) << onde;
        verificaCompleto(onde);
    }
    EXPECT_GE(mortes, 8) << "most points lie inside the run";
    std::printf("processos mortos: %d\n", mortes);
}

}  // namespace
