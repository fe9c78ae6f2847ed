#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The framework's HTTP socket: one request at a time, answered through events on the event loop.
// Its error codes are the framework's socket codes. The connection itself comes from the bundle's
// network module (SocketTransport), loaded with the first request of the process: without it, a
// request ends with kOpenDriverError and the debug log says why.
class HTTPSocket {
public:
    static constexpr std::int32_t kOpenDriverError = 100; // could not connect (refused, TLS, timeout ...)
    static constexpr std::int32_t kLostConnection = 102;  // the other side closed the connection
    static constexpr std::int32_t kNameResolutionError = 103;
    static constexpr std::int32_t kAddressInUse = 105;
    static constexpr std::int32_t kInvalidState = 106;
    static constexpr std::int32_t kInvalidPort = 107;
    static constexpr std::int32_t kOutOfMemory = 108;
    // The reply was refused: malformed, over the reader's limits, or cut off before its end.
    static constexpr std::int32_t kRefusedReply = 109;

    using Headers = std::vector<std::pair<std::string, std::string>>;

    HTTPSocket();
    virtual ~HTTPSocket();
    HTTPSocket(const HTTPSocket&) = delete;
    HTTPSocket& operator=(const HTTPSocket&) = delete;

    // The body of the next post and its content type.
    void SetPostContent(std::string content, std::string contentType);
    // The body as a URL-encoded form of these fields, content type "application/x-www-form-urlencoded".
    void SetFormData(const std::vector<std::pair<std::string, std::string>>& fields);

    // A request ends with kOpenDriverError when nothing is heard for IdleTimeout, and in any case
    // once Deadline has passed since Post: a server that trickles cannot hold it.
    std::chrono::milliseconds IdleTimeout{60000};
    std::chrono::milliseconds Deadline{120000};
    // A host name not resolved within LookupDeadline is one that does not resolve: the request ends
    // with kNameResolutionError.
    std::chrono::milliseconds LookupDeadline{60000};

    // Posts to an "http://" or "https://" URL without waiting. Each address the host name resolves
    // to is tried in turn until one connects. An https server must prove itself with a certificate
    // the system trusts for its host name.
    void Post(const std::string& url);
    // True from Post until the request has ended by PageReceived or Error. Both are raised from the
    // event loop, never from inside the connection's own signals, so that a handler may open a modal
    // dialog or post again.
    bool Busy() const;
    // Drops the request under way; no further event is raised for it.
    void Disconnect();

    // How the reply reader fared on the last request that ended (see HttpReplyReader).
    struct ReadCounts {
        std::size_t received = 0, lookedAt = 0, mostKept = 0;
    };
    ReadCounts LastReadCounts() const { return lastCounts_; }

    virtual void Event_Connected();
    virtual void Event_Error(std::int32_t code);
    virtual void Event_PageReceived(const std::string& url, std::int32_t httpStatus, const Headers& headers,
                                    const std::string& content);
    std::function<void(HTTPSocket&)> Connected;
    std::function<void(HTTPSocket&, std::int32_t code)> Error;
    std::function<void(HTTPSocket&, const std::string& url, std::int32_t httpStatus, const Headers& headers,
                       const std::string& content)>
        PageReceived;

private:
    class Request;
    void Finished();

    std::string content_;
    std::string contentType_;
    std::unique_ptr<Request> request_;
    ReadCounts lastCounts_;
};
