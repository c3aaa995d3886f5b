// The child of the busy-database tests: another process writing a database file. It takes the
// write lock, says so on its output and keeps the lock for the time given, or until a line (or
// the end) arrives on its input.
#include "support/trava_processo.h"
#include <poll.h>
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>

int FilhoTrava(int, char** argv) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 2;
    sqlite3_busy_timeout(db, 5000);
    // EXCLUSIVE: what a writer holds while it commits; readers wait for it too.
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
    std::fputs("travado\n", stdout);
    std::fflush(stdout);
    pollfd entrada{0, POLLIN, 0};
    poll(&entrada, 1, std::atoi(argv[3]));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
