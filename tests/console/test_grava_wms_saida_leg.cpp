/*
 * Exercises GravaWmsSaidaLeg, which sends queued ERP outgoing orders to the WMS SAIDA_LEG table in
 * batched multi-row INSERTs. As the tests show, a run first calls P_TRANSF_SAIDA_LEG_SEPARACAO,
 * reads the queue and asks SAIDA_LEG which order/product pairs it already holds. It then inserts
 * the rest, deletes the queue entries in one statement, commits the WMS and then the ERP, and
 * calls the procedure again. The tests check this order through the recorder, along with the
 * literal row text, the depot filter, what a refused or False statement rolls back, resends that
 * write only missing rows, and the progress labels.
 */
#include "console/envio/grava_wms_saida_leg.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/gravador_comandos.h"
#include "support/interacao_roteirizada.h"
#include "support/semeadura.h"
#include "support/teste_etapa.h"
#include <QLocale>
#include <clocale>

using bases::Tipo;

namespace {

// Exact header of every batched insert, including the two blanks before Values.
const QString Cabeca = "Insert Into SAIDA_LEG(PEDIDO,COD_PROD,QUANTIDADE,ROTA,NR_CLI,NM_CLI,CROSSDOCKING,DT_PEDIDO,EMBALAGEM)  Values ";
const QString Procedimento = "EXECUTE P_TRANSF_SAIDA_LEG_SEPARACAO";

class EnvioSaidas : public TesteDeEtapa {
protected:
    void SetUp() override {
        TesteDeEtapa::SetUp();
        executaErp(SqlProdutos(10));
        // 1000 rows per INSERT, so unless a test lowers it, every seeded order fits in one
        // statement.
        G().LinhasPorInsert = 1000;
    }
    QStringList insercoes() const {
        QStringList r;
        for (const auto& s : wms())
            if (s.startsWith("Insert Into SAIDA_LEG")) r << s;
        return r;
    }
    // Orders `primeiro`, `primeiro`+1, ... with the given item counts, products 1, 2, ...
    void pedidos(qint64 primeiro, const QList<int>& itens, qint32 deposito = 1) {
        QString sql;
        for (int i = 0; i < itens.size(); ++i) {
            PedidoSaida p;
            p.numero = primeiro + i;
            p.deposito = deposito;
            // Cleared so that only the requested items are seeded, product j with quantity j; all
            // orders go in one ERP transaction.
            p.itens.clear();
            for (int j = 1; j <= itens[i]; ++j) p.itens << ItemSaida{j, double(j)};
            sql += SqlPedidoSaida(p);
        }
        executaErp("BEGIN;" + sql + "COMMIT;");
    }
    long long enviados(const QString& criterio = {}) { return contaLinhas(Tipo::Wms, "SAIDA_LEG", criterio); }
    long long naFila(const QString& criterio = {}) { return contaLinhas(Tipo::Erp, "EST_WMS_SAI_PEND", criterio); }
    // Nothing sent, nothing dequeued, nothing left open, and no log entry.
    void nadaMudou(long long fila, const std::string& caso) {
        EXPECT_EQ(enviados(), 0) << caso;
        EXPECT_EQ(naFila(), fila) << caso;
        EXPECT_EQ(contaLinhas(Tipo::Wms, "TBSAIDA"), 0) << caso;
        EXPECT_FALSE(G().ConexaoERP().emTransacao()) << caso;
        EXPECT_FALSE(G().ConexaoWMS().emTransacao()) << caso;
    }

};

// With an empty queue, the ERP sees only the queue query and the WMS sees only the procedure
// inside its own transaction; nothing is logged.
TEST_F(EnvioSaidas, FilaVaziaSoChamaOProcedimento) {
    EXPECT_TRUE(GravaWmsSaidaLeg());
    EXPECT_EQ(wms(), QStringList({"BEGIN", Procedimento, "COMMIT"}));
    ASSERT_EQ(erp().size(), 1);
    EXPECT_TRUE(erp()[0].contains("EST_WMS_SAI_PEND INNER JOIN EST_WMS_SAI_IT"));
    EXPECT_EQ(Painel().texto(Saida::TXT_LOG), "");
}

// Three orders of 2, 1 and 4 items: all rows in the batched inserts, one DELETE for the three, the
// WMS committed before the ERP, the procedure again after both.
TEST_F(EnvioSaidas, TresPedidosNumaUnidade) {
    const struct {
        int linhasPorInsert, insercoes;
    } casos[] = {{1000, 1}, {1, 7}, {3, 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhasPorInsert);
        // Both sides are cleared so that each case starts from the same three orders.
        executaWms("DELETE FROM SAIDA_LEG; DELETE FROM TBSAIDA; DELETE FROM TBSAIDAPRODUTO;");
        executaErp("DELETE FROM EST_WMS_SAI; DELETE FROM EST_WMS_SAI_IT; DELETE FROM EST_WMS_SAI_PEND;");
        pedidos(12, {2});
        pedidos(15, {1});
        pedidos(20, {4});
        G().LinhasPorInsert = qint16(c.linhasPorInsert);
        gravador.limpa();
        EXPECT_TRUE(GravaWmsSaidaLeg());
        EXPECT_EQ(enviados(), 7);
        EXPECT_EQ(insercoes().size(), c.insercoes);
        EXPECT_EQ(contaComecando(erp(), "DELETE"), 1);
        EXPECT_EQ(conta(erp(), "DELETE FROM EST_WMS_SAI_PEND WHERE CD_PED_WMS IN (12,15,20)"), 1);
        EXPECT_EQ(naFila(), 0);
        EXPECT_EQ(conta(wms(), Procedimento), 2);
        EXPECT_EQ(contaLinhas(Tipo::Wms, "TBSAIDA"), 3);
        EXPECT_EQ(contaLinhas(Tipo::Wms, "TBSAIDAPRODUTO"), 7);
        EXPECT_EQ(enviados("DT_INTEGRACAO IS NULL"), 0) << "the closing call took every row over";
        // Order of the operations across both connections.
        QStringList ordem;
        // Flattens the recording of both connections into one list tagged erp/wms, so that
        // positions can be compared across them.
        for (const auto& r : gravador.registros()) ordem << (r.base == Base::Erp ? "erp " : "wms ") + r.texto;
        // First index at or after de whose text starts with the prefix, or -1 if there is none.
        const auto pos = [&](const QString& prefixo, int de = 0) {
            for (int i = de; i < ordem.size(); ++i)
                if (ordem[i].startsWith(prefixo)) return i;
            return -1;
        };
        const QString lista = ordem.join("\n");
        // The check statement begins with a blank, hence the two blanks after 'wms'.
        const int consulta = pos("wms  Select PEDIDO, COD_PROD From SAIDA_LEG");
        const int insercao = pos("wms Insert Into SAIDA_LEG");
        const int delecao = pos("erp DELETE FROM EST_WMS_SAI_PEND");
        const int commitWms = pos("wms COMMIT", delecao);
        ASSERT_GE(consulta, 0) << lista.toStdString();
        EXPECT_GT(insercao, consulta) << lista.toStdString();
        int ultimaInsercao = -1;
        // Scans forward from the first insert, keeping the last one found; the i >= 0 test ends
        // the loop at once if no insert was recorded.
        for (int i = insercao; i >= 0 && i < ordem.size(); ++i)
            if (ordem[i].startsWith("wms Insert Into SAIDA_LEG")) ultimaInsercao = i;
        EXPECT_EQ(ultimaInsercao - insercao, c.insercoes - 1) << "the inserts one after the other";
        EXPECT_LT(ultimaInsercao, delecao) << "every insert before the delete";
        EXPECT_GT(commitWms, delecao);
        // The ERP commit comes right after the WMS commit, and the closing procedure comes three
        // entries after it, so one statement lies between them.
        EXPECT_EQ(pos("erp COMMIT"), commitWms + 1) << "WMS first, then ERP: " << lista.toStdString();
        EXPECT_EQ(pos("wms " + Procedimento, commitWms), commitWms + 3) << lista.toStdString();
    }
}

// Orders 1 and 2 are in depot 3 and order 3 in depot 4. Key 3 sends two and leaves order 3 queued;
// key 0 then sends it too.
TEST_F(EnvioSaidas, FiltroDeDeposito) {
    pedidos(1, {1, 1}, 3);
    pedidos(3, {1}, 4);
    const struct {
        const char* deposito;
        long long enviados, fila;
    } casos[] = {{"3", 2, 1}, {"0", 3, 0}};
    for (const auto& c : casos) {
        defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", c.deposito}});
        EXPECT_TRUE(GravaWmsSaidaLeg());
        EXPECT_EQ(Painel().DepositoMonitorado, QString(c.deposito).toInt());
        EXPECT_EQ(enviados(), c.enviados) << c.deposito;
        EXPECT_EQ(naFila(), c.fila) << c.deposito;
    }
    EXPECT_EQ(naFila("CD_PED_WMS = 3"), 0);
    const QStringList consultas = erp();
    // The depot condition appears in the text of the ERP query itself.
    EXPECT_TRUE(std::any_of(consultas.begin(), consultas.end(), [](const QString& s) { return s.contains(" Where EST_WMS_SAI.CD_DEPO_ORIG=3 "); }))
        << consultas.join("\n").toStdString();
}

// The nine literal forms: padded order, numbers as the values read, the name without its quotes
// and uncut, the date, and what a missing value becomes; 2.5 with a point under a comma locale.
TEST_F(EnvioSaidas, FormasLiteraisDasColunas) {
    // The name carries a quote and SQL text, to show that it arrives as one text value with only
    // its quote dropped and no cut.
    const QString nome = "D'OESTE; DROP TABLE SAIDA_LEG --" + QString(60, 'x');
    PedidoSaida a;
    a.numero = 123;
    a.nome = nome;
    a.itens = {ItemSaida{1, 2.5}, ItemSaida{2, 3}};
    PedidoSaida b;
    b.numero = 124;
    // The '<null>' fields and the empty date give order 124 the missing-value forms 0, 0, '', 0
    // and ''.
    b.rota = b.destino = b.nome = b.crossdocking = "<null>";
    b.data = "";
    executaErp(SqlPedidoSaida(a) + SqlPedidoSaida(b) + "UPDATE EST_PROD SET QT_UNI_RESSUPRIMENTO = 6.5 WHERE CD_PROD = 2;");

    // Both Qt's default locale and the C library's numeric locale are switched to a comma-decimal
    // one around the call. They are restored before any assertion, so a failure cannot leave them
    // changed for later tests.
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const std::string numerico = std::setlocale(LC_NUMERIC, nullptr);
    // The C library's too, where the machine has such a locale.
    if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8")) std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const bool ok = GravaWmsSaidaLeg();
    std::setlocale(LC_NUMERIC, numerico.c_str());
    QLocale::setDefault(anterior);
    EXPECT_TRUE(ok);

    ASSERT_EQ(insercoes().size(), 1);
    const QString nomeSemAspas = "DOESTE; DROP TABLE SAIDA_LEG --" + QString(60, 'x');
    // Rows are joined by a comma and CRLF. EMBALAGEM is 1 without a replenishment unit and 6.5 for
    // product 2.
    EXPECT_EQ(insercoes()[0], Cabeca + "(0000123,1,2.5,5,2,'" + nomeSemAspas + "',1,'12/01/2026',1),\r\n"
                                       "(0000123,2,3,5,2,'" + nomeSemAspas + "',1,'12/01/2026',6.5),\r\n"
                                       "(0000124,1,2.5,0,0,'',0,'',1)");
    // Read back to show the values are stored with their types: QUANTIDADE as a real, and the name
    // at full length.
    const auto linhas = executaWms("SELECT NM_CLI, QUANTIDADE, typeof(QUANTIDADE), CROSSDOCKING, EMBALAGEM FROM SAIDA_LEG ORDER BY PEDIDO, COD_PROD");
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0][0].toString(), nomeSemAspas) << "stored as text, at full length";
    EXPECT_EQ(linhas[0][1].toDouble(), 2.5);
    EXPECT_EQ(linhas[0][2].toString(), "real");
    EXPECT_EQ(linhas[1][4].toDouble(), 6.5);
    EXPECT_EQ(linhas[2][3].toInt(), 0) << "no cross-docking indicator";
    EXPECT_EQ(linhas[2][4].toInt(), 1) << "no replenishment unit";
    EXPECT_EQ(contaLinhas(Tipo::Wms, "TBSAIDA", "CDSAIDA = 124 AND DTSAIDA IS NULL AND NM_CLI = ''"), 1);
}

