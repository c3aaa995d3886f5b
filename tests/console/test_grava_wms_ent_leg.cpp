/*
 * Exercises GravaWmsEntLeg, which moves queued ERP entry orders into the WMS ENT_LEG table. Each
 * test seeds ERP rows through the EnvioEntradas helpers, runs the step, then checks three things:
 * the rows in ENT_LEG, what is left in the EST_WMS_ENT_PEND queue, and the statements the recorder
 * (gravador) saw on each connection. The cases cover the blocking keys per order type, the depot
 * filter from the ini, commits every 20 orders and the literal text of each column. They also
 * cover hostile texts, resends that add nothing, and what a refused statement leaves behind.
 */
#include "console/envio/grava_wms_ent_leg.h"
#include "shared/painel_principal.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "support/gravador_comandos.h"
#include "support/teste_etapa.h"
#include "support/interacao_roteirizada.h"
#include "support/semeadura.h"

using bases::Tipo;

namespace {

// Fixture over TesteDeEtapa whose helpers seed entry orders in the ERP and count rows on both
// sides.
class EnvioEntradas : public TesteDeEtapa {
protected:
    void SetUp() override {
        TesteDeEtapa::SetUp();
        // The products the items refer to are seeded before every test; the hostile-rows test adds
        // its own products 101 and up.
        executaErp(SqlProdutos(10));
    }
    void pedido(PedidoEntrada p) { executaErp(SqlPedidoEntrada(p)); }
    // Seeds n orders numbered 1001 to 1000+n, with document i and two items (lots A and B) each,
    // in one ERP execution; 45 orders thus give 90 ENT_LEG rows.
    void pedidos(int n, TipoEntrada tipo = TipoEntrada::Fornecedor) {
        QString sql;
        for (int i = 1; i <= n; ++i) {
            PedidoEntrada p;
            p.numero = 1000 + i;
            p.tipo = tipo;
            p.documento = i;
            p.itens = {ItemEntrada{2, "A"}, ItemEntrada{3, "B"}};
            sql += SqlPedidoEntrada(p);
        }
        executaErp(sql);
    }
    // Stores key k with value v for company 1 in PRC_EMP_CONFIG, where the step's blocking keys
    // are read from.
    void chave(const QString& k, const QString& v) {
        executaErp(QString("INSERT INTO PRC_EMP_CONFIG(CD_EMP, CD_CHAVE, VALOR) VALUES (1, '%1', '%2')").arg(k, v));
    }
    // enviados counts ENT_LEG rows in the WMS and naFila counts queue rows in the ERP, each under
    // an optional SQL condition.
    long long enviados(const QString& criterio = {}) { return contaLinhas(Tipo::Wms, "ENT_LEG", criterio); }
    long long naFila(const QString& criterio = {}) { return contaLinhas(Tipo::Erp, "EST_WMS_ENT_PEND", criterio); }
    // Returns the first recorded WMS INSERT into ENT_LEG whose values start with the given text
    // (the padded order and, optionally, the product), or an empty string when none was recorded.
    QString insercao(const QString& pedido7) {
        for (const auto& s : wms())
            if (s.startsWith("Insert Into ENT_LEG") && s.contains("Values (" + pedido7)) return s;
        return {};
    }

};

// Four orders, one per entry type and numbered 1 to 4, are sent under each pair of block keys. As
// the table reads, a '1' in the supplier key holds back orders 1 and 4, and a '1' in the transfer
// key holds back orders 2 and 3; other values block nothing.
TEST_F(EnvioEntradas, ChavesEscolhemOsTipos) {
    const struct {
        QString fornecedor, transferencia;
        QList<qint64> enviados;
    } casos[] = {
        {"", "", {1, 2, 3, 4}},
        {"1", "", {2, 3}},
        {"", "1", {1, 4}},
        {"S", "0", {1, 2, 3, 4}},
        {"1", "1", {}},
    };
    for (const auto& c : casos) {
        // Only the configuration and the queue are cleared in the ERP. The orders seeded in the
        // first case stay, so later cases only re-queue them.
        executaErp("DELETE FROM PRC_EMP_CONFIG; DELETE FROM EST_WMS_ENT_PEND;");
        // ENT_LEG is emptied so that every case counts its sends from zero.
        executaWms("DELETE FROM ENT_LEG; DELETE FROM PEDIDOE;");
        int i = 0;
        for (auto tipo : {TipoEntrada::Fornecedor, TipoEntrada::TransfNota, TipoEntrada::TransfRequisicao, TipoEntrada::TelaEstoque}) {
            PedidoEntrada p;
            p.numero = ++i;
            p.tipo = tipo;
            if (c.fornecedor.isEmpty() && c.transferencia.isEmpty()) executaErp(SqlPedidoEntrada(p));
            else executaErp(QString("INSERT INTO EST_WMS_ENT_PEND(CD_PED_WMS) VALUES (%1)").arg(i));
        }
        if (!c.fornecedor.isEmpty()) chave("BLOQUEAR_ENVIO_ENTRADA_FORNECEDOR_WMS", c.fornecedor);
        if (!c.transferencia.isEmpty()) chave("BLOQUEAR_ENVIO_ENTRADA_TRANSF_WMS", c.transferencia);
        gravador.limpa();
        EXPECT_TRUE(GravaWmsEntLeg());
        for (qint64 n = 1; n <= 4; ++n) {
            const bool enviado = c.enviados.contains(n);
            EXPECT_EQ(enviados(QString("PEDIDO = %1").arg(n)), enviado ? 1 : 0) << n << " " << c.fornecedor.toStdString() << "/" << c.transferencia.toStdString();
            // A blocked order is neither written nor dequeued; it stays in the queue.
            EXPECT_EQ(naFila(QString("CD_PED_WMS = %1").arg(n)), enviado ? 0 : 1) << n;
        }
        // The procedure runs once before any send, and once more only when something was sent.
        EXPECT_EQ(conta(wms(), "EXECUTE P_TRANSF_ENT_LEG_ENTRADA"), c.enviados.isEmpty() ? 1 : 2);
        EXPECT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Erro), 0) << "every union is valid: "
            << (ui.ultimo(InteracaoRoteirizada::Pedido::Erro) ? ui.ultimo(InteracaoRoteirizada::Pedido::Erro)->erro.detalhe.toStdString() + " / " + ui.ultimo(InteracaoRoteirizada::Pedido::Erro)->erro.ultimoSql.toStdString() : std::string());
    }
}

