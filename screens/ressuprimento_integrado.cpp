/*
 * Builds the statements of the integrated replenishment screen's ERP and WMS searches, turns
 * transfer and volume status codes into texts, and marks each separated item by comparing its
 * separated quantity with its integrated quantity. ForcaIntegracao queues the searched order again
 * in the WMS and ERP pending tables under two transactions. RefazIntegracao checks the branch and
 * the transfer status, then has RefazIntegracaoRessuprimento clear the transfer's conference and
 * capture rows and reset it in one ERP transaction. Both actions need a prior search's
 * PedidoPesquisado and refuse when the box no longer holds that order. The global connections and
 * the last-query-failed flag are shared state, and each flag is read right after its query.
 */
#include "screens/ressuprimento_integrado.h"
#include "platform/db/erro_banco.h"
#include "platform/db/recordset.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include "shared/trata_erro.h"
#include <cmath>
#include <limits>

namespace {

// Links a WMS order to its ERP transfer by company, branch and transfer number.
const QString JuncaoTransf = QStringLiteral(
    "EST_PROD_TRANSF_EST_WMS_SAI INNER JOIN EST_PROD_TRANSF ON EST_PROD_TRANSF_EST_WMS_SAI.CD_EMP = EST_PROD_TRANSF.CD_EMP"
    " AND EST_PROD_TRANSF_EST_WMS_SAI.CD_FILIAL = EST_PROD_TRANSF.CD_FILIAL"
    " AND EST_PROD_TRANSF_EST_WMS_SAI.CD_CTR = EST_PROD_TRANSF.CD_CTR");

QString n(qint64 v) { return QString::number(v); }

// A transfer's rows in the ERP, with the company fixed at 1.
QString criterioTransf(qint32 Filial, qint32 NrTransf) {
    return QStringLiteral("CD_EMP = 1") + QStringLiteral(" AND CD_FILIAL=") + n(Filial) + QStringLiteral(" AND CD_CTR = ") +
           n(NrTransf);
}

// "(a,b,c)" of the values of one column, in the rows' order.
QString listaSql(const QStringList& valores) { return QLatin1Char('(') + valores.join(QLatin1Char(',')) + QLatin1Char(')'); }

// A rolled-back transaction, or none left: a roll back that fails drops the session, which takes
// the transaction with it, so nothing stays open either way.
void desfaz(db::Conexao& c) {
    // With no open transaction there is nothing to roll back, as after a commit that already went
    // through.
    if (!c.emTransacao()) return;
    try {
        c.desfazTransacao();
    } catch (const db::ErroBanco&) {
        c.fecha();
    }
}

// Both actions begin on open connections: a link cut before (or by an earlier action) is opened
// again here rather than by a query in the middle of the transaction.
bool abertas(bool erp, bool wms) {
    if (erp && !G().ConexaoERP().estaAberta() && !ConectaErp()) return false;
    if (wms && !G().ConexaoWMS().estaAberta() && !ConectaWms()) return false;
    return true;
}

// The box still holds the order of the last search.
bool mesmoPedido(const PedidoPesquisado& p, const QString& TextoCaixa) {
    // A box that is not a valid order number reads 0, and p.pedido > 0 keeps it from matching a
    // missing search.
    if (p.pedido > 0 && NumeroPedido(TextoCaixa) == p.pedido) return true;
    MsgAdvertencia(TextoPedidoAlterado);
    return false;
}

}  // namespace

// Rounds to the nearest whole number and keeps it when it fits qint32, else gives -1; NaN fails
// both comparisons and also gives -1. For example, 3.0 gives 3 and 5e9 gives -1.
qint32 StatusCampo(const QVariant& Valor) {
    const double v = std::nearbyint(ValorCampo(Valor));
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max() ? qint32(v) : -1;
}

// 0 means no order: non-numeric text, values below 1 and values above the qint32 maximum all give
// 0.
qint32 NumeroPedido(const QString& Texto) {
    if (!EhNumerico(Texto)) return 0;
    const double v = std::nearbyint(ValorNumerico(Texto));
    if (!(v >= 1 && v <= std::numeric_limits<qint32>::max())) return 0;
    return qint32(v);
}

// Six digits with leading zeros, the form the WMS queries below compare PEDIDO with: 123 gives
// "000123".
QString PedidoPreenchido(qint32 Pedido) { return NumeroComZeros(Pedido, 6); }

