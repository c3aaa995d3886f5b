/*
 * Copies the ERP's pending inbound orders into the WMS table ENT_LEG and removes them from the
 * ERP's pending queue. ConsultaEntradas builds one source query from the enabled kinds of inbound
 * document. Each kind joins the common item tables to its own document table, and all kinds share
 * the deposit filter. GravaWmsEntLeg reads that query sorted by order, checks each item with
 * ExisteItemEntLeg, writes the missing ones through preencheLinha and deletes the order's pending
 * row. The work runs in transactions over both databases, committed WMS first, between two runs of
 * the WMS transfer procedure.
 */
#include "console/envio/grava_wms_ent_leg.h"
#include "shared/etapa.h"
#include "shared/painel_principal.h"
#include "shared/conexao_banco.h"
#include "shared/configuracao.h"
#include "shared/estado.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"

namespace {

// Counted in distinct orders, not rows: the 21st order commits the first 20 and starts a new group
// with a count of 1.
constexpr int PedidosPorTransacao = 20;

// Every kind uses the same select list and only the document expression differs, so each branch of
// the union has the same columns in the same order; CONF is always 0.
QString colunas(const QString& documento) {
    return QStringLiteral(
               // The alias lets the ORDER BY of the union name the column on every engine.
               "EST_WMS_ENT_IT.CD_PED_WMS AS CD_PED_WMS, EST_WMS_ENT_IT.CD_PROD, ISNULL(EST_WMS_ENT_IT.LOTE,'ND') AS LOTE,"
               " EST_WMS_ENT_IT.DT_FABRIC, EST_WMS_ENT_IT.DT_VALID, EST_PROD.DS_PROD, EST_WMS_ENT_IT.QT_PROD,"
               " ISNULL((SELECT MAX(EST_PROD_CD_BARRA.CD_BARRA) FROM EST_PROD_CD_BARRA"
               " WHERE EST_PROD_CD_BARRA.CD_EMP = EST_WMS_ENT_IT.CD_EMP AND EST_PROD_CD_BARRA.CD_PROD = EST_WMS_ENT_IT.CD_PROD),'')"
               " AS CD_BARRA, EST_PROD.CD_FABRIC, EST_WMS_ENT.CD_DEST_ORIG, EST_WMS_ENT.NM_DEST_ORIG, ") +
           documento + QStringLiteral(", EST_WMS_ENT.DT_EMI_DOC, 0 AS CONF");
}

// The leading blank lets this follow a bare "FROM" directly, both in ExecutaConsulta's text and in
// the union branches built below.
const QString Comum = QStringLiteral(
    " EST_WMS_ENT_PEND INNER JOIN EST_WMS_ENT_IT ON EST_WMS_ENT_PEND.CD_PED_WMS = EST_WMS_ENT_IT.CD_PED_WMS"
    " INNER JOIN EST_WMS_ENT ON EST_WMS_ENT_IT.CD_PED_WMS = EST_WMS_ENT.CD_PED_WMS"
    " INNER JOIN EST_PROD ON EST_WMS_ENT_IT.CD_EMP = EST_PROD.CD_EMP AND EST_WMS_ENT_IT.CD_PROD = EST_PROD.CD_PROD");

// One kind of inbound source: the expression that yields the NR_NF column and the joins that reach
// its table from EST_WMS_ENT.
struct Tipo {
    QString documento;
    QString juncoes;
};

// The supplier column is already named NR_NF; the other kinds alias theirs to that name, so
// preencheLinha reads a single column name for all of them.
const Tipo Fornecedor{QStringLiteral("PRE_ENT.NR_NF"),
                      QStringLiteral(" INNER JOIN EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT PRE_WMS ON EST_WMS_ENT.CD_PED_WMS = PRE_WMS.CD_PED_WMS"
                                     " INNER JOIN EST_NF_ENT_PRE_ENTRADA PRE_ENT ON PRE_WMS.CD_EMP = PRE_ENT.CD_EMP"
                                     " AND PRE_WMS.CD_CTR_PRE_ENTRADA = PRE_ENT.CD_CTR_PRE_ENTRADA")};
const Tipo TransfNota{QStringLiteral("EST_NF_SAI.NF_NF AS NR_NF"),
                      QStringLiteral(" INNER JOIN EST_NF_SAI_EST_WMS_ENT SAI_WMS ON EST_WMS_ENT.CD_PED_WMS = SAI_WMS.CD_PED_WMS"
                                     " INNER JOIN EST_NF_SAI ON EST_NF_SAI.CD_EMP = SAI_WMS.CD_EMP"
                                     " AND EST_NF_SAI.CD_FILIAL = SAI_WMS.CD_FILIAL_ORIG AND EST_NF_SAI.CD_NF = SAI_WMS.CD_NF_ORIG")};
const Tipo TransfRequisicao{QStringLiteral("REQ_LIB.CD_REQ AS NR_NF"),
                            QStringLiteral(" INNER JOIN EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT REQ_LIB"
                                           " ON EST_WMS_ENT.CD_PED_WMS = REQ_LIB.CD_PED_WMS")};
const Tipo TelaEstoque{QStringLiteral("ENT_WMS.CD_CTR AS NR_NF"),
                       QStringLiteral(" INNER JOIN EST_WMS_ENT_VORTELO_EST_WMS_ENT ENT_WMS ON EST_WMS_ENT.CD_PED_WMS = ENT_WMS.CD_PED_WMS")};

// The ENT_LEG row of one source row, as SQL literals.
void preencheLinha(const db::Recordset& rs, qint64 pedido, const QString& lote) {
    auto& g = G();
    // The document is read through ValorNumerico and then zero-padded to six digits for DOCUMENTO,
    // so 4521 goes as '004521'.
    const qint64 documento = qint64(ValorNumerico(rs.campo(QStringLiteral("NR_NF")).toString()));
    g.CamposGravacao = {QStringLiteral("PEDIDO"),      QStringLiteral("COD_PROD"),     QStringLiteral("LOTE"),
                        QStringLiteral("DESCRICAO"),   QStringLiteral("QUANTIDADE_C"), QStringLiteral("COD_BARRA"),
                        QStringLiteral("COD_GRUPO"),   QStringLiteral("DOCUMENTO"),    QStringLiteral("NR_CLI"),
                        QStringLiteral("NM_CLI"),      QStringLiteral("CONFERIDOERP"), QStringLiteral("DT_EMI_DOC"),
                        QStringLiteral("DT_FABRIC"),   QStringLiteral("DT_VALID")};
    // The order is padded to seven digits, so 1234 becomes 0001234. Lot and description are cut to
    // 20 and 40 characters before quoting. The name is cut to 50 and has its quotes and NUL
    // characters removed rather than doubled.
    g.ValoresGravacao = {
        QStringLiteral("%1").arg(pedido, 7, 10, QLatin1Char('0')),
        CampoNumeroSql(rs.campo(QStringLiteral("CD_PROD"))),
        TextoSql(EsquerdaTexto(lote, 20)),
        TextoSql(RemoveAcentos(EsquerdaTexto(rs.texto(QStringLiteral("DS_PROD")), 40))),
        CampoNumeroSql(rs.campo(QStringLiteral("QT_PROD"))),
        TextoSql(rs.texto(QStringLiteral("CD_BARRA")).trimmed()),
        CampoNumeroSql(rs.campo(QStringLiteral("CD_FABRIC"))),
        QLatin1Char('\'') + QStringLiteral("%1").arg(documento, 6, 10, QLatin1Char('0')) + QLatin1Char('\''),
        CampoNumeroSql(rs.campo(QStringLiteral("CD_DEST_ORIG"))),
        QLatin1Char('\'') + EsquerdaTexto(rs.texto(QStringLiteral("NM_DEST_ORIG")), 50).remove(QLatin1Char('\'')).remove(QChar(u'\0')) +
            QLatin1Char('\''),
        QStringLiteral("0"),
        DataSQL(rs.campo(QStringLiteral("DT_EMI_DOC"))),
        DataSQL(rs.campo(QStringLiteral("DT_FABRIC"))),
        DataSQL(rs.campo(QStringLiteral("DT_VALID"))),
    };
}

}  // namespace

