/*
 * Tests GravaAmbrelWmsSaiVolume. The step takes orders queued in the WMS table SaidaPendente,
 * copies each order's volumes (SaidaVolume) and their items (SaidaVolumeItem) into the ERP's
 * EST_WMS_SAI_VOLUME and EST_WMS_SAI_VOLUME_IT, and dequeues the order. The VolumesLacres fixture
 * keys WMS rows by the order number as seven-digit zero-padded text, seeds volumes and items
 * through SQL built with literal and padrao, and reads ERP rows back as joined text for exact
 * comparison. The tests cover volume numbering from the barcode, text cleanup, panel progress,
 * orders without volumes or unknown to the ERP, partial recapture, the ini lower bound,
 * overflowing or non-integer WMS values, and failing checks that must leave an order queued.
 */
#include "capture/grava_ambrel_wms_sai_volume.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/teste_etapa.h"
#include <optional>

using bases::Tipo;

namespace {

// The fields are kept as text so tests can seed product codes that are not integers.
struct ItemVolume {
    QString item = "1";
    QString produto = "11";
    QString lote = "L1";  // "<null>" for none
    QString fabricacao = "2026-01-10 00:00:00";  // "" for none
    QString vencimento = "2027-01-10 00:00:00";
    double quantidade = 2.5;
};

class VolumesLacres : public TesteDeEtapa {
protected:
    void SetUp() override {
        TesteDeEtapa::SetUp();
        Painel().MascaraPedidoWms = "0000000";
    }
    static QString literal(const QString& v) {
        // "<null>" or empty text becomes NULL; anything else is quoted with inner quotes doubled,
        // so "C'D" becomes 'C''D'.
        return v == "<null>" || v.isEmpty() ? QString("NULL") : "'" + QString(v).replace("'", "''") + "'";
    }
    // Pads to seven digits inside quotes, e.g. 7001 gives '0007001'.
    static QString padrao(qint64 p) { return QString("'%1'").arg(p, 7, 10, QLatin1Char('0')); }
    void conhecido(qint64 p) { executaErp(QString("INSERT INTO EST_WMS_SAI(CD_PED_WMS) VALUES (%1)").arg(p)); }
    void fila(qint64 p) { executaWms(QString("INSERT INTO SaidaPendente(CodPedido) VALUES (%1)").arg(padrao(p))); }
    // A volume and its items; `barras` "<null>" for none.
    void volume(qint64 p, int numero, const QString& barras, const QString& lacre, const QList<ItemVolume>& itens = {}) {
        // The barcode goes in unquoted, so "0", NULL or a number too large for 32 bits reach the
        // WMS exactly as given.
        QString sql = QString("INSERT INTO SaidaVolume(CodPedido, NumeroVolume, CodBarras, Lacre) VALUES (%1, %2, %3, %4);")
                          .arg(padrao(p))
                          .arg(numero)
                          .arg(barras == "<null>" ? "NULL" : barras, literal(lacre));
        for (const auto& i : itens)
            sql += QString("INSERT INTO SaidaVolumeItem(CodPedido, NumeroVolume, NumeroItem, CodProduto, Lote, DtFabricacao, DtVencimento,"
                           " QtdItem) VALUES (%1, %2, %3, %4, %5, %6, %7, %8);")
                       .arg(padrao(p))
                       .arg(numero)
                       .arg(literal(i.item), literal(i.produto), literal(i.lote), literal(i.fabricacao), literal(i.vencimento))
                       .arg(i.quantidade);
        executaWms(sql);
    }
    long long naFila(qint64 p) { return contaLinhas(Tipo::Wms, "SaidaPendente", QString("CodPedido = %1").arg(p)); }
    long long volumes(const QString& c = {}) { return contaLinhas(Tipo::Erp, "EST_WMS_SAI_VOLUME", c); }
    long long itens(const QString& c = {}) { return contaLinhas(Tipo::Erp, "EST_WMS_SAI_VOLUME_IT", c); }
    // Each row's columns are joined with '|', rows with ';', and nulls are shown as "<null>", e.g.
    // "7001|2|<null>|0|1".
    QString linhas(const QString& sql) {
        QStringList r;
        for (const auto& l : executaErp(sql)) {
            QStringList c;
            for (const auto& v : l) c << (v.isNull() ? "<null>" : v.toString());
            r << c.join('|');
        }
        return r.join(';');
    }
    QString log() const { return Painel().texto(Saida::TXT_LOG); }
};

TEST_F(VolumesLacres, NumeroDoVolumePeloCodigoDeBarrasOuPeloNumero) {
    const struct {
        qint64 pedido;
        QString barras;
        int esperado;
    } casos[] = {{7001, "0", 3}, {7002, "<null>", 3}, {7003, "789", 789}};
    for (const auto& c : casos) {
        conhecido(c.pedido);
        fila(c.pedido);
        volume(c.pedido, 3, c.barras, "", {ItemVolume{}});
    }
    EXPECT_TRUE(GravaAmbrelWmsSaiVolume());
    for (const auto& c : casos) {
        EXPECT_EQ(volumes(QString("CD_PED_WMS = %1 AND NR_VOLUME = %2").arg(c.pedido).arg(c.esperado)), 1) << c.barras.toStdString();
        EXPECT_EQ(itens(QString("CD_PED_WMS = %1 AND NR_VOLUME = %2").arg(c.pedido).arg(c.esperado)), 1) << c.barras.toStdString();
        EXPECT_EQ(naFila(c.pedido), 0);
    }
    EXPECT_EQ(volumes(), 3);
    // One commit per order, three in all.
    EXPECT_EQ(conta(erp(), "COMMIT"), 3) << "one unit of work per order";
}

TEST_F(VolumesLacres, GravaVolumesLacresEItensComoTexto) {
    conhecido(7001);
    fila(7001);
    ItemVolume completo{"1", "11", " L'1 --; ", "2026-01-10 00:00:00", "2027-01-10 00:00:00", 2.5};
    ItemVolume semNada{"2", "12", "<null>", "", "", 4};
    // The seal loses its outer spaces, quote, dashes, semicolon and non-ASCII characters, while
    // the item's lot keeps its quote and dashes and is only trimmed.
    volume(7001, 1, "0", " Lacre Nº 12-Ã'--; ", {completo, semNada});
    volume(7001, 2, "0", "");  // no items, no seal
    EXPECT_TRUE(GravaAmbrelWmsSaiVolume());
    EXPECT_EQ(linhas("SELECT CD_PED_WMS, NR_VOLUME, NR_LACRE, TP_VOLUME, DT_CONSD IS NOT NULL FROM EST_WMS_SAI_VOLUME ORDER BY 2"),
              "7001|1|Lacre N  12 A|0|1;7001|2|<null>|0|1");
    EXPECT_EQ(linhas("SELECT CD_PED_WMS, NR_VOLUME, CD_IT, CD_EMP, CD_PROD, LOTE, DT_FABR, DT_VENCTO, QT_PROD, DT_CONSD IS NOT NULL"
                     " FROM EST_WMS_SAI_VOLUME_IT ORDER BY 3"),
              "7001|1|1|1|11|L'1 --;|2026-01-10 00:00:00|2027-01-10 00:00:00|2.5|1;7001|1|2|1|12|<null>|<null>|<null>|4|1");
    // Null lots, dates and seals are left out of the column list. Dates go in as MM/dd/yyyy text,
    // so 2026-01-10 is sent as '01/10/2026'.
    const QStringList insercoes = erp().filter("Insert Into");
    ASSERT_EQ(insercoes.size(), 4);
    EXPECT_EQ(insercoes[0].toStdString(),
              "Insert Into EST_WMS_SAI_VOLUME(CD_PED_WMS,NR_VOLUME,NR_LACRE,DT_CONSD,TP_VOLUME) Values (7001,1,'Lacre N  12 A',GETDATE(),0)");
    EXPECT_EQ(insercoes[1].toStdString(),
              "Insert Into EST_WMS_SAI_VOLUME_IT(CD_PED_WMS,NR_VOLUME,CD_IT,CD_EMP,CD_PROD,LOTE,DT_FABR,DT_VENCTO,QT_PROD,DT_CONSD)"
              " Values (7001,1,1,1,11,'L''1 --;','01/10/2026','01/10/2027',2.5,GETDATE())");
    EXPECT_EQ(insercoes[2].toStdString(),
              "Insert Into EST_WMS_SAI_VOLUME_IT(CD_PED_WMS,NR_VOLUME,CD_IT,CD_EMP,CD_PROD,QT_PROD,DT_CONSD) Values (7001,1,2,1,12,4,GETDATE())");
    EXPECT_EQ(insercoes[3].toStdString(), "Insert Into EST_WMS_SAI_VOLUME(CD_PED_WMS,NR_VOLUME,DT_CONSD,TP_VOLUME) Values (7001,2,GETDATE(),0)");
    // The order is dequeued once, by its padded number.
    EXPECT_EQ(wms().filter("SaidaPendente WHERE"), QStringList{"DELETE FROM SaidaPendente WHERE CodPedido = '0007001'"});
    EXPECT_EQ(naFila(7001), 0);
    EXPECT_EQ(Painel().texto(Saida::LBL_LENDO_PRODUTO), "");
    EXPECT_EQ(Painel().texto(Saida::LBL_INF), "");
}

// What the panel shows while the step works, in order: the two phases, each order's counter, and
// inside a captured order the counters of its rows; the percentage per order, all cleared at the end.
TEST_F(VolumesLacres, PainelMostraAsFasesEOsContadoresPorLinha) {
    conhecido(7001);
    // Order 7001 yields three rows: two items in volume 1 and one row for the empty volume 2.
    volume(7001, 1, "0", "A", {ItemVolume{"1", "11"}, ItemVolume{"2", "12"}});
    volume(7001, 2, "0", "");  // no items: a row all the same
    volume(7003, 1, "0", "C", {ItemVolume{}});  // unknown to the ERP
    conhecido(7004);
    volume(7004, 1, "0", "D", {ItemVolume{}});
    // Four queued orders drive the bar from 0/4 to 4/4 in 25 % steps. Order 7002 has no volumes
    // and 7003 is unknown, so neither shows row counters.
    for (qint64 p : {7001, 7002, 7003, 7004}) fila(p);  // 7002 without volumes
    const QStringList mostrado = mostradoDurante([] { EXPECT_TRUE(GravaAmbrelWmsSaiVolume()); });
    EXPECT_EQ(mostrado.join("\n").toStdString(), QStringList({
        "INF=Consultando retorno de volumes do ressuprimento no WMS...", "REG=", "BARRA=0/100",
        "BARRA=0/4", "INF=Capturando retorno de volumes do ressuprimento no WMS...", "REG=",
        "REG=Processando registro.: 1 de 4", "PROD=0",
        "PROD=Lendo produto.: 1 de 3", "REG=Processando registro.: 1 de 3",
        "PROD=Lendo produto.: 2 de 3", "REG=Processando registro.: 2 de 3",
        "PROD=Lendo produto.: 3 de 3", "REG=Processando registro.: 3 de 3", "PROD=", "BARRA=1/4", "PERC=25 %",
        "REG=Processando registro.: 2 de 4", "BARRA=2/4", "PERC=50 %",
        "REG=Processando registro.: 3 de 4", "BARRA=3/4", "PERC=75 %",
        "REG=Processando registro.: 4 de 4", "PROD=0",
        "PROD=Lendo produto.: 1 de 1", "REG=Processando registro.: 1 de 1", "PROD=", "BARRA=4/4", "PERC=100 %",
        "BARRA=0/4", "PERC=", "INF=", "REG=", "PROD="}).join("\n").toStdString());
    // Two volumes for 7001 and one for 7004; 7003 stays queued.
    EXPECT_EQ(volumes(), 3);
    EXPECT_EQ(naFila(7003), 1);
}

TEST_F(VolumesLacres, PedidoSemVolumesSaiDaFilaNaHora) {
    fila(7005);  // unknown to the ERP as well
    conhecido(7006);
    fila(7006);
    // Orders without volumes are dequeued whether or not the ERP knows them, and no transaction is
    // opened on either base.
    EXPECT_TRUE(GravaAmbrelWmsSaiVolume());
    EXPECT_EQ(naFila(7005) + naFila(7006), 0);
    EXPECT_EQ(conta(erp(), "BEGIN") + conta(wms(), "BEGIN"), 0) << "outside any transaction";
    EXPECT_EQ(volumes(), 0);
}

TEST_F(VolumesLacres, PedidoDesconhecidoFicaNaFilaAteOErpConhecer) {
    fila(7006);
    volume(7006, 1, "0", "L1", {ItemVolume{}});
    // An order with volumes that the ERP does not know stays queued with nothing written, until
    // the ERP knows it.
    GravaAmbrelWmsSaiVolume();
    EXPECT_EQ(naFila(7006), 1);
    EXPECT_EQ(volumes() + itens(), 0);
    EXPECT_EQ(conta(erp(), "BEGIN"), 0);
    conhecido(7006);
    GravaAmbrelWmsSaiVolume();
    EXPECT_EQ(naFila(7006), 0);
    EXPECT_EQ(volumes(), 1);
    EXPECT_EQ(itens(), 1);
}

TEST_F(VolumesLacres, SoOQueFaltaNumaCapturaSeguinte) {
    conhecido(7007);
    fila(7007);
    ItemVolume zero{"0", "11"};  // an item numbered 0 exists all the same
    volume(7007, 1, "0", "A", {zero, ItemVolume{"1", "12"}});
    GravaAmbrelWmsSaiVolume();
    ASSERT_EQ(itens(), 2);
    // A volume added later, the first one's seal changed, the order queued again.
    executaWms("UPDATE SaidaVolume SET Lacre = 'B'");
    volume(7007, 2, "555", "C", {ItemVolume{"1", "13"}});
    fila(7007);
    gravador.limpa();
    EXPECT_TRUE(GravaAmbrelWmsSaiVolume());
    EXPECT_EQ(contaComecando(erp(), "Insert Into"), 2) << erp().filter("Insert Into").join(" / ").toStdString();
    EXPECT_EQ(linhas("SELECT NR_VOLUME, NR_LACRE FROM EST_WMS_SAI_VOLUME ORDER BY 1"), "1|A;555|C");
    EXPECT_EQ(linhas("SELECT NR_VOLUME, CD_IT, CD_PROD FROM EST_WMS_SAI_VOLUME_IT ORDER BY 1, 2"), "1|0|11;1|1|12;555|1|13");
    EXPECT_EQ(naFila(7007), 0);
    EXPECT_EQ(log(), "");
}

TEST_F(VolumesLacres, LimiteDoIniEntraComoNumero) {
    const struct {
        std::optional<QString> valor;
        QString condicao;
        bool tomaMenor;
    } casos[] = {
        {"5000", " Where SaidaPendente.CodPedido >= 5000 Order By SaidaPendente.CodPedido", false},
        {"abc", " Order By SaidaPendente.CodPedido", true},
        {"0", " Order By SaidaPendente.CodPedido", true},
        {std::nullopt, " Order By SaidaPendente.CodPedido", true},
    };
    for (const auto& c : casos) {
        const std::string nome = c.valor.value_or("<sem chave>").toStdString();
        executaErp("DELETE FROM EST_WMS_SAI; DELETE FROM EST_WMS_SAI_VOLUME; DELETE FROM EST_WMS_SAI_VOLUME_IT;");
        executaWms("DELETE FROM SaidaPendente; DELETE FROM SaidaVolume; DELETE FROM SaidaVolumeItem;");
        defineChavesIni({{"Outros Parametros", "Integrar Pedido Maior que", c.valor}});
        for (qint64 p : {4999, 5000}) {
            conhecido(p);
            fila(p);
            volume(p, 1, "0", "", {ItemVolume{}});
        }
        gravador.limpa();
        GravaAmbrelWmsSaiVolume();
        // Order 5000 is always taken, while 4999 is taken only when no bound applies. The first
        // WMS statement is checked verbatim, including its ORDER BY.
        EXPECT_EQ(naFila(4999), c.tomaMenor ? 0 : 1) << nome;
        EXPECT_EQ(naFila(5000), 0) << nome;
        EXPECT_EQ(volumes(), c.tomaMenor ? 2 : 1) << nome;
        EXPECT_EQ(wms().value(0).toStdString(), (" Select DISTINCT SaidaPendente.CodPedido From SaidaPendente " + c.condicao).toStdString())
            << nome;
    }
}

TEST_F(VolumesLacres, CodigoDeBarrasAlemDe32BitsParaAEtapa) {
    for (qint64 p : {7101, 7102, 7103}) {
        conhecido(p);
        fila(p);
    }
    volume(7101, 1, "0", "", {ItemVolume{}});
    volume(7102, 1, "0", "", {ItemVolume{}});
    // 5000000000 does not fit in 32 bits. Processing this volume stops the step: 7101 has already
    // committed, 7102 rolls back including its first volume, and 7103 is never reached.
    volume(7102, 2, "5000000000", "", {ItemVolume{}});
    volume(7103, 1, "0", "", {ItemVolume{}});
    EXPECT_FALSE(GravaAmbrelWmsSaiVolume());
    EXPECT_EQ(naFila(7101), 0) << "committed before";
    EXPECT_EQ(volumes("CD_PED_WMS = 7101"), 1);
    EXPECT_EQ(naFila(7102) + naFila(7103), 2) << "this one and the later ones stay queued";
    EXPECT_EQ(volumes("CD_PED_WMS <> 7101") + itens("CD_PED_WMS <> 7101"), 0) << "its first volume rolled back";
    // A single log entry names the step and reports the overflow.
    EXPECT_EQ(log().count("GravaAmbrelWmsSaiVolume"), 1) << log().toStdString();
    EXPECT_EQ(log().count("Overflow"), 1) << log().toStdString();
}

TEST_F(VolumesLacres, TextoDoWmsQueNaoEInteiroNaoChegaAoErp) {
    // Each product text fails integer conversion; the step returns false, the order stays queued,
    // and no statement naming the items table reaches the ERP.
    for (const char* texto : {"12a", "1.5", "1 OR 1=1"}) {
        const QString produto = texto;
        executaErp("DELETE FROM EST_WMS_SAI; DELETE FROM EST_WMS_SAI_VOLUME; DELETE FROM EST_WMS_SAI_VOLUME_IT;");
        executaWms("DELETE FROM SaidaPendente; DELETE FROM SaidaVolume; DELETE FROM SaidaVolumeItem;");
        conhecido(7001);
        fila(7001);
        volume(7001, 1, "0", "", {ItemVolume{"1", produto}});
        gravador.limpa();
        EXPECT_FALSE(GravaAmbrelWmsSaiVolume()) << produto.toStdString();
        EXPECT_EQ(naFila(7001), 1) << produto.toStdString();
        EXPECT_EQ(volumes() + itens(), 0) << produto.toStdString();
        EXPECT_EQ(contaContendo(erp(), "EST_WMS_SAI_VOLUME_IT"), 0) << produto.toStdString();
    }
}

TEST_F(VolumesLacres, ConsultaQueFalhaNaoEFaltaDeVolumeNemDeCaptura) {
    conhecido(7001);
    fila(7001);
    conhecido(7002);
    fila(7002);
    volume(7001, 1, "0", "", {ItemVolume{}});
    volume(7002, 1, "0", "", {ItemVolume{}});
    // The volume query of 7001 fails (the operator gives up in the dialog): it stays queued; 7002 goes on.
    recusa(Base::Wms, [](const QString& s) { return s.contains("V.CodPedido = '0007001'"); });
    GravaAmbrelWmsSaiVolume();
    gravador.semFalhas();
    EXPECT_EQ(naFila(7001), 1);
    EXPECT_EQ(naFila(7002), 0);
    // The item check fails: rolled back and queued, and the next run writes it once.
    executaErp("DELETE FROM EST_WMS_SAI_VOLUME_IT");
    fila(7002);
    // The item check of 7002 fails, so 7002 rolls back and stays queued. 7001, still queued, is
    // captured on this run.
    recusa(Base::Erp, [](const QString& s) { return s.startsWith(" Select CD_IT From EST_WMS_SAI_VOLUME_IT Where CD_PED_WMS = 7002"); });
    GravaAmbrelWmsSaiVolume();
    gravador.semFalhas();
    EXPECT_EQ(naFila(7002), 1);
    EXPECT_EQ(itens(), 1) << "7001's, captured this time";
    // A clean run dequeues 7002 and writes its item once, giving two of each.
    GravaAmbrelWmsSaiVolume();
    EXPECT_EQ(naFila(7001) + naFila(7002), 0);
    EXPECT_EQ(itens(), 2);
    EXPECT_EQ(volumes(), 2);
}

// Each existence check failing on an order nothing of which is captured yet: there, "not found"
// would write and dequeue, so only an answer-less stop keeps it queued with nothing written.
TEST_F(VolumesLacres, VerificacaoQueFalhaDesfazOPedidoEODeixaNaFila) {
    const struct {
        const char* verificacao;
        // The EST_WMS_SAI check runs before the order's transaction opens, so nothing is rolled
        // back. The volume and item checks run inside it, so each base rolls back once.
        int transacoes;  // the order's unit of work rolled back; 0 when the check comes before it begins
    } casos[] = {
        {" Select CD_PED_WMS From EST_WMS_SAI Where CD_PED_WMS = 7001", 0},
        {" Select CD_PED_WMS From EST_WMS_SAI_VOLUME Where CD_PED_WMS = 7001", 1},
        {" Select CD_IT From EST_WMS_SAI_VOLUME_IT Where CD_PED_WMS = 7001", 1},
    };
    for (const auto& c : casos) {
        const QString verificacao = c.verificacao;
        executaErp("DELETE FROM EST_WMS_SAI; DELETE FROM EST_WMS_SAI_VOLUME; DELETE FROM EST_WMS_SAI_VOLUME_IT;");
        executaWms("DELETE FROM SaidaPendente; DELETE FROM SaidaVolume; DELETE FROM SaidaVolumeItem;");
        for (qint64 p : {7001, 7002}) {
            conhecido(p);
            fila(p);
            volume(p, 1, "0", "A", {ItemVolume{}});
        }
        gravador.limpa();
        recusa(Base::Erp, [verificacao](const QString& s) { return s.startsWith(verificacao); });
        GravaAmbrelWmsSaiVolume();
        gravador.semFalhas();
        const std::string nome = verificacao.toStdString();
        ASSERT_EQ(contaComecando(erp(), verificacao), 1) << nome;
        EXPECT_EQ(naFila(7001), 1) << nome;
        EXPECT_EQ(volumes("CD_PED_WMS = 7001") + itens("CD_PED_WMS = 7001"), 0) << nome;
        EXPECT_EQ(conta(erp(), "ROLLBACK"), c.transacoes) << nome;
        EXPECT_EQ(conta(wms(), "ROLLBACK"), c.transacoes) << nome;
        // No dequeue is attempted for the failed order.
        EXPECT_EQ(contaComecando(wms(), "DELETE FROM SaidaPendente WHERE CodPedido = '0007001'"), 0) << nome;
        EXPECT_EQ(naFila(7002), 0) << nome << ": the next order goes on";
        EXPECT_EQ(volumes("CD_PED_WMS = 7002") + itens("CD_PED_WMS = 7002"), 2) << nome;
        // The next run captures it once.
        GravaAmbrelWmsSaiVolume();
        EXPECT_EQ(naFila(7001), 0) << nome;
        EXPECT_EQ(volumes(), 2) << nome;
        EXPECT_EQ(itens(), 2) << nome;
    }
}

}  // namespace