// A False write anywhere in the unit of work: both sides rolled back, every order still queued,
// no closing procedure call and no log entry.
TEST_F(EnvioSaidas, EscritaFalsaDesfazTudoSemRegistro) {
    // 1500 single-item orders at 1000 rows per insert need two INSERTs, so a refusal can hit
    // either the first or the second.
    QList<int> itens(1500, 1);
    pedidos(1, itens);
    const struct {
        const char* caso;
        Base base;
        std::function<bool(const QString&)> qual;
        int vez;
    } casos[] = {
        {"second INSERT", Base::Wms, [](const QString& s) { return s.startsWith("Insert Into SAIDA_LEG"); }, 1},
        {"first INSERT", Base::Wms, [](const QString& s) { return s.startsWith("Insert Into SAIDA_LEG"); }, 0},
        {"queue DELETE", Base::Erp, [](const QString& s) { return s.startsWith("DELETE FROM EST_WMS_SAI_PEND"); }, 0},
    };
    for (const auto& c : casos) {
        // Each case starts with no refusal left over from the previous one and an empty recording.
        gravador.semFalhas();
        gravador.limpa();
        // vez picks which matching statement is refused, counting from 0.
        recusa(c.base, c.qual, c.vez);
        EXPECT_FALSE(GravaWmsSaidaLeg()) << c.caso;
        EXPECT_EQ(gravador.falhas(), 1) << c.caso;
        // All 1500 orders stay queued, and neither SAIDA_LEG nor TBSAIDA keeps a row.
        nadaMudou(1500, c.caso);
        EXPECT_EQ(conta(wms(), Procedimento), 1) << c.caso;
        EXPECT_EQ(conta(wms(), "ROLLBACK"), 1) << c.caso;
        EXPECT_EQ(conta(erp(), "ROLLBACK"), 1) << c.caso;
        EXPECT_EQ(Painel().texto(Saida::TXT_LOG), "") << c.caso;
        EXPECT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Erro), 0) << c.caso;
    }
    // The recording holds only the last case, in which both INSERTs ran before the DELETE was
    // refused.
    EXPECT_EQ(insercoes().size(), 2) << "the DELETE refused after both INSERTs";
    gravador.semFalhas();
    EXPECT_TRUE(GravaWmsSaidaLeg());
    EXPECT_EQ(enviados(), 1500);
    EXPECT_EQ(naFila(), 0);
}

