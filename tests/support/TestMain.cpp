#include "Base/Log.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

#ifdef __SANITIZE_THREAD__
/// Qt is not built for the thread sanitizer, which therefore misses the locks under which a queued call, a posted event
/// or a concurrent task's result changes threads, and those inside Qt's own wait conditions and its D-Bus thread.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:QMetaObject::invokeMethod\n"
           "race:qobjectdefs.h\n"
           "race:qobjectdefs_impl.h\n"
           "race:QCoreApplicationPrivate::sendPostedEvents\n"
           "race:QtConcurrent\n"
           "race:QWaitCondition\n"
           "race:libdbus-1.so.3\n";
}
#endif

#ifdef __SANITIZE_ADDRESS__
/// Outside the project: GStreamer's PulseAudio device monitor, which Qt Multimedia starts, keeps its PulseAudio context
/// to the end, and GLib allocates for good as it is loaded. Those libraries keep no frame pointers, so the leaks are
/// known by them alone.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so.0\nleak:libglib-2.0.so.0\n";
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
