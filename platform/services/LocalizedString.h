#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Localization {

// The translation of key ("BugReporter.kComputer") into language ("de"; empty: the user's
// language), or defaultText when there is none. No translations are shipped.
std::string LocalizedString(std::string_view key, std::string_view defaultText, std::string_view language);

// Adds a translation (tests); language empty stands for the user's language.
void AddTranslation(std::string_view key, std::string_view language, std::string_view text);
void ClearTranslations();

} // namespace Localization
