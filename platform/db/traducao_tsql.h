#pragma once
#include <QString>
#include <QVector>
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

// A column as its table (or view) declares it.
struct ColunaBanco {
    QString nome;       // lower case
    bool data = false;  // a date type: the engine keeps 'yyyy-mm-dd hh:mm:ss' in it
};

// The columns of a table or view, in order (the name in lower case); nullptr when there is none.
using BuscaColunasBanco = std::function<const QVector<ColunaBanco>*(const QString& tabela)>;

// Rewrites the SQL Server constructs the program sends into what SQLite runs, and nothing else:
// TOP n, ISNULL/LEFT/RIGHT/GETDATE/CONVERT/DATEADD, @@VERSION, the read-uncommitted wrapper,
// EXEC/EXECUTE of a stored procedure, a table function in FROM, and 'mm/dd/yyyy[ hh:mm[:ss]]'
// literals where they meet a date: a value of INSERT ... VALUES / SELECT for a date column, a
// comparison, SET, BETWEEN or IN with a date column (or GETDATE(), DATEADD, CONVERT/CAST to a
// date, MAX/MIN/ISNULL of a date). Any other text stays as written, whatever it looks like.
// Text that needs none of it comes back as it was (the same shared string).
// Throws ErroBanco (erro::Sintaxe) for an unknown procedure.
QString traduzTsql(const QString& sql, const BuscaObjetoBanco& busca, const BuscaColunasBanco& colunas = {});

}  // namespace db
