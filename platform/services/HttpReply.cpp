#include "HttpReply.h"

#include "runtime/TextToolkit.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

using State = HttpReply::State;

// Blanks around a header value or chunk size: spaces and tabs, and at the end a CR left by a line
// that ended in more than one.
std::string_view Trim(std::string_view text) { return Text::TrimEnd(Text::TrimStart(text, " \t"), " \t\r"); }

// "HTTP/1.1 200 OK": the status code, or nullopt.
std::optional<int> StatusOf(std::string_view line)
{
    if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || line[8] != ' ') return std::nullopt;
    const std::optional<int> status = Text::WholeNumber<int>(line.substr(9, 3));
    if (!status || *status < 100) return std::nullopt;
    if (line.size() > 12 && line[12] != ' ') return std::nullopt;
    return status;
}

} // namespace

std::size_t HttpReplyReader::BytesKept() const { return line_.size() + headKept_ + reply_.body.size(); }

HttpReply::State HttpReplyReader::Read(std::string_view bytes)
{
    received_ += bytes.size();
    while (state_ == State::Incomplete && !bytes.empty()) {
        switch (step_) {
        case Step::StatusLine:
            if (TakeLine(bytes, kHttpReplyMaxHead - headBytes_)) StatusLine();
            break;
        case Step::HeaderLine:
            if (TakeLine(bytes, kHttpReplyMaxHead - headBytes_)) HeaderLine();
            break;
        case Step::Body:
        case Step::ChunkData: // as many bytes as the head or the chunk's size line said
            TakeBody(bytes, std::min(bodyLeft_, bytes.size()));
            if (bodyLeft_ > 0) break;
            if (step_ == Step::Body) state_ = State::Complete;
            else step_ = Step::ChunkEnd;
            break;
        case Step::BodyToEnd:
            if (bytes.size() > kHttpReplyMaxBody - reply_.body.size()) state_ = State::Malformed;
            else TakeBody(bytes, bytes.size());
            break;
        case Step::ChunkSize:
            if (TakeLine(bytes, kHttpReplyMaxChunkLine)) ChunkSize();
            break;
        case Step::ChunkEnd:
            if (TakeLine(bytes, 2)) ChunkEnd();
            break;
        }
        mostKept_ = std::max(mostKept_, BytesKept());
    }
    return state_;
}

HttpReply::State HttpReplyReader::End()
{
    if (state_ == State::Incomplete) state_ = step_ == Step::BodyToEnd ? State::Complete : State::Malformed;
    return state_;
}

bool HttpReplyReader::TakeLine(std::string_view& bytes, std::size_t limit)
{
    const void* found = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t length =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : bytes.size();
    lookedAt_ += length + (found ? 1 : 0);
    // The LF needs room too: a line that cannot end within the limit is refused at once.
    if (line_.size() + length + 1 > limit) {
        state_ = State::Malformed;
        return false;
    }
    line_.append(bytes.data(), length);
    lookedAt_ += length;
    bytes.remove_prefix(length + (found ? 1 : 0));
    if (!found) return false;
    if (step_ == Step::StatusLine || step_ == Step::HeaderLine) headBytes_ += line_.size() + 1;
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    lookedAt_ += line_.size(); // the parse of the whole line
    return true;
}

void HttpReplyReader::TakeBody(std::string_view& bytes, std::size_t count)
{
    reply_.body.append(bytes.data(), count);
    lookedAt_ += count;
    bytes.remove_prefix(count);
    bodyLeft_ -= std::min(bodyLeft_, count);
}

void HttpReplyReader::StatusLine()
{
    const std::optional<int> status = StatusOf(line_);
    line_.clear();
    if (!status) state_ = State::Malformed;
    reply_.status = status.value_or(0);
    step_ = Step::HeaderLine;
}

