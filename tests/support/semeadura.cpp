/*
 * Builds SQLite-dialect SQL text, several statements joined by semicolons, for seeding the test
 * databases; nothing is run here. Text values go through txt, which doubles single quotes and
 * turns the exact text "<null>" into NULL; dates go through data, which also turns an empty string
 * into NULL. Numbers and some values such as rota, volume or the audit time go in unquoted, as
 * written.
 */
#include "support/semeadura.h"

namespace {
QString txt(const QString& s) {
    if (s == QLatin1String("<null>")) return QStringLiteral("NULL");
    QString t = s;
    // For example O'Brien becomes 'O''Brien'; an empty string gives '' and not NULL.
    t.replace('\'', QStringLiteral("''"));
    return '\'' + t + '\'';
}
// Empty means no date; "<null>" also gives NULL, through txt.
QString data(const QString& s) { return s.isEmpty() ? QStringLiteral("NULL") : txt(s); }
}  // namespace

QString SqlProdutos(int n) {
    QString sql;
    for (int i = 1; i <= n; ++i) {
        // Both %1 are replaced. The manufacturer is i mod 7, so product 9 gets 2 and product 7
        // gets 0.
        sql += QStringLiteral("INSERT INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD, CD_FABRIC) VALUES (1, %1, 'Produto %1 açúcar', %2);")
                   .arg(i)
                   .arg(i % 7);
        // Product 1 gets no barcodes, and every other product gets two, the first with a trailing
        // space: product 3 gets '78903 ' and '10003'.
        if (i != 1)
            sql += QStringLiteral("INSERT INTO EST_PROD_CD_BARRA(CD_EMP, CD_PROD, CD_BARRA) VALUES (1, %1, '7890%1 '), (1, %1, '1000%1');")
                       .arg(i);
    }
    return sql;
}

QString SqlPedidoEntrada(const PedidoEntrada& p) {
    const QString n = QString::number(p.numero);
    // The three-argument arg fills %1 to %3 in one call; the following .arg fills the lowest
    // placeholder left, %4.
    QString sql = QStringLiteral("INSERT INTO EST_WMS_ENT(CD_PED_WMS, CD_DEST_ORIG, NM_DEST_ORIG, DT_EMI_DOC, CD_DEPO_DEST) "
                                 "VALUES (%1, 55, %2, %3, %4);")
                      .arg(n, txt(p.nome), data(p.emissao))
                      .arg(p.deposito);
    // One item row per entry of itens, always company 1; an empty list gives an order with no item
    // rows.
    for (const auto& it : p.itens)
        sql += QStringLiteral("INSERT INTO EST_WMS_ENT_IT(CD_PED_WMS, CD_EMP, CD_PROD, LOTE, DT_FABRIC, DT_VALID, QT_PROD) "
                              "VALUES (%1, 1, %2, %3, %4, %5, %6);")
                   .arg(n)
                   .arg(it.produto)
                   .arg(txt(it.lote), data(it.fabricacao), data(it.validade))
                   .arg(it.quantidade);
    // For Fornecedor and TransfNota the order number is reused as the pre-entry or note key and
    // documento becomes the note number; for TransfRequisicao and TelaEstoque documento is the key
    // itself.
    const QString doc = QString::number(p.documento);
    switch (p.tipo) {
    case TipoEntrada::Fornecedor:
        sql += QStringLiteral("INSERT INTO EST_NF_ENT_PRE_ENTRADA(CD_EMP, CD_CTR_PRE_ENTRADA, NR_NF) VALUES (1, %1, %2);"
                              "INSERT INTO EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT(CD_PED_WMS, CD_EMP, CD_CTR_PRE_ENTRADA) VALUES (%1, 1, %1);")
                   .arg(n, doc);
        break;
    case TipoEntrada::TransfNota:
        sql += QStringLiteral("INSERT INTO EST_NF_SAI(CD_EMP, CD_FILIAL, CD_NF, NF_NF) VALUES (1, 2, %1, %2);"
                              "INSERT INTO EST_NF_SAI_EST_WMS_ENT(CD_PED_WMS, CD_EMP, CD_FILIAL_ORIG, CD_NF_ORIG) VALUES (%1, 1, 2, %1);")
                   .arg(n, doc);
        break;
    case TipoEntrada::TransfRequisicao:
        // Released by user 7 of branch 2 for branch 1; two orders may share one requisition.
        sql += QStringLiteral("INSERT OR IGNORE INTO EST_PROD_REQ_TRANSF_LIB(CD_EMP, CD_FILIAL, CD_REQ, CD_FILIAL_DEST, CD_USU) "
                              "VALUES (1, 2, %2, 1, 7);"
                              "INSERT INTO EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT(CD_EMP, CD_FILIAL, CD_REQ, CD_PED_WMS) VALUES (1, 2, %2, %1);")
                   .arg(n, doc);
        break;
    case TipoEntrada::TelaEstoque:
        sql += QStringLiteral("INSERT INTO EST_WMS_ENT_VORTELO_EST_WMS_ENT(CD_PED_WMS, CD_CTR) VALUES (%1, %2);").arg(n, doc);
        break;
    }
    // Every order type ends with its single queue row.
    sql += QStringLiteral("INSERT INTO EST_WMS_ENT_PEND(CD_PED_WMS) VALUES (%1);").arg(n);
    return sql;
}

