#pragma once

#include "Utilities/Text/Culture.h"
#include "Utilities/Text/Format.h"

#include <QHash>
#include <QMetaObject>
#include <QString>

#include <filesystem>

namespace Platform {
class SystemInfo;
}

namespace Utilities {

/// The interface language. Every text that the operator sees is written in English and looked up here, from any thread.
/// An instrument owns one `Aapp`; while none exists the language is English.
class Aapp {
    Q_GADGET

public:
    /// In the order of the translation table's columns.
    enum class Language { ENGLISH, FRENCH, GERMAN, SPANISH, CHINESE, JAPANESE, PORTUGUESE, RUSSIAN };
    Q_ENUM(Language)

    using Table = QHash<QString, QString>;

    /// Starts in the language of the unit's home region.
    Aapp(std::filesystem::path tableFile, Platform::SystemInfo& system);
    ~Aapp();
    Q_DISABLE_COPY_MOVE(Aapp)

    /// The current language's text for an English key; the key itself when the table has none.
    [[nodiscard]] static QString Translate(const QString& key);

    /// `Translate`, with the placeholders filled in the language's culture.
    template <class... Values>
    [[nodiscard]] static QString Translate(const QString& key, const Values&... values)
    {
        return Utilities::format(Culture(), Translate(key), values...);
    }

    /// Interface thread only.
    static void SetLanguage(Language language);
    [[nodiscard]] static Language CurrentLanguage();
    [[nodiscard]] static Utilities::Culture Culture();
    [[nodiscard]] static bool IsLangPictographic();

    /// A language's name for itself.
    [[nodiscard]] static QString LanguageString(Language language);

    /// One language's column of the table. A short line or a repeated key ends the reading there.
    [[nodiscard]] static Table LoadLangStrings(const std::filesystem::path& tableFile, Language language);

private:
    void InitFromGeo();

    std::filesystem::path tableFile;
    Platform::SystemInfo& system;
};

} // namespace Utilities

using Utilities::Aapp;

/// Marks an English key that is translated later, so that the check of the translation table finds it.
#define TR_KEY(text) text
