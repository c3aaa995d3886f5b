// Each step of the safety table broken off at every one of its database operations, by an error
// or by a lost link, and processes killed in the middle of a step or of a whole run: nothing is
// lost, nothing is written twice, the queues hold exactly the undone work, and a clean rerun
// finishes it. The steps, their seeds and their invariants are the rows of support/tabela_seguranca.
#include "console/consolidacao.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/bases_teste.h"
#include "support/carga_programa.h"
#include "support/filho_processo.h"
#include "support/gravador_comandos.h"
#include "support/interacao_roteirizada.h"
#include "support/reinicio.h"
#include "support/tabela_seguranca.h"
#include "support/trava_processo.h"
#include <QFile>
#include <algorithm>
#include <QFileInfo>
#include <cstdio>
#include <map>

namespace seguranca {
// Rows print as their names in the test list and in messages.
void PrintTo(const Linha* l, std::ostream* os);
void PrintTo(const Linha* l, std::ostream* os) { *os << l->nome; }
}  // namespace seguranca

using bases::Tipo;
using seguranca::Invariante;
using seguranca::Linha;

namespace {

constexpr Invariante TodasAsInvariantes[] = {Invariante::SemPerda, Invariante::SemDuplicados, Invariante::FilaComPendentes};

class SegurancaFalhas : public TesteComBases {
protected:
    void SetUp() override {
        TesteComBases::SetUp();
        os::defineDiretorioPrograma(pasta());
    }
    void TearDown() override {
        gravador_.reset();
        os::defineDiretorioPrograma({});
        ReiniciaProcesso();
        TesteComBases::TearDown();
    }

    // Seeds the databases and keeps them as seeded, to go back to and to compare with.
    void semeia(const std::vector<const seguranca::Semente*>& sementes) {
        QString erp, wms;
        for (const auto* s : sementes) {
            erp += s->erp();
            wms += s->wms();
        }
        executaErp(erp);
        executaWms(wms);
        for (const QString& c : {caminhoErp(), caminhoWms()}) ASSERT_TRUE(QFile::copy(c, c + ".semeado"));
    }
    void restauraBases() {
        // A killed process may leave its journal: it belongs to the database being thrown away.
        for (const QString& c : {caminhoErp(), caminhoWms()}) {
            for (const char* sufixo : {"", "-journal", "-wal", "-shm"}) QFile::remove(c + sufixo);
            ASSERT_TRUE(QFile::copy(c + ".semeado", c));
        }
    }
    // A fresh process as the program's load leaves it, both connections open as the run opens
    // them for its steps, and a recorder on them.
    GravadorComandos& novoProcesso() {
        gravador_.reset();
        ReiniciaProcesso();
        CarregaComoPrograma();
        EXPECT_TRUE(ConectaErp());
        EXPECT_TRUE(ConectaWms());
        G().ConexaoWMS().defineTempoLimite(0);
        gravador_ = std::make_unique<GravadorComandos>();
        return *gravador_;
    }
    // As the run: an error that escapes the step reaches it, and it closes both connections. A
    // program ended by the error policy stops there as well.
    void rodaEtapa(const Linha& l) {
        try {
            l.executa();
        } catch (const db::ErroBanco&) {
        } catch (const ProgramaEncerrado&) {
            ++encerrados_;
        }
        G().ConexaoERP().fecha();
        G().ConexaoWMS().fecha();
    }

    // A whole clean run as a tick calls it: a fresh process, every step in the run's order, the
    // connections opened and closed by the run. True when it reached its end without an error.
    bool rodaRodada() {
        gravador_.reset();
        ReiniciaProcesso();
        CarregaComoPrograma();
        const long long horarios = contaLinhas(Tipo::Erp, "EST_PROD_WMS_HORARIO");
        try {
            ExecutaConsolidacao();
        } catch (const ProgramaEncerrado&) {
            ++encerrados_;
            return false;
        }
        return Painel().texto(Saida::LBL_ERRO).isEmpty() && contaLinhas(Tipo::Erp, "EST_PROD_WMS_HORARIO") == horarios + 2;
    }

