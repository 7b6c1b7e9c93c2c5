#pragma once

#include "platform/base/ApplicationTeardown.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// What every test process shares: a fresh data folder, the C locale; for screen tests
// also no animations.
namespace TestSupport {

void prepareEnvironment();
QString dataDirectory();
// Every process-wide object the app shares back to its start: user defaults, the push,
// WeChat, Alipay and payment-sheet stand-ins, the payment manager's delegate, the
// application object and the service call log. Call it first in init().
void resetSharedState();
// Screen tests only (defined with ScreenFixture): animations off.
void prepareScreens();

} // namespace TestSupport

// The main of a screen test: a widget application.
#define VELMORA_TEST_MAIN(TestObject)                                                                                  \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        const ApplicationTeardown teardown;                                                                            \
        TestSupport::prepareEnvironment();                                                                             \
        TestSupport::prepareScreens();                                                                                 \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

// The main of a logic test, which links no widgets.
#define VELMORA_LOGIC_TEST_MAIN(TestObject)                                                                            \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QGuiApplication app(argc, argv);                                                                               \
        const ApplicationTeardown teardown;                                                                            \
        TestSupport::prepareEnvironment();                                                                             \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