QString SqlUnidades() {
    // OR IGNORE leaves existing rows as they are, so it can be called more than once on one
    // database.
    return QStringLiteral("INSERT OR IGNORE INTO EST_PROD_UN_MED(CD_EMP, CD_CTR_UN, DS_UN, TP_UN) VALUES (1, 1, 'UN', 0), (1, 2, 'KG', 1);");
}

QString SqlEstoque(qint32 de, qint32 ate, qint32 filial, double estoque, qint32 unidade) {
    QString sql;
    // For each product: create it if missing, set its buying unit even when it already exists,
    // then add a stock row for the branch at a fixed cost of 3.25. With de greater than ate the
    // text is empty.
    for (qint32 p = de; p <= ate; ++p)
        sql += QStringLiteral("INSERT OR IGNORE INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD) VALUES (1, %1, 'Produto %1');"
                              "UPDATE EST_PROD SET CD_UN_CP = %2 WHERE CD_EMP = 1 AND CD_PROD = %1;"
                              "INSERT INTO EST_PROD_CPL(CD_EMP, CD_FILIAL, CD_PROD, QT_EST, VLR_CUSTO) VALUES (1, %3, %1, %4, 3.25);")
                   .arg(p)
                   .arg(unidade)
                   .arg(filial)
                   .arg(estoque);
    return sql;
}

QString SqlRetornoErp(qint64 pedido, qint32 item, qint32 produto, const QString& lote, double quantidade) {
    // Company is always 1 and goes last in the column list.
    return QStringLiteral("INSERT INTO EST_WMS_ENT_RET(CD_PED_WMS, CD_IT, CD_PROD, LOTE, QT_PROD, CD_EMP) VALUES (%1, %2, %3, %4, %5, 1);")
        .arg(pedido)
        .arg(item)
        .arg(produto)
        .arg(lote == QLatin1String("<null>") ? QStringLiteral("NULL") : txt(lote))
        .arg(quantidade);
}

QString SqlRecebimento(qint64 pedido, qint32 produto, const QString& lote, double quantidade, const QString& barra,
                       const QString& flag) {
    // EMBALAGEM is always 6 here, and the pending row repeats order, product and lot from the
    // received row.
    return QStringLiteral("INSERT INTO ENT_WMS(PEDIDO, COD_PROD, LOTE, EMBALAGEM, QUANTIDADE_R, COD_BARRA, FLAG) "
                          "VALUES (%1, %2, %3, 6, %4, %5, %6);"
                          "INSERT INTO ENT_WMS_PEND(PEDIDO, COD_PROD, LOTE) VALUES (%1, %2, %3);")
        .arg(pedido)
        .arg(produto)
        .arg(txt(lote))
        .arg(quantidade)
        .arg(txt(barra), txt(flag));
}

QString SqlPedidoSaida(const PedidoSaida& p) {
    const QString n = QString::number(p.numero);
    // rota, destino and crossdocking go in unquoted unless they are "<null>"; only nome and the
    // date are quoted.
    auto valor = [](const QString& v) { return v == QLatin1String("<null>") ? QStringLiteral("NULL") : v; };
    QString sql = QStringLiteral("INSERT INTO EST_WMS_SAI(CD_PED_WMS, CD_ROTA, CD_DEST_ORIG, NM_DEST_ORIG, CROSSDOCKING, DT_PED, "
                                 "CD_DEPO_ORIG) VALUES (%1, %2, %3, %4, %5, %6, %7);")
                      .arg(n, valor(p.rota), valor(p.destino), txt(p.nome), valor(p.crossdocking), data(p.data))
                      .arg(p.deposito);
    for (const auto& it : p.itens)
        sql += QStringLiteral("INSERT INTO EST_WMS_SAI_IT(CD_PED_WMS, CD_PROD, QT_PROD) VALUES (%1, %2, %3);")
                   .arg(n)
                   .arg(it.produto)
                   .arg(it.quantidade);
    // One queue row per order, after its items.
    sql += QStringLiteral("INSERT INTO EST_WMS_SAI_PEND(CD_PED_WMS) VALUES (%1);").arg(n);
    return sql;
}

QString SqlSeparacao(qint64 pedido, const QList<ItemSeparado>& itens, const QString& auditoria) {
    // auditoria is pasted as written, so the default datetime expression is evaluated by SQLite
    // when the statement runs.
    QString sql = QStringLiteral("INSERT INTO SAIDA_WMS_PEND(PEDIDO) VALUES (%1);"
                                 "INSERT INTO SaidaPendenteAuditoria(CodPedido, DATAHORA) VALUES (%1, %2);")
                      .arg(pedido)
                      .arg(auditoria);
    for (const ItemSeparado& i : itens)
        sql += QStringLiteral("INSERT INTO SAIDA_WMS(PEDIDO, COD_PROD, LOTE, QUANTIDADE_E, VOLUME, DTFAB, DTVENCTO, USUARIO) "
                              "VALUES (%1, %2, %3, %4, %5, %6, %7, %8);")
                   .arg(pedido)
                   .arg(i.produto)
                   .arg(txt(i.lote))
                   .arg(i.quantidade)
                   .arg(i.volume == QStringLiteral("<null>") ? QStringLiteral("NULL") : i.volume)
                   .arg(data(i.fabricacao), data(i.validade))
                   .arg(i.usuario);
    return sql;
}
