#include "support/espera_teste.h"
#include "support/filho_processo.h"
#include "support/trava_processo.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <clocale>
#include <string>

int main(int argc, char** argv) {
    // A child process of the crash tests, possibly killed half way.
    if (argc >= 2 && std::string(argv[1]) == OpcaoFilho) return ExecutaFilho(argc, argv);
    // Another process holding a database file's write lock: plain SQLite, no program load.
    if (argc >= 4 && std::string(argv[1]) == "--filho-trava") return FilhoTrava(argc, argv);
    // Widget tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setlocale(LC_ALL, "C.UTF-8");
    // The statement routines' waits let no real time go by (the child above waits as the program does).
    DefineEspera(SemEsperaReal);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
