/*
 * Copies the WMS's received items that are flagged 0 and still queued in ENT_WMS_PEND into the
 * ERP's EST_WMS_ENT_RET, and clears them from the queue, inside one transaction over both
 * databases. A row is written only when three checks pass: the ERP knows the order, the order has
 * no entry invoice linked yet, and the same order, product and lot were not captured before. Each
 * check is read only when the previous one passed. In every case, the order's queue rows are
 * deleted.
 */
#include "capture/grava_ambrel_wms_ent_ret.h"
#include "shared/etapa.h"
#include "shared/estado.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"

bool GravaAmbrelWmsEntRet() {
    Etapa etapa(QStringLiteral("GravaAmbrelWmsEntRet"));
    etapa.executa([&] {
        auto& g = G();
        etapa.inicio(QStringLiteral("Consultando retorno de entradas no WMS..."));
        auto& rs = g.RecordsetCompartilhado;
        // The join on order, product and lot keeps only items whose queue row remains; rows come
        // ordered by order.
        if (!ExecutaConsulta(rs,
                             QStringLiteral("ENT_WMS INNER JOIN ENT_WMS_PEND ON  ENT_WMS.PEDIDO = ENT_WMS_PEND.PEDIDO"
                                            " AND ENT_WMS.COD_PROD = ENT_WMS_PEND.COD_PROD AND ENT_WMS.LOTE = ENT_WMS_PEND.LOTE"),
                             QStringLiteral("ENT_WMS.PEDIDO, ENT_WMS.COD_PROD, ENT_WMS.LOTE, ENT_WMS.COD_GRUPO, ENT_WMS.EMBALAGEM,"
                                            " ENT_WMS.DESCRICAO , ENT_WMS.QUANTIDADE_R, ENT_WMS.COD_BARRA, ENT_WMS.FLAG"),
                             QStringLiteral("ENT_WMS.FLAG = '0' "), QStringLiteral("ENT_WMS.PEDIDO"), BancoWms))
            return false;

        auto& ambos = etapa.transacao(true, true);
        etapa.inicia(ambos);
        // No per-row counter here: LBL_NR_REGISTRO stays empty while the step works.
        etapa.processando(QStringLiteral("Capturando retorno de entradas no WMS..."), rs.contagem());
        db::Recordset nota, capturado;
        for (; !rs.eof(); rs.moveProximo()) {
            const QString pedido = rs.texto(QStringLiteral("PEDIDO"));
            // The order has two forms. The WMS text goes as it is into the ERP lookups and the
            // insert. Its numeric value, for example text 00042 read as 42, scopes item numbering
            // and the WMS queue delete.
            const QString pedidoNumero = NumeroSql(qint32(ValorNumerico(pedido)));
            const QString produto = rs.texto(QStringLiteral("COD_PROD"));
            // Trimmed before both the duplicate check and the insert, so a padded WMS lot matches
            // the stored one.
            const QString lote = rs.texto(QStringLiteral("LOTE")).trimmed();

            // A lookup that gives no CD_PED_WMS, or zero, reads as an order the ERP does not know.
            const bool conhecido = ValorNumerico(BuscaValorCampo(QStringLiteral("EST_WMS_ENT"), QStringLiteral("CD_PED_WMS"),
                                                                 QStringLiteral("CD_PED_WMS = ") + pedido, BancoErp)
                                                     .toString()) != 0;
            etapa.exigeConsulta();
            const bool temNota = conhecido && ExecutaConsulta(nota, QStringLiteral("EST_NF_ENT_EST_WMS_ENT"), QStringLiteral("CD_NF"),
                                                              QStringLiteral(" CD_PED_WMS =") + pedido, QString(), BancoErp);
            etapa.exigeConsulta();
            // The lot comes from the WMS: its quotes are doubled inside the literal.
            const bool jaCapturado =
                conhecido && !temNota &&
                ExecutaConsulta(capturado, QStringLiteral("EST_WMS_ENT_RET"), QStringLiteral("CD_PED_WMS"),
                                QStringLiteral("CD_PED_WMS =") + pedido + QStringLiteral(" AND CD_PROD = ") + produto +
                                    QStringLiteral(" AND LOTE = ") + TextoSql(lote),
                                QString(), BancoErp);
            etapa.exigeConsulta();
            if (conhecido && !temNota && !jaCapturado) {
                const QString item = ProximoCodigo(QStringLiteral("EST_WMS_ENT_RET"), QStringLiteral("CD_IT"),
                                                   QStringLiteral("CD_PED_WMS = ") + pedidoNumero, BancoErp);
                g.CamposGravacao = {QStringLiteral("CD_PED_WMS"), QStringLiteral("CD_IT"),    QStringLiteral("CD_PROD"),
                                    QStringLiteral("LOTE"),       QStringLiteral("CD_BARRA"), QStringLiteral("QT_PROD"),
                                    QStringLiteral("QT_EMB"),     QStringLiteral("DT_CONSD"), QStringLiteral("CD_EMP")};
                // QT_PROD and QT_EMB are parsed from WMS text; DT_CONSD takes the ERP server's
                // clock through GETDATE().
                g.ValoresGravacao = {pedido,
                                     item,
                                     produto,
                                     TextoSql(lote),
                                     TextoSql(rs.texto(QStringLiteral("COD_BARRA")).trimmed()),
                                     NumeroSql(ValorNumerico(rs.texto(QStringLiteral("QUANTIDADE_R")))),
                                     NumeroSql(ValorNumerico(rs.texto(QStringLiteral("EMBALAGEM")))),
                                     QStringLiteral("GETDATE()"),
                                     QString::number(g.CodigoEmpresa)};
                etapa.exige(GravaRegistro(QStringLiteral("EST_WMS_ENT_RET"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp));
            }
            // Deletes by order alone, so the order's first row clears all of its queue rows; its
            // later rows repeat the delete.
            etapa.exige(ExcluiRegistro(QStringLiteral("ENT_WMS_PEND"), QStringLiteral("PEDIDO = ") + pedidoNumero, false, BancoWms));
            etapa.avanca();
        }
        etapa.confirma(ambos);
        return false;
    });
    return false;
}
