// The two actions of the replenishment checkout check broken off at every database operation, by an
// error or by a cut link, and killed in a child process at every operation: the touched tables are
// as before or as after (the force also as the harmless state between its two commits), no
// transaction stays open, success is shown only when done, and a clean repeat, then a capture run,
// finish the work once.
#include "capture/grava_ambrel_wms_sai_ret.h"
#include "screens/ressuprimento_integrado.h"
#include "semente_ressuprimento.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "support/carga_programa.h"
#include "support/filho_processo.h"
#include "support/gravador_comandos.h"
#include "support/interacao_roteirizada.h"
#include "support/teste_processo.h"
#include <QFile>
#include <cstdio>
#include <memory>

using bases::Tipo;
namespace sr = semente_ressuprimento;

namespace {

enum class Acao { Forca, Refaz };

// What the last search of order 123 found: transfer 312 of branch 1, the WMS branch 1.
PedidoPesquisado pesquisado() {
    PedidoPesquisado p;
    p.pedido = 123;
    p.temTransf = true;
    p.filialTransf = 1;
    p.nrTransf = 312;
    p.filialWms = 1;
    return p;
}

ResultadoAcao executa(Acao a) {
    return a == Acao::Forca ? ForcaIntegracao(pesquisado(), QStringLiteral("123")) : RefazIntegracao(pesquisado(), QStringLiteral("123"));
}

// The child's side: "ressuprimento forca|refaz|captura", Yes to every question.
[[maybe_unused]] const bool modo = RegistraModoFilho(QStringLiteral("ressuprimento"), [](GravadorComandos& gravador, const QStringList& a) {
    InteracaoRoteirizada ui;
    if (!ConectaErp() || !ConectaWms()) return 2;
    G().ConexaoWMS().defineTempoLimite(0);
    gravador.limpa();
    const QString acao = a.value(0);
    int codigo = 0;
    if (acao == QLatin1String("captura")) GravaAmbrelWmsSaiRet();
    else if (acao == QLatin1String("forca") || acao == QLatin1String("refaz"))
        codigo = executa(acao == QLatin1String("forca") ? Acao::Forca : Acao::Refaz) == ResultadoAcao::Feita ? 0 : 3;
    else codigo = 64;
    G().ConexaoERP().fecha();
    G().ConexaoWMS().fecha();
    return codigo;
});

struct Foto {
    QString erp, wms;
    bool operator==(const Foto& o) const { return erp == o.erp && wms == o.wms; }
};

class SegurancaRessuprimento : public TesteDeProcesso, public ::testing::WithParamInterface<Acao> {
protected:
    void SetUp() override {
        TesteDeProcesso::SetUp();
        // An older forcing of 123 in the ERP queue: the force replaces it.
        executaErp(sr::Erp + "INSERT INTO EST_WMS_SAI_RET_PEND (CD_PED_WMS, DT_CONSD) VALUES (123, '2026-01-01 00:00:00');");
        executaWms(sr::Wms);
        for (const QString& c : {caminhoErp(), caminhoWms()}) ASSERT_TRUE(QFile::copy(c, c + ".semeado"));
        antes_ = foto();
    }
    void TearDown() override {
        gravador_.reset();
        TesteDeProcesso::TearDown();
    }
    void restaura() {
        G().ConexaoERP().fecha();
        G().ConexaoWMS().fecha();
        for (const QString& c : {caminhoErp(), caminhoWms()}) {
            for (const char* sufixo : {"", "-journal", "-wal", "-shm"}) QFile::remove(c + sufixo);
            ASSERT_TRUE(QFile::copy(c + ".semeado", c));
        }
    }
    GravadorComandos& novoProcesso() {
        gravador_.reset();
        G().ConexaoERP().fecha();
        G().ConexaoWMS().fecha();
        ReiniciaProcesso();
        CarregaComoPrograma();
        EXPECT_TRUE(ConectaErp());
        EXPECT_TRUE(ConectaWms());
        ui.pedidos.clear();
        gravador_ = std::make_unique<GravadorComandos>();
        return *gravador_;
    }
    // Nothing may escape the action: the window calls it from a click.
    ResultadoAcao roda(Acao a, const std::string& onde) {
        try {
            return executa(a);
        } catch (const std::exception& e) {
            ADD_FAILURE() << onde << ": exception " << e.what();
        }
        return ResultadoAcao::Falhou;
    }
    Foto foto() const {
        return {linhasSql(Tipo::Erp, sr::FotoErp, u'\n'), linhasSql(Tipo::Wms, sr::FotoWms, u'\n')};
    }
    bool sucessoMostrado() const {
        for (const auto& p : ui.pedidos)
            if (p.texto == QLatin1String("Registro enviado para reprocessamento")) return true;
        return false;
    }
    // The state after a clean action, and after a clean action and a capture run.
    void referencias(Acao a) {
        novoProcesso();
        ASSERT_EQ(roda(a, "limpa"), ResultadoAcao::Feita);
        total_ = gravador_->operacoes();
        depois_ = foto();
        ASSERT_FALSE(depois_ == antes_);
        GravaAmbrelWmsSaiRet();
        capturado_ = foto();
        meio_ = {antes_.erp, depois_.wms};
        restaura();
    }
    // Before, after, or (the force) the WMS committed and the ERP as before.
    std::string estado(Acao a, const Foto& f) const {
        if (f == antes_) return "antes";
        if (f == depois_) return "depois";
        if (a == Acao::Forca && f == meio_) return "meio";
        return "outro";
    }
    static void informa(const char* chave, Acao a, int quantos) {
        ::testing::Test::RecordProperty(chave, quantos);
        std::printf("%s: %s = %d\n", a == Acao::Forca ? "Forcar" : "Refazer", chave, quantos);
    }

