/*
 * Reads and writes behind the stock check. It builds the ERP stock search, reads the WMS stock and
 * the product's latest segregation or WMS adjustment, reads the import file, writes the inbound
 * order, renews WMS stock requests and undoes the newest adjustment. A false answer from
 * ExecutaConsulta can mean "no row" or "failed read", and callers tell the two apart with
 * G().UltimaConsultaFalhou right after the call. Writers share G().CamposGravacao and
 * G().ValoresGravacao, and each refills both before GravaRegistro. Writes that belong together run
 * between TransacaoTela's inicia and confirmaErpPrimeiro or desfaz, and a thrown db::ErroBanco
 * goes to TrataErro.
 */
#include "screens/conferencia_estoque.h"
#include "screens/conferencia_enderecos.h"
#include "screens/transacao_tela.h"
#include "platform/db/erro_banco.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include "shared/transacao_log.h"
#include "shared/trata_erro.h"
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>

namespace {

// The inner join keeps only movements that have a matching WMS adjustment row on all four keys, so
// leUltimoAjuste never sees any other kind of movement.
const QString ChaveAjuste = QStringLiteral("EST_PROD_IMP INNER JOIN EST_PROD_IMP_AJUSTE_WMS ON"
                                           " EST_PROD_IMP.CD_EMP = EST_PROD_IMP_AJUSTE_WMS.CD_EMP AND"
                                           " EST_PROD_IMP.CD_FILIAL = EST_PROD_IMP_AJUSTE_WMS.CD_FILIAL AND"
                                           " EST_PROD_IMP.CD_IMP = EST_PROD_IMP_AJUSTE_WMS.CD_IMP AND"
                                           " EST_PROD_IMP.CD_PROD = EST_PROD_IMP_AJUSTE_WMS.CD_PROD");
// Three markers, bound by leUltimoAjuste in the order company, branch, product.
const QString CriterioAjuste = QStringLiteral("EST_PROD_IMP.CD_EMP = ? AND EST_PROD_IMP.CD_FILIAL = ? AND EST_PROD_IMP.CD_PROD = ?");
// DT_CAD has no time: two adjustments of one day tie, and the later number is the later one.
const QString OrdemAjuste = QStringLiteral("DT_CAD DESC, EST_PROD_IMP.CD_IMP DESC");

// Turns a column value into a date and time whatever type the driver gave. A date and time is used
// as is, and a date becomes that day at midnight. Anything else is read as text in four formats in
// turn. The result is invalid when none of them reads, and callers then show the raw text or count
// the month as closed.
QDateTime comoData(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    const QString t = v.toString().trimmed();
    for (const char* formato : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(formato));
        if (d.isValid()) return d;
    }
    return {};
}

// The product's newest WMS adjustment in the branch, the columns asked (TOP 1 and the list).
bool leUltimoAjuste(db::Recordset& rs, const QString& campos, qint32 CdFilial, qint32 CdProd) {
    // The caller's field list carries the TOP 1, and with OrdemAjuste only the newest row comes
    // back. The values follow CriterioAjuste's marker order.
    return ExecutaConsulta(rs, ChaveAjuste, campos, CriterioAjuste, {qint32(G().CodigoEmpresa), CdFilial, CdProd}, OrdemAjuste,
                           BancoErp);
}

// The month of the movement's DT_CAD closed for the branch (a date that does not read counts as closed).
bool mesDoAjusteFechado(const QVariant& dtCad, qint16 CdFilial) {
    // An invalid date gives an empty text, which DataDoTexto cannot read, so Tst_Est_Fecha answers
    // closed. Tst_Est_Fecha ignores the 1 and the 0.
    return Tst_Est_Fecha(comoData(dtCad).toString(QStringLiteral("dd/MM/yyyy")), 1, 0, CdFilial);
}

}  // namespace

