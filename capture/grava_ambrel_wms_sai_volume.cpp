#include "capture/grava_ambrel_wms_sai_volume.h"
#include "capture/pedido_wms.h"
#include "shared/estado.h"
#include "shared/etapa.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/painel_principal.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include <optional>

namespace {

// Whether the ERP holds a row; nothing when the check failed, which is no answer.
std::optional<bool> existe(const QString& tabela, const QString& campo, const QString& criterio) {
    db::Recordset rs;
    const bool achou = ExecutaConsulta(rs, tabela, campo, criterio, QString(), BancoErp);
    if (G().UltimaConsultaFalhou) return std::nullopt;
    return achou;
}

// A text from the WMS as an SQL literal, quotes doubled; empty, it leaves its column out.
QString textoOuNada(const QString& texto) { return texto.isEmpty() ? QString() : TextoSql(texto); }

// The order's volumes and items not captured yet, inside its open transaction. False when a check
// failed or a write was refused: the order is then rolled back and stays queued.
bool gravaVolumes(db::Recordset& linhas, qint32 n) {
    auto& g = G();
    const QString pedido = QString::number(n);
    // The count's part made once and each row's text by concatenation: cheaper than two arg() per row.
    const QString deQuantos = QStringLiteral(" de ") + QString::number(linhas.contagem());
    QString volumeAnterior;
    for (int i = 1; !linhas.eof(); linhas.moveProximo(), ++i) {
        const QString posicao = QString::number(i) + deQuantos;
        Painel().defineTexto(Saida::LBL_LENDO_PRODUTO, QStringLiteral("Lendo produto.: ") + posicao);
        Painel().defineTexto(Saida::LBL_NR_REGISTRO, QStringLiteral("Processando registro.: ") + posicao);
        CedeVez();
        const qint32 barras = NumeroWms(linhas.campo(QStringLiteral("CodBarras")));
        const qint32 volume = barras != 0 ? barras : NumeroWms(linhas.campo(QStringLiteral("NumeroVolume")));
        const QString numeroVolume = QString::number(volume);
        const QString chaveVolume = QStringLiteral("CD_PED_WMS = ") + pedido + QStringLiteral(" AND NR_VOLUME = ") + numeroVolume;

        if (pedido + QLatin1Char('-') + numeroVolume != volumeAnterior) {
            volumeAnterior = pedido + QLatin1Char('-') + numeroVolume;
            const auto capturado = existe(QStringLiteral("EST_WMS_SAI_VOLUME"), QStringLiteral("CD_PED_WMS"), chaveVolume);
            if (!capturado) return false;
            if (!*capturado) {
                g.CamposGravacao = {QStringLiteral("CD_PED_WMS"), QStringLiteral("NR_VOLUME"), QStringLiteral("NR_LACRE"),
                                    QStringLiteral("DT_CONSD"), QStringLiteral("TP_VOLUME")};
                g.ValoresGravacao = {pedido, numeroVolume,
                                     textoOuNada(RemoveAcentos(linhas.texto(QStringLiteral("Lacre"))).trimmed()),
                                     QStringLiteral("GETDATE()"), QString::number(NumeroWms(linhas.campo(QStringLiteral("TipoVolume"))))};
                if (!GravaRegistro(QStringLiteral("EST_WMS_SAI_VOLUME"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp))
                    return false;
            }
        }

        const qint32 produto = NumeroWms(linhas.campo(QStringLiteral("CodProduto")));
        if (produto > 0) {
            const QString item = QString::number(NumeroWms(linhas.campo(QStringLiteral("NumeroItem"))));
            // A row, not a non-zero value: an item numbered 0 exists too.
            const auto capturado = existe(QStringLiteral("EST_WMS_SAI_VOLUME_IT"), QStringLiteral("CD_IT"),
                                          chaveVolume + QStringLiteral(" AND CD_IT = ") + item);
            if (!capturado) return false;
            if (!*capturado) {
                g.CamposGravacao = {QStringLiteral("CD_PED_WMS"), QStringLiteral("NR_VOLUME"), QStringLiteral("CD_IT"),
                                    QStringLiteral("CD_EMP"),     QStringLiteral("CD_PROD"),   QStringLiteral("LOTE"),
                                    QStringLiteral("DT_FABR"),    QStringLiteral("DT_VENCTO"), QStringLiteral("QT_PROD"),
                                    QStringLiteral("DT_CONSD")};
                g.ValoresGravacao = {pedido,
                                     numeroVolume,
                                     item,
                                     QString::number(g.CodigoEmpresa),
                                     QString::number(produto),
                                     textoOuNada(linhas.texto(QStringLiteral("Lote")).trimmed()),
                                     DataSQL(linhas.campo(QStringLiteral("DtFabricacao"))),
                                     DataSQL(linhas.campo(QStringLiteral("DtVencimento"))),
                                     CampoNumeroSql(linhas.campo(QStringLiteral("QtdItem"))),
                                     QStringLiteral("GETDATE()")};
                if (!GravaRegistro(QStringLiteral("EST_WMS_SAI_VOLUME_IT"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp))
                    return false;
            }
        }
    }
    return true;
}

}  // namespace

bool GravaAmbrelWmsSaiVolume() {
    Etapa etapa(QStringLiteral("GravaAmbrelWmsSaiVolume"));
    return etapa.executa([&] {
        auto& g = G();
        etapa.inicio(QStringLiteral("Consultando retorno de volumes do ressuprimento no WMS..."));
        db::Recordset pedidos;
        if (!ExecutaConsulta(pedidos, QStringLiteral("SaidaPendente "), QStringLiteral("DISTINCT SaidaPendente.CodPedido"),
                             LimitePedidos(QStringLiteral("SaidaPendente.CodPedido")), QStringLiteral("SaidaPendente.CodPedido"),
                             BancoWms))
            return !g.UltimaConsultaFalhou;

        etapa.processando(QStringLiteral("Capturando retorno de volumes do ressuprimento no WMS..."), pedidos.contagem());
        auto& ambos = etapa.transacao(true, true);
        auto& linhas = g.RecordsetCompartilhado;
        for (int posicao = 1; !pedidos.eof(); pedidos.moveProximo(), ++posicao) {
            etapa.registro(posicao);
            const qint32 n = NumeroWms(pedidos.campo(QStringLiteral("CodPedido")));
            const QString fila = QStringLiteral("CodPedido = '") + PedidoWms(n) + QLatin1Char('\'');
            const bool temVolumes = ExecutaConsulta(
                linhas,
                QStringLiteral("SaidaVolume V  LEFT JOIN SaidaVolumeItem VI ON    V.CodPedido = VI.CodPedido"
                               "   AND V.NumeroVolume = VI.NumeroVolume"),
                QStringLiteral("v.CodPedido, isnull(v.CodBarras,0) CodBarras,v.NumeroVolume, isnull(v.Lacre,'') Lacre,"
                               " vi.NumeroItem, vi.CodProduto, vi.Lote, vi.DtFabricacao, vi.DtVencimento,vi.QtdItem,"
                               " 0 AS TipoVolume "),
                QStringLiteral("V.CodPedido = '") + PedidoWms(n) + QLatin1Char('\''),
                QStringLiteral("v.CodPedido, v.CodBarras,v.NumeroVolume, vi.NumeroItem"), BancoWms);
            // A failed query is no answer: taking it for "no volume" would drop the order uncaptured.
            if (g.UltimaConsultaFalhou) {
                etapa.avanca();
                continue;
            }
            if (!temVolumes) {
                // Nothing to capture: off the queue at once, whatever the ERP knows.
                ExcluiRegistro(QStringLiteral("SaidaPendente"), fila, false, BancoWms);
                etapa.avanca();
                continue;
            }
            const auto conhecido = existe(QStringLiteral("EST_WMS_SAI"), QStringLiteral("CD_PED_WMS"),
                                          QStringLiteral("CD_PED_WMS = ") + QString::number(n));
            if (!conhecido || !*conhecido) {
                // Unknown to the ERP (or the check failed): queued until it is known.
                etapa.avanca();
                continue;
            }
            etapa.inicia(ambos);
            etapa.item(QStringLiteral("0"));
            const bool ok = gravaVolumes(linhas, n);
            etapa.item(QString());
            // ERP first: a death between the commits leaves the order queued with its volumes
            // committed, and the next capture finds them and writes nothing twice.
            if (ok && ExcluiRegistro(QStringLiteral("SaidaPendente"), fila, false, BancoWms))
                etapa.confirma(ambos);
            else
                etapa.desfaz(ambos);
            etapa.avanca();
        }
        return true;
    });
}
