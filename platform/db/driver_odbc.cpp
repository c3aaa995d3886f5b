#include "platform/db/conexao.h"
namespace db {
std::unique_ptr<Driver> criaDriverOdbc() { return nullptr; }
}