// Built on the address check's tables, so both screens join streets, drawers and products alike.
// The extra inner join drops products without a row in EST_PROD_EST_ARV_MERCADOLOGICA.
QString TabelaConsultaEstoque() {
    // The address check's streets, drawers and products, with their lines.
    return TabelaConsultaEnderecos() + QStringLiteral(
                                           " INNER JOIN EST_PROD_EST_ARV_MERCADOLOGICA ON"
                                           " EST_PROD.CD_EMP = EST_PROD_EST_ARV_MERCADOLOGICA.CD_EMP AND"
                                           " EST_PROD.CD_PROD = EST_PROD_EST_ARV_MERCADOLOGICA.CD_PROD");
}

QString CamposConsultaEstoque() {
    // STS comes back as an empty text in every row.
    return QStringLiteral(" EST_PROD_CPL.CD_FILIAL, EST_PROD.CD_PROD, EST_PROD.DS_PROD, EST_PROD_CPL.QT_EST, '' AS STS");
}

// The criterion grows with the filter, and parametros gets one value per marker in the same order.
// With company 1, branch 2, product 0, negative only and lines {4, 7}, it ends "... QT_EST < 0 AND
// ...LINHA IN (?,?)" with values 1, 2, 4, 7. A product of 0 or less adds no condition.
QString CriterioConsultaEstoque(qint16 CodigoEmpresa, const FiltroEstoque& f, QVariantList& parametros) {
    parametros = {qint32(CodigoEmpresa), f.filial};
    QString c = QStringLiteral(" EST_PROD_CPL.CD_EMP = ? AND EST_PROD_CPL.CD_FILIAL = ?");
    if (f.produto > 0) {
        c += QStringLiteral(" AND EST_PROD_CPL.CD_PROD = ?");
        parametros << f.produto;
    }
    if (f.negativo) c += QStringLiteral(" AND EST_PROD_CPL.QT_EST < 0");
    if (!f.linhas.isEmpty()) {
        QStringList marcas;
        for (qint32 l : f.linhas) {
            marcas << QStringLiteral("?");
            parametros << l;
        }
        c += QStringLiteral(" AND EST_PROD_EST_ARV_MERCADOLOGICA.CD_ARV_MERC_LINHA IN (") + marcas.join(QLatin1Char(',')) +
             QLatin1Char(')');
    }
    return c;
}

bool ConsultaEstoque(db::Recordset& rs, const FiltroEstoque& f) {
    QVariantList parametros;
    const QString criterio = CriterioConsultaEstoque(G().CodigoEmpresa, f, parametros);
    return ExecutaConsulta(rs, TabelaConsultaEstoque(), CamposConsultaEstoque(), criterio, parametros,
                           QStringLiteral("DS_PROD"), BancoErp, LeituraSemBloqueio, SemLimiteDeTempo);
}

// The code goes to the WMS view as text, and the sum is grouped by product. A product with no rows
// therefore returns no row at all rather than a null sum.
std::optional<double> BuscaEstoqueWms(qint32 CdProd) {
    db::Recordset rs;
    if (ExecutaConsulta(rs, QStringLiteral("V_ESTOQUE"), QStringLiteral("SUM(QUANTIDADE) AS QTDE_PROD"),
                        QStringLiteral("COD_PROD = ? GROUP BY COD_PROD"), {QString::number(CdProd)}, QString(), BancoWms))
        return ValorCampo(rs.campo(QStringLiteral("QTDE_PROD")));
    // No row and no failure means the WMS does not hold the product, which gives 0. A failed read
    // gives nothing instead.
    if (G().UltimaConsultaFalhou) return std::nullopt;
    return 0.0;
}

