#include <QApplication>
#include <gtest/gtest.h>
#include <clocale>

int main(int argc, char** argv) {
    // Widget tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setlocale(LC_ALL, "C.UTF-8");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
