/*
 * Builds each SQL statement from table, column, value and criterion pieces and records it in
 * G().UltimoSQL before running it. The statement goes to the ERP or WMS connection that
 * ConexaoPorFlag picks from UsaWms. Text forms paste caller-formatted values into the statement,
 * while bound forms pass them behind ? markers. Several routines set the ERP timeout to 0, and
 * only ExecutaConsulta sets timeouts back to 60. DataSQL writes G().FormatoData, which formataData
 * reads.
 */
#include "shared/rotinas_sql.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/relogio.h"
#include "shared/trata_erro.h"
#include "shared/texto.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QVarLengthArray>

namespace {

// A statement built of parts in one allocation: each routine builds one per call, many per row.
inline qsizetype tamanhoParte(const QString& s) { return s.size(); }
inline qsizetype tamanhoParte(QStringView s) { return s.size(); }
inline qsizetype tamanhoParte(QChar) { return 1; }
// The fold adds up every part's size so the result is allocated once, then appends the parts left
// to right.
template <typename... Partes>
QString junta(const Partes&... partes) {
    QString r;
    r.reserve((tamanhoParte(partes) + ...));
    (r.append(partes), ...);
    return r;
}

// Qt's lower case looks every character up in the Unicode tables; a statement is nearly always ASCII.
QString minusculas(const QString& s) {
    qsizetype i = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80) return s.toLower();
        if (c >= u'A' && c <= u'Z') break;
    }
    if (i == s.size()) return s;
    QString r = s;
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    for (; i < r.size(); ++i) {
        if (d[i] >= 0x80) return s.toLower();
        if (d[i] >= u'A' && d[i] <= u'Z') d[i] = char16_t(d[i] + (u'a' - u'A'));
    }
    return r;
}

// "", "''", "##", "NULL" and nulls stand for "no value": the column is left to its default.
bool semValor(const QString& s) {
    return s.isEmpty() || s == QLatin1String("''") || s == QLatin1String("##") || s == QLatin1String("NULL");
}

// Raises 9999 when the statement left entries on the connection's error list.
void verificaListaErros(const db::Conexao& c) {
    if (!c.erros().isEmpty()) throw db::ErroBanco(ErroListaConexao, OrigemErroBanco, c.erros().first().descricao);
}

db::Conexao& erp() { return G().ConexaoERP(); }

// UPDATE and DELETE: every failure is a False result; on the ERP so is a non-empty error list.
bool executaAlteracao(const QString& sql, int UsaWms) {
    G().UltimoSQL = sql;
    try {
        db::Conexao& c = ConexaoPorFlag(UsaWms);
        c.executa(sql);
        if (!UsaWms) verificaListaErros(c);
    } catch (const db::ErroBanco&) {
        return false;
    }
    return true;
}

QDateTime comoDataHora(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    // Formats are tried in order and the first valid reading wins; text matching none, an empty
    // value included, is error 13.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd",
                          "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"}) {
        const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    throw db::ErroBanco(13, QStringLiteral("Vortelo"), QStringLiteral("Type mismatch"));
}

// MM/dd/yyyy[ HH:mm:ss], written by hand: QDateTime::toString reads its format anew on every call,
// and the sendings format three dates a row.
QString formataData(const QDateTime& d) {
    // Only "hh" in G().FormatoData decides whether the time is written, not the value itself:
    // "mm/dd/yyyy hh:mm:ss" gives nineteen characters, "mm/dd/yyyy" ten.
    const bool comHora = G().FormatoData.contains(QLatin1String("hh"));
    const QDate a = d.date();
    char16_t t[19];
    auto poe = [&t](int pos, int valor, int digitos) {
        // Digits go right to left with zero padding: month 3 in two places gives "03".
        for (int i = digitos - 1; i >= 0; --i, valor /= 10) t[pos + i] = char16_t(u'0' + valor % 10);
    };
    // A year outside 0 to 9999 does not fit the four fixed places, so Qt formats it instead.
    if (a.year() < 0 || a.year() > 9999) return d.toString(comHora ? QStringLiteral("MM/dd/yyyy HH:mm:ss") : QStringLiteral("MM/dd/yyyy"));
    poe(0, a.month(), 2);
    t[2] = u'/';
    poe(3, a.day(), 2);
    t[5] = u'/';
    poe(6, a.year(), 4);
    if (!comHora) return QString(reinterpret_cast<const QChar*>(t), 10);
    const QTime h = d.time();
    t[10] = u' ';
    poe(11, h.hour(), 2);
    t[13] = u':';
    poe(14, h.minute(), 2);
    t[16] = u':';
    poe(17, h.second(), 2);
    return QString(reinterpret_cast<const QChar*>(t), 19);
}

}  // namespace

