/*
 * Builds the ERP and WMS grouped order queries, indexes the WMS result by order number to flag ERP
 * orders whose quantity sum or item count differ, and retransmits chosen orders. Retransmission
 * runs, for each order, three WMS deletes and then the ERP queue insert, all inside the one screen
 * transaction that RetransmitePedidos opens; the per-order helpers never commit. A lookup's
 * failure is read from the global last-query-failed flag right after its query, so each check has
 * to come before any other query runs.
 */
#include "screens/divergencia_ressuprimento.h"
#include "screens/transacao_tela.h"
#include "shared/estado.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/trata_erro.h"
#include <QRegularExpression>
#include <cmath>

namespace {

// Link table between a transfer and a WMS order; the ERP query starts from it and groups by its
// branch, transfer and order columns.
const QString Ligacao = QStringLiteral("EST_PROD_TRANSF_EST_WMS_SAI");

// Quantities carry four decimal places: sums are compared there, not as raw doubles.
qint64 naPrecisao(double v) { return std::llround(v * 10000.0); }

// Days as the server compares them: from the first at 00:00 to before the day after the last, so
// that an order of the last day is in whatever its time.
QString entreDias(const QString& coluna, const QDate& inicio, const QDate& fim) {
    // For days 1 to 3 of a month this gives column >= day 1 AND column < day 4; a single day is
    // inicio equal to fim.
    return coluna + QStringLiteral(" >= ") + DataSQL(QVariant(inicio)) + QStringLiteral(" AND ") + coluna + QStringLiteral(" < ") +
           DataSQL(QVariant(fim.addDays(1)));
}

// True when the table has a row for the order; nothing when the lookup failed.
std::optional<bool> existe(const QString& tabela, const QString& coluna, qint32 pedido, int banco) {
    // The rows are not used: only whether one matched matters.
    db::Recordset rs;
    const bool achou =
        ExecutaConsulta(rs, tabela, coluna, coluna + QStringLiteral(" = ") + QString::number(pedido), QString(), banco);
    // Checked before the result, because after a failed query achou is no reliable "none".
    if (G().UltimaConsultaFalhou) return std::nullopt;
    return achou;
}

// Deletes the order's rows from a WMS table. A failed lookup gives false; no row gives true unless
// faltaEFalha makes a missing row a failure; otherwise the delete's own result is returned.
bool excluiSeHouver(const QString& tabela, const QString& coluna, qint32 pedido, bool faltaEFalha) {
    const auto ha = existe(tabela, coluna, pedido, BancoWms);
    if (!ha) return false;
    if (!*ha) return !faltaEFalha;
    return ExcluiRegistro(tabela, coluna + QStringLiteral(" = ") + QString::number(pedido), false, BancoWms);
}

}  // namespace

// Accepts only 1 to 18 digits with optional blanks around them, so no sign, point or exponent, and
// 18 digits always fit qint64: " 42 " gives 42, while "-3" and "1e3" give nothing.
std::optional<qint64> CodigoInteiro(const QString& texto) {
    static const QRegularExpression inteiro(QStringLiteral("^\\s*[0-9]{1,18}\\s*$"));
    if (!inteiro.match(texto).hasMatch()) return std::nullopt;
    return texto.trimmed().toLongLong();
}

