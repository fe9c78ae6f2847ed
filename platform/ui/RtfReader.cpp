/*
 * Turns RTF text into a StyledDocument of paragraphs, each a list of runs of UTF-8 text that share
 * one style. A single Parser walks the input byte by byte. Braces push and pop copies of
 * GroupState, control words change the top state or emit characters, and plain bytes are read as
 * single-byte code page characters. Text reaches the current paragraph only while the top group's
 * destination is Text. Colour-table groups build the list that \cf indexes, and skipped
 * destinations swallow their contents. Reading stops at the end of input or when the outermost
 * group closes.
 */
#include "RtfReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The Unicode replacement character, written for lone surrogates and for values outside Unicode.
constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Bytes below 0x80, and from 0xA0 up, map to the same code point. Only the 32 bytes in between are
// looked up, at index byte - 0x80, so 0x85 reads entry 5.
char32_t fromCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
    return byte;
}

// Writes 1 to 4 bytes depending on the size of c. For example, U+00E9 gives 0xC3 (0xC0 | 0xE9 >>
// 6) then 0xA9 (0x80 | 0x29). Surrogates and values above U+10FFFF are first turned into the
// replacement character.
void appendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Returns the value of one hex digit in either case, or -1 so that hexEscape can reject a
// malformed \'xx.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Where a group's text goes: shown, parsed as colour-table entries, or dropped.
enum class Destination { Text, ColourTable, Skip };

// The formatting a group inherits. openGroup copies the top entry, so changes made inside a group
// end when it closes.
struct GroupState {
    TextStyle style;
    ParagraphAlign align = ParagraphAlign::Left;
    int unicodeSkip = 1; // characters that stand in for each \uN
    Destination destination = Destination::Text;
};

// Groups whose text is never shown.
bool isSkippedDestination(std::string_view word)
{
    // Control words that switch the current group's destination to Skip. The list is searched
    // linearly for every control word that reaches this check.
    static constexpr std::string_view kSkipped[] = {"fonttbl",
                                                    "stylesheet",
                                                    "info",
                                                    "pict",
                                                    "header",
                                                    "headerl",
                                                    "headerr",
                                                    "headerf",
                                                    "footer",
                                                    "footerl",
                                                    "footerr",
                                                    "footerf",
                                                    "footnote",
                                                    "object",
                                                    "fldinst",
                                                    "listtable",
                                                    "listoverridetable",
                                                    "revtbl",
                                                    "rsidtbl",
                                                    "generator",
                                                    "filetbl",
                                                    "xmlnstbl",
                                                    "themedata",
                                                    "colorschememapping",
                                                    "latentstyles",
                                                    "datastore",
                                                    "pntext",
                                                    "pntxta",
                                                    "pntxtb",
                                                    "nonshppict",
                                                    "comment",
                                                    "annotation",
                                                    "bkmkstart",
                                                    "bkmkend",
                                                    "private",
                                                    "userprops",
                                                    "expandedcolortbl"};
    return std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped);
}

// Reads one input: run moves the document out, so each Parser serves a single call.
class Parser {
public:
    // The bottom entry is the document-level state, and closeGroup never pops it.
    explicit Parser(std::string_view input) : in_(input) { stack_.push_back(GroupState{}); }

    StyledDocument run()
    {
        while (pos_ < in_.size() && !finished_) step();
        // Text left pending when the input ends is kept as a final paragraph, unless it has no
        // runs.
        finishParagraph(false);
        return std::move(doc_);
    }

private:
    // Longer control words are cut to this many letters for matching, though all their letters are
    // still consumed.
    static constexpr size_t kMaxWordLength = 32;
    static constexpr int kMaxDigits = 10;

    GroupState& state() { return stack_.back(); }

    // Line breaks and NUL bytes in the source are layout only; real breaks come from \par and
    // \line.
    void step()
    {
        const char c = in_[pos_++];
        switch (c) {
        case '{': openGroup(); break;
        case '}': closeGroup(); break;
        case '\\': controlSequence(); break;
        case '\r':
        case '\n':
        case '\0': break;
        default: character(static_cast<unsigned char>(c)); break;
        }
    }

    void openGroup()
    {
        pendingSkip_ = 0;
        // Past kMaxDepth, further groups are only counted in overflow_, not pushed. Their contents
        // then change the deepest pushed state.
        if (static_cast<int>(stack_.size()) > RtfReader::kMaxDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(stack_.back());
    }

    void closeGroup()
    {
        pendingSkip_ = 0;
        // Braces of groups that were never pushed are matched off first, which keeps the stack in
        // line with the nesting.
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.size() == 1) return; // a stray brace closes nothing
        // A size of 2 means the group now closing is the first one opened.
        if (stack_.size() == 2) {
            // The document's own group ends: what follows it is not part of the text.
            finishParagraph(false);
            finished_ = true;
            return;
        }
        stack_.pop_back();
    }

