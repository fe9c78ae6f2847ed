// Text searches on `file` reports, ignoring ASCII letter case as the framework's searches do.
#pragma once

#include <string_view>

namespace ReportText {

bool Contains(std::string_view text, std::string_view phrase);
bool EndsWith(std::string_view text, std::string_view suffix);

} // namespace ReportText