// The WMS segregation table is asked first. The ERP adjustment counts only when it has no row for
// the product, and it is then labelled as an adjustment instead of a user.
std::optional<UltimoSegregado> BuscaUltimoSegregado(qint32 CdProd, qint32 CdFilial) {
    db::Recordset rs;
    if (ExecutaConsulta(rs, QStringLiteral("EstoqueSegregado"), QStringLiteral("top 1 data, Usuario"),
                        QStringLiteral("codproduto = ?"), {QString::number(CdProd)}, QStringLiteral("Data Desc"), BancoWms)) {
        const QDateTime d = comoData(rs.campo(QStringLiteral("data")));
        // A date that does not parse is shown as its raw text rather than dropped.
        return UltimoSegregado{d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : rs.texto(QStringLiteral("data")),
                               rs.texto(QStringLiteral("Usuario")).trimmed()};
    }
    // A failed read stops here instead of falling through to the ERP adjustment.
    if (G().UltimaConsultaFalhou) return std::nullopt;
    if (leUltimoAjuste(rs, QStringLiteral("TOP 1 DT_CAD"), CdFilial, CdProd)) {
        const QDateTime d = comoData(rs.campo(QStringLiteral("DT_CAD")));
        return UltimoSegregado{d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : rs.texto(QStringLiteral("DT_CAD")),
                               QStringLiteral("Ajuste WMS Zelvo no ERP")};
    }
    // Same rule: a failed adjustment read must not turn into the empty answer below.
    if (G().UltimaConsultaFalhou) return std::nullopt;
    // Empty texts: neither source has anything for the product.
    return UltimoSegregado{};
}

QDate DataDoTexto(const QString& Texto) {
    // Only the first ten characters are read, so a dd/MM/yyyy text followed by a time reads as its
    // date alone.
    return QDate::fromString(Texto.trimmed().left(10), QStringLiteral("dd/MM/yyyy"));
}

// The month counts as closed when EST_FECHA has a row for the company, the branch, and the year
// and month of the date. The two int arguments are not used.
bool Tst_Est_Fecha(const QString& Data, int, int, qint32 CD_FILIAL) {
    const QDate d = DataDoTexto(Data);
    // An unreadable date counts as closed, so nothing is undone on a guess.
    if (!d.isValid()) return true;
    db::Recordset rs;
    if (ExecutaConsulta(rs, QStringLiteral("EST_FECHA"), QStringLiteral("TOP 1 EST_FECHA.MES_FECHA"),
                        QStringLiteral("EST_FECHA.CD_EMP = ? AND EST_FECHA.CD_FILIAL = ? AND EST_FECHA.ANO_FECHA = ?"
                                       " AND EST_FECHA.MES_FECHA = ?"),
                        {qint32(G().CodigoEmpresa), CD_FILIAL, d.year(), d.month()}, QString(), BancoErp))
        return true;
    // No row means open, unless the read failed, which also counts as closed.
    return G().UltimaConsultaFalhou;
}

QString TextoEstoque(double Valor) {
    QLocale local;
    // Without group separators the text stays one number that EstoqueDoTexto reads back in the
    // same locale.
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    // 15 significant digits: a sum of decimals read back as its own value, not as 6.9999999999.
    return local.toString(Valor == 0 ? 0.0 : Valor, 'g', 15);  // -0 reads as 0
}

// The system locale is tried first, since TextoEstoque writes in it; text it rejects goes to
// ValorNumerico.
double EstoqueDoTexto(const QString& Texto) {
    QLocale local;
    bool ok = false;
    const double v = local.toDouble(Texto.trimmed(), &ok);
    return ok ? v : ValorNumerico(Texto);
}