QString TextoInsert(const QString& Tabela, const QVariantList& Colunas, const QVariantList& Valores) {
    // Built in one buffer: the sendings write one of these per row.
    QVarLengthArray<QString, 24> nomes, textos;
    // 24 covers "Insert Into " (12), the opening parenthesis, ") Values (" and the closing one
    // (12). Each kept column adds its name, its value and two commas.
    qsizetype tamanho = Tabela.size() + 24;
    for (qsizetype i = 0; i < Colunas.size(); ++i) {
        QString valor = i < Valores.size() ? Valores.at(i).toString() : QString();
        // The first column is always kept. Columns A, B, C with values 1, NULL, 3 give "Insert
        // Into T(A,C) Values (1,3)". Values go in as written, and missing ones count as empty.
        if (i > 0 && semValor(valor)) continue;
        nomes.append(Colunas.at(i).toString());
        tamanho += nomes.back().size() + valor.size() + 2;
        textos.append(std::move(valor));
    }
    QString sql;
    sql.reserve(tamanho);
    sql.append(u"Insert Into ").append(Tabela).append(QLatin1Char('('));
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        if (i) sql.append(QLatin1Char(','));
        sql.append(nomes[i]);
    }
    sql.append(u") Values (");
    for (qsizetype i = 0; i < textos.size(); ++i) {
        if (i) sql.append(QLatin1Char(','));
        sql.append(textos[i]);
    }
    sql.append(QLatin1Char(')'));
    return sql;
}

namespace {
bool gravaTexto(const QString& sql, const QVariantList& parametros, int UsaWms) {
    G().UltimoSQL = sql;
    // The ERP timeout is cleared even when WMS runs the insert. The error list is checked on
    // either connection, and errors reach the caller, so the only value returned is true.
    erp().defineTempoLimite(0);
    db::Conexao& c = ConexaoPorFlag(UsaWms);
    c.executa(sql, parametros);
    verificaListaErros(c);
    return true;
}
}  // namespace

bool GravaRegistro(const QString& Tabela, const QVariantList& Colunas, const QVariantList& Valores, bool, int UsaWms) {
    return gravaTexto(TextoInsert(Tabela, Colunas, Valores), {}, UsaWms);
}