void HttpReplyReader::HeaderLine()
{
    const std::string line = std::exchange(line_, {});
    // An obsolete folded line continues the header before it, read as one space.
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
        if (!headerOpen_) {
            state_ = State::Malformed;
            return;
        }
        const std::string_view more = Trim(line);
        if (more.empty()) return;
        std::string& value = reply_.headers.back().second;
        value.append(value.empty() ? "" : " ").append(more);
        headKept_ += more.size() + 1;
        return;
    }
    // Only now is the header before this line whole.
    if (headerOpen_ && !HeaderEnded()) return;
    if (line.empty()) {
        HeadEnded();
        return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
        state_ = State::Malformed;
        return;
    }
    const std::string_view name = std::string_view(line).substr(0, colon);
    const std::string_view value = Trim(std::string_view(line).substr(colon + 1));
    // A fold only adds to a value: one refused now stays refused, and is refused at once.
    if (!value.empty() && !Acceptable(name, value)) {
        state_ = State::Malformed;
        return;
    }
    reply_.headers.emplace_back(name, value);
    headKept_ += name.size() + value.size();
    headerOpen_ = true;
}

bool HttpReplyReader::Acceptable(std::string_view name, std::string_view value) const
{
    if (Text::Same(name, "Content-Length")) {
        const std::optional<std::size_t> length = Text::WholeNumber<std::size_t>(value);
        return length && *length <= kHttpReplyMaxBody && (!hasLength_ || bodyLeft_ == *length);
    }
    if (Text::Same(name, "Transfer-Encoding")) return Text::Same(value, "chunked");
    return true;
}

bool HttpReplyReader::HeaderEnded()
{
    headerOpen_ = false;
    const auto& [name, value] = reply_.headers.back();
    if (!Acceptable(name, value)) {
        state_ = State::Malformed;
        return false;
    }
    if (Text::Same(name, "Content-Length")) {
        hasLength_ = true;
        bodyLeft_ = *Text::WholeNumber<std::size_t>(value);
    } else if (Text::Same(name, "Transfer-Encoding")) {
        chunked_ = true;
    }
    return true;
}

void HttpReplyReader::HeadEnded()
{
    // An interim reply (100 Continue, 103 Early Hints) comes before the final one and is skipped; the
    // head's limit holds for them all together. Nothing here switches protocols.
    if (reply_.status < 200) {
        if (reply_.status == 101) {
            state_ = State::Malformed;
            return;
        }
        reply_ = {};
        headKept_ = 0;
        hasLength_ = false;
        bodyLeft_ = 0;
        chunked_ = false;
        step_ = Step::StatusLine;
        return;
    }
    // Replies to a request that carry no body.
    if (reply_.status == 204 || reply_.status == 304) state_ = State::Complete;
    else if (chunked_) step_ = Step::ChunkSize;
    else if (!hasLength_) step_ = Step::BodyToEnd;
    else if (bodyLeft_ == 0) state_ = State::Complete;
    else step_ = Step::Body;
}

void HttpReplyReader::ChunkSize()
{
    const std::string_view line = line_;
    const std::string_view digits = Trim(line.substr(0, line.find(';')));
    const std::optional<std::size_t> size = Text::WholeNumber<std::size_t>(digits, 16);
    const bool valid = size && *size <= kHttpReplyMaxBody - reply_.body.size();
    line_.clear();
    if (!valid) state_ = State::Malformed;
    else if (*size == 0) state_ = State::Complete; // trailers are not needed
    else {
        bodyLeft_ = *size;
        step_ = Step::ChunkData;
    }
}

void HttpReplyReader::ChunkEnd()
{
    // The data of a chunk ends with a line ending and nothing else.
    if (!line_.empty()) state_ = State::Malformed;
    line_.clear();
    step_ = Step::ChunkSize;
}

HttpReply::State ParseHttpReply(std::string_view bytes, bool atEnd, HttpReply& reply)
{
    HttpReplyReader reader;
    HttpReply::State state = reader.Read(bytes);
    if (atEnd) state = reader.End();
    if (state == HttpReply::State::Complete) reply = reader.TakeReply();
    return state;
}
