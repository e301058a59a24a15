#pragma once

#include <QStringList>

#include <filesystem>
#include <variant>

/// What the command line asks for.
struct Options {
    std::filesystem::path root;
    bool linuxUnit = false;
    QString uri;

    /// In place of options, the program's exit code: the help, the version or the error has been printed.
    [[nodiscard]] static std::variant<Options, int> parse(const QStringList& arguments);
};