// Orders sit in depots 5 and 6. CdDeposMonitorar 5 sends only order 1 and sets the panel's
// monitored depot; 0 lifts the filter, and the still-queued order 2 follows.
TEST_F(EnvioEntradas, FiltroDeDeposito) {
    PedidoEntrada a;
    a.numero = 1;
    a.deposito = 5;
    PedidoEntrada b;
    b.numero = 2;
    b.deposito = 6;
    pedido(a);
    pedido(b);
    defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", "5"}});
    GravaWmsEntLeg();
    EXPECT_EQ(Painel().DepositoMonitorado, 5);
    EXPECT_EQ(enviados("PEDIDO = 1"), 1);
    EXPECT_EQ(enviados("PEDIDO = 2"), 0);
    defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", "0"}});
    GravaWmsEntLeg();
    EXPECT_EQ(enviados("PEDIDO = 2"), 1);
}

// 45 orders of two rows each are committed in groups of 20 orders. 20, 20 and 5 give three ERP
// commits, and the WMS adds its two procedure calls to the three group commits.
TEST_F(EnvioEntradas, GruposDeVintePedidos) {
    pedidos(45);
    GravaWmsEntLeg();
    EXPECT_EQ(enviados(), 90);
    EXPECT_EQ(naFila(), 0);
    EXPECT_EQ(conta(erp(), "COMMIT"), 3) << "groups of 20, 20 and 5 orders";
    EXPECT_EQ(conta(wms(), "COMMIT"), 5) << "two procedure calls and three groups";
    // The commit after order 20 comes when order 21's first row arrives.
    const int primeiroCommit = erp().indexOf("COMMIT");
    // Each row removes its own queue entry, so the first group issues 20 × 2 = 40 deletes before
    // its commit.
    EXPECT_EQ(contaContendo(erp().mid(0, primeiroCommit), "DELETE FROM EST_WMS_ENT_PEND"), 40);
}

