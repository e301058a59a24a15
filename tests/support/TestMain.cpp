#include "Base/Log.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

#ifdef __SANITIZE_THREAD__
/// Qt is not built for the thread sanitizer, which therefore misses the lock under which a queued call changes threads.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:QMetaObject::invokeMethod\n";
}
#endif

/// Tests need no display. With TARVIK_TEST_LOG set, the log goes to the terminal.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_NO_GLIB", "1");
    qputenv("QT_LOGGING_RULES", "qt.*=false");
    const QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", runtimeFolder.path().toUtf8());
    const QApplication application(argc, argv);

    std::optional<Base::LogTarget> terminal;
    if (qEnvironmentVariableIsSet("TARVIK_TEST_LOG")) {
        terminal.emplace([](const Base::LogEvent& event) {
            std::cerr << event.logger << ": " << event.message << ' ' << event.cause << '\n';
        });
    }
    return RUN_ALL_TESTS();
}