    void controlSequence()
    {
        // A lone backslash at the end of input is ignored.
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            controlWord();
            return;
        }
        ++pos_;
        switch (c) {
        case '\'': hexEscape(); break;
        // The current group's contents are dropped, whatever destination word follows the \*.
        case '*': state().destination = Destination::Skip; break;
        case '\\':
        case '{':
        case '}': character(static_cast<unsigned char>(c)); break;
        case '~': codePoint(0x00A0); break;
        case '_': codePoint(0x2011); break;
        case '\r':
        // A backslash just before a line break ends the paragraph, as \par does.
        case '\n': paragraphEnd(); break;
        default: break; // \- (optional hyphen) and unknown symbols show nothing
        }
    }

    void hexEscape()
    {
        int value = -1;
        // Two hex digits are needed. Otherwise the escape is dropped and the characters after it
        // are read as plain text.
        if (pos_ + 1 < in_.size()) {
            const int hi = hexValue(in_[pos_]), lo = hexValue(in_[pos_ + 1]);
            if (hi >= 0 && lo >= 0) value = hi * 16 + lo;
        }
        if (value < 0) return;
        pos_ += 2;
        if (consumeSkip()) return;
        // For example, \'e9 gives U+00E9, while \'80 to \'9f go through the table.
        if (state().destination == Destination::Text) codePoint(fromCp1252(static_cast<unsigned char>(value)));
    }

    void controlWord()
    {
        const size_t start = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
        const std::string_view word = in_.substr(start, std::min(pos_ - start, kMaxWordLength));

        bool hasParam = false, negative = false;
        long long param = 0;
        // A minus counts only when a digit follows it; otherwise the minus is left to be read as
        // text.
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
            std::isdigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
            if (digits++ < kMaxDigits) param = param * 10 + (in_[pos_] - '0');
            hasParam = true;
            ++pos_;
        }
        // A single space after a control word is its delimiter, not part of the text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        const long long clamped = std::clamp(negative ? -param : param, -2147483648LL, 2147483647LL);
        apply(word, hasParam, static_cast<int>(clamped));
    }

    // A \uN stands for a character; the next unicodeSkip characters are its fallback for old readers.
    bool consumeSkip()
    {
        if (pendingSkip_ == 0) return false;
        --pendingSkip_;
        return true;
    }

    void apply(std::string_view word, bool hasParam, int param)
    {
        if (word == "bin") {
            // Binary data of the given length follows; it is never text.
            const size_t length = hasParam && param > 0 ? static_cast<size_t>(param) : 0;
            pos_ += std::min(length, in_.size() - pos_);
            return;
        }
        // Any other control word counts as one skipped fallback character.
        if (consumeSkip()) return;

        GroupState& s = state();
        if (isSkippedDestination(word)) {
            s.destination = Destination::Skip;
            return;
        }
        // Each \colortbl restarts the table. Inside a skipped group the table is still cleared,
        // but Skip is kept there, so it collects no entries.
        if (word == "colortbl") {
            if (s.destination != Destination::Skip) s.destination = Destination::ColourTable;
            colours_.clear();
            resetComponents();
            return;
        }
        // Inside the table only colour components count. A component word with no number sets that
        // component to 0.
        if (s.destination == Destination::ColourTable) {
            if (word == "red") red_ = std::clamp(param, 0, 255), componentsSet_ = true;
            if (word == "green") green_ = std::clamp(param, 0, 255), componentsSet_ = true;
            if (word == "blue") blue_ = std::clamp(param, 0, 255), componentsSet_ = true;
            return;
        }
        if (word == "uc") {
            s.unicodeSkip = std::clamp(param, 0, 8);
            return;
        }
        if (s.destination == Destination::Skip) return;

        // A toggle with no parameter, or with a nonzero one, turns on; \b0 turns bold off.
        const bool on = !hasParam || param != 0;
        // Only the words listed here change style or emit characters; any other word is ignored.
        // \pard resets only alignment, \plain resets the whole style, and \fs with no number means
        // 24 half-points.
        if (word == "b") s.style.bold = on;
        else if (word == "i") s.style.italic = on;
        else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "ulth" ||
                 word == "uldash" || word == "ulwave")
            s.style.underline = on;
        else if (word == "ulnone") s.style.underline = false;
        else if (word == "fs") s.style.halfPoints = hasParam ? std::clamp(param, 2, 1000) : 24;
        else if (word == "cf") s.style.colour = colourAt(param);
        else if (word == "plain") s.style = TextStyle{};
        else if (word == "pard") s.align = ParagraphAlign::Left;
        else if (word == "ql") s.align = ParagraphAlign::Left;
        else if (word == "qc") s.align = ParagraphAlign::Center;
        else if (word == "qr") s.align = ParagraphAlign::Right;
        else if (word == "qj") s.align = ParagraphAlign::Justify;
        else if (word == "par" || word == "sect") paragraphEnd();
        else if (word == "line") codePoint(0x2028);
        else if (word == "tab") codePoint('\t');
        else if (word == "emdash") codePoint(0x2014);
        else if (word == "endash") codePoint(0x2013);
        else if (word == "bullet") codePoint(0x2022);
        else if (word == "lquote") codePoint(0x2018);
        else if (word == "rquote") codePoint(0x2019);
        else if (word == "ldblquote") codePoint(0x201C);
        else if (word == "rdblquote") codePoint(0x201D);
        else if (word == "u") unicode(param);
    }

    void unicode(int param)
    {
        const char32_t unit = static_cast<char16_t>(param); // RTF writes code units above 32767 negative
        // A high surrogate is held until its low half arrives. A second high half first flushes
        // the one already held as a replacement character.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            flushSurrogate();
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (highSurrogate_) {
                const char32_t high = highSurrogate_;
                highSurrogate_ = 0;
                codePoint(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
            } else {
                codePoint(kReplacement);
            }
        } else if (unit != 0) {
            codePoint(unit);
        }
        pendingSkip_ = state().unicodeSkip;
    }

    void flushSurrogate()
    {
        // A high surrogate with no low half becomes one replacement character, in the style
        // current when it is flushed.
        if (!highSurrogate_) return;
        highSurrogate_ = 0;
        append(kReplacement);
    }

    std::optional<std::uint32_t> colourAt(int index) const
    {
        // Index 0 and any index past the table give no colour, so \cf0, or \cf before any table,
        // keeps the default colour.
        if (index <= 0 || static_cast<size_t>(index) >= colours_.size()) return std::nullopt;
        return colours_[index];
    }

    void resetComponents()
    {
        red_ = green_ = blue_ = 0;
        componentsSet_ = false;
    }

    // Inside the colour table, each ';' closes one entry.
    void character(unsigned char byte)
    {
        if (consumeSkip()) return;
        GroupState& s = state();
        if (s.destination == Destination::ColourTable) {
            if (byte == ';') {
                // The colour is packed as 0xRRGGBB, so red 255, green 128, blue 0 gives 0xFF8000.
                // An entry with no component words is stored empty, as the leading ';' of
                // {\colortbl;\red255...} makes entry 0.
                colours_.push_back(componentsSet_ ? std::optional<std::uint32_t>((red_ << 16) | (green_ << 8) | blue_)
                                                  : std::nullopt);
                resetComponents();
            }
            return;
        }
        if (s.destination == Destination::Text) codePoint(fromCp1252(byte));
    }

    void codePoint(char32_t c)
    {
        if (state().destination != Destination::Text) return;
        // Any character shown first ends a pending high surrogate, so a lone high half is replaced
        // before the next character.
        flushSurrogate();
        append(c);
    }

    void append(char32_t c)
    {
        if (c == 0) return; // NUL is no text: escaped as the raw byte is dropped
        const TextStyle& style = state().style;
        // Characters in the same style share one run; a change of style starts a new run.
        if (paragraph_.runs.empty() || !(paragraph_.runs.back().style == style))
            paragraph_.runs.push_back(StyledRun{{}, style});
        appendUtf8(paragraph_.runs.back().text, c);
    }

    void paragraphEnd()
    {
        // A \par inside a skipped group or the colour table ends no paragraph.
        if (state().destination != Destination::Text) return;
        finishParagraph(true);
    }

    // The alignment in effect when a paragraph ends is the paragraph's.
    void finishParagraph(bool keepEmpty)
    {
        flushSurrogate();
        // keepEmpty lets \par make empty paragraphs for blank lines. The end of input, or of the
        // outer group, adds a paragraph only when runs are pending.
        if (paragraph_.runs.empty() && !keepEmpty) return;
        paragraph_.align = state().align;
        doc_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = StyledParagraph{};
    }

    std::string_view in_;
    size_t pos_ = 0;
    bool finished_ = false;
    std::vector<GroupState> stack_;
    // The number of groups opened past the depth limit and not yet closed.
    int overflow_ = 0;
    int pendingSkip_ = 0;
    char32_t highSurrogate_ = 0;
    // The colour-table entries in order, with an empty entry where no component was given.
    std::vector<std::optional<std::uint32_t>> colours_;
    std::uint32_t red_ = 0, green_ = 0, blue_ = 0;
    bool componentsSet_ = false;
    StyledParagraph paragraph_;
    StyledDocument doc_;
};

} // namespace

// Each call builds a new Parser, so no state carries over from one document to the next.
StyledDocument RtfReader::Read(std::string_view rtf) { return Parser(rtf).run(); }