// Checks the literal text of one ENT_LEG insert, then checks that a second send of the same order
// writes nothing.
TEST_F(EnvioEntradas, FormasLiteraisDasColunas) {
    PedidoEntrada p;
    p.numero = 123;
    p.documento = 123;
    // The name is cut to 50 characters before its apostrophe is dropped: 8 + 42 = 50, which leaves
    // 'DÁvila ' and 42 x's.
    p.nome = "D'Ávila " + QString(60, 'x');
    // Lots '<null>' and blank both become ND, and a lot of 25 characters is cut to 20.
    p.itens = {ItemEntrada{1, "<null>", 2.5, "", ""}, ItemEntrada{2, "   "}, ItemEntrada{3, QString("L").repeated(25)}};
    pedido(p);
    GravaWmsEntLeg();
    ASSERT_EQ(enviados("PEDIDO = 123"), 3);
    const QString s = insercao("0000123,1,");
    EXPECT_EQ(s, "Insert Into ENT_LEG(PEDIDO,COD_PROD,LOTE,DESCRICAO,QUANTIDADE_C,COD_GRUPO,DOCUMENTO,NR_CLI,NM_CLI,CONFERIDOERP,DT_EMI_DOC) "
                 "Values (0000123,1,'ND','Produto 1 acucar',2.5,1,'000123',55,'DÁvila " + QString(42, 'x') + "',0,'12/01/2026')");
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_LEG", "COD_PROD = 2 AND LOTE = 'ND'"), 1) << "a blank lot is sent as ND";
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_LEG", "COD_PROD = 3 AND LOTE = '" + QString("L").repeated(20) + "'"), 1);
    EXPECT_TRUE(insercao("0000123,2,").contains(",'78902',")) << "the greatest barcode, trimmed";
    EXPECT_TRUE(insercao("0000123,2,").contains("'01/10/2026','01/10/2027')"));
    // One queue delete per row, so three for three items.
    EXPECT_EQ(contaContendo(erp(), "DELETE FROM EST_WMS_ENT_PEND WHERE CD_PED_WMS = 123"), 3);
    // The WMS connection is left open after the step.
    EXPECT_TRUE(G().ConexaoWMS().estaAberta());

    // Sent again: every item already there, nothing new.
    executaErp("INSERT INTO EST_WMS_ENT_PEND(CD_PED_WMS) VALUES (123)");
    gravador.limpa();
    GravaWmsEntLeg();
    EXPECT_EQ(enviados("PEDIDO = 123"), 3);
    // The existing rows are found, so no INSERT is issued, yet the queue entry is still removed.
    EXPECT_EQ(contaContendo(wms(), "Insert Into ENT_LEG"), 0);
    EXPECT_EQ(naFila(), 0);
}

