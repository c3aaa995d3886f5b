/*
 * Posts a received lot into the WMS stock at the reserved location and builds the criteria of the
 * inbound screen's two searches. The posting looks up the location's address type, then the lot's
 * dates in the ERP, then the existing stock row, and either adds to that row or inserts one. Any
 * failed lookup stops it with false before anything is written. IntegraEstoqueProdutoWms wraps the
 * posting in one screen transaction and commits it, rolls it back, or reports the error.
 */
#include "screens/estoque_nota_entrada.h"
#include "screens/transacao_tela.h"
#include "shared/estado.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include "shared/transacao_log.h"
#include "shared/trata_erro.h"
#include <QDate>
#include <QDateTime>
#include <cmath>

namespace {

// A date as the ERP gives it (a date value or ISO text); invalid when null.
QDate comoData(const QVariant& v) {
    if (v.isNull()) return {};
    // Values already typed as date-time or date are used directly; only other types go through the
    // text formats.
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    const QString s = v.toString().trimmed();
    // Formats are tried in this order and the first valid result wins; text matching none gives an
    // invalid date, which the callers treat as missing.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd", "dd/MM/yyyy"}) {
        // The date-time parse sees the text cut to the format's length plus two characters, while
        // the date-only parse sees the whole text.
        const QDateTime d = QDateTime::fromString(s.left(QString::fromLatin1(f).size() + 2), QString::fromLatin1(f));
        if (d.isValid()) return d.date();
        const QDate so = QDate::fromString(s, QString::fromLatin1(f));
        if (so.isValid()) return so;
    }
    return {};
}

QString textoData(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Lot criterion in the ERP, with the company fixed at 1 and the lot quoted by TextoSql.
QString criterioLote(qint32 CodProd, const QString& Lote, qint32 Filial) {
    return QStringLiteral("CD_EMP = 1 AND CD_FILIAL = ") + QString::number(Filial) + QStringLiteral(" AND CD_PROD = ") +
           QString::number(CodProd) + QStringLiteral(" AND NR_LOTE = ") + TextoSql(Lote);
}

}  // namespace

QString CriterioEntWms(bool PorPedido, double Numero) {
    // The number is rounded before padding: 123.6 gives "000124".
    return (PorPedido ? QStringLiteral("PEDIDO = '") : QStringLiteral("Documento = '")) + NumeroComZeros(qRound64(Numero), 6) +
           QLatin1Char('\'');
}

QString CriterioEstoqueProduto(const QString& CdProd) {
    return QStringLiteral("COD_PROD = '") + NumeroSql(ValorNumerico(CdProd)) + QLatin1Char('\'');
}

bool BuscaDatasLote(qint32 CodProd, const QString& Lote, qint32 FilialDeposito, QString& DtFabricacao,
                    QString& DtValidade) {
    // Today's date is the first ten characters of DataSQL's answer, read as dd/MM/yyyy.
    const QDate hoje = QDate::fromString(DataSQL(std::nullopt, 1).left(10), QStringLiteral("dd/MM/yyyy"));
    db::Recordset rs;
    bool achou = ExecutaConsulta(rs, QStringLiteral("EST_PROD_CPL_LOTE"), QStringLiteral("DT_VALID, DT_FABR"),
                                 criterioLote(CodProd, Lote, FilialDeposito), QString(), BancoErp);
    if (G().UltimaConsultaFalhou) return false;
    // The "ND" lot is read only when the lot itself has no row, and a failure of that query also
    // stops with false.
    if (!achou) {
        achou = ExecutaConsulta(rs, QStringLiteral("EST_PROD_CPL_LOTE"), QStringLiteral("DT_VALID, DT_FABR"),
                                criterioLote(CodProd, QStringLiteral("ND"), FilialDeposito), QString(), BancoErp);
        if (G().UltimaConsultaFalhou) return false;
    }
    QDate fabricacao, validade;
    if (achou) {
        fabricacao = comoData(rs.campo(QStringLiteral("DT_FABR")));
        validade = comoData(rs.campo(QStringLiteral("DT_VALID")));
    }
    // Each date defaults on its own: a found row with a null DT_VALID keeps its fabrication date
    // and takes a validity twelve months from today.
    if (!fabricacao.isValid()) fabricacao = hoje.addMonths(-2);
    if (!validade.isValid()) validade = hoje.addMonths(12);
    DtFabricacao = textoData(fabricacao);
    DtValidade = textoData(validade);
    return true;
}