bool GravaRegistro(const QString& Tabela, const QStringList& Colunas, const QVariantList& Valores, int UsaWms) {
    QStringList nomes, marcas;
    QVariantList valores;
    for (int i = 0; i < Colunas.size(); ++i) {
        const QVariant v = Valores.value(i);
        // value(i) is null past the end of Valores, so missing values are skipped like nulls,
        // except for the first column.
        if (i > 0 && v.isNull()) continue;
        nomes << Colunas[i];
        marcas << QStringLiteral("?");
        valores << v;
    }
    return gravaTexto(QStringLiteral("Insert Into ") + Tabela + QLatin1Char('(') + nomes.join(QLatin1Char(',')) +
                          QStringLiteral(") Values (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                      valores, UsaWms);
}

QString TextoLiteralLike(const QString& Texto) {
    QString r;
    r.reserve(Texto.size() + 4);
    for (const QChar c : Texto) {
        // 50%_a becomes 50\%\_a, for use with EscapeLike.
        if (c == u'\\' || c == u'%' || c == u'_' || c == u'[') r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

void ExecutaComando(const QString& Sql, int UsaWms) {
    G().UltimoSQL = Sql;
    ConexaoPorFlag(UsaWms).executa(Sql);
}

bool GravaRegistrosLote(const QString& Tabela, const QStringList& Colunas, const QStringList& Linhas, int UsaWms) {
    const QString cabeca = QStringLiteral("Insert Into ") + Tabela + QLatin1Char('(') + Colunas.join(QLatin1Char(',')) +
                           QStringLiteral(") ");
    // A setting below 1 means one row per statement.
    const int porLote = std::max<int>(1, G().LinhasPorInsert);
    QString lote;
    int contagem = 0;
    auto descarrega = [&] {
        QString texto = lote.trimmed();
        if (texto.endsWith(QLatin1Char(','))) texto.chop(1);
        G().UltimoSQL = cabeca + QStringLiteral(" Values ") + texto;
        db::Conexao& c = ConexaoPorFlag(UsaWms);
        // A batch of only empty rows sends nothing, yet on the ERP the error list is still
        // checked.
        if (!texto.isEmpty()) c.executa(G().UltimoSQL);
        if (!UsaWms) verificaListaErros(c);
        lote.clear();
        contagem = 0;
    };
    try {
        for (const QString& linha : Linhas) {
            ++contagem;
            // Empty rows still count toward the batch size. With two per batch and rows a, b, c,
            // one statement carries a and b joined by a comma and CRLF, and a second carries c.
            if (!linha.isEmpty()) lote += lote.isEmpty() ? linha : QLatin1Char(',') + CRLF + linha;
            if (contagem >= porLote) descarrega();
        }
        if (contagem > 0) descarrega();
    } catch (const db::ErroBanco&) {
        return false;
    }
    return true;
}

QString ProximoCodigo(const QString& Tabela, const QString& Campo, const QString& Criterio, int UsaWms) {
    erp().defineTempoLimite(0);
    CedeVez();
    G().UltimoSQL = Criterio.isEmpty() ? junta(u"SELECT Max(", Campo, u") as ultcod FROM ", Tabela)
                                       : junta(u"SELECT Max(", Campo, u") as ultcod FROM ", Tabela, u" WHERE ", Criterio);
    // The whole statement, criterion included, is lowercased before it runs, while UltimoSQL keeps
    // the original case.
    db::Recordset rs = ConexaoPorFlag(UsaWms).executa(minusculas(G().UltimoSQL));
    const QVariant ultimo = rs.eof() ? QVariant() : rs.campo(QStringLiteral("ultcod"));
    if (ultimo.isNull()) return QStringLiteral("1");
    // A largest value of 41 gives "42"; text that reads as no number counts as 0 and gives "1".
    return NumeroSql(ValorNumerico(ultimo.toString()) + 1);
}

bool AlteraRegistro(const QString& Tabela, const QVariantList& Colunas, const QVariantList& Valores,
                    const QString& Criterio, bool, int UsaWms) {
    // The first assignment is always written. Values are pasted as SQL text exactly as given, and
    // missing ones are empty. Without a criterion every row is updated.
    QString sql = junta(u"UPDATE ", Tabela, u" SET ", Colunas.value(0).toString(), u" = ", Valores.value(0).toString());
    for (int i = 1; i < Colunas.size(); ++i)
        sql.append(QLatin1Char(',')).append(Colunas[i].toString()).append(u" = ").append(Valores.value(i).toString());
    if (!Criterio.isEmpty()) sql.append(u" Where ").append(Criterio);
    return executaAlteracao(sql, UsaWms);
}

bool AlteraRegistro(const QString& Tabela, const QStringList& Colunas, const QVariantList& Valores,
                    const QString& Criterio, const QVariantList& Parametros, int UsaWms) {
    QStringList atribuicoes;
    for (const QString& c : Colunas) atribuicoes << c + QStringLiteral(" = ?");
    QString sql = QStringLiteral("UPDATE ") + Tabela + QStringLiteral(" SET ") + atribuicoes.join(QLatin1Char(','));
    if (!Criterio.isEmpty()) sql += QStringLiteral(" Where ") + Criterio;
    G().UltimoSQL = sql;
    try {
        db::Conexao& c = ConexaoPorFlag(UsaWms);
        // Only the first Colunas.size() values are bound, in column order, with the criterion's
        // parameters after them, following the order of the ? markers.
        c.executa(sql, Valores.mid(0, Colunas.size()) + Parametros);
        if (!UsaWms) verificaListaErros(c);
    } catch (const db::ErroBanco&) {
        return false;
    }
    return true;
}

bool ExcluiRegistro(const QString& Tabela, const QString& Criterio, bool, int UsaWms) {
    // An empty criterion deletes every row.
    return executaAlteracao(Criterio.isEmpty() ? junta(u"DELETE FROM ", Tabela) : junta(u"DELETE FROM ", Tabela, u" WHERE ", Criterio),
                            UsaWms);
}

QString TextoConsulta(const QString& Tabela, const QString& Campos, const QString& Criterio, const QString& Ordem,
                      bool SemBloqueio) {
    const QStringView envolve = db::PrefixoSemBloqueio;
    const QStringView fecha = u";COMMIT;";
    QString sql;
    // 40 covers " Select ", " From ", " Where " and " Order By " (31 characters together).
    sql.reserve(Campos.size() + Tabela.size() + Criterio.size() + Ordem.size() + 40 +
                (SemBloqueio ? envolve.size() + fecha.size() + db::NivelPadraoSessao.size() : 0));
    if (SemBloqueio) sql.append(envolve);
    sql.append(u" Select ").append(Campos).append(u" From ").append(Tabela);
    if (!Criterio.isEmpty()) sql.append(u" Where ").append(Criterio);
    if (!Ordem.isEmpty()) sql.append(u" Order By ").append(Ordem);
    // In the same batch: the next reads on the connection must not go on reading uncommitted rows.
    if (SemBloqueio) sql.append(fecha).append(db::NivelPadraoSessao);
    return sql;
}

bool ExecutaConsulta(db::Recordset& Rs, const QString& Tabela, const QString& Campos, const QString& Criterio,
                     const QString& Ordem, int UsaWms, int SemBloqueio, int SemTempoLimite) {
    return ExecutaConsulta(Rs, Tabela, Campos, Criterio, QVariantList(), Ordem, UsaWms, SemBloqueio, SemTempoLimite);
}

bool ExecutaConsulta(db::Recordset& Rs, const QString& Tabela, const QString& Campos, const QString& Criterio,
                     const QVariantList& Parametros, const QString& Ordem, int UsaWms, int SemBloqueio,
                     int SemTempoLimite) {
    G().UltimoSQL = TextoConsulta(Tabela, Campos, Criterio, Ordem, SemBloqueio != 0);
    G().UltimaConsultaFalhou = false;
    const QString sql = G().UltimoSQL;
    // The ERP timeout is 500, or 0 with SemTempoLimite. WMS gets 500 before every attempt,
    // including after a reconnect. Both go back to 60 at the end.
    erp().defineTempoLimite(SemTempoLimite ? 0 : 500);
    db::Conexao& c = ConexaoPorFlag(UsaWms);
    const bool emTransacao = c.emTransacao();
    bool ok = false;
    int perdidas = 0;
    for (;;) {
        try {
            if (UsaWms) c.defineTempoLimite(500);
            Rs = c.executa(sql, Parametros);
            ok = true;
            break;
        } catch (const db::ErroBanco& e) {
            const bool perdida = e.numero() == db::erro::ConexaoPerdida;
            // Outside a transaction, the first ten lost links in a row are retried after a
            // one-second wait and a reconnect, and the eleventh goes to TrataErro. Inside a
            // transaction, the first lost link reconnects and ends the query as failed.
            if (perdida && (emTransacao || ++perdidas <= TentativasSilenciosas)) {
                Aguarda(1);
                // WMS reconnects from the WMS section of Vortelo.ini; the ERP link gets empty
                // names.
                QString arquivo = UsaWms ? QStringLiteral("Vortelo.ini") : QString();
                QString secao = UsaWms ? QStringLiteral("WMS") : QString();
                ConectaBanco(c, arquivo, secao, QString());
                // The transaction went with the link: the caller must end its unit of work.
                if (emTransacao) break;
                continue;
            }
            // A link that stays away, or any other error: the operator decides.
            if (!TrataErro(e.info(), true, false, false)) break;
            perdidas = 0;
        }
    }
    if (UsaWms) c.defineTempoLimite(60);
    erp().defineTempoLimite(60);
    if (!ok) {
        Rs = db::Recordset();
        G().UltimaConsultaFalhou = true;
    }
    // False means a failure or no rows; UltimaConsultaFalhou tells them apart, and Rs is empty
    // after a failure.
    return ok && !Rs.eof();
}

QVariant BuscaValorCampo(const QString& Tabela, const QString& Campo, const QString& Criterio, int UsaWms) {
    return BuscaValorCampo(Tabela, Campo, Criterio, QVariantList(), UsaWms);
}

QVariant BuscaValorCampo(const QString& Tabela, const QString& Campo, const QString& Criterio,
                         const QVariantList& Parametros, int UsaWms) {
    G().UltimoSQL = junta(u"Select ", Campo, u" From ", Tabela, u" Where ", Criterio);
    G().UltimaConsultaFalhou = false;
    try {
        db::Recordset rs = ConexaoPorFlag(UsaWms).executa(G().UltimoSQL, Parametros);
        // Only the first column of the first row is returned. No rows or a null give an empty
        // QVariant with UltimaConsultaFalhou still false.
        if (rs.contagem() > 0 && !rs.campo(0).isNull()) return rs.campo(0);
    } catch (const db::ErroBanco& e) {
        G().UltimaConsultaFalhou = true;
        MsgAdvertencia(QStringLiteral("Erro ao buscar valor do campo ") + Campo + QStringLiteral(" na tabela ") + Tabela +
                       QStringLiteral(".") + QLatin1Char('\r') + QStringLiteral("Erro ") + QString::number(e.numero()) +
                       QStringLiteral(" - ") + e.descricao());
    }
    return {};
}

QString DataSQL(const std::optional<QVariant>& Data, int SomenteValor, bool ComHora) {
    QDateTime valor;
    if (!Data) {
        db::Recordset rs = erp().executa(QStringLiteral("SELECT GETDATE()"));
        valor = comoDataHora(rs.campo(0));
        if (SomenteValor) return valor.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        // This must come before formataData, which reads it. With a date passed in, ComHora is
        // ignored and the last format set stays in force.
        G().FormatoData = ComHora ? QStringLiteral("mm/dd/yyyy hh:mm:ss") : QStringLiteral("mm/dd/yyyy");
    } else {
        const int tipo = Data->metaType().id();
        // A date is empty only when invalid; turning it into text just to ask would cost more than the rest.
        const bool vazio = Data->isNull() || (tipo == QMetaType::QDateTime   ? !Data->toDateTime().isValid()
                                              : tipo == QMetaType::QDate ? !Data->toDate().isValid()
                                                                         : Data->toString().isEmpty());
        // An empty date gives the empty SQL string, not a formatted value.
        if (vazio) return QStringLiteral("''");
        valor = comoDataHora(*Data);
    }
    return QLatin1Char('\'') + formataData(valor) + QLatin1Char('\'');
}

// The result is the argument itself, so when a temporary is passed it must not be kept past that
// statement.
const QVariant& SemNulo(const QVariant& v) {
    if (v.isNull()) throw db::ErroBanco(94, QStringLiteral("Vortelo"), QStringLiteral("Invalid use of Null"));
    return v;
}

void Aguarda(float Segundos) {
    // Fractions of a millisecond are dropped: 1.5 seconds is 1500 ms.
    const qint64 alvo = qint64(double(Segundos) * 1000.0);
    if (EsperaSubstituida(int(alvo))) return;
    QElapsedTimer t;
    t.start();
    // Events run for up to 10 ms, then the thread sleeps 5 ms, so the wait may pass the target by
    // about that much; zero or less returns at once.
    while (t.elapsed() < alvo) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}