// Returns the FROM text and fills *campos with the first kind's select list, so campos must not be
// null when any kind is enabled. Kinds are added in a fixed order, and a transfer adds two. With
// only supplier and stock screen enabled, the result is Comum plus the supplier joins and filter,
// then UNION ALL SELECT, the columns, FROM, Comum and the screen joins with the filter.
QString ConsultaEntradas(bool fornecedor, bool transferencia, bool telaEstoque, qint32 deposito, QString* campos) {
    QList<const Tipo*> tipos;
    if (fornecedor) tipos << &Fornecedor;
    if (transferencia) tipos << &TransfNota << &TransfRequisicao;
    if (telaEstoque) tipos << &TelaEstoque;
    if (tipos.isEmpty()) return {};
    // A deposit of 0 or less sends every deposit. Otherwise the WHERE is repeated in each branch,
    // because it applies to one SELECT only.
    const QString filtro = deposito > 0 ? QStringLiteral(" WHERE EST_WMS_ENT.CD_DEPO_DEST=") + QString::number(deposito) : QString();
    // ExecutaConsulta writes "Select <first kind's columns> From"; the other kinds follow in the FROM text.
    *campos = colunas(tipos[0]->documento);
    QString tabela = Comum + tipos[0]->juncoes + filtro;
    for (int i = 1; i < tipos.size(); ++i)
        tabela += QStringLiteral(" UNION ALL SELECT ") + colunas(tipos[i]->documento) + QStringLiteral(" FROM") + Comum +
                  tipos[i]->juncoes + filtro;
    return tabela;
}

