/*
 * Registers a substitute ODBC source under the given DBMS name for as long as the object lives,
 * rewriting each statement for SQLite; the destructor clears it with std::nullopt.
 */
#include "support/fonte_sql_server.h"
#include "platform/db/driver_odbc.h"
#include "platform/db/traducao_tsql.h"

namespace {
QString naFonteSqlite(const QString& sql) {
    if (sql.startsWith(QLatin1String("SET DATEFORMAT ")) || sql.startsWith(QLatin1String("IF @@TRANCOUNT ")))
        return {};
    // Any statement that contains @@VERSION gets this fixed one-row answer, not only the exact
    // version query.
    if (sql.contains(QLatin1String("@@VERSION"))) return QStringLiteral("SELECT '2019' AS Version");
    return db::traduzTsql(sql, {});
}
}  // namespace

FonteComoSqlServer::FonteComoSqlServer(const QString& nomeSgbd) {
    db::odbc::defineFonteSubstituta(db::odbc::FonteSubstituta{nomeSgbd, naFonteSqlite});
}

FonteComoSqlServer::~FonteComoSqlServer() { db::odbc::defineFonteSubstituta(std::nullopt); }