// A failed check of what SAIDA_LEG holds is no answer: the unit ends rolled back, the queue intact.
TEST_F(EnvioSaidas, ConsultaDoQueJaEstaNoWmsFalhou) {
    pedidos(1, {2, 2});
    // Unlike a False write, the refused query raises an error prompt. The scripted answer CANCELAR
    // ends the step with false and leaves the queue intact.
    ui.respostasErro = {"CANCELAR"};
    recusa(Base::Wms, [](const QString& s) { return s.contains("From SAIDA_LEG"); });
    EXPECT_FALSE(GravaWmsSaidaLeg());
    EXPECT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Erro), 1);
    nadaMudou(2, "consulta recusada");
    EXPECT_EQ(insercoes().size(), 0);
    EXPECT_EQ(contaComecando(erp(), "DELETE"), 0);
    EXPECT_EQ(Painel().texto(Saida::TXT_LOG), "");
}

// An error raised while the step works goes to the log with the tag, and what is open is rolled back.
TEST_F(EnvioSaidas, ErroNoProcedimentoOuNaConfirmacao) {
    // Each case refuses one command by its exact text, at the vez-th match counted from 0. A clean
    // run must then finish the job without duplicates.
    const struct {
        const char* caso;
        Base base;
        QString texto;
        int vez;
        long long enviados, fila;
    } casos[] = {
        {"first procedure call", Base::Wms, Procedimento, 0, 0, 2},
        {"WMS commit", Base::Wms, "COMMIT", 1, 0, 2},
        // The WMS side already committed: the orders stay queued and are sent again, once.
        {"ERP commit", Base::Erp, "COMMIT", 0, 3, 2},
        {"closing procedure call", Base::Wms, Procedimento, 1, 3, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        executaWms("DELETE FROM SAIDA_LEG; DELETE FROM TBSAIDA; DELETE FROM TBSAIDAPRODUTO;");
        executaErp("DELETE FROM EST_WMS_SAI; DELETE FROM EST_WMS_SAI_IT; DELETE FROM EST_WMS_SAI_PEND;");
        pedidos(1, {2, 1});
        // The log is cleared so that the count of tagged entries covers this case only.
        Painel().defineTexto(Saida::TXT_LOG, "");
        gravador.semFalhas();
        gravador.limpa();
        // The counter is shared through a pointer so that the copied predicate can count. It
        // advances only for commands that match both base and text, because && stops at the first
        // false test.
        auto vezes = std::make_shared<int>(0);
        const QString texto = c.texto;
        const int vez = c.vez;
        gravador.recusa(GravadorComandos::quando([=](const GravadorComandos::Registro& r) {
            return r.base == c.base && r.texto == texto && (*vezes)++ == vez;
        }));
        EXPECT_FALSE(GravaWmsSaidaLeg());
        EXPECT_EQ(gravador.falhas(), 1);
        const QString log = Painel().texto(Saida::TXT_LOG);
        EXPECT_EQ(log.count("[GravaWmsSaidaLeg] - "), 1) << log.toStdString();
        EXPECT_EQ(enviados(), c.enviados);
        EXPECT_EQ(naFila(), c.fila);
        EXPECT_FALSE(G().ConexaoERP().emTransacao());
        EXPECT_FALSE(G().ConexaoWMS().emTransacao());

        gravador.semFalhas();
        EXPECT_TRUE(GravaWmsSaidaLeg());
        EXPECT_EQ(enviados(), 3) << "nothing twice";
        EXPECT_EQ(naFila(), 0);
        EXPECT_EQ(contaLinhas(Tipo::Wms, "TBSAIDAPRODUTO"), 3);
    }
}

// Sent again, an order writes only the products SAIDA_LEG lacks; an order queued twice, or with a
// product the ERP lists twice, is written once; one query per batch of orders, not per row.
TEST_F(EnvioSaidas, ReenvioEscreveSoOQueFalta) {
    // Order 40 has three products, and SAIDA_LEG already holds its product 2. Order 41 is queued
    // twice, once by pedidos and once here.
    pedidos(40, {3});
    executaWms("INSERT INTO SAIDA_LEG(PEDIDO, COD_PROD, QUANTIDADE) VALUES (40, 2, 2)");
    pedidos(41, {2});
    executaErp("INSERT INTO EST_WMS_SAI_PEND(CD_PED_WMS) VALUES (41)");
    EXPECT_TRUE(GravaWmsSaidaLeg());
    ASSERT_EQ(insercoes().size(), 1);
    // Order 40 writes products 1 and 3 only, order 41 writes its two products once, and the DELETE
    // lists each order once.
    EXPECT_EQ(insercoes()[0].count("(0000040,"), 2);
    EXPECT_FALSE(insercoes()[0].contains("(0000040,2,"));
    EXPECT_EQ(insercoes()[0].count("(0000041,"), 2);
    EXPECT_EQ(conta(erp(), "DELETE FROM EST_WMS_SAI_PEND WHERE CD_PED_WMS IN (40,41)"), 1);
    EXPECT_EQ(enviados("PEDIDO = 40"), 3);
    EXPECT_EQ(enviados("PEDIDO = 41"), 2);
    EXPECT_EQ(naFila(), 0);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "TBSAIDAPRODUTO", "CDSAIDA = 41"), 2);

    // Everything there already: no INSERT at all, the queue still emptied.
    executaErp("INSERT INTO EST_WMS_SAI_PEND(CD_PED_WMS) VALUES (40), (41)");
    gravador.limpa();
    EXPECT_TRUE(GravaWmsSaidaLeg());
    EXPECT_EQ(insercoes().size(), 0);
    EXPECT_EQ(enviados(), 5);
    EXPECT_EQ(naFila(), 0);

    // 1,200 orders: three checks of at most 500 orders each.
    pedidos(1001, QList<int>(1200, 2));
    gravador.limpa();
    EXPECT_TRUE(GravaWmsSaidaLeg());
    EXPECT_EQ(contaComecando(wms(), " Select PEDIDO, COD_PROD From SAIDA_LEG"), 3);
    EXPECT_EQ(enviados(), 5 + 2400);
    // No order/product pair appears twice in SAIDA_LEG after all the runs.
    EXPECT_EQ(valorSql(Tipo::Wms, "SELECT COUNT(*) FROM (SELECT 1 FROM SAIDA_LEG GROUP BY PEDIDO, COD_PROD HAVING COUNT(*) > 1)").toInt(), 0);
}