// Non-numeric text, or a magnitude of 1e15 or more, gives "00000"; "42" gives "00042".
QString PedidoCincoDigitos(const QString& Texto) {
    if (!EhNumerico(Texto)) return QStringLiteral("00000");
    const double v = std::nearbyint(ValorNumerico(Texto));
    if (!(std::fabs(v) < 1e15)) return QStringLiteral("00000");
    return NumeroComZeros(qint64(v), 5);
}

// A depot of 0 or less leaves every origin depot; a positive one adds the WMS order join and
// filters on its origin depot.
ConsultaSql ConsultaRessuprimentoErp(qint32 Pedido, qint32 Deposito) {
    ConsultaSql c;
    c.Campos = QStringLiteral("EST_PROD_TRANSF_EST_WMS_SAI.CD_FILIAL, EST_PROD_TRANSF_EST_WMS_SAI.CD_CTR, EST_PROD_TRANSF.STS_TRANSF");
    c.Tabela = JuncaoTransf;
    c.Criterio = QStringLiteral("EST_PROD_TRANSF_EST_WMS_SAI.CD_PED_WMS = ") + n(Pedido);
    if (Deposito > 0) {
        c.Tabela += QStringLiteral(" INNER JOIN EST_WMS_SAI ON EST_WMS_SAI.CD_PED_WMS = EST_PROD_TRANSF_EST_WMS_SAI.CD_PED_WMS");
        c.Criterio += QStringLiteral(" AND EST_WMS_SAI.CD_DEPO_ORIG=") + n(Deposito);
    }
    return c;
}

// PEND_INTEGRA holds the order when it is in the WMS pending queue, and '' when the outer join
// found no row.
ConsultaSql ConsultaItensSeparados(qint32 Pedido) {
    return {QStringLiteral("SAIDA_WMS INNER JOIN PRODUTO ON SAIDA_WMS.COD_PROD = PRODUTO.COD_PROD"
                           " LEFT OUTER JOIN SAIDA_WMS_PEND ON SAIDA_WMS.PEDIDO = SAIDA_WMS_PEND.PEDIDO"),
            QStringLiteral("SAIDA_WMS.PEDIDO, SAIDA_WMS.COD_PROD, SAIDA_WMS.LOTE, SAIDA_WMS.DTVENCTO, SAIDA_WMS.QUANTIDADE_E,"
                           " PRODUTO.DESCRICAO, ISNULL(SAIDA_WMS_PEND.PEDIDO,'') AS PEND_INTEGRA"),
            QStringLiteral("SAIDA_WMS.PEDIDO = '") + PedidoPreenchido(Pedido) + QLatin1Char('\''), QStringLiteral("DESCRICAO")};
}

ConsultaSql ConsultaItensEmSeparacao(qint32 Pedido) {
    return {QStringLiteral("SEPARACAO INNER JOIN PRODUTO ON SEPARACAO.COD_PROD = PRODUTO.COD_PROD"),
            QStringLiteral("SEPARACAO.PEDIDO, SEPARACAO.COD_PROD, SEPARACAO.LOTE, SEPARACAO.QUANTIDADE_E, PRODUTO.DESCRICAO"),
            QStringLiteral("PEDIDO = '") + PedidoPreenchido(Pedido) + QLatin1Char('\''), QStringLiteral("DESCRICAO")};
}

ConsultaSql ConsultaVolumes(qint32 Pedido) {
    return {QStringLiteral("Volume"), QStringLiteral("NumeroVolume, Status"),
            QStringLiteral("CodPedido = '") + PedidoPreenchido(Pedido) + QLatin1Char('\''), QStringLiteral("NumeroVolume")};
}

// STATUS codes 1 to 6 become texts on the server and any other code becomes "Não definido"; the
// order is matched with the box's text quoted as typed, not padded.
ConsultaSql ConsultaHistoricoVolume(const QString& PedidoDigitado, qint32 Volume) {
    return {QStringLiteral("VOLUMEHISTORICO"),
            QStringLiteral("CASE STATUS WHEN 1 THEN 'Impressão volume' WHEN 2 THEN 'Inicio separação'"
                           " WHEN 3 THEN 'Final de separação' WHEN 4 THEN 'Inicio de conferencia'"
                           " WHEN 5 THEN 'Fim de conferencia' WHEN 6 THEN 'Finalização' ELSE 'Não definido' END AS STS_VOLUME,"
                           " DATAHORA, USUARIO"),
            QStringLiteral("CODPEDIDO = ") + TextoSql(PedidoDigitado) + QStringLiteral(" AND NUMEROVOLUME = ") + n(Volume),
            QStringLiteral("NUMEROVOLUME , STATUS, DATAHORA")};
}

