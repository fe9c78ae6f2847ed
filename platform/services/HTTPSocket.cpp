#include "HTTPSocket.h"

#include "BundleModule.h"
#include "EventDispatch.h"
#include "FormEncoding.h"
#include "HttpReply.h"
#include "NameLookup.h"
#include "SocketTransport.h"
#include "ThreadSignalStack.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <iterator>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

int Milliseconds(std::chrono::milliseconds duration)
{
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(duration.count(), 1, INT_MAX));
}

// A numeric IPv4 or IPv6 address, as the resolver writes them.
bool IsAddress(const std::string& text)
{
    in6_addr bytes{};
    return inet_pton(AF_INET, text.c_str(), &bytes) == 1 || inet_pton(AF_INET6, text.c_str(), &bytes) == 1;
}

// The connection's half, loaded with the first request of the process.
SocketTransport::CreateConnectionFunction ConnectionFactory()
{
    static BundleModule module("HTTPSocket", "the network module", SocketTransport::kModuleFile,
                               SocketTransport::kCreateConnectionSymbol);
    return module.Entry<SocketTransport::CreateConnectionFunction>();
}

} // namespace

// One request: the connection, the reply as it is read, and the socket its events go to. Its events
// reach the owner from the event loop, never from inside one of the connection's signals: a handler
// may open a modal dialog, whose nested loop must not find the connection's signal still running.
// Once dropped (owner_ cleared) it raises nothing more; it is deleted when the event loop it was
// dropped in runs again (deleteLater), which no nested loop does.
class HTTPSocket::Request final : private SocketTransport::Listener {
public:
    Request(HTTPSocket& owner, std::string url, std::string message)
        : owner_(&owner), url_(std::move(url)), message_(std::move(message))
    {
        idle_.setSingleShot(true);
        idle_.setInterval(Milliseconds(owner.IdleTimeout));
        QObject::connect(&idle_, &QTimer::timeout, &context_, [this] {
            if (!connected_) TryNext(kOpenDriverError); // this address does not answer: the next one
            else Fail(kOpenDriverError);
        });
        deadline_.setSingleShot(true);
        deadline_.setInterval(Milliseconds(owner.Deadline));
        QObject::connect(&deadline_, &QTimer::timeout, &context_, [this] { Fail(kOpenDriverError); });
        // A resolver that does not answer in time counts as one that could not resolve the name.
        lookup_.setSingleShot(true);
        lookup_.setInterval(Milliseconds(owner.LookupDeadline));
        QObject::connect(&lookup_, &QTimer::timeout, &context_, [this] { Fail(kNameResolutionError); });
    }

    void Start(const QUrl& url)
    {
        tls_ = url.scheme() == QLatin1String("https");
        hostName_ = url.host().toStdString();
        const int port = url.port(tls_ ? 443 : 80);
        if (port <= 0 || port > 65535) {
            Fail(kInvalidPort);
            return;
        }
        port_ = static_cast<std::uint16_t>(port);
        // Without the module nothing can connect; the debug log has said why.
        const SocketTransport::CreateConnectionFunction create = ConnectionFactory();
        if (create) connection_.reset(create(*this));
        if (!connection_) {
            Fail(kOpenDriverError);
            return;
        }
        deadline_.start();
        if (IsAddress(hostName_)) {
            addresses_ = {hostName_};
            TryNext(kOpenDriverError);
            return;
        }
        // The name goes through the framework's resolver, off the event loop; the answer comes back
        // to the loop, where it is dropped if this request has gone meanwhile.
        std::weak_ptr<bool> alive = alive_;
        lookup_.start();
        try {
            std::thread([alive, name = hostName_, this] {
                const ThreadSignalStack signalStack;
                const std::vector<std::string> found = System::Network::LookupAllIPAddresses(name);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [alive, found, this] {
                        if (alive.expired() || !lookup_.isActive()) return;
                        lookup_.stop();
                        std::copy_if(found.begin(), found.end(), std::back_inserter(addresses_), IsAddress);
                        if (addresses_.empty()) Fail(kNameResolutionError);
                        else TryNext(kOpenDriverError);
                    },
                    Qt::QueuedConnection);
            }).detach();
        } catch (const std::system_error&) {
            Fail(kOutOfMemory);
        }
    }

    // Ends the request with an error, raised from the event loop.
    void Fail(std::int32_t code)
    {
        End([code](HTTPSocket& owner) { owner.Event_Error(code); });
    }

    void Drop()
    {
        owner_ = nullptr;
        Quiet();
    }

    ReadCounts Counts() const { return {reader_.BytesReceived(), reader_.BytesLookedAt(), reader_.MostBytesKept()}; }