bool CodigoNumerico(const QString& Texto) {
    const QString t = Texto.trimmed();
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

ArquivoImportacao LeArquivoImportacao(const QString& Caminho, int Limite) {
    ArquivoImportacao a;
    QFile f(Caminho);
    // An empty path, a missing file or one that will not open all keep the default state
    // NaoEncontrado.
    if (Caminho.trimmed().isEmpty() || !f.exists() || !f.open(QIODevice::ReadOnly)) return a;
    // A line is a few dozen bytes: more than a megabyte a line allowed is no import file.
    const QByteArray bytes = f.read(qint64(Limite + 1) * 1024 + 4);
    // A zero byte, as in binary or UTF-16 files, makes the file not text.
    if (bytes.contains('\0')) {
        a.estado = ArquivoImportacao::NaoTexto;
        return a;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    // Any invalid UTF-8 sequence turns the whole buffer into Latin-1, which maps every byte, so
    // decoding always yields text.
    if (utf8.hasError()) texto = QString::fromLatin1(bytes);
    // Without this, a leading BOM would stick to the first code.
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    if (texto.isEmpty()) {
        a.estado = ArquivoImportacao::Vazio;
        return a;
    }
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only one final line break is dropped. A second one leaves an empty last line, which then
    // fails the two-field check.
    if (texto.endsWith(u'\n')) texto.chop(1);
    a.linhas = texto.split(u'\n');
    // Too many lines and bytes left unread are both Excesso. The lines are cleared so nothing
    // partial is used.
    if (a.linhas.size() > Limite || f.size() > bytes.size()) {
        a.linhas.clear();
        a.estado = ArquivoImportacao::Excesso;
        return a;
    }
    for (int i = 0; i < a.linhas.size(); ++i) {
        const QStringList campos = a.linhas[i].split(u';');
        // Each line needs exactly one ";". "123;Café" passes, while "123" or "123;A;B" stop at
        // that line, numbered from 1, and the codes are cleared.
        if (campos.size() != 2) {
            a.estado = ArquivoImportacao::FormatoIncorreto;
            a.linhaErrada = i + 1;
            a.codigos.clear();
            return a;
        }
        a.codigos << campos[0].trimmed();
    }
    a.estado = ArquivoImportacao::Lido;
    return a;
}

QString MensagemArquivoImportacao(const ArquivoImportacao& a) {
    switch (a.estado) {
    // An empty text tells the caller the file can be imported.
    case ArquivoImportacao::Lido: return {};
    case ArquivoImportacao::NaoEncontrado: return QStringLiteral("Arquivo não encontrado.");
    case ArquivoImportacao::Vazio: return QStringLiteral("Arquivo de importação vazio.");
    case ArquivoImportacao::FormatoIncorreto: return QStringLiteral("Formato do arquivo incorreto");
    case ArquivoImportacao::Excesso:
        // The message shows the constant, grouped by the system locale, even when the reader was
        // called with another Limite.
        return QStringLiteral("Arquivo de importação com mais de %1 linhas.").arg(QLocale().toString(LimiteLinhasImportacao));
    case ArquivoImportacao::NaoTexto: return QStringLiteral("Arquivo de importação não é um arquivo texto.");
    }
    return {};
}

bool GravaCabecalhoOrdemEntrada(qint32& CD_CTR) {
    auto& g = G();
    // The next CD_CTR is taken from the table itself, inside the caller's transaction.
    CD_CTR = qint32(ValorNumerico(ProximoCodigo(QStringLiteral("EST_WMS_ENT_VORTELO"), QStringLiteral("CD_CTR"), QString(), BancoErp)));
    // Each writer overwrites these shared lists, so they hold this header only until the next
    // write.
    g.CamposGravacao = {QStringLiteral("CD_CTR"), QStringLiteral("DT_CAD"), QStringLiteral("CD_USU")};
    // CD_USU is written as 1 for every order.
    g.ValoresGravacao = {QString::number(CD_CTR), DataSQL(), QStringLiteral("1")};
    return GravaRegistro(QStringLiteral("EST_WMS_ENT_VORTELO"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp);
}

bool GravaItemOrdemEntrada(qint32 CD_CTR, qint16 CdFilial, qint32 CdProd, double Quantidade) {
    auto& g = G();
    g.CamposGravacao = {QStringLiteral("CD_CTR"), QStringLiteral("CD_EMP"), QStringLiteral("CD_FILIAL"), QStringLiteral("CD_PROD"),
                        QStringLiteral("QTDE_PROD")};
    g.ValoresGravacao = {QString::number(CD_CTR), QString::number(g.CodigoEmpresa), QString::number(CdFilial),
                         QString::number(CdProd), NumeroSql(Quantidade)};
    return GravaRegistro(QStringLiteral("EST_WMS_ENT_VORTELO_IT"), g.CamposGravacao, g.ValoresGravacao, false, BancoErp);
}

bool GeraOrdemEntradaWms(qint32& CD_CTR, qint16 CdFilial, const QVector<ItemOrdemEntrada>& Itens) {
    // The header goes first, then the items in list order, and the first failure stops. What was
    // already written is left for the caller to roll back, and CD_CTR is set even then.
    if (!GravaCabecalhoOrdemEntrada(CD_CTR)) return false;
    for (const auto& i : Itens)
        if (!GravaItemOrdemEntrada(CD_CTR, CdFilial, i.CdProd, i.Quantidade)) return false;
    return true;
}

bool ExecutaInclusaoPedidoEntrada(qint32 CD_CTR) {
    // ExecutaComando's result is not examined, and the function always returns true. Only a thrown
    // error can keep GravaOrdemEntrada from committing.
    ExecutaComando(QStringLiteral("EXECUTE P_INCLUI_PEDIDO_ENTRADA_VORTELO ") + QString::number(CD_CTR), BancoErp);
    return true;
}

bool GravaOrdemEntrada(qint16 CdFilial, const QVector<ItemOrdemEntrada>& Itens) {
    TransacaoTela t(true, false);
    try {
        t.inicia();
        qint32 ctr = 0;
        // The procedure runs only after the header and every item are written in the same
        // transaction, so it sees the whole order.
        if (GeraOrdemEntradaWms(ctr, CdFilial, Itens) && ExecutaInclusaoPedidoEntrada(ctr)) {
            t.confirmaErpPrimeiro();
            return true;
        }
        // A step that answered false rolls back the header and items, and the operator is told.
        t.desfaz();
        MsgTransacaoNaoEfetuada();
        return false;
    } catch (const db::ErroBanco& e) {
        // Rolled back here: the policy, asked to, would roll back with no transaction open after a
        // failed begin or a lost link, and end the program.
        t.desfaz();
        TrataErro(e.info(), true, false, false);
        return false;
    }
}

bool RenovaPedidoEstoque(qint32 CdProd) {
    auto& g = G();
    const QString codigo = QString::number(CdProd);
    TransacaoTela t(false, true);  // a failure raised leaves it rolled back
    t.inicia();
    // A delete that fails is a failure: the old request would stay beside the new one.
    if (!ExcluiRegistro(QStringLiteral("EstoqueIntegracao"), QStringLiteral("CODPRODUTO=") + codigo, false, BancoWms)) return false;
    g.CamposGravacao = {QStringLiteral("CODPRODUTO")};
    g.ValoresGravacao = {codigo};
    // The new row carries only the product code.
    if (!GravaRegistro(QStringLiteral("EstoqueIntegracao"), g.CamposGravacao, g.ValoresGravacao, false, BancoWms)) return false;
    // The commit happens only after both the delete and the insert succeeded.
    t.confirmaErpPrimeiro();
    return true;
}

bool IgualaEstoqueWms(const QVector<qint32>& Produtos, const std::function<void(int)>& aposProduto) {
    try {
        for (int i = 0; i < Produtos.size(); ++i) {
            // A code of 0 is skipped but still reaches aposProduto, so the callback's index
            // follows the list position.
            if (Produtos[i] != 0 && !RenovaPedidoEstoque(Produtos[i])) {
                MsgTransacaoNaoEfetuada();
                return false;
            }
            // Runs after each product that did not fail, with its index, and never for the one
            // that failed.
            if (aposProduto) aposProduto(i);
        }
        return true;
    } catch (const db::ErroBanco& e) {
        // A thrown error ends the loop. Products renewed before it stay committed, since each
        // renewal commits its own transaction.
        TrataErro(e.info(), true, false, false);
        return false;
    }
}

QString ValorEstornoEstoque(double QtImp) {
    // The sign is turned, so QT_IMP 5 lowers QT_EST by 5 and -3 raises it by 3.
    return QStringLiteral("QT_EST + ") + NumeroSql(-QtImp);
}

bool AjusteDesfazivel(qint16 CdFilial, qint32 CdProd) {
    db::Recordset rs;
    // False when there is no adjustment, when the read failed, or when its month is closed. The
    // month is read only when a row came back.
    return leUltimoAjuste(rs, QStringLiteral("TOP 1 EST_PROD_IMP.DT_CAD"), CdFilial, CdProd) &&
           !mesDoAjusteFechado(rs.campo(QStringLiteral("DT_CAD")), CdFilial);
}

ResultadoDesfazAjuste DesfazUltimoAjuste(qint16 CdFilial, qint32 CdProd) {
    db::Recordset rs;
    // Read before any transaction opens. When no row comes back, the failure flag decides between
    // NaoEfetuado and SemAjuste.
    if (!leUltimoAjuste(rs, QStringLiteral("TOP 1 EST_PROD_IMP.CD_IMP,QT_IMP,EST_PROD_IMP.DT_CAD"), CdFilial, CdProd))
        return G().UltimaConsultaFalhou ? ResultadoDesfazAjuste::NaoEfetuado : ResultadoDesfazAjuste::SemAjuste;
    TransacaoTela t(true, false);
    try {
        // Both values are taken before inicia, so the transaction holds only the month check and
        // the two writes.
        const QString cdImp = CampoNumeroSql(SemNulo(rs.campo(QStringLiteral("CD_IMP"))));
        const double qtImp = ValorCampo(SemNulo(rs.campo(QStringLiteral("QT_IMP"))));
        // The company the movement was found in: a fixed company 1 would take back another's.
        const QString chave = QStringLiteral("CD_EMP = ") + QString::number(G().CodigoEmpresa) +
                              QStringLiteral(" AND CD_FILIAL = ") + QString::number(CdFilial) +
                              QStringLiteral(" AND CD_PROD = ") + QString::number(CdProd);
        t.inicia();
        // The menu judged the month when it opened; it may have closed since.
        if (mesDoAjusteFechado(rs.campo(QStringLiteral("DT_CAD")), CdFilial)) {
            t.desfaz();
            // A failed read of the month was reported already: nothing more to say.
            if (G().UltimaConsultaFalhou) return ResultadoDesfazAjuste::NaoEfetuado;
            MsgAdvertencia(QStringLiteral("Mês de estoque fechado para a filial: o ajuste não foi excluído."));
            return ResultadoDesfazAjuste::Recusado;
        }
        // Delete first, then the stock update. The && keeps the update from running when the
        // delete failed, and the two are committed or rolled back together.
        if (ExcluiRegistro(QStringLiteral("EST_PROD_IMP"), chave + QStringLiteral(" AND CD_IMP = ") + cdImp, false, BancoErp) &&
            AlteraRegistro(QStringLiteral("EST_PROD_CPL"), {QStringLiteral("QT_EST")}, {ValorEstornoEstoque(qtImp)}, chave, false,
                           BancoErp)) {
            t.confirmaErpPrimeiro();
            return ResultadoDesfazAjuste::Desfeito;
        }
        t.desfaz();
        MsgTransacaoNaoEfetuada();
        return ResultadoDesfazAjuste::NaoEfetuado;
    } catch (const db::ErroBanco& e) {
        t.desfaz();
        TrataErro(e.info(), true, false, false);
        return ResultadoDesfazAjuste::NaoEfetuado;
    }
}