TEST_F(EnvioSaidas, ContadorPorLinhaEStatusNoFim) {
    // Two orders of 2 and 1 items give 3 rows, counted 1 to 3.
    pedidos(1, {2, 1});
    QStringList contadores;
    // Collects every non-empty text set on the record counter or the status label while the step
    // runs.
    const auto ligacao = QObject::connect(&Painel(), &PainelPrincipal::textoMudou, [&](Saida s, const QString& t) {
        if ((s == Saida::LBL_NR_REGISTRO || s == Saida::LBL_INF) && !t.isEmpty()) contadores << t;
    });
    EXPECT_TRUE(GravaWmsSaidaLeg());
    // Disconnected before contadores goes out of scope, since the lambda holds it by reference.
    QObject::disconnect(ligacao);
    EXPECT_EQ(contadores, QStringList({"Enviando ressuprimento para WMS...", "Processando registro.: 1 de 3",
                                       "Processando registro.: 2 de 3", "Processando registro.: 3 de 3"}));
    // After the run, the status, the percentage and the progress are reset.
    EXPECT_EQ(Painel().texto(Saida::LBL_INF), "");
    EXPECT_EQ(Painel().texto(Saida::LBL_PERC), "");
    EXPECT_EQ(Painel().progressoValor(), 0);
}

// Fixture variant with demonstration data, seeded through comDemo.
class EnvioSaidasDemo : public EnvioSaidas {
protected:
    bool comDemo() const override { return true; }
};

// The demo queues order 201 with products 1001 and 1002, which are sent in one INSERT.
TEST_F(EnvioSaidasDemo, PedidoDaDemonstracaoEnviado) {
    EXPECT_TRUE(GravaWmsSaidaLeg());
    EXPECT_EQ(insercoes(), QStringList({Cabeca + "(0000201,1001,10,5,2,'LOJA CENTRO',0,'01/08/2026',10),\r\n"
                                                 "(0000201,1002,5,5,2,'LOJA CENTRO',0,'01/08/2026',10)"}));
    EXPECT_EQ(naFila(), 0);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "TBSAIDAPRODUTO", "CDSAIDA = 201"), 2);
}

}  // namespace
