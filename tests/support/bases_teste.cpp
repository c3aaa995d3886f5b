/*
 * Implements the TesteComBases fixture. SetUp makes a temporary folder, creates the ERP and WMS
 * SQLite files in it, writes the INI and points WINDIR at the folder; it also remembers the
 * previous WINDIR so that TearDown can restore or unset it before the folder is deleted. The SQL
 * helpers open their own sqlite3 handle per call, run every statement of the text in order and
 * return the rows of the last statement that has result columns. valorSql, linhasSql and
 * contaLinhas reshape that result.
 */
#include "support/bases_teste.h"
#include "platform/db/conexao.h"
#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Throws with SQLite's message and the failing SQL; [[noreturn]] lets callers use it inside a
// condition with no return after it.
[[noreturn]] void falhaSql(sqlite3* db, const QString& sql) {
    const QString msg = QStringLiteral("%1\n  em: %2").arg(QString::fromUtf8(sqlite3_errmsg(db)), sql);
    throw std::runtime_error(msg.toStdString());
}

// Maps the column's storage class to a QVariant; text and blobs are read with their byte length,
// so embedded NUL bytes are kept.
QVariant valorColuna(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
    }
}

}  // namespace

void TesteComBases::SetUp() {
    // Both the set flag and the value are kept, because an absent WINDIR must be unset again
    // rather than set to an empty value.
    tinhaWindir_ = qEnvironmentVariableIsSet("WINDIR");
    windirAnterior_ = qgetenv("WINDIR");
    pasta_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(pasta_->isValid()) << pasta_->errorString().toStdString();
    ini_ = {};
    ini_.usuario = Usuario;
    ini_.senha = Senha;
    // bannerInicial and comDemo are virtual, so a derived fixture chooses the server banner and
    // demo data before the files exist.
    bases::cria(bases::Tipo::Erp, caminhoErp(), bannerInicial(), comDemo());
    bases::cria(bases::Tipo::Wms, caminhoWms(), bannerInicial(), comDemo());
    gravaIni();
    // Set last, after the INI has been written into the folder that WINDIR now names.
    qputenv("WINDIR", QFile::encodeName(pasta()));
}

// Restores WINDIR before deleting the folder, so nothing afterwards sees a path that no longer
// exists.
void TesteComBases::TearDown() {
    if (tinhaWindir_)
        qputenv("WINDIR", windirAnterior_);
    else
        qunsetenv("WINDIR");
    pasta_.reset();
}

QString TesteComBases::pasta() const { return pasta_->path(); }
QString TesteComBases::arquivoIni() const { return QDir(pasta()).filePath(QStringLiteral("Vortelo.ini")); }

QString TesteComBases::caminho(bases::Tipo tipo) const {
    // File names come from ini_, the same values written to the INI, so the fixture and the
    // program resolve the same files.
    return QDir(pasta()).filePath(tipo == bases::Tipo::Erp ? ini_.arquivoErp : ini_.arquivoWms);
}

QString TesteComBases::stringConexao(bases::Tipo tipo) const {
    // As ConectaBanco joins the INI values: the file name as written there, relative to WINDIR.
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=") +
           db::citaValorConexao(tipo == bases::Tipo::Erp ? ini_.arquivoErp : ini_.arquivoWms) + QStringLiteral(";User ID=") +
           db::citaValorConexao(ini_.usuario) + QStringLiteral("; ConnectionTimeout =0 ; Network Library=DBMSSOCN;PWD=") +
           db::citaValorConexao(ini_.senha) + QStringLiteral(";Data Source=sqlite");
}

