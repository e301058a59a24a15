/*
 * Prepares the environment and the application, then runs the tests.
 */
#include "Base/Log.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

/// Tests need no display. With TARVIK_TEST_LOG set, the log goes to the terminal.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Set before the application is made, because Qt reads the platform as it starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_NO_GLIB", "1");
    qputenv("QT_LOGGING_RULES", "qt.*=false");
    // Declared before the application, so the folder outlives it.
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
