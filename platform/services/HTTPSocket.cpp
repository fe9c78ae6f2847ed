#include "HTTPSocket.h"

#include "EventDispatch.h"
#include "FormEncoding.h"
#include "HttpReply.h"

#include "NameLookup.h"
#include "ThreadSignalStack.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>
#include <vector>

namespace {

std::int32_t FrameworkCode(QAbstractSocket::SocketError error)
{
    switch (error) {
        case QAbstractSocket::HostNotFoundError: return HTTPSocket::kNameResolutionError;
        case QAbstractSocket::RemoteHostClosedError: return HTTPSocket::kLostConnection;
        case QAbstractSocket::AddressInUseError: return HTTPSocket::kAddressInUse;
        case QAbstractSocket::OperationError: return HTTPSocket::kInvalidState;
        case QAbstractSocket::SocketResourceError: return HTTPSocket::kOutOfMemory;
        default: return HTTPSocket::kOpenDriverError;
    }
}

// What the socket may hold unread before the reply reader takes it.
constexpr qint64 kReadBufferBytes = 64 * 1024;

int Milliseconds(std::chrono::milliseconds duration)
{
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(duration.count(), 1, INT_MAX));
}

} // namespace

// One request: the connection, the reply as it is read, and the socket its events go to. Once
// dropped (owner_ cleared) it raises nothing more; it is deleted on a later turn of the event loop.
class HTTPSocket::Request {
public:
    Request(HTTPSocket& owner, std::string url, QByteArray message)
        : owner_(&owner), url_(std::move(url)), message_(std::move(message))
    {
        QObject::connect(&socket_, &QSslSocket::connected, &socket_, [this] {
            connected_ = true;
            if (!tls_) Connected();
        });
        QObject::connect(&socket_, &QSslSocket::encrypted, &socket_, [this] { Connected(); });
        QObject::connect(&socket_, &QSslSocket::bytesWritten, &socket_, [this] { idle_.start(); });
        QObject::connect(&socket_, &QSslSocket::readyRead, &socket_, [this] { Read(); });
        QObject::connect(&socket_, &QSslSocket::disconnected, &socket_, [this] {
            if (connected_) Ended();
        });
        QObject::connect(&socket_, &QAbstractSocket::errorOccurred, &socket_, [this](QAbstractSocket::SocketError error) {
            if (!connected_) TryNextLater(FrameworkCode(error));
            else if (error == QAbstractSocket::RemoteHostClosedError) Ended();
            else Fail(FrameworkCode(error));
        });
        // Any doubt about the server's certificate ends the request: the report is personal.
        QObject::connect(&socket_, &QSslSocket::sslErrors, &socket_, [this] { Fail(kOpenDriverError); });
        socket_.setProxy(QNetworkProxy::NoProxy);
        socket_.setReadBufferSize(kReadBufferBytes);
        idle_.setSingleShot(true);
        idle_.setInterval(Milliseconds(owner.IdleTimeout));
        QObject::connect(&idle_, &QTimer::timeout, &socket_, [this] {
            if (!connected_) TryNext(kOpenDriverError);  // this address does not answer: the next one
            else Fail(kOpenDriverError);
        });
        deadline_.setSingleShot(true);
        deadline_.setInterval(Milliseconds(owner.Deadline));
        QObject::connect(&deadline_, &QTimer::timeout, &socket_, [this] { Fail(kOpenDriverError); });
    }

    void Start(const QUrl& url)
    {
        tls_ = url.scheme() == QLatin1String("https");
        hostName_ = url.host();
        const int port = url.port(tls_ ? 443 : 80);
        if (port <= 0 || port > 65535) {
            FailLater(kInvalidPort);
            return;
        }
        port_ = static_cast<quint16>(port);
        deadline_.start();
        idle_.start();
        if (QHostAddress literal; literal.setAddress(hostName_)) {
            addresses_ = {literal};
            TryNext(kOpenDriverError);
            return;
        }
        // The name goes through the framework's resolver, off the event loop; the answer comes back
        // to the loop, where it is dropped if this request has gone meanwhile.
        std::weak_ptr<bool> alive = alive_;
        try {
            std::thread([alive, name = hostName_.toStdString(), this] {
                const ThreadSignalStack signalStack;
                const std::vector<std::string> found = System::Network::LookupAllIPAddresses(name);
                QMetaObject::invokeMethod(QCoreApplication::instance(), [alive, found, this] {
                    if (alive.expired()) return;
                    for (const std::string& text : found)
                        if (QHostAddress address; address.setAddress(QString::fromStdString(text))) addresses_.push_back(address);
                    if (addresses_.empty()) Fail(kNameResolutionError);
                    else TryNext(kOpenDriverError);
                }, Qt::QueuedConnection);
            }).detach();
        } catch (const std::system_error&) {
            FailLater(kOutOfMemory);
        }
    }