// Rows a real ERP holds: quotes, a NUL ("#0" below), an emoji where the column is cut, texts that
// look like dates. Each arrives as the WMS column takes it, and none holds back the orders after it.
TEST_F(EnvioEntradas, LinhasHostisChegamComOsTextosCertos) {
    // The emoji takes two UTF-16 units. With the lot cut at 20, 19 L's plus the emoji would need
    // 21, so the emoji is dropped; 18 L's plus the emoji fit exactly, and only the Z goes. The
    // description (cut at 40) and the client (cut at 50) behave alike.
    const QString emoji = QStringLiteral("\U0001F600");
    const QString nul(QChar(u'\0'));
    // As the expectations read, lot and barcode keep quotes and slashes. The description loses
    // accents and turns apostrophes and slashes into spaces. The client name drops only
    // apostrophes, and a NUL is removed from every column.
    const struct {
        const char* nome;
        QString lote, descricao, barra, cliente;                       // in the ERP
        QString loteWms, descricaoWms, barraWms, clienteWms;           // in ENT_LEG
    } casos[] = {
        {"aspas", "L'1", "Caixa d'água 1/2", "78'9", "D'Ávila \"Ltda\"",
         "L'1", "Caixa d agua 1 2", "78'9", "DÁvila \"Ltda\""},
        {"nul", "L#0X", "Prod#0uto", "78#09", "Forn#0ecedor", "LX", "Produto", "789", "Fornecedor"},
        {"emoji no corte", QString(19, 'L') + emoji + "Z", QString(39, 'D') + emoji, "7" + emoji + "9", QString(49, 'N') + emoji,
         QString(19, 'L'), QString(39, 'D'), "7" + emoji + "9", QString(49, 'N')},
        {"emoji inteiro", QString(18, 'L') + emoji + "Z", "Bolo " + emoji, "789", "Loja " + emoji,
         QString(18, 'L') + emoji, "Bolo " + emoji, "789", "Loja " + emoji},
        {"lote com cara de data", "01/02/2026", "01/02/2026", "01/02/2026", "12/31/2025 10:00",
         "01/02/2026", "01 02 2026", "01/02/2026", "12/31/2025 10:00"},
        {"lote com cara de data e hora", "12/31/2025 23:59:59", "Validade 12/31/2025", "1/2/2026", "01/02/2026 13:05:07",
         "12/31/2025 23:59:59", "Validade 12 31 2025", "1/2/2026", "01/02/2026 13:05:07"},
        {"comum depois dos outros", "L1", "Produto comum", "789", "Fornecedor", "L1", "Produto comum", "789", "Fornecedor"},
    };
    // Quotes an ERP literal by doubling its apostrophes.
    auto txt = [](QString v) { return "'" + v.replace("'", "''") + "'"; };
    QString sql;
    int i = 0;
    // Orders 501 to 507 each carry one item of product 101 to 107, with that product's own
    // description and barcode.
    for (const auto& c : casos) {
        PedidoEntrada p;
        p.numero = 500 + ++i;
        p.nome = c.cliente;
        p.itens = {ItemEntrada{100 + i, c.lote}};
        sql += SqlPedidoEntrada(p);
        sql += QString("INSERT INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD, CD_FABRIC) VALUES (1, %1, %2, 3);"
                       "INSERT INTO EST_PROD_CD_BARRA(CD_EMP, CD_PROD, CD_BARRA) VALUES (1, %1, %3);")
                   .arg(100 + i)
                   .arg(txt(c.descricao), txt(c.barra));
    }
    executaErp(sql);
    // The '#0' markers are turned into NUL characters inside the ERP itself, and the next
    // assertion confirms that order 502's lot really holds one.
    executaErp("UPDATE EST_WMS_ENT_IT SET LOTE = replace(LOTE, '#0', char(0));"
               "UPDATE EST_PROD SET DS_PROD = replace(DS_PROD, '#0', char(0));"
               "UPDATE EST_PROD_CD_BARRA SET CD_BARRA = replace(CD_BARRA, '#0', char(0));"
               "UPDATE EST_WMS_ENT SET NM_DEST_ORIG = replace(NM_DEST_ORIG, '#0', char(0));");
    ASSERT_EQ(valorSql(Tipo::Erp, "SELECT LOTE FROM EST_WMS_ENT_IT WHERE CD_PED_WMS = 502").toString(), "L" + nul + "X");

    // Two runs. The second re-queues every order and must find each row already in ENT_LEG, adding
    // none.
    for (int corrida = 1; corrida <= 2; ++corrida) {
        SCOPED_TRACE(corrida);
        EXPECT_TRUE(GravaWmsEntLeg());
        EXPECT_EQ(naFila(), 0) << "no order waits behind another";
        EXPECT_EQ(enviados(), qsizetype(std::size(casos))) << "nothing doubled when sent again";
        EXPECT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Erro), 0);
        EXPECT_EQ(Painel().texto(Saida::TXT_LOG), "");
        i = 0;
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            const auto linhas = executaWms(QString("SELECT LOTE, DESCRICAO, COD_BARRA, NM_CLI, DT_VALID FROM ENT_LEG WHERE PEDIDO = %1")
                                               .arg(500 + ++i));
            ASSERT_EQ(linhas.size(), 1);
            EXPECT_EQ(linhas[0][0].toString().toStdString(), c.loteWms.toStdString());
            EXPECT_EQ(linhas[0][1].toString().toStdString(), c.descricaoWms.toStdString());
            EXPECT_EQ(linhas[0][2].toString().toStdString(), c.barraWms.toStdString());
            EXPECT_EQ(linhas[0][3].toString().toStdString(), c.clienteWms.toStdString());
            // The date columns beside them still get dates.
            EXPECT_EQ(linhas[0][4].toString(), "2027-01-10 00:00:00");
        }
        // Sent again: the check for an item already there must see the same texts.
        executaErp("INSERT INTO EST_WMS_ENT_PEND(CD_PED_WMS) SELECT CD_PED_WMS FROM EST_WMS_ENT");
    }
}

