/*
 * Keeps translations in one process-wide map keyed by key and language. Lookups use that map, fall
 * back to the empty-language entry only when no language was named, and otherwise return the
 * caller's default text.
 */
#include "LocalizedString.h"

#include <cstdlib>
#include <utility>

namespace {

std::map<std::pair<std::string, std::string>, std::string>& Translations()
{
    static std::map<std::pair<std::string, std::string>, std::string> table;
    return table;
}

// "de_DE.UTF-8" → "de".
std::string UserLanguage()
{
    // The first of these variables that is set and non-empty wins; with none set the language is
    // empty, which matches only entries added with an empty language.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string language(value);
        // Cuts at the first '_', '.' or '@': "sr@latin" gives "sr", and a value with none of them
        // is kept whole.
        return language.substr(0, language.find_first_of("_.@"));
    }
    return {};
}

} // namespace

std::string Localization::LocalizedString(std::string_view key, std::string_view defaultText, std::string_view language)
{
    const auto& table = Translations();
    const std::string lang = language.empty() ? UserLanguage() : std::string(language);
    for (const std::string& candidate : {lang, std::string()}) {
        if (candidate.empty() && !language.empty()) break; // a named language has no fallback
        if (const auto found = table.find({std::string(key), candidate}); found != table.end()) return found->second;
    }
    return std::string(defaultText);
}

void Localization::AddTranslation(std::string_view key, std::string_view language, std::string_view text)
{
    // A second call for the same key and language replaces the earlier text.
    Translations()[{std::string(key), std::string(language)}] = std::string(text);
}

void Localization::ClearTranslations() { Translations().clear(); }
