/*
 * Reads ERP configuration values and stock figures for the run. BuscaConfiguracao reads one key
 * from the company or branch configuration table, then registers the key against the named form
 * when the form exists and the key is not yet listed, and it reports through UltimaConsultaFalhou
 * whether the value read failed. FilialDepositoAuxiliar maps a branch to its auxiliary deposit for
 * a product, BuscaEstoque asks the WMS for available stock, and ChaveBloqueia turns a key into a
 * switch.
 */
#include "shared/configuracao.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/trata_erro.h"

QString BuscaConfiguracao(const QString& NomeFormulario, const QString& Chave, qint32 Nivel, qint32 CdFilial) {
    auto& g = G();
    QString valor;
    bool leituraFalhou = false;
    try {
        // Any non-zero Nivel reads the branch table, but only Nivel 1 adds the branch to the
        // criteria: Nivel 2 reads PRC_FILIAL_CONFIG by company and key alone.
        const QString tabela = Nivel ? QStringLiteral("PRC_FILIAL_CONFIG") : QStringLiteral("PRC_EMP_CONFIG");
        QString criterio = QStringLiteral("CD_EMP = ") + QString::number(g.CodigoEmpresa);
        if (Nivel == 1) criterio += QStringLiteral(" AND CD_FILIAL=") + QString::number(CdFilial);
        criterio += QStringLiteral(" AND CD_CHAVE = '") + Chave.trimmed() + QLatin1Char('\'');
        db::Recordset rs;
        if (ExecutaConsulta(rs, tabela, QStringLiteral("VALOR"), criterio, QString(), BancoErp)) valor = SemNulo(rs.campo(QStringLiteral("VALOR"))).toString();
        // Taken straight after the value query, because the registration lookups below run more
        // queries that overwrite the flag.
        leituraFalhou = g.UltimaConsultaFalhou;

        const double formulario = ValorNumerico(
            BuscaValorCampo(QStringLiteral("GLB_FRMS"), QStringLiteral("GLB_FRMS.CD_FRM"),
                            QStringLiteral(" NM_FRM='") + NomeFormulario.toUpper() + QLatin1Char('\''), BancoErp)
                .toString());
        // 0 means the form name was not found in GLB_FRMS, and then no registration is tried.
        if (formulario != 0) {
            const QString codigo = NumeroSql(formulario);
            const QVariant registrado =
                BuscaValorCampo(QStringLiteral("GLB_CHAVE_FRM"), QStringLiteral("CD_FRM"),
                                QStringLiteral("CD_FRM = ") + codigo + QStringLiteral(" AND CD_CHAVE = '") + Chave.toUpper() + QLatin1Char('\''), BancoErp);
            // A missing row reads as 0, so the key is inserted with Nivel stored as
            // TIPO_PARAMETRO.
            if (ValorNumerico(registrado.toString()) == 0) {
                g.CamposGravacao = {QStringLiteral("CD_FRM"), QStringLiteral("CD_CHAVE"), QStringLiteral("TIPO_PARAMETRO")};
                g.ValoresGravacao = {codigo, QLatin1Char('\'') + Chave.trimmed() + QLatin1Char('\''), QString::number(Nivel)};
                GravaRegistro(QStringLiteral("GLB_CHAVE_FRM"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp);
            }
        }
    } catch (const db::ErroBanco& e) {
        TrataErro(e.info(), true, false, false);
        // A value read before the error is kept and still counts as a good read; only an empty
        // value marks the read as failed.
        if (valor.isEmpty()) leituraFalhou = true;
    }
    // The flag tells about the value, not about the registration lookups that ran after it: a
    // caller that must not take a failed read as "no row" can see it.
    g.UltimaConsultaFalhou = leituraFalhou;
    return valor;
}

qint16 FilialDepositoAuxiliar(qint32 CdProd, qint16 CdFilial) {
    CedeVez();
    const QString tabela = QStringLiteral(
        " PRC_FILIAL_DEPOSITO d INNER JOIN PRC_FILIAL_DEPOSITO_AUXILIAR A ON D.CD_EMP        = A.CD_EMP AND"
        " d.CD_CTR_DEPO = a.CD_CTR_DEPO INNER JOIN PRC_FILIAL_DEPOSITO_AUXILIAR_EST_PROD P ON"
        " A.CD_EMP          = P.CD_EMP AND a.CD_CTR_DEPO_AUX = P.CD_CTR_DEPO_AUX");
    const QString criterio = QStringLiteral(" d.Cd_Emp =  ") + QString::number(G().CodigoEmpresa) +
                             QStringLiteral(" AND D.CD_FILIAL=  ") + QString::number(CdFilial) +
                             QStringLiteral(" AND p.CD_PROD = ") + QString::number(CdProd);
    db::Recordset rs;
    // When the join yields no result, the branch that was passed in is returned unchanged.
    if (ExecutaConsulta(rs, tabela, QStringLiteral("A.CD_FILIAL_DEPO_AUX"), criterio, QString(), BancoErp)) {
        return qint16(SemNulo(rs.campo(QStringLiteral("CD_FILIAL_DEPO_AUX"))).toInt());
    }
    return CdFilial;
}

double BuscaEstoque(qint16 CdFilial, double CdProd, qint16, qint16, qint32) {
    auto& g = G();
    try {
        // Available stock is branch stock minus pending outputs; the query parts go through the
        // shared fields of G(), so each call overwrites what they held.
        g.CamposConsulta = QStringLiteral("(QT_EST_FIL  - QT_PEND_SAI) AS QT_EST");
        g.TabelaConsulta = QStringLiteral(" UFD_BUSCA_QT_EST_PROD_PAD(") + QString::number(g.CodigoEmpresa) +
                           QLatin1Char(',') + QString::number(CdFilial) + QLatin1Char(',') + NumeroSql(CdProd) +
                           QLatin1Char(')');
        g.CriterioConsulta.clear();
        db::Recordset rs;
        if (ExecutaConsulta(rs, g.TabelaConsulta, g.CamposConsulta, g.CriterioConsulta, QString(), BancoWms, LeituraSemBloqueio)) {
            return SemNulo(rs.campo(0)).toDouble();
        }
    } catch (const db::ErroBanco& e) {
        TrataErro(e.info(), true, true, false);
    }
    // An error, after TrataErro, and a query with no result both return 0.
    return 0;
}

bool ChaveBloqueia(const QString& chave) {
    // The comparison is on text, so a value of " 1" or "1.0" does not block.
    return BuscaConfiguracao(FormularioPrincipal, chave, 0, 0) == QLatin1String("1");
}