// A document longer than six digits is sent whole, and an empty emission date leaves DT_EMI_DOC
// out of the column list.
TEST_F(EnvioEntradas, DocumentoLongoEDataNula) {
    PedidoEntrada p;
    p.numero = 9;
    p.documento = 12345678;
    p.emissao = "";
    pedido(p);
    GravaWmsEntLeg();
    const QString s = insercao("0000009,");
    EXPECT_TRUE(s.contains("'12345678'"));
    EXPECT_FALSE(s.contains("DT_EMI_DOC"));
}

// The WMS refuses order 1030's insert. The first group of 20 stays committed, the failing group
// rolls back in full and the run stops. This leaves 25 orders queued, one tagged log entry and no
// open transaction.
TEST_F(EnvioEntradas, ErroNoTrigesimoPedido) {
    pedidos(45);
    recusa(Base::Wms, [](const QString& sql) { return sql.startsWith("Insert Into ENT_LEG") && sql.contains("Values (0001030,"); });
    GravaWmsEntLeg();
    EXPECT_EQ(enviados(), 40);
    EXPECT_EQ(enviados("PEDIDO > 1020"), 0);
    EXPECT_EQ(naFila("CD_PED_WMS <= 1020"), 0);
    EXPECT_EQ(naFila("CD_PED_WMS > 1020"), 25);
    const QString log = Painel().texto(Saida::TXT_LOG);
    EXPECT_EQ(log.count("[GravaWmsEntLeg]"), 1);
    EXPECT_TRUE(log.contains("recusado"));
    EXPECT_FALSE(G().ConexaoERP().emTransacao());
    EXPECT_FALSE(G().ConexaoWMS().emTransacao());
}

// A queue delete that returns False in the second group leaves the same data behind but is not
// logged, and the step stops before its closing procedure call.
TEST_F(EnvioEntradas, ExclusaoFalsaNoTrigesimoPedido) {
    pedidos(45);
    recusa(Base::Erp, [](const QString& sql) { return sql == "DELETE FROM EST_WMS_ENT_PEND WHERE CD_PED_WMS = 1030"; });
    GravaWmsEntLeg();
    EXPECT_EQ(enviados(), 40);
    EXPECT_EQ(naFila("CD_PED_WMS > 1020"), 25);
    EXPECT_EQ(Painel().texto(Saida::TXT_LOG), "") << "a False result is not logged";
    EXPECT_EQ(conta(wms(), "EXECUTE P_TRANSF_ENT_LEG_ENTRADA"), 1) << "no closing procedure call";
    EXPECT_FALSE(G().ConexaoERP().emTransacao());
}

}  // namespace
