// The query texts the metadata query understands: content-type clauses joined by "or",
//   kMDItemContentType="com.apple.application-bundle" or kMDItemContentType == "com.apple.application"
// for the three application types. Pure text work, no Qt: callers may feed it any bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace SpotlightQueryText {

struct Search {
    bool applicationBundles = false; // folders whose name ends in ".app"
    bool applicationFiles = false;   // files of the classic type "APPL"
};

// What the text asks for; nullopt for any other text, with the reason in *error when given.
std::optional<Search> Parse(std::string_view text, std::string* error = nullptr);

} // namespace SpotlightQueryText