// Matches the capture row of one separated line exactly: same product, trimmed lot, and a quantity
// equal to the separated one.
ConsultaSql ConsultaCapturaItem(qint32 Pedido, qint64 Produto, const QString& Lote, double QtSeparada) {
    return {QStringLiteral("EST_WMS_SAI_RET"), QStringLiteral("CD_IT,QT_PROD"),
            QStringLiteral("CD_PED_WMS =") + n(Pedido) + QStringLiteral(" AND CD_PROD = ") + n(Produto) +
                QStringLiteral(" AND LOTE = ") + TextoSql(Lote.trimmed()) + QStringLiteral(" AND QT_PROD = ") +
                NumeroSql(QtSeparada),
            QString()};
}

ConsultaSql ConsultaAtendidoItem(qint32 Filial, qint32 NrTransf, qint64 Produto) {
    return {QStringLiteral("EST_PROD_TRANSF_IT"), QStringLiteral("QT_AT"),
            QStringLiteral("CD_EMP = 1 AND CD_FILIAL = ") + n(Filial) + QStringLiteral(" AND CD_CTR = ") + n(NrTransf) +
                QStringLiteral(" AND CD_PROD = ") + n(Produto),
            QString()};
}

ConsultaSql ConsultaStatusRessuprimento(qint32 Pedido, qint32 Filial, qint32 NrTransf) {
    // The transfer of the last search, not the first one linked to the order in any branch.
    return {JuncaoTransf, QStringLiteral(" EST_PROD_TRANSF.STS_TRANSF"),
            QStringLiteral("EST_PROD_TRANSF_EST_WMS_SAI.CD_PED_WMS = ") + n(Pedido) +
                QStringLiteral(" AND EST_PROD_TRANSF_EST_WMS_SAI.CD_FILIAL = ") + n(Filial) +
                QStringLiteral(" AND EST_PROD_TRANSF_EST_WMS_SAI.CD_CTR = ") + n(NrTransf),
            QString()};
}

ConsultaSql ConsultaFasesConferencia(qint32 Filial, qint32 NrTransf) {
    return {QStringLiteral("EST_PROD_TRANSF_CONF_FASES"), QStringLiteral("CD_CONTROLE, CD_CTR_FASES"),
            criterioTransf(Filial, NrTransf), QString()};
}

// Only codes 0 to 6 have a text; any other code gives an empty text.
QString DescricaoStatusTransf(unsigned char Status) {
    switch (Status) {
    case 0: return QStringLiteral("0 - Não Faturado");
    case 1: return QStringLiteral("1 - Pré Fatura");
    case 2: return QStringLiteral("2 - Faturado");
    case 3: return QStringLiteral("3 - Confirmado");
    case 4: return QStringLiteral("4 - Cancelada");
    case 5: return QStringLiteral("5 - CheckOut iniciado");
    case 6: return QStringLiteral("6 - Saldo pendente");
    default: return {};
    }
}

// Outside 0..6 the number itself is shown, so -1 from StatusCampo gives "-1"; the range check
// keeps the unsigned char cast from wrapping.
QString TextoStatusTransf(qint32 Status) {
    if (Status >= 0 && Status <= 6) return DescricaoStatusTransf(static_cast<unsigned char>(Status));
    return n(Status);
}

// Volume codes 0 to 7 have texts; any other code gives "Não definido".
QString DescricaoStatusVolume(qint32 Status) {
    switch (Status) {
    case 0: return QStringLiteral("Visualizado");
    case 1: return QStringLiteral("Impresso");
    case 2: return QStringLiteral("Separação inicializada");
    case 3: return QStringLiteral("Separação finalizada");
    case 4: return QStringLiteral("Conferência inicialiazada");
    case 5: return QStringLiteral("Conferência finalizada");
    case 6: return QStringLiteral("Volume finalizado");
    case 7: return QStringLiteral("Cancelado");
    default: return QStringLiteral("Não definido");
    }
}

