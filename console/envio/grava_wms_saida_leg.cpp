#include "console/envio/grava_wms_saida_leg.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/etapa.h"
#include "shared/numeros.h"
#include "shared/painel_principal.h"
#include "shared/rotinas_sql.h"
#include <QSet>
#include <cmath>
#include <limits>

namespace {

const QString Tag = QStringLiteral("GravaWmsSaidaLeg");
// Orders named by one query of what SAIDA_LEG already holds.
constexpr int PedidosPorConsulta = 500;

const QString Tabela = QStringLiteral(
    "EST_WMS_SAI_PEND INNER JOIN EST_WMS_SAI_IT ON EST_WMS_SAI_PEND.CD_PED_WMS = EST_WMS_SAI_IT.CD_PED_WMS"
    " INNER JOIN EST_WMS_SAI ON EST_WMS_SAI_PEND.CD_PED_WMS = EST_WMS_SAI.CD_PED_WMS"
    " INNER JOIN EST_PROD ON EST_WMS_SAI_IT.CD_PROD = EST_PROD.CD_PROD");
// The aliases let the ORDER BY name the two columns that more than one table has, on every engine.
const QString Campos = QStringLiteral(
    "EST_WMS_SAI_IT.CD_PED_WMS AS CD_PED_WMS, EST_WMS_SAI.CD_ROTA, EST_WMS_SAI_IT.CD_PROD AS CD_PROD, EST_WMS_SAI_IT.Qt_Prod,"
    " EST_WMS_SAI.CD_DEST_ORIG, EST_WMS_SAI.NM_DEST_ORIG, ISNULL(EST_WMS_SAI.CROSSDOCKING,0) AS CROSSDOCKING,"
    " EST_WMS_SAI.DT_PED,isnull(EST_PROD.QT_UNI_RESSUPRIMENTO,1) as QT_UNI_RESSUPRIMENTO");

QString pedidoSete(qint32 pedido) { return QStringLiteral("%1").arg(pedido, 7, 10, QLatin1Char('0')); }

// An (order, product) pair of SAIDA_LEG.
using Par = std::pair<qint32, double>;

// The source columns, found once rather than by name at every row.
struct Colunas {
    explicit Colunas(const db::Recordset& rs)
        : pedido(rs.indiceCampo(QStringLiteral("CD_PED_WMS"))), rota(rs.indiceCampo(QStringLiteral("CD_ROTA"))),
          produto(rs.indiceCampo(QStringLiteral("CD_PROD"))), quantidade(rs.indiceCampo(QStringLiteral("QT_PROD"))),
          destino(rs.indiceCampo(QStringLiteral("CD_DEST_ORIG"))), nome(rs.indiceCampo(QStringLiteral("NM_DEST_ORIG"))),
          crossdocking(rs.indiceCampo(QStringLiteral("CROSSDOCKING"))), data(rs.indiceCampo(QStringLiteral("DT_PED"))),
          embalagem(rs.indiceCampo(QStringLiteral("QT_UNI_RESSUPRIMENTO"))) {}
    int pedido, rota, produto, quantidade, destino, nome, crossdocking, data, embalagem;
};

// ROTA to DT_PEDIDO come from the order's header: the same for all its rows.
QString literaisDoPedido(const db::Recordset& rs, const Colunas& c) {
    // Quotes out rather than doubled; a name the ERP holds as NULL goes as ''.
    QString nome = rs.campo(c.nome).toString();
    nome.remove(QLatin1Char('\'')).remove(QChar(u'\0'));
    return CampoNumeroSql(rs.campo(c.rota)) + QLatin1Char(',') + CampoNumeroSql(rs.campo(c.destino)) + QStringLiteral(",'") + nome +
           QStringLiteral("',") + CampoNumeroSql(rs.campo(c.crossdocking)) + QLatin1Char(',') + DataSQL(rs.campo(c.data));
}

QString linhaSaidaLeg(const db::Recordset& rs, const Colunas& c, const QString& pedido, const QString& produto,
                      const QString& doPedido) {
    return QLatin1Char('(') + pedido + QLatin1Char(',') + produto + QLatin1Char(',') + CampoNumeroSql(rs.campo(c.quantidade)) +
           QLatin1Char(',') + doPedido + QLatin1Char(',') + CampoNumeroSql(rs.campo(c.embalagem)) + QLatin1Char(')');
}

// The (order, product) pairs SAIDA_LEG already holds for the orders of the source rows.
QSet<Par> jaEnviados(Etapa& etapa, const db::Recordset& origem, const Colunas& c) {
    QList<qint32> pedidos;
    for (const auto& linha : origem.linhas()) {
        const qint32 p = Inteiro32Campo(linha.value(c.pedido));
        if (pedidos.isEmpty() || pedidos.last() != p) pedidos << p;
    }
    QSet<Par> pares;
    db::Recordset rs;
    for (qsizetype i = 0; i < pedidos.size(); i += PedidosPorConsulta) {
        QStringList lista;
        for (qint32 p : pedidos.mid(i, PedidosPorConsulta)) lista << pedidoSete(p);
        ExecutaConsulta(rs, QStringLiteral("SAIDA_LEG"), QStringLiteral("PEDIDO, COD_PROD"),
                        QStringLiteral("PEDIDO IN (") + lista.join(QLatin1Char(',')) + QLatin1Char(')'), QString(), BancoWms);
        etapa.exigeConsulta();
        for (; !rs.eof(); rs.moveProximo()) pares.insert({Inteiro32Campo(rs.campo(0)), ValorCampo(rs.campo(1))});
    }
    return pares;
}

}  // namespace