// ERP side: each linked order with its branch and transfer, the sum of its item quantities and the
// count of its item products. A search by code binds the code as the single parameter; any other
// type, NaoDefinido included, filters by order date. The GROUP BY is appended to the criterion, so
// it always ends the condition.
ConsultaPedidos ConsultaPedidosErp(TipoPesquisaPedido tipo, qint64 codigo, const QDate& inicio, const QDate& fim) {
    ConsultaPedidos c;
    c.tabela = Ligacao + QStringLiteral(" INNER JOIN EST_WMS_SAI ON ") + Ligacao +
               QStringLiteral(".CD_PED_WMS = EST_WMS_SAI.CD_PED_WMS INNER JOIN EST_WMS_SAI_IT ON "
                              "EST_WMS_SAI.CD_PED_WMS = EST_WMS_SAI_IT.CD_PED_WMS");
    c.campos = Ligacao + QStringLiteral(".CD_FILIAL, ") + Ligacao + QStringLiteral(".CD_CTR, ") + Ligacao +
               QStringLiteral(".CD_PED_WMS, SUM (EST_WMS_SAI_IT.QT_PROD) AS QT_ITEM, COUNT (EST_WMS_SAI_IT.CD_PROD) AS QT_PRODUTOS");
    if (tipo == TipoPesquisaPedido::CodigoPedido) {
        c.criterio = Ligacao + QStringLiteral(".CD_PED_WMS = ?");
        c.parametros = {codigo};
    } else {
        c.criterio = entreDias(QStringLiteral("EST_WMS_SAI.DT_PED"), inicio, fim);
    }
    c.criterio += QStringLiteral(" GROUP BY ") + Ligacao + QStringLiteral(".CD_FILIAL, ") + Ligacao + QStringLiteral(".CD_CTR, ") +
                  Ligacao + QStringLiteral(".CD_PED_WMS");
    return c;
}

// WMS side, with the same aliases QT_ITEM and QT_PRODUTOS so both sides are read alike; here the
// item count counts requested quantities, and the code is bound the same way.
ConsultaPedidos ConsultaPedidosWms(TipoPesquisaPedido tipo, qint64 codigo, const QDate& inicio, const QDate& fim) {
    ConsultaPedidos c;
    c.tabela = QStringLiteral("TBSAIDA INNER JOIN TBSAIDAPRODUTO ON TBSAIDA.CDSAIDA = TBSAIDAPRODUTO.CDSAIDA");
    c.campos = QStringLiteral(
        "TBSAIDA.CDSAIDA, SUM (TBSAIDAPRODUTO.QTSOLICITADA) AS QT_ITEM, COUNT (TBSAIDAPRODUTO.QTSOLICITADA) AS QT_PRODUTOS");
    if (tipo == TipoPesquisaPedido::CodigoPedido) {
        c.criterio = QStringLiteral("TBSAIDA.CDSAIDA = ?");
        c.parametros = {codigo};
    } else {
        c.criterio = entreDias(QStringLiteral("TBSAIDA.DTSAIDA"), inicio, fim);
    }
    c.criterio += QStringLiteral(" GROUP BY TBSAIDA.CDSAIDA");
    return c;
}

// Column positions are looked up once by name, and each row's order number becomes a qint64 key. A
// repeated order number keeps the last row, as QHash::insert replaces the value.
ComparacaoPedidos::ComparacaoPedidos(const db::Recordset& wms) {
    const int pedido = wms.indiceCampo(QStringLiteral("CDSAIDA"));
    const int itens = wms.indiceCampo(QStringLiteral("QT_ITEM"));
    const int produtos = wms.indiceCampo(QStringLiteral("QT_PRODUTOS"));
    wms_.reserve(wms.contagem());
    for (const auto& linha : wms.linhas())
        wms_.insert(qint64(ValorCampo(linha.value(pedido))), Totais{ValorCampo(linha.value(itens)), ValorCampo(linha.value(produtos))});
}