    void FailLater(std::int32_t code)
    {
        QTimer::singleShot(0, &socket_, [this, code] { Fail(code); });
    }

    void Drop()
    {
        owner_ = nullptr;
        idle_.stop();
        deadline_.stop();
        socket_.abort();
    }

    ReadCounts Counts() const { return {reader_.BytesReceived(), reader_.BytesLookedAt(), reader_.MostBytesKept()}; }

private:
    // Connects to the next address; with none left the request fails with the last address's error.
    void TryNext(std::int32_t lastError)
    {
        if (!owner_) return;
        if (next_ == addresses_.size()) {
            Fail(lastError);
            return;
        }
        socket_.abort();  // first: what the last attempt still reports belongs to it
        const QHostAddress& address = addresses_[next_++];
        idle_.start();
        // A TLS server must prove the host name of the URL, not the address it was found at.
        if (tls_) socket_.connectToHostEncrypted(address.toString(), port_, hostName_);
        else socket_.connectToHost(address, port_);
    }

    // The socket cannot connect again from inside its own error signal. One attempt may report more
    // than one error: only the first moves on.
    void TryNextLater(std::int32_t lastError)
    {
        QTimer::singleShot(0, &socket_, [this, lastError, attempt = next_] {
            if (next_ == attempt) TryNext(lastError);
        });
    }

    void Connected()
    {
        if (!owner_) return;
        socket_.write(message_);
        HTTPSocket* owner = owner_;
        EventDispatch::Raise([owner] { owner->Event_Connected(); });
    }

    void Read()
    {
        if (!owner_) return;
        idle_.start();
        Reached(Take());
    }

    void Ended()
    {
        if (!owner_) return;
        if (Take() == HttpReply::State::Incomplete) {
            if (reader_.BytesReceived() == 0) return Fail(kLostConnection);
            reader_.End();
        }
        Reached(reader_.Current());
    }

    // Hands what the socket holds to the reader.
    HttpReply::State Take()
    {
        const QByteArray bytes = socket_.readAll();
        return reader_.Read(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }

    // The reply is raised once it is whole; a refused one ends the request.
    void Reached(HttpReply::State state)
    {
        if (!owner_) return;
        switch (state) {
            case HttpReply::State::Incomplete: return;
            case HttpReply::State::Malformed: Fail(kRefusedReply); return;
            case HttpReply::State::Complete: break;
        }
        HTTPSocket* owner = owner_;
        const std::string url = url_;
        const HttpReply reply = reader_.TakeReply();
        owner->Finished();  // drops this request: nothing below may touch its members
        EventDispatch::Raise([owner, &url, &reply] {
            owner->Event_PageReceived(url, reply.status, reply.headers, reply.body);
        });
    }

    void Fail(std::int32_t code)
    {
        if (!owner_) return;
        HTTPSocket* owner = owner_;
        owner->Finished();
        EventDispatch::Raise([owner, code] { owner->Event_Error(code); });
    }

    HTTPSocket* owner_;
    std::string url_;
    QByteArray message_;
    QSslSocket socket_;
    QTimer idle_;
    QTimer deadline_;
    HttpReplyReader reader_;
    std::vector<QHostAddress> addresses_;
    std::size_t next_ = 0;
    bool connected_ = false;  // to the current address
    QString hostName_;
    quint16 port_ = 0;
    bool tls_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // expires with the request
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
        request_ = std::make_unique<Request>(*this, url, QByteArray());
        request_->FailLater(kInvalidState);
        return;
    }
    QByteArray path = parsed.path(QUrl::FullyEncoded).toUtf8();
    if (path.isEmpty()) path = "/";
    if (parsed.hasQuery()) path += "?" + parsed.query(QUrl::FullyEncoded).toUtf8();
    QByteArray host = parsed.host(QUrl::FullyEncoded).toUtf8();
    if (parsed.port() != -1) host += ":" + QByteArray::number(parsed.port());
    QByteArray message = "POST " + path + " HTTP/1.1\r\nHost: " + host + "\r\n";
    if (!contentType_.empty()) message += "Content-Type: " + QByteArray::fromStdString(contentType_) + "\r\n";
    message += "Content-Length: " + QByteArray::number(static_cast<qsizetype>(content_.size())) + "\r\n";
    message += "Connection: close\r\n\r\n";
    message += QByteArray::fromStdString(content_);
    request_ = std::make_unique<Request>(*this, url, std::move(message));
    request_->Start(parsed);
}

bool HTTPSocket::Busy() const { return request_ != nullptr; }

void HTTPSocket::Disconnect() { Finished(); }

// The request may be inside one of its socket's signals: it is deleted on a later turn of the loop.
void HTTPSocket::Finished()
{
    if (!request_) return;
    lastCounts_ = request_->Counts();
    request_->Drop();
    if (!QCoreApplication::instance()) {
        request_.reset();  // no event loop any more: nothing can be inside a signal
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [doomed = std::shared_ptr<Request>(request_.release())] {});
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
