#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reading an HTTP/1.x reply from the bytes received. Pure: no sockets, no Qt.
struct HttpReply {
    enum class State { Incomplete, Complete, Malformed };

    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers; // names as sent, values trimmed
    std::string body;                                         // chunked bodies decoded
};

// The largest reply head, body and chunk-size line accepted; anything longer is Malformed.
inline constexpr std::size_t kHttpReplyMaxHead = 64 * 1024;
inline constexpr std::size_t kHttpReplyMaxBody = 16 * 1024 * 1024;
inline constexpr std::size_t kHttpReplyMaxChunkLine = 4 * 1024;

// Reads a reply piece by piece as it arrives. Each byte is looked at a bounded number of times,
// whatever the pieces, and what the reader keeps is bounded by the limits above: a peer that
// trickles or never ends a line costs linear time and bounded memory.
//
// Interim replies (1xx but 101) before the final one are skipped, and an obsolete folded header line
// is read as a space.
//
// Complete once the whole body has arrived: by Content-Length, by the last chunk of a chunked body,
// or (without either) when the connection has ended. Complete and Malformed are final.
class HttpReplyReader {
public:
    using State = HttpReply::State;

    State Read(std::string_view bytes);
    // The connection has ended: nothing more is waited for.
    State End();
    State Current() const { return state_; }
    // Whole once Complete.
    HttpReply TakeReply() { return std::move(reply_); }

    // What the reader did so far, for tests and benchmarks: the bytes handed to Read, the byte
    // visits (scanning, copying and parsing each count), the bytes kept now and at most.
    std::size_t BytesReceived() const { return received_; }
    std::size_t BytesLookedAt() const { return lookedAt_; }
    std::size_t BytesKept() const;
    std::size_t MostBytesKept() const { return mostKept_; }

private:
    enum class Step { StatusLine, HeaderLine, Body, BodyToEnd, ChunkSize, ChunkData, ChunkEnd };

    // Consumes bytes up to the next LF into line_; true when the line is whole (its LF and a CR
    // before it dropped). Longer than limit (LF included) makes the reply Malformed.
    bool TakeLine(std::string_view& bytes, std::size_t limit);
    void TakeBody(std::string_view& bytes, std::size_t count);
    void StatusLine();
    void HeaderLine();
    // Whether a header's value can be read: Content-Length and Transfer-Encoding are checked.
    bool Acceptable(std::string_view name, std::string_view value) const;
    // Reads the last header once no folded line can follow; false when it makes the reply Malformed.
    bool HeaderEnded();
    void HeadEnded();
    void ChunkSize();
    void ChunkEnd();

    State state_ = State::Incomplete;
    Step step_ = Step::StatusLine;
    HttpReply reply_;
    std::string line_;
    std::size_t headBytes_ = 0; // the head consumed so far, line endings included
    std::size_t headKept_ = 0;  // header names and values held
    std::size_t bodyLeft_ = 0;  // of the Content-Length or the current chunk
    bool hasLength_ = false;
    bool chunked_ = false;
    bool headerOpen_ = false; // the last header may still go on in a folded line
    std::size_t received_ = 0;
    std::size_t lookedAt_ = 0;
    std::size_t mostKept_ = 0;
};

// A reply read from all its bytes at once; reply is filled only when Complete.
HttpReply::State ParseHttpReply(std::string_view bytes, bool atEnd, HttpReply& reply);