    std::unique_ptr<GravadorComandos> gravador_;
    Foto antes_, depois_, meio_, capturado_;
    int total_ = 0;
};

TEST_P(SegurancaRessuprimento, FalhaEmCadaOperacao) {
    const Acao a = GetParam();
    referencias(a);
    ASSERT_GT(total_, 4);
    int pontos = 0, completas = 0;
    for (bool cortada : {false, true}) {
        for (int n = 1; n <= total_; ++n) {
            restaura();
            auto& g = novoProcesso();
            cortada ? g.corta(GravadorComandos::operacao(n)) : g.recusa(GravadorComandos::operacao(n));
            std::string onde = std::string(cortada ? "ligação cortada" : "erro") + " na operação " + std::to_string(n) + " de " +
                               std::to_string(total_);
            const ResultadoAcao r = roda(a, onde);
            if (n <= g.operacoes()) onde += " (" + g.registros()[size_t(n - 1)].texto.left(70).toStdString() + ")";
            EXPECT_EQ(g.falhas(), 1) << onde;
            const std::string e = estado(a, foto());
            EXPECT_NE(e, "outro") << onde;
            // Done only when the tables say so (a query outside the transaction survives a cut link:
            // it reconnects and repeats), and success shown only then.
            EXPECT_EQ(r == ResultadoAcao::Feita, e == "depois") << onde;
            EXPECT_EQ(sucessoMostrado(), a == Acao::Forca && e == "depois") << onde;
            completas += e == "depois";
            EXPECT_FALSE(G().ConexaoERP().emTransacao()) << onde;
            EXPECT_FALSE(G().ConexaoWMS().emTransacao()) << onde;
            // Half done (the WMS committed, the ERP not) is no success: the operator is told so.
            if (e == "meio") {
                EXPECT_EQ(ui.ultimo(InteracaoRoteirizada::Pedido::Mensagem)->texto, "Transação não efetuada!") << onde;
            }

            g.semFalhas();
            ui.pedidos.clear();
            EXPECT_EQ(roda(a, onde), ResultadoAcao::Feita) << onde << ", de novo";
            EXPECT_EQ(estado(a, foto()), "depois") << onde << ", de novo";
            EXPECT_EQ(sucessoMostrado(), a == Acao::Forca) << onde;
            ++pontos;
        }
    }
    informa("pontos_de_falha", a, pontos);
    informa("completas_apesar_da_falha", a, completas);
}

TEST_P(SegurancaRessuprimento, FilhoMortoEmCadaOperacao) {
    const Acao a = GetParam();
    referencias(a);
    const QString nome = a == Acao::Forca ? "forca" : "refaz";
    const auto limpo = RodaFilho("ressuprimento", pasta(), 0, {nome});
    ASSERT_EQ(limpo.codigo, 0) << limpo.erros.toStdString();
    EXPECT_EQ(estado(a, foto()), "depois");
    ASSERT_GT(limpo.operacoes, 4);
    int mortes = 0, meios = 0;
    for (int n = 1; n <= limpo.operacoes; ++n) {
        restaura();
        const std::string onde = "morto na operação " + std::to_string(n) + " de " + std::to_string(limpo.operacoes);
        const auto morto = RodaFilho("ressuprimento", pasta(), n, {nome});
        EXPECT_TRUE(morto.morto) << onde << ": " << morto.erros.toStdString();
        mortes += morto.morto;
        const std::string e = estado(a, foto());
        EXPECT_NE(e, "outro") << onde;
        meios += e == "meio";
        const auto denovo = RodaFilho("ressuprimento", pasta(), 0, {nome});
        EXPECT_EQ(denovo.codigo, 0) << onde << ": " << denovo.erros.toStdString();
        EXPECT_EQ(estado(a, foto()), "depois") << onde << ", de novo";
        const auto captura = RodaFilho("ressuprimento", pasta(), 0, {"captura"});
        EXPECT_EQ(captura.codigo, 0) << onde << ": " << captura.erros.toStdString();
        EXPECT_TRUE(foto() == capturado_) << onde << ", depois da captura";
    }
    // The death between the force's two commits was among them.
    if (a == Acao::Forca) {
        EXPECT_EQ(meios, 1);
    }
    // The force and a capture run leave the order's items captured once each and its queue empty.
    if (a == Acao::Forca) {
        EXPECT_EQ(capturado_.erp.count("ret,123,"), 4) << capturado_.erp.toStdString();
        EXPECT_FALSE(capturado_.wms.contains("pend,123")) << capturado_.wms.toStdString();
    }
    informa("processos_mortos", a, mortes);
}

INSTANTIATE_TEST_SUITE_P(Acoes, SegurancaRessuprimento, ::testing::Values(Acao::Forca, Acao::Refaz),
                         [](const auto& info) { return info.param == Acao::Forca ? std::string("Forcar") : std::string("Refazer"); });

}  // namespace