// QtIntegrada starts at 0, so a false return leaves 0; the result is false only when no capture
// row matches. The product's served quantity in the transfer then caps it, keeping the smaller of
// the two: captured 10 and served 8 gives 8, captured 5 and served 8 gives 5. With no served row
// the captured quantity stands and the result is still true.
bool BuscaQtdeIntegrada(qint32 Pedido, qint64 CdProd, const QString& Lote, qint32 Filial, qint32 NrTransf,
                        double QtSeparada, double& QtIntegrada) {
    QtIntegrada = 0;
    db::Recordset rs;
    ConsultaSql c = ConsultaCapturaItem(Pedido, CdProd, Lote, QtSeparada);
    if (!ExecutaConsulta(rs, c.Tabela, c.Campos, c.Criterio, c.Ordem, BancoErp)) return false;
    const double capturada = ValorCampo(rs.campo(QStringLiteral("QT_PROD")));
    QtIntegrada = capturada;
    c = ConsultaAtendidoItem(Filial, NrTransf, CdProd);
    if (!ExecutaConsulta(rs, c.Tabela, c.Campos, c.Criterio, c.Ordem, BancoErp)) return true;
    const double atendida = ValorCampo(rs.campo(QStringLiteral("QT_AT")));
    if (capturada >= atendida) QtIntegrada = atendida;
    return true;
}

// 103 is the mark MarcaDoItem gives when the integrated quantity differs or no capture row was
// found.
bool MarcaItem::naoIntegrado() const { return figura == 103; }

// A null or non-positive separated quantity gives mark 101 with the column text "0". A positive
// one starts at 102 with the integrated quantity as its text, and a null lot is looked up as "ND".
MarcaItem MarcaDoItem(qint32 Pedido, qint64 CdProd, const QVariant& Lote, qint32 Filial, qint32 NrTransf,
                      const QVariant& QtSeparada) {
    MarcaItem m;
    const double qt = QtSeparada.isNull() ? 0.0 : ValorCampo(QtSeparada);
    if (qt > 0) {
        m.figura = 102;
        const QString lote = Lote.isNull() ? QStringLiteral("ND") : Lote.toString();
        const bool capturado = BuscaQtdeIntegrada(Pedido, CdProd, lote, Filial, NrTransf, qt, m.integrada);
        m.coluna6 = TextoQuantidade(m.integrada);
        if (!capturado) m.figura = 103;
    } else {
        m.figura = 101;
        m.coluna6 = QStringLiteral("0");
    }
    // The comparison is exact: separated 10 with 8 integrated gives 103, 10 with 10 keeps 102, and
    // a missing capture leaves 0, so a positive quantity also ends at 103.
    if (m.integrada != qt) m.figura = 103;
    return m;
}

