#pragma once
#include "platform/db/driver.h"
#include <cstdint>
#include <functional>
#include <optional>

namespace db::odbc {

// The value of one ODBC connection attribute, wrapped in {...} (with } doubled) when it holds
// ; { } or blanks at the ends, so that a password cannot add attributes of its own.
QString citaValor(const QString& valor);

// DRIVER={<nomeDriver>};SERVER=...;DATABASE=...;UID=...;PWD=...; followed by `atributos`.
QString montaStringOdbc(const ParametrosConexao& p, const QString& nomeDriver, const QString& atributos);

// The same, with the driver name and the extra attributes taken from the environment
// (VORTELO_ODBC_DRIVER, VORTELO_ODBC_ATRIBUTOS).
QString stringOdbcDoAmbiente(const ParametrosConexao& p);
QString nomeDriverDoAmbiente();
QString atributosDoAmbiente();

// The error number the callers expect for a SQLSTATE. `mensagem` only refines the general
// HY000, which the SQLite ODBC driver reports for every failure.
std::int32_t numeroDoEstado(const QString& estadoSql, const QString& mensagem = {});

// Makes the character type of the C locale UTF-8 (the environment's when it is, else C.UTF-8).
void garanteLocaleUtf8();

// Tests only: a source of another kind standing in for SQL Server, to see what the driver sends
// one. While it is set, the connections opened take their source for the DBMS `nomeSgbd` names
// (as SQL_DBMS_NAME would report it), and every statement reaches the source as `fonte` rewrites
// it: an empty text is not sent and counts as done, with no result.
struct FonteSubstituta {
    QString nomeSgbd;
    std::function<QString(const QString&)> fonte;
};
void defineFonteSubstituta(std::optional<FonteSubstituta> f);

}  // namespace db::odbc
