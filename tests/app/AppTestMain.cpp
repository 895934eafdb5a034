#include <gtest/gtest.h>

#include <QApplication>

#include "TestEnvironment.h"

// The widget tests need a QApplication (on the offscreen platform set by CTest).
int main(int argc, char** argv) {
    lv::test::PrepareEnvironment();
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