private:
    // Still wanted, and not yet ended.
    bool Live() const { return owner_ && !ending_; }

    // Nothing more is timed, read or tried.
    void Quiet()
    {
        idle_.stop();
        deadline_.stop();
        lookup_.stop();
        if (connection_) connection_->Abort();
    }

    // Connects to the next address; with none left the request fails with the last address's error.
    void TryNext(std::int32_t lastError)
    {
        if (!Live()) return;
        if (next_ == addresses_.size()) {
            Fail(lastError);
            return;
        }
        connection_->Abort(); // first: what the last attempt still reports belongs to it
        const std::string& address = addresses_[next_++];
        idle_.start();
        connection_->Connect(address, port_, tls_ ? hostName_ : std::string());
    }

    // The connection cannot connect again from inside its own error report. One attempt may report
    // more than one error: only the first moves on.
    void TryNextLater(std::int32_t lastError)
    {
        QTimer::singleShot(0, &context_, [this, lastError, attempt = next_] {
            if (next_ == attempt) TryNext(lastError);
        });
    }

    void Opened() override { connected_ = true; }

    void Ready() override
    {
        if (!Live()) return;
        connection_->Write(message_);
        QTimer::singleShot(0, &context_, [this] {
            if (!owner_) return; // raised before the request's end, which is queued after it
            HTTPSocket* owner = owner_;
            EventDispatch::Raise([owner] { owner->Event_Connected(); });
        });
    }

    void Wrote() override { idle_.start(); }

    void Readable() override
    {
        if (!Live()) return;
        idle_.start();
        Reached(Take());
    }

    void Closed() override
    {
        if (connected_) Ended();
    }

    void Failed(std::int32_t code) override
    {
        if (!connected_) TryNextLater(code);
        else if (code == kLostConnection) Ended();
        else Fail(code);
    }

    void Ended()
    {
        if (!Live()) return;
        if (Take() == HttpReply::State::Incomplete) {
            if (reader_.BytesReceived() == 0) return Fail(kLostConnection);
            reader_.End();
        }
        Reached(reader_.Current());
    }

    // Hands what the connection holds to the reader.
    HttpReply::State Take() { return reader_.Read(connection_->ReadAll()); }

    // The reply is raised once it is whole; a refused one ends the request.
    void Reached(HttpReply::State state)
    {
        switch (state) {
        case HttpReply::State::Incomplete: return;
        case HttpReply::State::Malformed: Fail(kRefusedReply); return;
        case HttpReply::State::Complete: break;
        }
        End([url = url_, reply = reader_.TakeReply()](HTTPSocket& owner) {
            owner.Event_PageReceived(url, reply.status, reply.headers, reply.body);
        });
    }

    // The request ends once: nothing more is read or tried, and the event is raised on a later turn of
    // the event loop, after the owner has let the request go (so that the handler may post again).
    void End(std::function<void(HTTPSocket&)> event)
    {
        if (!Live()) return;
        ending_ = true;
        Quiet();
        QTimer::singleShot(0, &context_, [this, event = std::move(event)] {
            if (!owner_) return;
            HTTPSocket* owner = owner_;
            owner->Finished(); // deleteLater: this request, and event, stay until the loop runs again
            EventDispatch::Raise([owner, &event] { event(*owner); });
        });
    }

    QObject context_; // what the request's timers and later calls run in: they end with it
    HTTPSocket* owner_;
    std::string url_;
    std::string message_;
    QTimer idle_;
    QTimer deadline_;
    QTimer lookup_;
    HttpReplyReader reader_;
    std::vector<std::string> addresses_;
    std::size_t next_ = 0;
    bool connected_ = false; // to the current address
    bool ending_ = false;    // its event is on the way
    std::string hostName_;
    std::uint16_t port_ = 0;
    bool tls_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // expires with the request
    std::unique_ptr<SocketTransport::Connection> connection_;    // destroyed first: it reports to this request
};