bool ExisteItemEntLeg(const QString& Pedido, qint32 CdProd, const QString& Lote) {
    auto& g = G();
    g.CamposConsulta = QStringLiteral("PEDIDO");
    g.TabelaConsulta = QStringLiteral("ENT_LEG");
    // The lot comes from the database: its quotes are doubled like those of the insert.
    g.CriterioConsulta = QStringLiteral("PEDIDO = '") + Pedido + QStringLiteral("' AND COD_PROD  = ") + QString::number(CdProd) +
                         QStringLiteral(" AND LOTE  = ") + TextoSql(Lote);
    db::Recordset rs;
    // A failed query also returns false; GravaWmsEntLeg tells the two apart with
    // etapa.exigeConsulta right after the call.
    return ExecutaConsulta(rs, g.TabelaConsulta, g.CamposConsulta, g.CriterioConsulta, QString(), BancoWms);
}

bool GravaWmsEntLeg() {
    Etapa etapa(TagEntradasWms);
    return etapa.executa([&] {
        auto& g = G();
        auto& painel = Painel();
        // The WMS procedure runs once before reading and once after the last commit.
        const auto procedimento = [&] { etapa.procedimentoWms(QStringLiteral("EXECUTE P_TRANSF_ENT_LEG_ENTRADA")); };
        procedimento();

        painel.DepositoMonitorado = LeOutrosParametrosInteiro(QStringLiteral("CdDeposMonitorar"));
        etapa.inicio(QStringLiteral("Processando entradas no Ambrel..."));

        const bool fornecedor = !ChaveBloqueia(QStringLiteral("BLOQUEAR_ENVIO_ENTRADA_FORNECEDOR_WMS"));
        const bool transferencia = !ChaveBloqueia(QStringLiteral("BLOQUEAR_ENVIO_ENTRADA_TRANSF_WMS"));
        const bool telaEstoque = !ChaveBloqueia(QStringLiteral("BLOQUEAR_ENVIO_ENTRADA_FORNECEDOR_WMS"));
        QString campos;
        const QString tabela = ConsultaEntradas(fornecedor, transferencia, telaEstoque, painel.DepositoMonitorado, &campos);
        if (tabela.isEmpty()) return true;
        auto& rs = g.RecordsetCompartilhado;
        // Sorted by CD_PED_WMS, so each order's rows are contiguous, which the group count relies
        // on. A failed or empty query ends the step as done.
        if (!ExecutaConsulta(rs, tabela, campos, QString(), QStringLiteral("CD_PED_WMS"), BancoErp, LeituraSemBloqueio,
                             SemLimiteDeTempo))
            return true;

        etapa.processando(QStringLiteral("Enviando entradas para WMS..."), rs.contagem());
        auto& ambos = etapa.transacao(true, true);
        // Starting at 0, the first row always counts as a new order, so its group count becomes 1.
        qint64 pedidoAtual = 0;
        int pedidos = 0;
        for (int i = 1; !rs.eof(); ++i) {
            etapa.registro(i);
            const qint64 pedido = qint64(ValorNumerico(rs.texto(QStringLiteral("CD_PED_WMS"))));
            if (pedido != pedidoAtual) {
                pedidoAtual = pedido;
                if (++pedidos > PedidosPorTransacao) {
                    etapa.confirmaWmsPrimeiro(ambos);
                    pedidos = 1;
                }
            }
            // A commit closes the transaction, so the row after it opens a new one; the first row
            // opens the first.
            if (!ambos.aberta()) etapa.inicia(ambos);
            QString lote = rs.texto(QStringLiteral("LOTE"));
            // A blank lot becomes ND, the same default that the query's ISNULL gives a null lot.
            if (lote.trimmed().isEmpty()) lote = QStringLiteral("ND");
            const QString textoPedido = QString::number(pedido);
            // The lot is cut to 20 characters as the insert cuts it, so the check compares against
            // the stored value.
            const bool existe = ExisteItemEntLeg(textoPedido, rs.campo(QStringLiteral("CD_PROD")).toInt(), EsquerdaTexto(lote, 20));
            etapa.exigeConsulta();
            if (!existe) {
                preencheLinha(rs, pedido, lote);
                GravaRegistro(QStringLiteral("ENT_LEG"), g.CamposGravacao, g.ValoresGravacao, false, BancoWms);
            }
            // The pending row is deleted at every item of the order, inside the same unit of work;
            // a failure ends the step through exige.
            etapa.exige(ExcluiRegistro(QStringLiteral("EST_WMS_ENT_PEND"), QStringLiteral("CD_PED_WMS = ") + textoPedido, false,
                                       BancoErp));
            etapa.avanca();
            rs.moveProximo();
        }
        // Commits the last group, which holds between 1 and 20 orders.
        etapa.confirmaWmsPrimeiro(ambos);
        procedimento();
        return true;
    });
}
