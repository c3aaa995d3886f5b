#include "platform/db/conexao.h"
namespace db {
std::unique_ptr<Driver> criaDriverSqlite() { return nullptr; }
}
