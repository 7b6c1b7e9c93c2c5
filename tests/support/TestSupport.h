#pragma once

#include "platform/base/ApplicationTeardown.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// What every test process shares: a fresh data folder, the C locale, no animations.
namespace TestSupport {

void prepareEnvironment();
QString dataDirectory();

} // namespace TestSupport

#define VELMORA_TEST_MAIN(TestObject)                                                                                  \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        const ApplicationTeardown teardown;                                                                            \
        TestSupport::prepareEnvironment();                                                                             \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
