#pragma once
#include <QList>
#include <QString>
#include <optional>

// Stand-in ERP and WMS databases: fresh SQLite files built from the schema, stored objects and
// demo data compiled into the program (databases/bases.qrc).
namespace bases {

enum class Tipo { Erp, Wms };

// What @@VERSION answers; the first four characters after "Microsoft SQL Server " decide how many
// rows go into one INSERT.
inline const QString BannerSqlServer2005 = QStringLiteral(
    "Microsoft SQL Server 2005 - 9.00.5000.00 (Intel X86) \n\tDec 10 2010 10:56:29 \n\t"
    "Copyright (c) 1988-2005 Microsoft Corporation\n\tStandard Edition on Windows NT 5.2 (Build 3790: Service Pack 2)\n");
inline const QString BannerSqlServer2008R2 = QStringLiteral(
    "Microsoft SQL Server 2008 R2 (RTM) - 10.50.1600.1 (X64) \n\tApr  2 2010 15:48:46 \n\t"
    "Copyright (c) Microsoft Corporation\n\tStandard Edition (64-bit) on Windows NT 6.1 <X64> (Build 7601: Service Pack 1)\n");
inline const QString BannerSqlServer2019 = QStringLiteral(
    "Microsoft SQL Server 2019 (RTM) - 15.0.2000.5 (X64) \n\tSep 24 2019 13:48:23 \n\t"
    "Copyright (C) 2019 Microsoft Corporation\n\tStandard Edition (64-bit) on Windows Server 2019 Standard 10.0 <X64> (Build 17763: ) (Hypervisor)\n");

// Creates the database file `arquivo` from scratch (an existing file is replaced): schema, stored
// procedures and table functions (table vt_objetos), the server banner (vt_servidor) and, when
// asked, the demo rows. Throws std::runtime_error, leaving no file behind, when anything fails.
void cria(Tipo tipo, const QString& arquivo, const QString& banner = BannerSqlServer2019, bool comDemo = false);

// One stored object as its file under databases/<erp|wms>/objetos/ describes it.
struct Objeto {
    QString nome;   // the file name without ".sql"
    QString tipo;   // "P" procedure, "F" table function
    QString corpo;  // SQLite dialect, parameters ?1, ?2, ...
};

// Object files: the first line is a comment saying what the object does; a comment line
// "-- tipo: P" (procedure) or "-- tipo: F" (table function) among the leading comments says
// what it is. The body keeps the description and loses the type line; a table function's body
// is one SELECT and loses a final ';'. Throws std::runtime_error for a file that breaks this.
Objeto analisaObjeto(const QString& nome, const QString& texto);
// The objects compiled in for that database, by name.
QList<Objeto> objetos(Tipo tipo);

// One key of the INI file. An extra key replaces the key of the same section and name (both
// without regard to case) or is added; one without a value takes the key out.
struct ChaveIni {
    QString secao;
    QString chave;
    std::optional<QString> valor;
};

struct ParametrosIni {
    QString arquivoErp = QStringLiteral("erp.db");  // relative to the INI's folder
    QString arquivoWms = QStringLiteral("wms.db");
    QString usuario = QStringLiteral("vortelo");
    QString senha = QStringLiteral("vortelo#demo");
    QList<ChaveIni> extras;
};

// The keys escreveIni writes, in order: "Banco de Dados" and "WMS" on the embedded engine, and
// "Outros Parametros" with demo run settings, the extras applied.
QList<ChaveIni> chavesIni(const ParametrosIni& p = {});
// Writes <pasta>/Vortelo.ini (CR LF, UTF-8) and returns its path. Throws std::runtime_error.
QString escreveIni(const QString& pasta, const ParametrosIni& p = {});

}  // namespace bases