QVector<QVector<QVariant>> TesteComBases::executaSql(bases::Tipo tipo, const QString& sql) const {
    sqlite3* db = nullptr;
    // A connection of its own per call, so that no lock outlives it.
    if (sqlite3_open_v2(QFile::encodeName(caminho(tipo)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // When sqlite3_open_v2 fails, there may be no handle at all; in that case no SQLite
        // message can be read.
        const QString msg = QString::fromUtf8(db ? sqlite3_errmsg(db) : "sem memória");
        sqlite3_close(db);
        throw std::runtime_error(msg.toStdString());
    }
    // Waits up to two seconds on a locked file instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 2000);
    QVector<QVector<QVariant>> linhas;
    const QByteArray texto = sql.toUtf8();
    const char* resto = texto.constData();
    try {
        // sqlite3_prepare_v2 compiles one statement and sets proximo to the rest of the text, so
        // this loop walks a string of several statements until the terminating NUL.
        while (resto && *resto) {
            sqlite3_stmt* st = nullptr;
            const char* proximo = nullptr;
            if (sqlite3_prepare_v2(db, resto, -1, &st, &proximo) != SQLITE_OK) falhaSql(db, QString::fromUtf8(resto));
            resto = proximo;
            if (!st) continue;  // blanks or a comment
            QVector<QVector<QVariant>> destas;
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                QVector<QVariant> linha;
                for (int i = 0; i < sqlite3_column_count(st); ++i) linha.append(valorColuna(st, i));
                destas.append(linha);
            }
            // Read before finalizing. Any statement with result columns replaces the result even
            // with zero rows, so an empty SELECT at the end returns no rows, while a trailing
            // INSERT keeps the rows of an earlier SELECT.
            const bool devolveLinhas = sqlite3_column_count(st) > 0;
            sqlite3_finalize(st);
            // Any end other than SQLITE_DONE, such as BUSY after the timeout or a constraint
            // error, is reported with the whole SQL text.
            if (rc != SQLITE_DONE) falhaSql(db, sql);
            if (devolveLinhas) linhas = destas;
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return linhas;
}

QVariant TesteComBases::valorSql(bases::Tipo tipo, const QString& sql) const {
    const auto linhas = executaSql(tipo, sql);
    // No row, or a row without columns, yields a null QVariant, which contaLinhas turns into 0.
    if (linhas.isEmpty() || linhas.front().isEmpty()) return {};
    return linhas.front().front();
}

QString TesteComBases::linhasSql(bases::Tipo tipo, const QString& sql, QChar entreLinhas) const {
    QStringList r;
    for (const auto& linha : executaSql(tipo, sql)) {
        QStringList valores;
        for (const auto& v : linha) valores << v.toString();
        r << valores.join(u',');
    }
    return r.join(entreLinhas);
}

long long TesteComBases::contaLinhas(bases::Tipo tipo, const QString& tabela, const QString& criterio) const {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + tabela;
    // The criterion is pasted in as raw SQL: table PRC_EMP with "CD_EMP = 5" runs SELECT COUNT(*)
    // FROM PRC_EMP WHERE CD_EMP = 5.
    if (!criterio.isEmpty()) sql += QStringLiteral(" WHERE ") + criterio;
    return valorSql(tipo, sql).toLongLong();
}

void TesteComBases::defineBanner(bases::Tipo tipo, const QString& banner) {
    QString literal = banner;
    // Doubles single quotes so the banner fits inside an SQL literal: O'X is written as 'O''X'.
    literal.replace(u'\'', QStringLiteral("''"));
    // Deletes first, so vt_servidor keeps exactly one banner row.
    executaSql(tipo, QStringLiteral("DELETE FROM vt_servidor; INSERT INTO vt_servidor (versao) VALUES ('%1');").arg(literal));
}

void TesteComBases::defineBanner(const QString& banner) {
    defineBanner(bases::Tipo::Erp, banner);
    defineBanner(bases::Tipo::Wms, banner);
}

void TesteComBases::defineChavesIni(const QList<bases::ChaveIni>& chaves) {
    // The list only grows; bases::escreveIni decides how repeated keys end up in the file.
    ini_.extras.append(chaves);
    gravaIni();
}

void TesteComBases::gravaIni() { bases::escreveIni(pasta(), ini_); }
