// Every test process runs with a temporary HOME, so that nothing touches the user's own
// preferences, support folder or Trash. The application's tests make their own application object,
// one per test.
#if defined(QUILLORY_NO_TEST_APPLICATION)
#include <QApplication>
#elif defined(QUILLORY_GUI_TESTS)
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
// Debian's Qt is not built with ThreadSanitizer: the reference counts and thread hand-offs inside
// its libraries (QVariant, QtConcurrent, QFutureWatcher, QSemaphore) are invisible to it, so a
// report with a Qt Core frame on it shows one side of a hand-off that Qt makes correctly. Most of
// those frames carry no function name, so the library is named rather than its functions.
extern "C" const char* __tsan_default_suppressions() { return "race:libQt6Core.so\n"; }
#endif

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QByteArray path = home.path().toUtf8();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_CONFIG_DIRS");

    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#if defined(QUILLORY_GUI_TESTS) || defined(QUILLORY_NO_TEST_APPLICATION)
    // The web engine needs shared contexts before the application exists, and refuses to run as
    // root inside its sandbox; the application never turns the sandbox off.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
#ifndef QUILLORY_NO_TEST_APPLICATION
    TestApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
