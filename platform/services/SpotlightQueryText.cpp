/*
 * Parses query text with a small forward-only reader into a Search of two flags. Parse needs at
 * least one clause made of the attribute name, = or ==, and a double-quoted content type. Clauses
 * are joined by || or the word or, and the text must end right after a clause. Each known type
 * sets one or both flags; an unknown type, a missing part or any other joiner fails with its
 * reason put in error.
 */
#include "SpotlightQueryText.h"

#include "runtime/TextToolkit.h"

namespace {

constexpr std::string_view kAttribute = "kMDItemContentType";

bool IsBlank(char c) { return Text::kWhitespace.find(c) != std::string_view::npos; }

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    void SkipBlanks() { text_ = Text::TrimStart(text_); }
    bool AtEnd()
    {
        SkipBlanks();
        return text_.empty();
    }
    // Takes word when the text continues with it (ignoring ASCII case).
    bool Take(std::string_view word)
    {
        SkipBlanks();
        if (!Text::BeginsWith(text_, word)) return false;
        text_.remove_prefix(word.size());
        return true;
    }
    // Takes word only as a whole word, followed by a blank.
    bool TakeWord(std::string_view word)
    {
        SkipBlanks();
        // The word must be followed by a blank: in "or kMD..." the character at index 2 is a space
        // and "or" is taken, while "order" or a trailing "or" is refused.
        if (!Text::BeginsWith(text_, word) || text_.size() == word.size() || !IsBlank(text_[word.size()])) return false;
        text_.remove_prefix(word.size());
        return true;
    }
    std::optional<std::string_view> Quoted()
    {
        SkipBlanks();
        if (text_.empty() || text_.front() != '"') return std::nullopt;
        const std::size_t close = text_.find('"', 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view inside = text_.substr(1, close - 1);
        text_.remove_prefix(close + 1);
        return inside;
    }

private:
    std::string_view text_;
};

bool Fail(std::string* error, std::string reason)
{
    if (error) *error = std::move(reason);
    return false;
}

bool AddType(std::string_view type, SpotlightQueryText::Search& search, std::string* error)
{
    if (Text::Same(type, "com.apple.application-bundle")) search.applicationBundles = true;
    else if (Text::Same(type, "com.apple.application-file")) search.applicationFiles = true;
    else if (Text::Same(type, "com.apple.application")) search.applicationBundles = search.applicationFiles = true;
    else return Fail(error, "content type not searchable: \"" + std::string(type) + "\"");
    return true;
}

} // namespace

std::optional<SpotlightQueryText::Search> SpotlightQueryText::Parse(std::string_view text, std::string* error)
{
    Reader reader(text);
    Search search;
    // Text made only of blanks counts as empty, since AtEnd skips blanks first.
    if (reader.AtEnd()) {
        Fail(error, "empty query");
        return std::nullopt;
    }
    do {
        if (!reader.Take(kAttribute)) {
            Fail(error, "only kMDItemContentType can be searched");
            return std::nullopt;
        }
        // == must be tried first: taking = from "==" would leave the second = where the opening
        // quote is expected.
        if (!reader.Take("==") && !reader.Take("=")) {
            Fail(error, "expected = after kMDItemContentType");
            return std::nullopt;
        }
        const auto type = reader.Quoted();
        if (!type) {
            Fail(error, "expected a content type in double quotes");
            return std::nullopt;
        }
        if (!AddType(*type, search, error)) return std::nullopt;
        // A clause that ends the text succeeds; otherwise a joiner must follow.
        if (reader.AtEnd()) return search;
    } while (reader.Take("||") || reader.TakeWord("or"));
    Fail(error, "clauses must be joined by or");
    return std::nullopt;
}