// Runs inside the caller's ERP transaction and returns false at the first failure or lost
// transaction, leaving the rollback to the caller.
bool RefazIntegracaoRessuprimento(qint32 Pedido, qint32 Filial, qint32 NrTransf) {
    db::Conexao& erp = G().ConexaoERP();
    // After a lost link the query runner reconnects: what follows would run outside the transaction.
    auto naTransacao = [&erp](bool ok) { return ok && erp.emTransacao(); };

    db::Recordset rs;
    const ConsultaSql c = ConsultaFasesConferencia(Filial, NrTransf);
    // Its result is not used directly: the failure flag decides, and an empty result just means
    // there are no phases.
    ExecutaConsulta(rs, c.Tabela, c.Campos, c.Criterio, c.Ordem, BancoErp);
    if (!naTransacao(!G().UltimaConsultaFalhou)) return false;
    QStringList fases, controles;
    // Each row adds one control and one phase, so both lists keep the rows' order.
    for (; !rs.eof(); rs.moveProximo()) {
        controles << CampoNumeroSql(rs.campo(QStringLiteral("CD_CONTROLE")));
        fases << CampoNumeroSql(rs.campo(QStringLiteral("CD_CTR_FASES")));
    }
    const QString transf = criterioTransf(Filial, NrTransf);
    // With no phases the IN lists would be "()", which is not valid SQL, so both deletes are
    // skipped.
    if (!fases.isEmpty()) {
        const QString itens = QStringLiteral("CD_EMP = 1") + QStringLiteral(" AND CD_CTR_FASES IN ") + listaSql(fases) +
                              QStringLiteral(" AND CD_CONTROLE IN ") + listaSql(controles);
        // The conference items are removed before the conference rows, both with the same phase
        // and control lists.
        if (!naTransacao(ExcluiRegistro(QStringLiteral("EST_PROD_TRANSF_CONF_FASES_ITENS"), itens, false, BancoErp))) return false;
        if (!naTransacao(ExcluiRegistro(QStringLiteral("EST_PROD_TRANSF_CONF"), itens, false, BancoErp))) return false;
    }
    // Then, in order: the order's capture rows, the transfer's phases and lot rows, the served
    // quantity set back to the requested one through the QT_SOL expression, and the transfer
    // status set to 0. && stops at the first false.
    return naTransacao(ExcluiRegistro(QStringLiteral("EST_WMS_SAI_RET"), QStringLiteral("CD_PED_WMS = ") + n(Pedido), false, BancoErp)) &&
           naTransacao(ExcluiRegistro(QStringLiteral("EST_PROD_TRANSF_CONF_FASES"), transf, false, BancoErp)) &&
           naTransacao(ExcluiRegistro(QStringLiteral("EST_PROD_TRANSF_IT_LOTE"), transf, false, BancoErp)) &&
           naTransacao(AlteraRegistro(QStringLiteral("EST_PROD_TRANSF_IT"), {QStringLiteral("QT_AT")}, {QStringLiteral("QT_SOL")},
                                      transf, false, BancoErp)) &&
           naTransacao(AlteraRegistro(QStringLiteral("EST_PROD_TRANSF"), {QStringLiteral("STS_TRANSF")}, {QStringLiteral("0")},
                                      transf, false, BancoErp));
}

ResultadoAcao ForcaIntegracao(const PedidoPesquisado& Pesquisado, const QString& TextoCaixa) {
    if (!mesmoPedido(Pesquisado, TextoCaixa)) return ResultadoAcao::Recusada;
    // Any answer other than 6 counts as giving up.
    if (PerguntaSimNao(QStringLiteral("Deseja forçar integração?"), 0) != 6) return ResultadoAcao::Desistiu;
    // Both links are checked, or opened again, before either transaction starts.
    if (!abertas(true, true)) {
        MsgTransacaoNaoEfetuada();
        return ResultadoAcao::Falhou;
    }
    db::Conexao& wms = G().ConexaoWMS();
    db::Conexao& erp = G().ConexaoERP();
    // The order padded to six digits and quoted, the form both pending tables receive.
    const QString preenchido = QLatin1Char('\'') + PedidoPreenchido(Pesquisado.pedido) + QLatin1Char('\'');
    bool ok = false;
    try {
        // The WMS transaction starts before the ERP one; if the ERP begin throws, the catch rolls
        // the WMS back.
        wms.iniciaTransacao();
        erp.iniciaTransacao();
        // Delete then insert, so each pending table ends with one row for the order and a fresh
        // date; the ERP delete matches the box's trimmed text, and the insert writes the padded
        // number.
        ok = ExcluiRegistro(QStringLiteral("SAIDA_WMS_PEND"), QStringLiteral("PEDIDO=") + preenchido, false, BancoWms) &&
             GravaRegistro(QStringLiteral("SAIDA_WMS_PEND"), {QStringLiteral("PEDIDO"), QStringLiteral("DT_CAD")},
                           {preenchido, DataSQL(std::nullopt, 0, true)}, false, BancoWms) &&
             ExcluiRegistro(QStringLiteral("EST_WMS_SAI_RET_PEND"), QStringLiteral("CD_PED_WMS=") + TextoSql(TextoCaixa.trimmed()), false,
                            BancoErp) &&
             GravaRegistro(QStringLiteral("EST_WMS_SAI_RET_PEND"), {QStringLiteral("CD_PED_WMS"), QStringLiteral("DT_CONSD")},
                           {preenchido, DataSQL(std::nullopt, 0, true)}, false, BancoErp);
        // A lost link on either side took its transaction: what remains must not be committed.
        ok = ok && wms.emTransacao() && erp.emTransacao();
        if (ok) {
            // The WMS first: its queue is what the capture reads, and a death before the ERP's
            // commit leaves the order queued for capture with the ERP's queue as it was.
            wms.confirmaTransacao();
            // If this commit throws after the WMS commit succeeded, the rollback in the catch
            // finds no WMS transaction and leaves that commit in place.
            erp.confirmaTransacao();
        }
    } catch (const db::ErroBanco&) {
        ok = false;
    }
    // Each side is rolled back only if its transaction is still open.
    if (!ok) {
        desfaz(wms);
        desfaz(erp);
        MsgTransacaoNaoEfetuada();
        return ResultadoAcao::Falhou;
    }
    MsgInformacao(QStringLiteral("Registro enviado para reprocessamento"));
    return ResultadoAcao::Feita;
}

