#pragma once
#include "platform/db/driver.h"
#include <cstdint>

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

}  // namespace db::odbc
