#include "capture/ajuste_estoque_wms.h"
#include "shared/configuracao.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/etapa.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/painel_principal.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include "shared/transacao_log.h"
#include <cmath>

namespace {

const QString Formulario = QStringLiteral("FRM_VORTELO");
const QString ChaveTipo = QStringLiteral("TIPO_AJUSTE_ESTOQUE_WMS");
// The data model's text: the view's column carries a trailing blank that the records do not.
const QString HistoricoAjuste = QStringLiteral("AJUSTE ESTOQUE WMS");

qint16 Inteiro16(double v) { return qint16(std::lround(v)); }

qint16 TipoDaFilial(qint16 filial) { return Inteiro16(ValorNumerico(BuscaConfiguracao(Formulario, ChaveTipo, 1, filial))); }

// EST_PROD_IMP and its EST_PROD_IMP_AJUSTE_WMS twin; false when an insert reports failure.
bool GravaRegistros(qint16 filial, double produto, double anterior, double qtWms, qint16 tipo, const QString& historico) {
    auto& g = G();
    const QString cdFilial = QString::number(filial);
    const QString cdProd = NumeroSql(produto);
    const QString cdImp = ProximoCodigo(QStringLiteral("EST_PROD_IMP"), QStringLiteral("CD_IMP"),
                                        QStringLiteral("CD_EMP= 1 AND CD_FILIAL = ") + cdFilial, BancoErp);
    g.CamposGravacao = {QStringLiteral("CD_EMP"), QStringLiteral("CD_FILIAL"), QStringLiteral("CD_IMP"),
                        QStringLiteral("CD_PROD"), QStringLiteral("QT_ANT"),   QStringLiteral("QT_IMP"),
                        QStringLiteral("CD_USU"),  QStringLiteral("DT_CAD"),   QStringLiteral("TP_IMP"),
                        QStringLiteral("TP_EST"),  QStringLiteral("HIST")};
    g.ValoresGravacao = {QStringLiteral("1"), cdFilial,          cdImp,
                         cdProd,             NumeroSql(anterior), NumeroSql(qtWms - anterior),
                         QStringLiteral("1"), DataSQL(),          QString::number(tipo),
                         QStringLiteral("0"), TextoSql(historico)};
    if (!GravaRegistro(QStringLiteral("EST_PROD_IMP"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp)) return false;
    g.CamposGravacao = {QStringLiteral("CD_EMP"),  QStringLiteral("CD_FILIAL"),     QStringLiteral("CD_IMP"),
                        QStringLiteral("CD_PROD"), QStringLiteral("CD_AJUSTE_WMS"), QStringLiteral("QT_EST")};
    g.ValoresGravacao = {QStringLiteral("1"), cdFilial, cdImp, cdProd, QStringLiteral("0"), NumeroSql(qtWms)};
    return GravaRegistro(QStringLiteral("EST_PROD_IMP_AJUSTE_WMS"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp);
}

}  // namespace

double BuscaEstQtEst(qint16 CdFilial, double CdProd, double QtdeProd) {
    CedeVez();
    db::Recordset rs;
    if (ExecutaConsulta(rs, QStringLiteral(" EST_PROD_CPL"), QStringLiteral("QT_EST"),
                        QStringLiteral(" EST_PROD_CPL.CD_EMP=") + QString::number(G().CodigoEmpresa) +
                            QStringLiteral(" AND EST_PROD_CPL.CD_FILIAL= ") + QString::number(CdFilial) +
                            QStringLiteral(" AND EST_PROD_CPL.CD_PROD= ") + NumeroSql(CdProd),
                        QString(), BancoErp))
        return ValorCampo(SemNulo(rs.campo(QStringLiteral("QT_EST"))));
    // A failed read is no "no row": the caller stops on it, and the log would tell a false story.
    if (!G().UltimaConsultaFalhou)
        RegistraErroEtapa(QStringLiteral("GravaAmbrelWmsSai"),
                          QStringLiteral("99999 - Produto não cadastrado na filial ") + QString::number(CdFilial) + CRLF +
                              QStringLiteral(" Prod.: ") + NumeroSql(CdProd),
                          G().UltimoSQL);
    return QtdeProd;
}

bool GravaAjusteEstoqueProprio(qint16 CdFilial, double CdProd, double& QtAnterior, double QtWms,
                               const QString& Historico, qint16 Modo) {
    const qint16 t = TipoDaFilial(CdFilial);
    if (G().UltimaConsultaFalhou || t == 4) return false;
    const qint16 tipo = t == 0 ? qint16(Modo != 0 ? 2 : 0) : t > 0 ? qint16(t - 1) : t;
    QtAnterior = BuscaEstQtEst(CdFilial, CdProd, QtWms);
    if (G().UltimaConsultaFalhou) return false;
    // Idempotent by recomputation: the ERP commits first, and a run after a death before the WMS
    // commit finds the stock already at the WMS quantity (no difference) and only deletes the requests.
    if (QtAnterior == QtWms) return true;
    if (!GravaRegistros(CdFilial, CdProd, QtAnterior, QtWms, tipo, Historico)) return false;
    return AlteraRegistro(QStringLiteral("EST_PROD_CPL"), {QStringLiteral("QT_EST")},
                          {QStringLiteral("QT_EST + ") + NumeroSql(QtWms - QtAnterior)},
                          QStringLiteral("EST_PROD_CPL.CD_EMP=1 AND EST_PROD_CPL.CD_FILIAL=") + QString::number(CdFilial) +
                              QStringLiteral(" AND EST_PROD_CPL.CD_PROD=") + NumeroSql(CdProd),
                          false, BancoErp);
}

bool GravaAjusteEstoqueTerceiros(qint16 CdFilial, double CdProd, double QtWms, const QString& Historico) {
    const double anterior = BuscaEstQtEst(CdFilial, CdProd, QtWms);
    if (G().UltimaConsultaFalhou) return false;
    // The stock never moves here, so a repeat (a death before the WMS commit, the view listing a
    // product twice) would record the movement again: when the newest WMS adjustment of the product
    // in this branch already says the same, record nothing; the caller only deletes the requests.
    db::Recordset ultimo;
    const bool temUltimo = ExecutaConsulta(
        ultimo, QStringLiteral("EST_PROD_IMP I INNER JOIN EST_PROD_IMP_AJUSTE_WMS W ON W.CD_EMP = I.CD_EMP"
                               " AND W.CD_FILIAL = I.CD_FILIAL AND W.CD_IMP = I.CD_IMP"),
        QStringLiteral("TOP 1 I.QT_ANT, W.QT_EST"),
        QStringLiteral("I.CD_EMP = 1 AND I.CD_FILIAL = ") + QString::number(CdFilial) + QStringLiteral(" AND I.CD_PROD = ") +
            NumeroSql(CdProd),
        QStringLiteral("I.CD_IMP DESC"), BancoErp);
    if (G().UltimaConsultaFalhou) return false;
    if (temUltimo && ValorCampo(SemNulo(ultimo.campo(QStringLiteral("QT_ANT")))) == anterior &&
        ValorCampo(SemNulo(ultimo.campo(QStringLiteral("QT_EST")))) == QtWms)
        return true;
    return GravaRegistros(CdFilial, CdProd, anterior, QtWms, 0, Historico);
}

bool CapturaAjusteEstoqueWms() {
    Etapa etapa(QStringLiteral("GravaAmbrelWmsEntRet"));
    etapa.executa([&] {
        auto& g = G();
        auto& p = Painel();
        p.DepositoMonitorado = LeOutrosParametrosInteiro(QStringLiteral("CdDeposMonitorar"));
        etapa.inicio(QStringLiteral("Consultando retorno de entradas no WMS..."));

        // A failed lookup before the loop ends the step with nothing changed: a wrong mode, branch
        // or variant would adjust what should not be, or drop every request.
        qint16 modo = Inteiro16(ValorNumerico(LeOutrosParametros(QStringLiteral("Desabilitar Integracao Ajuste"))));
        const qint16 filialEtapa = qint16(p.DepositoMonitorado != 0 ? p.DepositoMonitorado : p.FilialDepositoWms);
        const qint16 tipo = TipoDaFilial(filialEtapa);
        etapa.exigeConsulta();
        if (tipo > 0) modo = tipo == 4 ? 1 : 0;
        p.defineTexto(Saida::LBL_INFO_INTEGRA_AJUSTE, QString());
        const bool terceiros =
            ValorNumerico(BuscaConfiguracao(Formulario, QStringLiteral("CONTROLE_ESTOQUE_POR_TERCEIROS"), 0, 0)) != 0;
        etapa.exigeConsulta();
        const QVariant auxiliar = BuscaValorCampo(
            QStringLiteral(" PRC_FILIAL_DEPOSITO d INNER JOIN PRC_FILIAL_DEPOSITO_AUXILIAR A ON D.CD_EMP        = A.CD_EMP AND"
                           " d.CD_CTR_DEPO = a.CD_CTR_DEPO"),
            QStringLiteral(" TOP 1 D.CD_EMP"),
            QStringLiteral(" d.Cd_Emp =") + QString::number(g.CodigoEmpresa) + QStringLiteral(" AND D.CD_FILIAL= ") +
                QString::number(p.FilialDepositoWms),
            BancoErp);
        etapa.exigeConsulta();
        const bool temAuxiliar = ValorCampo(auxiliar) != 0;

        if (modo != 0 && modo != 2) {
            ExcluiRegistro(QStringLiteral("EstoqueIntegracao"), QString(), false, BancoWms);
            return false;
        }

        auto& rs = g.RecordsetCompartilhado;
        if (!ExecutaConsulta(rs, QStringLiteral(" vwEstoqueIntegracao"),
                             QStringLiteral(" CodProduto,QtdEstoque, 'AJUSTE ESTOQUE WMS ' AS HIST"),
                             QStringLiteral("motivo = 0 and CodProduto> 0"), QStringLiteral("CodProduto"), BancoWms))
            return false;

        auto& ambos = etapa.transacao(true, true);
        etapa.inicia(ambos);
        // No per-row counter here: LBL_LENDO_PRODUTO carries it, LBL_NR_REGISTRO stays empty.
        etapa.processando(QStringLiteral("Capturando inventário no WMS..."), rs.contagem());
        const QString ponto = QStringLiteral("AJUSTE_PRODUTO");
        // One product; false stops the loop. A failed lookup counts as a stop: a wrong branch or a
        // dropped request must not be committed, the products before it are.
        const auto umProduto = [&](int i) {
            etapa.item(QStringLiteral("Lendo produto.: ") + QString::number(i));
            CedeVez();
            const double produto = ValorCampo(rs.campo(QStringLiteral("CodProduto")));
            const double qtWms = ValorCampo(SemNulo(rs.campo(QStringLiteral("QtdEstoque"))));
            qint16 filial = qint16(p.FilialDepositoWms);
            if (temAuxiliar) {
                filial = FilialDepositoAuxiliar(qint32(produto), qint16(p.FilialDepositoWms));
                if (g.UltimaConsultaFalhou) return false;
            }
            if (p.DepositoMonitorado > 0 && filial != p.DepositoMonitorado) return true;

            // The savepoint keeps a failed adjustment's records out of the stop's commit.
            etapa.marcaPonto(ambos, ponto);
            auto& erp = g.ConexaoERP();
            erp.defineTempoLimite(0);
            ExecutaComando(QStringLiteral("EXEC P_EST_PROD_EXTRATO_CALC ") + QString::number(g.CodigoEmpresa) +
                               QLatin1Char(',') + QString::number(filial) + QStringLiteral(",0,1,") + NumeroSql(produto) +
                               QStringLiteral(",1"),
                           BancoErp);
            erp.defineTempoLimite(60);
            double anterior = 0;
            const bool ajustado = terceiros ? GravaAjusteEstoqueTerceiros(filial, produto, qtWms, HistoricoAjuste)
                                            : GravaAjusteEstoqueProprio(filial, produto, anterior, qtWms, HistoricoAjuste, modo);
            if (!ajustado) {
                etapa.voltaAoPonto(ambos, ponto);
                etapa.liberaPonto(ambos, ponto);
                return false;
            }
            etapa.liberaPonto(ambos, ponto);
            // The adjustment stays even when this delete fails: the next run finds no difference.
            return ExcluiRegistro(QStringLiteral("EstoqueIntegracao"), QStringLiteral(" CODPRODUTO=") + NumeroSql(produto),
                                  false, BancoWms);
        };
        for (int i = 1; !rs.eof(); rs.moveProximo(), ++i) {
            if (!umProduto(i)) break;
            etapa.avanca();
        }
        etapa.item(QString());
        etapa.confirma(ambos);
        return false;
    });
    return false;
}