HTTPSocket::HTTPSocket() = default;

HTTPSocket::~HTTPSocket() { Disconnect(); }

void HTTPSocket::SetPostContent(std::string content, std::string contentType)
{
    content_ = std::move(content);
    contentType_ = std::move(contentType);
}

void HTTPSocket::SetFormData(const std::vector<std::pair<std::string, std::string>>& fields)
{
    SetPostContent(FormEncode(fields), "application/x-www-form-urlencoded");
}

void HTTPSocket::Post(const std::string& url)
{
    Disconnect();
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    const bool known = parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https");
    if (!parsed.isValid() || !known || parsed.host().isEmpty()) {
        // Reported on the event loop like every other end of a request.
        request_ = std::make_unique<Request>(*this, url, std::string());
        request_->Fail(kInvalidState);
        return;
    }
    QByteArray path = parsed.path(QUrl::FullyEncoded).toUtf8();
    if (path.isEmpty()) path = "/";
    if (parsed.hasQuery()) path += "?" + parsed.query(QUrl::FullyEncoded).toUtf8();
    QByteArray host = parsed.host(QUrl::FullyEncoded).toUtf8();
    if (host.contains(':')) host = "[" + host + "]"; // an IPv6 address, written as in the URL
    if (parsed.port() != -1) host += ":" + QByteArray::number(parsed.port());
    QByteArray message = "POST " + path + " HTTP/1.1\r\nHost: " + host + "\r\n";
    if (!contentType_.empty()) message += "Content-Type: " + QByteArray::fromStdString(contentType_) + "\r\n";
    message += "Content-Length: " + QByteArray::number(static_cast<qsizetype>(content_.size())) + "\r\n";
    message += "Connection: close\r\n\r\n";
    message += QByteArray::fromStdString(content_);
    request_ = std::make_unique<Request>(*this, url, message.toStdString());
    request_->Start(parsed);
}

bool HTTPSocket::Busy() const { return request_ != nullptr; }

void HTTPSocket::Disconnect() { Finished(); }

// The request may be inside one of its connection's signals, or raising its event: it is deleted
// once the event loop it ended in runs again. A nested loop (a modal dialog's) does not delete it.
void HTTPSocket::Finished()
{
    if (!request_) return;
    lastCounts_ = request_->Counts();
    request_->Drop();
    if (!QCoreApplication::instance()) {
        request_.reset(); // no event loop any more: nothing can be inside a signal
        return;
    }
    class Remains final : public QObject {
    public:
        explicit Remains(std::unique_ptr<Request> request) : request_(std::move(request)) {}

    private:
        std::unique_ptr<Request> request_;
    };
    (new Remains(std::move(request_)))->deleteLater();
}

void HTTPSocket::Event_Connected()
{
    if (Connected) Connected(*this);
}

void HTTPSocket::Event_Error(std::int32_t code)
{
    if (Error) Error(*this, code);
}

void HTTPSocket::Event_PageReceived(const std::string& url, std::int32_t httpStatus, const Headers& headers,
                                    const std::string& content)
{
    if (PageReceived) PageReceived(*this, url, httpStatus, headers, content);
}