    QString anexos() const {
        return QStringLiteral("ATTACH DATABASE '%1' AS wms; ATTACH DATABASE '%2' AS semeado; ATTACH DATABASE '%3' AS wms_semeado;")
            .arg(caminhoWms(), caminhoErp() + ".semeado", caminhoWms() + ".semeado");
    }
    QStringList violacoes(const seguranca::Verificacao& v) const {
        QStringList r;
        for (const auto& linha : executaErp(anexos() + v.sql)) r << linha.value(0).toString();
        return r;
    }
    int contaViolacoes(const Linha& l, Invariante i) const {
        int n = 0;
        for (const auto& v : seguranca::Verificacoes(l, i)) n += int(violacoes(v).size());
        return n;
    }
    // After a step broke off.
    void verificaInvariantes(const Linha& l, const std::string& onde) const {
        for (Invariante i : TodasAsInvariantes)
            for (const auto& v : seguranca::Verificacoes(l, i)) {
                const QStringList achados = violacoes(v);
                EXPECT_TRUE(achados.isEmpty()) << onde << ": " << l.nome << ", " << seguranca::NomeInvariante(i) << ": "
                                               << v.descricao << ": " << achados.join("; ").toStdString();
            }
    }
    // After a clean rerun: the invariants and the final figures.
    void verificaFinal(const Linha& l, const std::string& onde) const {
        verificaInvariantes(l, onde);
        for (const auto& c : l.final)
            EXPECT_EQ(valorSql(Tipo::Erp, anexos() + c.sql).toDouble(), c.esperado) << onde << ": " << l.nome << ": " << c.sql.toStdString();
    }
    void verificaTodas(bool final, const std::string& onde) const {
        for (const auto& l : seguranca::Linhas()) final ? verificaFinal(l, onde) : verificaInvariantes(l, onde);
    }
    // A child killed at `ponto` (0: none), then a clean one: the invariants after the first, the final
    // state after the second. True when the first was really killed.
    bool mataERodaDeNovo(const std::string& onde, int ponto, const QString& modo, const QStringList& argumentos,
                         const std::function<void(bool final, const std::string& onde)>& verifica) {
        const auto morto = RodaFilho(modo, pasta(), ponto, argumentos);
        EXPECT_TRUE(morto.morto) << onde << ": " << morto.erros.toStdString();
        verifica(false, onde);
        const auto depois = RodaFilho(modo, pasta(), 0, argumentos);
        EXPECT_EQ(depois.codigo, 0) << onde << ": " << depois.erros.toStdString();
        verifica(true, onde + ", depois de rodar de novo");
        return morto.morto;
    }
    // Every row of every table of both databases, by table ("erp.X", "wms.X"), the rows sorted.
    std::map<QString, QStringList> retrato() const {
        std::map<QString, QStringList> r;
        for (const auto& [tipo, base] :
             {std::pair{Tipo::Erp, QStringLiteral("erp.")}, std::pair{Tipo::Wms, QStringLiteral("wms.")}})
            for (const auto& t :
                 executaSql(tipo, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
                QStringList& linhas = r[base + t.value(0).toString()];
                for (const auto& l : executaSql(tipo, "SELECT * FROM \"" + t.value(0).toString() + "\"")) {
                    QStringList campos;
                    for (const auto& v : l) campos << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                    linhas << campos.join(u'|');
                }
                linhas.sort();
            }
        return r;
    }
    static void informa(const char* chave, const char* nome, int quantos) {
        ::testing::Test::RecordProperty(chave, quantos);
        std::printf("%s: %s = %d\n", nome, chave, quantos);
    }

    std::unique_ptr<GravadorComandos> gravador_;
    int encerrados_ = 0;
    InteracaoRoteirizada ui;
};

std::string nomeDaLinha(const Linha* l) { return l->nome; }

std::vector<const Linha*> linhas() {
    std::vector<const Linha*> r;
    for (const auto& l : seguranca::Linhas()) r.push_back(&l);
    return r;
}

// --- The checks themselves: blind to nothing the sabotage of each row breaks.

class VerificacoesDaLinha : public SegurancaFalhas, public ::testing::WithParamInterface<const Linha*> {};

TEST_P(VerificacoesDaLinha, VeemCadaEstrago) {
    const Linha& linha = *GetParam();
    semeia({linha.semente});
    verificaInvariantes(linha, "semeado");
    novoProcesso();
    rodaEtapa(linha);
    verificaFinal(linha, "execução limpa");
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(linha.sabotagens.empty());
    const QString limpo = caminhoErp() + ".limpo", limpoWms = caminhoWms() + ".limpo";
    ASSERT_TRUE(QFile::copy(caminhoErp(), limpo));
    ASSERT_TRUE(QFile::copy(caminhoWms(), limpoWms));
    for (const auto& s : linha.sabotagens) {
        for (const auto& [c, origem] : {std::pair{caminhoErp(), limpo}, std::pair{caminhoWms(), limpoWms}}) {
            QFile::remove(c);
            ASSERT_TRUE(QFile::copy(origem, c));
        }
        executaErp(anexos() + s.sql);
        EXPECT_GT(contaViolacoes(linha, s.invariante), 0) << seguranca::NomeInvariante(s.invariante) << " blind to: " << s.sql.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Etapas, VerificacoesDaLinha, ::testing::ValuesIn(linhas()),
                         [](const auto& info) { return nomeDaLinha(info.param); });

// --- A fault at every operation of the step.

enum class TipoFalha { ErroInjetado, LigacaoCortada };

struct CasoVarredura {
    const Linha* linha;
    TipoFalha tipo;
};

void PrintTo(const CasoVarredura& c, std::ostream* os) {
    *os << c.linha->nome << (c.tipo == TipoFalha::ErroInjetado ? " / erro injetado" : " / ligação cortada");
}

std::vector<CasoVarredura> casosVarredura() {
    std::vector<CasoVarredura> r;
    for (const Linha* l : linhas())
        for (TipoFalha t : {TipoFalha::ErroInjetado, TipoFalha::LigacaoCortada}) r.push_back({l, t});
    return r;
}

class VarreduraDeFalhas : public SegurancaFalhas, public ::testing::WithParamInterface<CasoVarredura> {};

TEST_P(VarreduraDeFalhas, EmCadaOperacaoDaEtapa) {
    const auto [linha, tipo] = GetParam();
    semeia({linha->semente});
    // A clean run first: it counts the operations, and from the seed it must finish the work.
    novoProcesso();
    rodaEtapa(*linha);
    const int total = gravador_->operacoes();
    verificaFinal(*linha, "execução limpa");
    ASSERT_GT(total, 0) << "the seed gives the step nothing to do";
    ASSERT_FALSE(HasFailure());

    // The booking steps' checks: the stock each posts and the conferences each writes.
    const Linha* baixas[] = {seguranca::LinhaPorNome(QStringLiteral("GravaAmbrelPreEntCplConf")),
                             seguranca::LinhaPorNome(QStringLiteral("GravaAmbrelEstNFSaiConf"))};
    ASSERT_TRUE(baixas[0] && baixas[1]);
    int pontos = 0, pontosComFalha = 0;
    for (int n = 1; n <= total && pontosComFalha < 3; ++n) {
        restauraBases();
        auto& g = novoProcesso();
        if (tipo == TipoFalha::ErroInjetado)
            g.recusa(GravadorComandos::operacao(n));
        else
            g.corta(GravadorComandos::operacao(n));
        rodaEtapa(*linha);
        const QString alvo = n <= g.operacoes() ? g.registros()[size_t(n - 1)].texto.left(60) : QStringLiteral("?");
        const std::string onde = std::string(tipo == TipoFalha::ErroInjetado ? "erro" : "ligação cortada") + " na operação " +
                                 std::to_string(n) + " de " + std::to_string(total) + " (" + alvo.toStdString() + ")";
        const bool antes = HasFailure();
        EXPECT_EQ(g.falhas(), 1) << onde;
        verificaInvariantes(*linha, onde);
        // The clean follow-up is the next whole run: what every later step takes of what the broken
        // step left must still come out right, and the stock bookings must still hold.
        EXPECT_TRUE(rodaRodada()) << onde << ": " << Painel().texto(Saida::LBL_ERRO).toStdString();
        verificaFinal(*linha, onde + ", depois de rodar de novo");
        for (const Linha* b : baixas)
            if (b != linha) verificaInvariantes(*b, onde + ", depois de rodar de novo");
        ++pontos;
        if (!antes && HasFailure()) ++pontosComFalha;
    }
    informa("pontos_de_falha", linha->nome, pontos);
    if (encerrados_) informa("programas_encerrados", linha->nome, encerrados_);
}

INSTANTIATE_TEST_SUITE_P(Etapas, VarreduraDeFalhas, ::testing::ValuesIn(casosVarredura()), [](const auto& info) {
    return nomeDaLinha(info.param.linha) + (info.param.tipo == TipoFalha::ErroInjetado ? "_ErroInjetado" : "_LigacaoCortada");
});

// --- A process killed in the middle of one step.

constexpr int PontosDeMorte = 12;

class EtapaMorta : public SegurancaFalhas, public ::testing::WithParamInterface<const Linha*> {};

TEST_P(EtapaMorta, ProcessoMortoNoMeioDaEtapa) {
    const Linha& linha = *GetParam();
    semeia({linha.semente});
    const auto limpo = RodaFilho("etapa", pasta(), 0, {linha.nome});
    ASSERT_EQ(limpo.codigo, 0) << limpo.erros.toStdString();
    verificaFinal(linha, "filho sem morte");
    ASSERT_GT(limpo.operacoes, 0);

    int mortes = 0;
    for (int ponto : PontosEspalhados(limpo.operacoes, PontosDeMorte)) {
        restauraBases();
        const std::string onde = "morto na operação " + std::to_string(ponto) + " de " + std::to_string(limpo.operacoes);
        mortes += mataERodaDeNovo(onde, ponto, "etapa", {linha.nome}, [&](bool final, const std::string& o) {
            final ? verificaFinal(linha, o) : verificaInvariantes(linha, o);
        });
    }
    informa("processos_mortos", linha.nome, mortes);
}

INSTANTIATE_TEST_SUITE_P(Etapas, EtapaMorta, ::testing::ValuesIn(linhas()),
                         [](const auto& info) { return nomeDaLinha(info.param); });

// --- A process killed in the middle of a whole run: every row at once.

TEST_F(SegurancaFalhas, ProcessoMortoNoMeioDaRodada) {
    semeia(seguranca::Sementes());
    const auto todas = [this](bool final, const std::string& onde) { verificaTodas(final, onde); };
    const auto limpo = RodaFilho("consolidacao", pasta(), 0);
    ASSERT_EQ(limpo.codigo, 0) << limpo.erros.toStdString();
    verificaTodas(true, "rodada inteira no processo filho");
    ASSERT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_WMS_HORARIO"), 2) << "the child reached the end of its run";

    ASSERT_FALSE(limpo.baixas.isEmpty()) << "the booking steps committed";
    // Spread over the run, and just before and just after each commit of the booking steps.
    QList<int> pontos = PontosEspalhados(limpo.operacoes, PontosDeMorte);
    for (int c : limpo.baixas) pontos << c << c + 1;
    std::sort(pontos.begin(), pontos.end());
    pontos.erase(std::unique(pontos.begin(), pontos.end()), pontos.end());
    int mortes = 0;
    for (int ponto : pontos) {
        restauraBases();
        const std::string onde = "morto na operação " + std::to_string(ponto) + " de " + std::to_string(limpo.operacoes);
        mortes += mataERodaDeNovo(onde, ponto, "consolidacao", {}, todas);
    }
    EXPECT_EQ(mortes, pontos.size());
    informa("processos_mortos", "consolidacao", mortes);
}

// --- A second clean run after a whole one finds nothing left to do.

TEST_F(SegurancaFalhas, SegundaRodadaLimpaNaoMudaNada) {
    semeia(seguranca::Sementes());
    ASSERT_TRUE(rodaRodada()) << Painel().texto(Saida::LBL_ERRO).toStdString();
    verificaTodas(true, "primeira rodada");
    const auto antes = retrato();
    ASSERT_TRUE(rodaRodada()) << Painel().texto(Saida::LBL_ERRO).toStdString();
    const auto depois = retrato();
    ASSERT_EQ(antes.size(), depois.size());
    for (const auto& [tabela, linhas] : antes) {
        // Each run adds its two heartbeat rows, stamped with its time (rodaRodada counts them).
        if (tabela == QLatin1String("erp.EST_PROD_WMS_HORARIO")) continue;
        const QStringList& agora = depois.at(tabela);
        EXPECT_TRUE(linhas == agora) << tabela.toStdString() << ": " << linhas.size() << " linhas -> " << agora.size() << "\n  "
                                     << linhas.join("\n  ").left(2000).toStdString() << "\n  ->\n  "
                                     << agora.join("\n  ").left(2000).toStdString();
    }
}

// --- The same with another process writing a database when the run opens it: the run waits for
// the file instead of stopping at a login dialog, and a kill meanwhile loses nothing either.

TEST_F(SegurancaFalhas, ProcessoMortoComBaseOcupadaPorOutro) {
    semeia(seguranca::Sementes());
    const auto todas = [this](bool final, const std::string& onde) { verificaTodas(final, onde); };
    const auto limpo = RodaFilho("consolidacao", pasta(), 0);
    ASSERT_EQ(limpo.codigo, 0) << limpo.erros.toStdString();
    int mortes = 0;
    // Early points fall while the run waits for the file or has just got it.
    for (int ponto : {0, 1, 3, limpo.operacoes / 2}) {
        restauraBases();
        for (const QString& base : {caminhoErp(), caminhoWms()}) {
            const std::string onde = QFileInfo(base).fileName().toStdString() + " ocupada, morto na operação " + std::to_string(ponto);
            TravaDeOutroProcesso trava(base, 400);
            ASSERT_TRUE(trava.travado()) << onde;
            if (ponto == 0) {
                const auto filho = RodaFilho("consolidacao", pasta(), 0);
                ASSERT_EQ(filho.codigo, 0) << onde << ": " << filho.erros.toStdString();
                verificaTodas(true, onde + ", sem morte");
                EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_WMS_HORARIO"), 2) << "the busy file was waited for";
            } else {
                mortes += mataERodaDeNovo(onde, ponto, "consolidacao", {}, todas);
            }
            restauraBases();
        }
    }
    informa("processos_mortos", "consolidacao com base ocupada", mortes);
}

}  // namespace
