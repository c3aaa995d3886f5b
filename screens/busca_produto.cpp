/*
 * Turns a typed text into candidate product codes of the current company in the ERP database. The
 * mode is the company's IGN_CD_PROD_INT flag, or the INI integer when that flag is 0. Mode 1 looks
 * for an EAN-13 barcode and then for an exact product code. Other modes match PLU_PROD. Codes
 * found by a later query are added only when not yet listed, and a placeholder candidate stands in
 * when nothing matches.
 */
#include "screens/busca_produto.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include <QLocale>

namespace {

QString criterioEmpresa() { return QStringLiteral("CD_EMP = ") + QString::number(G().CodigoEmpresa); }

// A linear scan by Cd_Prod.
bool listado(const CandidatosProduto& lista, const QString& codigo) {
    for (const auto& c : lista)
        if (c.Cd_Prod == codigo) return true;
    return false;
}

CandidatoProduto candidato(const QString& codigo, qint32 eanCaixaFechada = 0) {
    CandidatoProduto c;
    c.Cd_Prod = codigo;
    c.EanCaixaFechada = eanCaixaFechada;
    return c;
}

// Codes of the products a query found that are not listed yet.
void acrescentaNovos(CandidatosProduto& lista, db::Recordset& rs) {
    for (; !rs.eof(); rs.moveProximo()) {
        const QString codigo = rs.texto(QStringLiteral("CD_PROD"));
        if (!listado(lista, codigo)) lista << candidato(codigo);
    }
}

// A text SQL Server can compare with the integer CD_PROD: digits (a sign before them) within 32 bits.
// Beyond the range, or with decimals or an exponent, the comparison is a conversion error there, and
// such a text is no product code anyway.
bool podeSerCodigo(const QString& texto) {
    // toInt fails on decimals, an exponent or a value outside qint32, e.g. "2147483648".
    bool ok = false;
    texto.toInt(&ok);
    return ok;
}

}  // namespace

qint32 IgnoraCodigoInterno() {
    const QVariant v = BuscaValorCampo(QStringLiteral("PRC_EMP"), QStringLiteral("IGN_CD_PROD_INT"),
                                       QStringLiteral("CD_EMP = ") + QString::number(G().CodigoEmpresa), BancoErp);
    return qint32(ValorNumerico(v.toString()));
}

bool ValidaEAN13(const QString& Codigo) {
    // A text longer than 13 characters is checked by its first twelve and its last character; the
    // ones in between are not read.
    if (Codigo.size() < 13) return false;
    int soma = 0;
    // Even positions weigh 1 and odd ones 3; "000000000001" sums to 1 × 3 = 3, so the check digit
    // is (10 − 3) % 10 = 7.
    for (int i = 0; i < 12; ++i) {
        const QChar c = Codigo.at(i);
        if (c < u'0' || c > u'9') return false;
        soma += (c.unicode() - u'0') * (i % 2 ? 3 : 1);
    }
    const QChar ultimo = Codigo.back();
    if (ultimo < u'0' || ultimo > u'9') return false;
    // The outer % 10 makes a sum that is a multiple of 10 require the check digit 0.
    return ultimo.unicode() - u'0' == (10 - soma % 10) % 10;
}

CandidatosProduto BuscaProdutoPorCodigo(const QString& Texto) {
    CandidatosProduto lista;
    qint32 modo = IgnoraCodigoInterno();
    // Only a zero flag defers to the INI setting.
    if (modo == 0) modo = LeOutrosParametrosInteiro(QStringLiteral("Pesquisar Por PLU"));
    const QString semBrancos = Texto.trimmed();

    if (modo == 1) {
        // The blanks go before the padding: " 123" is the same code as "123".
        const QString barra = semBrancos.size() < 13 ? semBrancos.rightJustified(13, u'0') : semBrancos;
        if (ValidaEAN13(barra)) {
            db::Recordset rs;
            ExecutaConsulta(rs, QStringLiteral("EST_PROD_CD_BARRA"),
                            QStringLiteral("CD_PROD, ISNULL(EAN_CAIXA_FECHADA,0) AS EAN_CAIXA_FECHADA"),
                            criterioEmpresa() + QStringLiteral(" AND CD_BARRA = ?"), {barra}, {}, BancoErp,
                            LeituraSemBloqueio, SemLimiteDeTempo);
            // Every barcode row adds a candidate, with no check for a code already listed.
            for (; !rs.eof(); rs.moveProximo())
                lista << candidato(rs.texto(QStringLiteral("CD_PROD")),
                                   Inteiro32Campo(rs.campo(QStringLiteral("EAN_CAIXA_FECHADA"))));
        }
        if (EhNumerico(semBrancos) && podeSerCodigo(semBrancos)) {
            db::Recordset rs;
            ExecutaConsulta(rs, QStringLiteral("EST_PROD"), QStringLiteral("CD_PROD"),
                            criterioEmpresa() + QStringLiteral(" AND CD_PROD = ?"), {semBrancos}, {}, BancoErp,
                            LeituraSemBloqueio, SemLimiteDeTempo);
            acrescentaNovos(lista, rs);
        }
        // The placeholder comes from the typed text as given, not the trimmed one.
        if (lista.isEmpty()) lista << candidato(EsquerdaTexto(Texto, 20));
    } else if (!semBrancos.isEmpty()) {
        // A typed 00012 looks for the PLU 12.
        db::Recordset rs;
        // The value passed goes through ValorNumerico and NumeroSql. A blank text outside mode 1
        // skips this query and returns an empty list.
        ExecutaConsulta(rs, QStringLiteral("EST_PROD"), QStringLiteral("CD_PROD"),
                        criterioEmpresa() + QStringLiteral(" AND PLU_PROD LIKE ?"), {NumeroSql(ValorNumerico(semBrancos))},
                        {}, BancoErp, LeituraSemBloqueio, SemLimiteDeTempo);
        acrescentaNovos(lista, rs);
        if (lista.isEmpty()) lista << candidato(QStringLiteral("0"));
    }
    return lista;
}

QString FormatoPadrao(double Valor) {
    QLocale local;
    // Group separators are turned on in the default locale, e.g. 1234.5 in an English locale gives
    // "1,234.50".
    local.setNumberOptions(local.numberOptions() & ~QLocale::OmitGroupSeparator);
    return local.toString(Valor, 'f', 2);
}
