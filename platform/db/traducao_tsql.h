#pragma once
#include <QString>
#include <functional>

namespace db {

// A procedure ('P') or table function ('F') kept in the database itself (table vt_objetos).
// The body is SQL with numbered parameters ?1, ?2, ...
struct ObjetoBanco {
    QString corpo;
    bool funcao = false;
};

// Finds a stored object by name (without regard to case); nullptr when there is none.
using BuscaObjetoBanco = std::function<const ObjetoBanco*(const QString& nome)>;

// Rewrites the SQL Server constructs the program sends into what SQLite runs, and nothing else:
// TOP n, ISNULL/LEFT/RIGHT/GETDATE/CONVERT/DATEADD, @@VERSION, the read-uncommitted wrapper,
// 'mm/dd/yyyy[ hh:mm:ss]' literals, EXEC/EXECUTE of a stored procedure and a table function in
// FROM. Text that needs none of it comes back as it was (the same shared string).
// Throws ErroBanco (erro::Sintaxe) for an unknown procedure.
QString traduzTsql(const QString& sql, const BuscaObjetoBanco& busca);

}  // namespace db
