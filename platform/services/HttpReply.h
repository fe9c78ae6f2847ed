#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reading an HTTP/1.x reply from the bytes received so far. Pure: no sockets, no Qt.
struct HttpReply {
    enum class State { Incomplete, Complete, Malformed };

    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent, values trimmed
    std::string body;                                           // chunked bodies decoded
};

// The largest reply head and body accepted; anything longer is Malformed.
inline constexpr std::size_t kHttpReplyMaxHead = 64 * 1024;
inline constexpr std::size_t kHttpReplyMaxBody = 16 * 1024 * 1024;

// Complete once the whole body has arrived: by Content-Length, by the last chunk of a chunked body,
// or (without either) when the connection has ended (atEnd). reply is filled only when Complete.
HttpReply::State ParseHttpReply(std::string_view bytes, bool atEnd, HttpReply& reply);