// The ERP column positions come from the first recordset seen and are kept, so every call must
// pass a recordset with the same column layout. An ERP order absent from the WMS is not a
// divergence and gives nothing.
std::optional<PedidoDivergente> ComparacaoPedidos::divergencia(const db::Recordset& erp) const {
    if (colPedido_ < 0) {
        colFilial_ = erp.indiceCampo(QStringLiteral("CD_FILIAL"));
        colCtr_ = erp.indiceCampo(QStringLiteral("CD_CTR"));
        colPedido_ = erp.indiceCampo(QStringLiteral("CD_PED_WMS"));
        colItens_ = erp.indiceCampo(QStringLiteral("QT_ITEM"));
        colProdutos_ = erp.indiceCampo(QStringLiteral("QT_PRODUTOS"));
    }
    const QVariant pedido = erp.campo(colPedido_);
    const auto w = wms_.constFind(qint64(ValorCampo(pedido)));
    if (w == wms_.constEnd()) return std::nullopt;
    PedidoDivergente d;
    d.itensErp = ValorCampo(erp.campo(colItens_));
    d.produtosErp = ValorCampo(erp.campo(colProdutos_));
    d.itensWms = w->itens;
    d.produtosWms = w->produtos;
    // Both totals equal at four decimals means no divergence: ERP 10 and 3 against WMS 10.00001
    // and 3 gives nothing, while WMS 9.5 and 3 gives a row.
    if (naPrecisao(d.itensErp) == naPrecisao(d.itensWms) && naPrecisao(d.produtosErp) == naPrecisao(d.produtosWms))
        return std::nullopt;
    d.filial = erp.campo(colFilial_);
    d.pedidoWms = pedido;
    d.ressuprimento = erp.campo(colCtr_);
    return d;
}

// A missing SAIDA_LEG row is accepted as already gone.
bool ExcluiSaidaLeg(qint32 pedido) { return excluiSeHouver(QStringLiteral("SAIDA_LEG"), QStringLiteral("PEDIDO"), pedido, false); }

// A missing TBSAIDA row fails the order.
bool ExcluiTbSaida(qint32 pedido) { return excluiSeHouver(QStringLiteral("TBSAIDA"), QStringLiteral("cdSaida"), pedido, true); }

// A missing product row is accepted.
bool ExcluiTbSaidaProduto(qint32 pedido) {
    return excluiSeHouver(QStringLiteral("TBSAIDAPRODUTO"), QStringLiteral("cdSaida"), pedido, false);
}

bool IncluiPendenciaSaida(qint32 pedido) {
    // Queued already: a second row would double every quantity of the next send.
    const auto ha = existe(QStringLiteral("EST_WMS_SAI_PEND"), QStringLiteral("CD_PED_WMS"), pedido, BancoErp);
    // A failed lookup refuses too, since an unknown answer could queue the order twice.
    if (!ha || *ha) return false;
    try {
        return GravaRegistro(QStringLiteral("EST_WMS_SAI_PEND"), QVariantList{QStringLiteral("CD_PED_WMS"), QStringLiteral("DT_CAD")},
                             QVariantList{QString::number(pedido), DataSQL(std::nullopt, 0, true)}, false, BancoErp);
    } catch (const db::ErroBanco&) {
        return false;
    }
}

ResultadoRetransmissao RetransmitePedidos(const QList<qint32>& pedidos, const std::function<void(qint32)>& aoComecar) {
    TransacaoTela t(true, true);
    try {
        t.inicia();
        // An empty list starts false, so nothing to do ends as not done and is rolled back.
        bool todos = !pedidos.isEmpty();
        for (qint32 n : pedidos) {
            // Called before the order's work, so the caller knows which order was in progress when
            // a failure stops the batch.
            if (aoComecar) aoComecar(n);
            // The first failure ends the batch: nothing of it is committed.
            if (!(ExcluiSaidaLeg(n) && ExcluiTbSaida(n) && ExcluiTbSaidaProduto(n) && IncluiPendenciaSaida(n))) {
                todos = false;
                break;
            }
        }
        if (todos) {
            t.confirmaErpPrimeiro();
            return ResultadoRetransmissao::Retransmitidos;
        }
        t.desfaz();
        MsgTransacaoNaoEfetuada();
        return ResultadoRetransmissao::NaoEfetuada;
    } catch (const db::ErroBanco& e) {
        t.desfaz();
        TrataErro(e.info(), true, false, false);
        return ResultadoRetransmissao::Erro;
    }
}