bool LancaEstoqueProdutoWms(qint32 CodProd, const QString& Lote, double Quantidade, qint32 FilialDeposito) {
    // The lot is trimmed once, so the dates, the existence check and the written row all use the
    // same text.
    const QString lote = Lote.trimmed();
    const QString codigo = QString::number(CodProd);

    // A failed lookup is no answer: an address type, dates or a stock row taken as "none" would
    // write a wrong row, or a second one that doubles the lot.
    const QVariant tipo = BuscaValorCampo(QStringLiteral("Endereco"), QStringLiteral("COD_TIPO"),
                                          QStringLiteral("LOCALIZACAO = '") + LocalizacaoReservada + QLatin1Char('\''), BancoWms);
    if (G().UltimaConsultaFalhou) return false;
    QString fabricacao, validade;
    // All lookups come before any write, so a failure leaves nothing written.
    if (!BuscaDatasLote(CodProd, lote, FilialDeposito, fabricacao, validade)) return false;

    const QString criterio = QStringLiteral("COD_PROD = '") + codigo + QLatin1Char('\'') + QStringLiteral(" AND LOTE = ") +
                             TextoSql(lote) + QStringLiteral(" AND LOCALIZACAO = '") + LocalizacaoReservada + QLatin1Char('\'');
    db::Recordset rs;
    const bool existe = ExecutaConsulta(rs, QStringLiteral("ESTOQUE"), QStringLiteral("QUANTIDADE"), criterio, QString(), BancoWms);
    if (G().UltimaConsultaFalhou) return false;

    // The update adds on the server through the expression QUANTIDADE + quantity, with the same
    // criterion the existence check matched: 5 in stock plus 3 received gives 8.
    if (existe)
        return AlteraRegistro(QStringLiteral("ESTOQUE"), {QStringLiteral("QUANTIDADE"), QStringLiteral("USUARIO")},
                              {QStringLiteral("QUANTIDADE + ") + NumeroSql(Quantidade), QStringLiteral("'ERP'")}, criterio, false,
                              BancoWms);

    // The dates come back as dd/MM/yyyy texts and are parsed back into dates for DataSQL.
    const QString dtFab = DataSQL(QVariant(QDate::fromString(fabricacao, QStringLiteral("dd/MM/yyyy"))));
    const QString dtVal = DataSQL(QVariant(QDate::fromString(validade, QStringLiteral("dd/MM/yyyy"))));
    const QString entrada = DataSQL(std::nullopt, 0, true);
    // A location with no address type passes an empty text for COD_TIPO; LOTE_VEZ starts at 0 and
    // the entry moment comes from DataSQL.
    return GravaRegistro(QStringLiteral("ESTOQUE"),
                         {QStringLiteral("COD_PROD"), QStringLiteral("LOTE"), QStringLiteral("LOCALIZACAO"), QStringLiteral("COD_TIPO"),
                          QStringLiteral("QUANTIDADE"), QStringLiteral("DTFAB"), QStringLiteral("DTVENCTO"), QStringLiteral("LOTE_VEZ"),
                          QStringLiteral("Data_e"), QStringLiteral("Usuario")},
                         {QLatin1Char('\'') + codigo + QLatin1Char('\''), TextoSql(lote), QLatin1Char('\'') + LocalizacaoReservada + QLatin1Char('\''),
                          tipo.isNull() ? QString() : NumeroSql(ValorCampo(tipo)), NumeroSql(Quantidade), dtFab, dtVal,
                          QStringLiteral("0"), entrada, QStringLiteral("'ERP'")},
                         false, BancoWms);
}

ResultadoLancamento IntegraEstoqueProdutoWms(qint32 CodProd, const QString& Lote, double Quantidade, qint32 FilialDeposito) {
    TransacaoTela t(false, true);
    try {
        t.inicia();
        // Any false from the posting, a failed lookup included, rolls back and shows the not-done
        // message.
        if (LancaEstoqueProdutoWms(CodProd, Lote, Quantidade, FilialDeposito)) {
            t.confirmaErpPrimeiro();
            return ResultadoLancamento::Gravado;
        }
        t.desfaz();
        MsgTransacaoNaoEfetuada();
        return ResultadoLancamento::NaoEfetuado;
    } catch (const db::ErroBanco& e) {
        t.desfaz();
        TrataErro(e.info(), true, false, false);
        return ResultadoLancamento::Erro;
    }
}