bool GravaWmsSaidaLeg() {
    Etapa etapa(Tag);
    return etapa.executa([&] {
        auto& g = G();
        auto& painel = Painel();
        const auto procedimento = [&] { etapa.procedimentoWms(QStringLiteral("EXECUTE P_TRANSF_SAIDA_LEG_SEPARACAO")); };
        painel.defineProgresso(0, painel.progressoMaximo());
        procedimento();

        painel.DepositoMonitorado = LeOutrosParametrosInteiro(QStringLiteral("CdDeposMonitorar"));
        const QString filtro = painel.DepositoMonitorado > 0
                                   ? QStringLiteral("EST_WMS_SAI.CD_DEPO_ORIG=") + QString::number(painel.DepositoMonitorado)
                                   : QString();
        auto& rs = g.RecordsetCompartilhado;
        if (!ExecutaConsulta(rs, Tabela, Campos, filtro, QStringLiteral("CD_PED_WMS,CD_PROD"), BancoErp, LeituraSemBloqueio,
                             SemLimiteDeTempo))
            return true;

        const int linhas = rs.contagem();
        etapa.processando(QStringLiteral("Enviando ressuprimento para WMS..."), linhas);
        g.ValoresGravacao = QVariantList(linhas + 1);
        QString listaPedidos;
        auto& ambos = etapa.transacao(true, true);
        etapa.inicia(ambos);

        // The WMS commits first, so that a death between the two commits leaves the orders queued
        // rather than dequeued and never written; sending them again must then write nothing twice.
        // SAIDA_LEG keeps its rows after the take-over (only a retransmission deletes them), so the
        // pairs it holds, and those built earlier in this send, are left out.
        const Colunas c(rs);
        QSet<Par> enviados = jaEnviados(etapa, rs, c);

        qint32 pedidoAtual = 0;
        QString pedido7, doPedido;
        for (int i = 0; !rs.eof(); ++i, rs.moveProximo()) {
            etapa.registro(i + 1);
            const qint32 pedido = Inteiro32Campo(rs.campo(c.pedido));
            if (pedido != pedidoAtual || i == 0) {
                pedidoAtual = pedido;
                if (i > 0) listaPedidos += QLatin1Char(',');
                listaPedidos += QString::number(pedido);
                pedido7 = pedidoSete(pedido);
                doPedido = literaisDoPedido(rs, c);
            }
            const QVariant produto = rs.campo(c.produto);
            if (!enviados.contains({pedido, ValorCampo(produto)})) {
                enviados.insert({pedido, ValorCampo(produto)});
                g.ValoresGravacao[i] = linhaSaidaLeg(rs, c, pedido7, CampoNumeroSql(produto), doPedido);
            }
            etapa.avanca();
        }

        g.CamposGravacao = {QStringLiteral("PEDIDO"),       QStringLiteral("COD_PROD"),  QStringLiteral("QUANTIDADE"),
                            QStringLiteral("ROTA"),         QStringLiteral("NR_CLI"),    QStringLiteral("NM_CLI"),
                            QStringLiteral("CROSSDOCKING"), QStringLiteral("DT_PEDIDO"), QStringLiteral("EMBALAGEM")};
        QStringList colunas, valores;
        for (const auto& campo : std::as_const(g.CamposGravacao)) colunas << campo.toString();
        valores.reserve(g.ValoresGravacao.size());
        for (const auto& v : std::as_const(g.ValoresGravacao)) valores << v.toString();
        etapa.exige(GravaRegistrosLote(QStringLiteral("SAIDA_LEG"), colunas, valores, BancoWms));
        etapa.exige(ExcluiRegistro(QStringLiteral("EST_WMS_SAI_PEND"), QStringLiteral("CD_PED_WMS IN (") + listaPedidos + QLatin1Char(')'),
                                   false, BancoErp));
        etapa.confirmaWmsPrimeiro(ambos);
        procedimento();
        return true;
    });
}
