#include <QApplication>
#include <gtest/gtest.h>
#include <clocale>
#include <string>

int FilhoConsolidacao(int argc, char** argv);

int main(int argc, char** argv) {
    // A child process of the crash tests: one consolidation, possibly killed half way.
    if (argc >= 4 && std::string(argv[1]) == "--filho-consolidacao") return FilhoConsolidacao(argc, argv);
    // Widget tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setlocale(LC_ALL, "C.UTF-8");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
