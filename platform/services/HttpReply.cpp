#include "HttpReply.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace {

using State = HttpReply::State;

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The next line up to LF (a CR before it dropped), or nullopt when no LF has arrived yet.
std::optional<std::string_view> NextLine(std::string_view bytes, std::size_t& pos)
{
    const std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = bytes.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    return line;
}

template <class N>
bool ParseNumber(std::string_view text, N& value, int base = 10)
{
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// "HTTP/1.1 200 OK": the status code, or nullopt.
std::optional<int> StatusOf(std::string_view line)
{
    if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || line[8] != ' ') return std::nullopt;
    int status = 0;
    if (!ParseNumber(line.substr(9, 3), status) || status < 100) return std::nullopt;
    if (line.size() > 12 && line[12] != ' ') return std::nullopt;
    return status;
}

State ReadChunked(std::string_view bytes, std::size_t pos, std::string& body)
{
    for (;;) {
        const auto sizeLine = NextLine(bytes, pos);
        if (!sizeLine) return State::Incomplete;
        std::string_view digits = *sizeLine;
        digits = Trim(digits.substr(0, digits.find(';')));
        std::size_t size = 0;
        if (!ParseNumber(digits, size, 16)) return State::Malformed;
        if (size > kHttpReplyMaxBody - body.size()) return State::Malformed;
        if (size == 0) return State::Complete;  // trailers are not needed
        if (bytes.size() - pos < size + 2) return State::Incomplete;
        body.append(bytes.substr(pos, size));
        pos += size;
        if (bytes.substr(pos, 2) != "\r\n" && bytes[pos] != '\n') return State::Malformed;
        pos += bytes[pos] == '\r' ? 2 : 1;
    }
}

} // namespace

HttpReply::State ParseHttpReply(std::string_view bytes, bool atEnd, HttpReply& reply)
{
    std::size_t pos = 0;
    const auto statusLine = NextLine(bytes, pos);
    if (!statusLine) {
        if (bytes.size() > kHttpReplyMaxHead || atEnd) return State::Malformed;
        return State::Incomplete;
    }
    const std::optional<int> status = StatusOf(*statusLine);
    if (!status) return State::Malformed;

    HttpReply parsed;
    parsed.status = *status;
    std::optional<std::size_t> contentLength;
    bool chunked = false;
    for (;;) {
        const auto line = NextLine(bytes, pos);
        if (pos > kHttpReplyMaxHead || (!line && bytes.size() > kHttpReplyMaxHead)) return State::Malformed;
        if (!line) return atEnd ? State::Malformed : State::Incomplete;
        if (line->empty()) break;
        const std::size_t colon = line->find(':');
        if (colon == std::string_view::npos || colon == 0) return State::Malformed;
        const std::string_view name = line->substr(0, colon);
        const std::string_view value = Trim(line->substr(colon + 1));
        if (SameText(name, "Content-Length")) {
            std::size_t length = 0;
            if (!ParseNumber(value, length) || length > kHttpReplyMaxBody) return State::Malformed;
            if (contentLength && *contentLength != length) return State::Malformed;
            contentLength = length;
        } else if (SameText(name, "Transfer-Encoding")) {
            if (!SameText(value, "chunked")) return State::Malformed;
            chunked = true;
        }
        parsed.headers.emplace_back(name, value);
    }

    // Replies to a request that carry no body.
    if (parsed.status < 200 || parsed.status == 204 || parsed.status == 304) {
        reply = std::move(parsed);
        return State::Complete;
    }
    if (chunked) {
        const State state = ReadChunked(bytes, pos, parsed.body);
        if (state == State::Incomplete && atEnd) return State::Malformed;
        if (state == State::Complete) reply = std::move(parsed);
        return state;
    }
    const std::string_view rest = bytes.substr(pos);
    if (contentLength) {
        if (rest.size() < *contentLength) return atEnd ? State::Malformed : State::Incomplete;
        parsed.body.assign(rest.substr(0, *contentLength));
    } else {
        if (rest.size() > kHttpReplyMaxBody) return State::Malformed;
        if (!atEnd) return State::Incomplete;
        parsed.body.assign(rest);
    }
    reply = std::move(parsed);
    return State::Complete;
}
