#pragma once
#include "support/variavel_ambiente.h"
#include <QString>

// While it lives, the SQLite ODBC driver stands in for SQL Server: every ODBC connection opened
// (any "Servidor" but sqlite) takes its source for the DBMS named here and sends what that server
// would get. The source runs the embedded engine's translation of each statement, takes SQL
// Server's session statements (SET DATEFORMAT, IF @@TRANCOUNT ...) as done and answers the version
// query as SQL Server 2019.
class FonteComoSqlServer {
public:
    explicit FonteComoSqlServer(const QString& nomeSgbd = QStringLiteral("Microsoft SQL Server"));
    ~FonteComoSqlServer();
    FonteComoSqlServer(const FonteComoSqlServer&) = delete;
    FonteComoSqlServer& operator=(const FonteComoSqlServer&) = delete;

private:
    VariavelAmbiente driver_{"VORTELO_ODBC_DRIVER", QByteArray("SQLite3")};
    VariavelAmbiente atributos_{"VORTELO_ODBC_ATRIBUTOS", QByteArray()};
};
