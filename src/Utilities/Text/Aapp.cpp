/*
 * Keeps the current translation as one immutable snapshot behind a mutex. Readers copy the shared
 * pointer under the lock and look things up after releasing it, while a language change builds a
 * complete new snapshot and swaps it in. The constructor chooses the language from the home
 * region, and `SetLanguage` loads the strings, publishes them and then passes the region on to the
 * system.
 */
#include "Utilities/Text/Aapp.h"

#include "Base/Log.h"
#include "Platform/SystemInfo.h"

#include <QFile>

#include <mutex>

namespace Utilities {
namespace {

constexpr Base::Logger Log{"Aapp"};

struct LanguageFacts {
    const char* tag;
    const char* ownName;
    const char* otherRegion; ///< Where it is also spoken, beside the region of its tag.

    // Skips the two-letter language and the hyphen: "pt-BR" gives "BR".
    [[nodiscard]] QString region() const { return QString(tag).sliced(3); }
};

// Indexed by the value of `Language`, so the rows must keep the order of that enumeration.
constexpr std::array<LanguageFacts, 8> languages{{
    {"en-US", "English", nullptr},
    {"fr-FR", "Français", nullptr},
    {"de-DE", "Deutsche", nullptr},
    {"es-ES", "Español", "MX"},
    {"zh-CN", "中文", nullptr},
    {"ja-JP", "日本語", nullptr},
    {"pt-BR", "Português", "PT"},
    {"ru-RU", "русский", nullptr},
}};

/// Replaced whole and never changed, so that a reader on another thread keeps a complete one.
struct Translation {
    Aapp::Language language;
    Culture culture;
    Aapp::Table strings;
};

constinit Aapp* owner = nullptr;
constinit std::mutex translationMutex;
constinit std::shared_ptr<const Translation> translation;

std::shared_ptr<const Translation> currentTranslation()
{
    const std::scoped_lock lock(translationMutex);
    return translation;
}

// After the swap `next` holds the previous translation. A parameter outlives the local lock, so a
// large table is freed without making readers wait.
void publish(std::shared_ptr<const Translation> next)
{
    const std::scoped_lock lock(translationMutex);
    translation.swap(next);
}

} // namespace

Aapp::Aapp(std::filesystem::path tableFile, Platform::SystemInfo& system)
    : tableFile(std::move(tableFile)), system(system)
{
    // Must come before `InitFromGeo`, because `SetLanguage` takes the table file and the system
    // from `owner`.
    owner = this;
    InitFromGeo();
}

Aapp::~Aapp()
{
    owner = nullptr;
    publish(nullptr);
}

QString Aapp::Translate(const QString& key)
{
    const auto current = currentTranslation();
    return current ? current->strings.value(key, key) : key;
}

void Aapp::SetLanguage(Language language)
{
    const LanguageFacts& facts = languages.at(static_cast<std::size_t>(language));
    // English needs no table: the keys are the English texts, and `Translate` returns the key when
    // it finds no entry.
    Table strings = owner && language != Language::ENGLISH ? LoadLangStrings(owner->tableFile, language) : Table();
    publish(std::make_shared<Translation>(
        Translation{language, Utilities::Culture::fromTag(facts.tag), std::move(strings)}));
    if (!owner)
        return;
    if (!owner->system.setRegionAndLanguages(facts.region(), {facts.tag, "en-US"}))
        Log.info("Can't set geographic region");
    Log.info("geo set to {0}", owner->system.homeRegion());
}

Aapp::Language Aapp::CurrentLanguage()
{
    const auto current = currentTranslation();
    return current ? current->language : Language::ENGLISH;
}

Culture Aapp::Culture()
{
    const auto current = currentTranslation();
    return current ? current->culture : Utilities::Culture::fromTag(languages.front().tag);
}

bool Aapp::IsLangPictographic()
{
    const Language language = CurrentLanguage();
    return language == Language::CHINESE || language == Language::JAPANESE;
}

QString Aapp::LanguageString(Language language)
{
    const auto index = static_cast<std::size_t>(language);
    return index < languages.size() ? languages[index].ownName : "";
}

Aapp::Table Aapp::LoadLangStrings(const std::filesystem::path& tableFile, Language language)
{
    Table table;
    QFile file(tableFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;

    // The enumeration's value is the column number: the keys stand in column 0 and FRENCH reads
    // column 1.
    const auto column = static_cast<qsizetype>(language);
    for (int number = 1; !file.atEnd(); ++number) {
        // The line's own end is removed before the written "\n" sequences become line breaks; the
        // other way round, those breaks would be lost as well.
        const QStringList fields = QString::fromUtf8(file.readLine()).remove(u'\n').replace("\\n", "\n").split(u'|');
        // A line needs more fields than the column number, so GERMAN (2) needs at least three.
        // Entries read before a bad line stay in the table, and later keys show in English.
        if (fields.size() <= column || table.contains(fields.front())) {
            Log.because(format("line {0} is too short or repeats a key", number)).error("error reading lang_strings");
            break;
        }
        table.insert(fields.front(), fields[column]);
    }
    return table;
}

void Aapp::InitFromGeo()
{
    const QString region = system.homeRegion().left(2);
    Log.info("Selecting language based on geographic region {0}, alternative source would be {1} or {2}", region,
             languages.front().tag, system.preferredLanguages().value(0));
    const auto spoken = std::ranges::find_if(languages, [&](const LanguageFacts& facts) {
        return region == facts.region() || (facts.otherRegion && region == facts.otherRegion);
    });
    // The row's position is the language's value: region "MX" matches the fourth row, which gives
    // SPANISH. A region that no row names gives English.
    SetLanguage(spoken == languages.end() ? Language::ENGLISH : static_cast<Language>(spoken - languages.begin()));
}

} // namespace Utilities
