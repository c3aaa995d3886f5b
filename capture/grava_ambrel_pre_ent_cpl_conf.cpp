/*
 * Confers the received items of WMS orders still queued in EST_WMS_ENT_RET_PEND against their
 * pre-entries, and releases the pre-entries that show no divergence. GravaAmbrelPreEntCplConf
 * reads the queued items through fonte and opens one ERP transaction. Inside it, confere writes a
 * conference row per item and collects the orders it saw. libera then reads the orders again,
 * releases each clean pre-entry, books its provisional-invoice check-in and takes the order off
 * the queue. The check-in helpers read through the same queue join, so they must run before the
 * order's queue rows are deleted.
 */
#include "capture/grava_ambrel_pre_ent_cpl_conf.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/etapa.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/painel_principal.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include <QSet>

namespace {

// Only items still queued: the inner join with the pending table drops any item whose queue row is
// gone, so an order libera already removed is not read again.
const QString Origem = QStringLiteral(
    "EST_WMS_ENT_RET RET INNER JOIN EST_WMS_ENT_RET_PEND PEND ON"
    "     RET.CD_PED_WMS = PEND.CD_PED_WMS"
    "     AND RET.CD_IT = PEND.CD_IT"
    "  INNER JOIN EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT PRE_ENT ON"
    "     RET.CD_PED_WMS = PRE_ENT.CD_PED_WMS");
const QString CamposItens = QStringLiteral(
    "RET.CD_PED_WMS, PRE_ENT.CD_EMP, PRE_ENT.CD_CTR_PRE_ENTRADA, RET.CD_PROD, RET.QT_PROD, RET.LOTE, RET.CD_IT");
const QString Ordem = QStringLiteral("PRE_ENT.CD_CTR_PRE_ENTRADA");
const QString Consultando = QStringLiteral("Consultando retorno de entradas pendentes de processamento...");

// The shared source with the depot filter, when there is one.
struct Fonte {
    QString tabela, criterio;
};
// Clears the shared query criterion and stores the monitored depot in the panel on each call. With
// CdDeposMonitorar at 0 or below, the source is unfiltered. With 7, it gains a join to EST_WMS_ENT
// and the criterion EST_WMS_ENT.CD_DEPO_DEST=7.
Fonte fonte() {
    auto& p = Painel();
    G().CriterioConsulta.clear();
    p.DepositoMonitorado = LeOutrosParametrosInteiro(QStringLiteral("CdDeposMonitorar"));
    if (p.DepositoMonitorado <= 0) return {Origem, QString()};
    return {Origem + QStringLiteral("  INNER JOIN EST_WMS_ENT ON      EST_WMS_ENT.CD_PED_WMS = RET.CD_PED_WMS"),
            QStringLiteral("EST_WMS_ENT.CD_DEPO_DEST=") + QString::number(p.DepositoMonitorado)};
}

// The pre-entry key, company plus control number, as a SQL condition; it scopes item numbering,
// the divergence view and the release row.
QString condicaoPreEntrada(const db::Recordset& rs) {
    return QStringLiteral("CD_EMP = ") + CampoNumeroSql(rs.campo(QStringLiteral("CD_EMP"))) + QStringLiteral(" AND CD_CTR_PRE_ENTRADA = ") +
           CampoNumeroSql(rs.campo(QStringLiteral("CD_CTR_PRE_ENTRADA")));
}

qint64 pedidoDaLinha(const db::Recordset& rs) { return qint64(ValorCampo(rs.campo(QStringLiteral("CD_PED_WMS")))); }

// One conference row per queued received item, inside `erp`; the orders they came from.
QSet<qint64> confere(Etapa& etapa, db::Recordset& rs, const QString& hoje) {
    // Every row is conferred, diverging or not; the returned set holds each order once, even when
    // the order brings several items.
    auto& g = G();
    QSet<qint64> pedidos;
    etapa.processando(QStringLiteral("Processando entradas retornadas no Ambrel..."), rs.contagem());
    for (; !rs.eof(); rs.moveProximo()) {
        pedidos.insert(pedidoDaLinha(rs));
        // Item numbering is scoped to the pre-entry, so items of different orders of one pre-entry
        // draw from one sequence.
        const QString item =
            ProximoCodigo(QStringLiteral("EST_NF_ENT_PRE_ENTRADA_CPL_CONF"), QStringLiteral("CD_ITEM"), condicaoPreEntrada(rs), BancoErp);
        // The expiry date stays null and the user is fixed at 1; every row of the run carries the
        // same registration date, hoje.
        g.CamposGravacao = {QStringLiteral("CD_EMP"),     QStringLiteral("CD_CTR_PRE_ENTRADA"), QStringLiteral("CD_ITEM"),
                            QStringLiteral("CD_PROD"),    QStringLiteral("QT_IT_CONF"),         QStringLiteral("NR_LOTE"),
                            QStringLiteral("DT_VENCTO"),  QStringLiteral("CD_USU"),             QStringLiteral("DT_CAD")};
        // The lot comes from the WMS: its quotes are doubled; an empty one leaves the column out.
        g.ValoresGravacao = {CampoNumeroSql(rs.campo(QStringLiteral("CD_EMP"))),
                             CampoNumeroSql(rs.campo(QStringLiteral("CD_CTR_PRE_ENTRADA"))),
                             item,
                             CampoNumeroSql(rs.campo(QStringLiteral("CD_PROD"))),
                             NumeroSql(ValorCampo(rs.campo(QStringLiteral("QT_PROD")))),
                             TextoSql(rs.texto(QStringLiteral("LOTE"))),
                             QStringLiteral("Null"),
                             QStringLiteral("1"),
                             hoje};
        GravaRegistro(QStringLiteral("EST_NF_ENT_PRE_ENTRADA_CPL_CONF"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp);
        etapa.avanca();
    }
    return pedidos;
}

// Pre-entry by pre-entry, inside the same transaction, so the divergence view sees the rows just
// conferred and a failure takes them back with the release.
void libera(Etapa& etapa, const QSet<qint64>& conferidos, const QString& hoje) {
    // This read repeats fonte's filter but keeps one row per order and pre-entry. A pre-entry with
    // orders 10 and 11 therefore comes twice: its release is rewritten at each row, and each order
    // gets its own check-in and dequeue.
    auto& g = G();
    etapa.inicio(Consultando);
    const Fonte f = fonte();
    db::Recordset rs;
    const bool temLinhas =
        ExecutaConsulta(rs, f.tabela, QStringLiteral("DISTINCT RET.CD_PED_WMS, PRE_ENT.CD_EMP, PRE_ENT.CD_CTR_PRE_ENTRADA"), f.criterio,
                        Ordem, BancoErp, LeituraSemBloqueio, SemLimiteDeTempo);
    etapa.exigeConsulta();
    // The depot is read again: the orders it names must be those just conferred. An order missing
    // would keep its conferred items queued, to be conferred again; one more would leave the queue
    // unconferred.
    etapa.exige(temLinhas);
    QSet<qint64> liberados;
    for (; !rs.eof(); rs.moveProximo()) liberados.insert(pedidoDaLinha(rs));
    etapa.exige(liberados == conferidos);
    // Rewinds after the set was built, so the release loop walks the same rows from the first.
    rs.movePrimeiro();
    etapa.processando(QStringLiteral("Processando quantidade pre-entrada com o retorno do WMS..."), rs.contagem());
    for (; !rs.eof(); rs.moveProximo()) {
        const QString condicao = condicaoPreEntrada(rs);
        const QVariant divergencias =
            BuscaValorCampo(QStringLiteral("V_EST_NF_ENT_PRE_ENTRADA_CPL_CONF_DIV"), QStringLiteral("Count(1)"), condicao, BancoErp);
        // Unread, the count would read as 0 and release a pre-entry that may diverge.
        etapa.exigeConsulta();
        // Only a clean pre-entry is released. The old release row is deleted first, so rewriting
        // it for the pre-entry's next order still leaves a single row.
        if (ValorCampo(divergencias) == 0) {
            etapa.exige(ExcluiRegistro(QStringLiteral("EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB"), condicao, false, BancoErp));
            g.CamposGravacao = {QStringLiteral("CD_EMP"), QStringLiteral("CD_CTR_PRE_ENTRADA"), QStringLiteral("CD_USU"),
                                QStringLiteral("DT_CAD")};
            g.ValoresGravacao = {CampoNumeroSql(rs.campo(QStringLiteral("CD_EMP"))),
                                 CampoNumeroSql(rs.campo(QStringLiteral("CD_CTR_PRE_ENTRADA"))), QStringLiteral("1"), hoje};
            GravaRegistro(QStringLiteral("EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp);
            // Must come before the queue delete below: the check-in reads the order's items
            // through the same pending-queue join and would find none afterwards.
            etapa.exige(GravaCheckinDanfeProvisorio(Inteiro32Campo(rs.campo(QStringLiteral("CD_CTR_PRE_ENTRADA"))),
                                                    pedidoDaLinha(rs)));
        }
        // The order leaves the queue whether or not its pre-entry was released, so a diverging
        // pre-entry stays conferred without a release.
        etapa.exige(ExcluiRegistro(QStringLiteral("EST_WMS_ENT_RET_PEND"),
                                   QStringLiteral("CD_PED_WMS = ") + CampoNumeroSql(rs.campo(QStringLiteral("CD_PED_WMS"))), false,
                                   BancoErp));
        CedeVez();
    }
}

}  // namespace

// The insert happens only when the read returned false without failing. It writes the header with
// divergence flag 0, user 1 and today's date; any other true result from the read leaves the table
// as it is.
bool IncluiCheckinDanfeProvisorio(qint32 CdCtr) {
    auto& g = G();
    db::Recordset rs;
    const QString ctr = QString::number(CdCtr);
    if (ExecutaConsulta(rs, QStringLiteral("EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA"), QStringLiteral("CD_CTR"),
                        QStringLiteral(" CD_CTR =") + ctr, QString(), BancoErp))
        return true;
    // Unread is not "missing": the header would go in twice.
    if (g.UltimaConsultaFalhou) return false;
    g.CamposGravacao = {QStringLiteral("CD_CTR"), QStringLiteral("CD_USU"), QStringLiteral("DT_CAD"), QStringLiteral("CHECKIN_DIVERGENCIA")};
    g.ValoresGravacao = {ctr, QStringLiteral("1"), DataSQL(), QStringLiteral("0")};
    GravaRegistro(QStringLiteral("EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp);
    return true;
}

// The quantity is added in the database as QT_IT_CHECK plus the value, so an existing 4 with Qtde
// 2.5 becomes 6.5. A row keyed by invoice, the run's company and product is inserted only after a
// read that returned false without failing.
bool SomaCheckinDanfeProvisorioItem(qint32 CdCtr, qint32 CdProd, double Qtde) {
    auto& g = G();
    db::Recordset rs;
    const QString criterio = QStringLiteral("CD_CTR=") + QString::number(CdCtr) + QStringLiteral(" AND CD_EMP =") +
                             QString::number(g.CodigoEmpresa) + QStringLiteral(" AND CD_PROD =") + QString::number(CdProd);
    if (ExecutaConsulta(rs, QStringLiteral("EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL"), QStringLiteral("CD_CTR"), criterio, QString(),
                        BancoErp))
        return AlteraRegistro(QStringLiteral("EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL"), {QStringLiteral("QT_IT_CHECK")},
                              {QStringLiteral("QT_IT_CHECK + ") + NumeroSql(Qtde)}, criterio, false, BancoErp);
    if (g.UltimaConsultaFalhou) return false;
    g.CamposGravacao = {QStringLiteral("CD_CTR"), QStringLiteral("CD_EMP"), QStringLiteral("CD_PROD"), QStringLiteral("QT_IT_CHECK")};
    g.ValoresGravacao = {QString::number(CdCtr), QString::number(g.CodigoEmpresa), QString::number(CdProd), NumeroSql(Qtde)};
    GravaRegistro(QStringLiteral("EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp);
    return true;
}

// The invoice is looked up by the run's company and the pre-entry. A control of 0 or less means
// the pre-entry has no provisional invoice, which counts as success with nothing to book.
bool GravaCheckinDanfeProvisorio(qint32 CdCtrPreEntrada, qint64 CdPedWms) {
    auto& g = G();
    const QVariant ctr = BuscaValorCampo(QStringLiteral("EST_NF_ENT_DANFE_PROVISORIO_EST_NF_ENT_PRE_ENTRADA"), QStringLiteral("CD_CTR"),
                                         QStringLiteral("CD_EMP=") + QString::number(g.CodigoEmpresa) +
                                             QStringLiteral(" AND CD_CTR_PRE_ENTRADA=") + QString::number(CdCtrPreEntrada),
                                         BancoErp);
    // Unread, the invoice would read as none and the check-in be dropped.
    if (g.UltimaConsultaFalhou) return false;
    const qint32 cdCtr = Inteiro32Campo(ctr);
    if (cdCtr <= 0) return true;
    if (!IncluiCheckinDanfeProvisorio(cdCtr)) return false;
    // Only the row's own order: the pre-entry's other queued orders are checked in at their own rows.
    db::Recordset rs;
    // Reads the unfiltered source, without the depot join, since the order is already fixed by the
    // criterion.
    ExecutaConsulta(rs, Origem, CamposItens,
                    QStringLiteral(" PRE_ENT.CD_CTR_PRE_ENTRADA=") + QString::number(CdCtrPreEntrada) + QStringLiteral(" AND RET.CD_PED_WMS=") +
                        QString::number(CdPedWms),
                    QString(), BancoErp);
    if (g.UltimaConsultaFalhou) return false;
    // Each item adds to its product's total, so two lots of one product sum into one check-in row;
    // the first refused write stops the loop with false.
    for (; !rs.eof(); rs.moveProximo())
        if (!SomaCheckinDanfeProvisorioItem(cdCtr, Inteiro32Campo(rs.campo(QStringLiteral("CD_PROD"))),
                                            ValorCampo(rs.campo(QStringLiteral("QT_PROD")))))
            return false;
    return true;
}

bool GravaAmbrelPreEntCplConf() {
    Etapa etapa(QStringLiteral("GravaAmbrelPreEntCplConf"));
    etapa.executa([&] {
        auto& g = G();
        etapa.inicio(Consultando);
        const Fonte f = fonte();
        auto& rs = g.RecordsetCompartilhado;
        // A false read ends the run before any transaction is opened.
        if (!ExecutaConsulta(rs, f.tabela, CamposItens, f.criterio, Ordem, BancoErp, LeituraSemBloqueio, SemLimiteDeTempo)) return false;

        auto& erp = etapa.transacao(true, false);
        etapa.inicia(erp);
        // Taken once, so the conference and release rows of the whole run share one date.
        const QString hoje = DataSQL();
        const QSet<qint64> conferidos = confere(etapa, rs, hoje);
        // Receives the conferred orders so it can compare its own reread against them.
        libera(etapa, conferidos, hoje);
        etapa.confirma(erp);
        return false;
    });
    return false;
}