ResultadoAcao RefazIntegracao(const PedidoPesquisado& Pesquisado, const QString& TextoCaixa, QString* StatusLido) {
    // Cleared first, so a refusal or a failure leaves no stale status.
    if (StatusLido) StatusLido->clear();
    // The monitored depot parameter; 0 means the searched WMS branch is used instead.
    const qint32 deposito = LeOutrosParametrosInteiro(QStringLiteral("CdDeposMonitorar"));
    if (!mesmoPedido(Pesquisado, TextoCaixa)) return ResultadoAcao::Recusada;
    if (!Pesquisado.temTransf) {
        MsgAdvertencia(TextoSemRessuprimento);
        return ResultadoAcao::Recusada;
    }
    // The branch the undo's deletes use must be the transfer's, or they reach another branch's
    // transfer of the same number.
    const qint32 filial = deposito != 0 ? deposito : Pesquisado.filialWms;
    // With parameter 0, WMS branch 5 and transfer branch 7 the action is refused; with parameter 7
    // it goes on.
    if (filial != Pesquisado.filialTransf) {
        MsgAdvertencia(TextoOutraFilial);
        return ResultadoAcao::Recusada;
    }
    // Only the ERP is needed here; a failed reopen returns without a message.
    if (!abertas(true, false)) return ResultadoAcao::Falhou;

    db::Recordset rs;
    const ConsultaSql c = ConsultaStatusRessuprimento(Pesquisado.pedido, Pesquisado.filialTransf, Pesquisado.nrTransf);
    // Read without locking and without a time limit.
    const bool achou = ExecutaConsulta(rs, c.Tabela, c.Campos, c.Criterio, c.Ordem, BancoErp, LeituraSemBloqueio, SemLimiteDeTempo);
    // A failed check is no answer: the undo could reset an invoiced transfer.
    if (G().UltimaConsultaFalhou) return ResultadoAcao::Falhou;
    if (!achou) {
        MsgAdvertencia(TextoSemRessuprimento);
        return ResultadoAcao::Recusada;
    }
    // The first column is the status; a value beyond qint32 becomes -1 and is refused below.
    const qint32 status = StatusCampo(rs.campo(0));
    if (StatusLido) *StatusLido = TextoStatusTransf(status);
    // Only 0, 3, 5 and 6 allow the undo; 1 (pre-invoice), 2 (invoiced) and 4 (cancelled) are
    // refused.
    if (status != 0 && status != 3 && status != 5 && status != 6) {
        MsgInconsistencia(QStringLiteral(" O status do ressuprimento não permite esta ação"));
        return ResultadoAcao::Recusada;
    }
    if (PerguntaSimNao(QStringLiteral("Deseja refazer a integração com o ERP?"), 0) != 6) return ResultadoAcao::Desistiu;

    db::Conexao& erp = G().ConexaoERP();
    bool ok = false;
    try {
        // Checked again after the question, since the link may have dropped while the dialog
        // waited; a failure here leaves ok false and reports not done.
        if (abertas(true, false)) {
            erp.iniciaTransacao();
            // Uses the branch checked above, which equals the transfer's; the transaction must
            // still be open, or the work ran outside it.
            ok = RefazIntegracaoRessuprimento(Pesquisado.pedido, filial, Pesquisado.nrTransf) && erp.emTransacao();
            if (ok) erp.confirmaTransacao();
        }
    } catch (const db::ErroBanco&) {
        ok = false;
    }
    if (!ok) {
        desfaz(erp);
        MsgTransacaoNaoEfetuada();
        return ResultadoAcao::Falhou;
    }
    return ResultadoAcao::Feita;
}
