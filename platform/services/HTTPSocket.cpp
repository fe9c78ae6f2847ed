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

#include <chrono>
#include <thread>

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

// Nothing heard for this long ends the request.
constexpr int kIdleTimeoutMs = 60000;

} // namespace

// One request: the connection, the bytes received, and the socket its events go to. Once dropped
// (owner_ cleared) it raises nothing more; it is deleted on a later turn of the event loop.
class HTTPSocket::Request {
public:
    Request(HTTPSocket& owner, std::string url, QByteArray message)
        : owner_(&owner), url_(std::move(url)), message_(std::move(message))
    {
        QObject::connect(&socket_, &QSslSocket::connected, &socket_, [this] {
            if (!tls_) Connected();
        });
        QObject::connect(&socket_, &QSslSocket::encrypted, &socket_, [this] { Connected(); });
        QObject::connect(&socket_, &QSslSocket::readyRead, &socket_, [this] {
            idle_.start();
            received_ += socket_.readAll();
            Read(false);
        });
        QObject::connect(&socket_, &QSslSocket::disconnected, &socket_, [this] { Ended(); });
        QObject::connect(&socket_, &QAbstractSocket::errorOccurred, &socket_, [this](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError) Ended();
            else Fail(FrameworkCode(error));
        });
        // Any doubt about the server's certificate ends the request: the report is personal.
        QObject::connect(&socket_, &QSslSocket::sslErrors, &socket_, [this] { Fail(kOpenDriverError); });
        socket_.setProxy(QNetworkProxy::NoProxy);
        idle_.setSingleShot(true);
        idle_.setInterval(kIdleTimeoutMs);
        QObject::connect(&idle_, &QTimer::timeout, &socket_, [this] { Fail(kOpenDriverError); });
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
        idle_.start();
        if (QHostAddress literal; literal.setAddress(hostName_)) {
            Connect(literal);
            return;
        }
        // The name goes through the framework's resolver, off the event loop; the answer comes back
        // to the loop, where it is dropped if this request has gone meanwhile.
        std::weak_ptr<bool> alive = alive_;
        try {
            std::thread([alive, name = hostName_.toStdString(), this] {
                const ThreadSignalStack signalStack;
                const std::string address = System::Network::LookupIPAddress(name);
                QMetaObject::invokeMethod(QCoreApplication::instance(), [alive, address, this] {
                    if (alive.expired()) return;
                    QHostAddress resolved;
                    if (address.empty() || !resolved.setAddress(QString::fromStdString(address))) Fail(kNameResolutionError);
                    else Connect(resolved);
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
        socket_.abort();
    }

private:
    void Connect(const QHostAddress& address)
    {
        if (!owner_) return;
        // A TLS server must prove the host name of the URL, not the address it was found at.
        if (tls_) socket_.connectToHostEncrypted(address.toString(), port_, hostName_);
        else socket_.connectToHost(address, port_);
    }

    void Connected()
    {
        if (!owner_) return;
        socket_.write(message_);
        HTTPSocket* owner = owner_;
        EventDispatch::Raise([owner] { owner->Event_Connected(); });
    }

    // Reads what has arrived; the reply is raised once it is whole.
    void Read(bool atEnd)
    {
        if (!owner_) return;
        HttpReply reply;
        const std::string_view bytes(received_.constData(), static_cast<std::size_t>(received_.size()));
        switch (ParseHttpReply(bytes, atEnd, reply)) {
            case HttpReply::State::Incomplete: return;
            case HttpReply::State::Malformed: Fail(kLostConnection); return;
            case HttpReply::State::Complete: break;
        }
        HTTPSocket* owner = owner_;
        const std::string url = url_;
        owner->Finished();  // drops this request: nothing below may touch its members
        EventDispatch::Raise([owner, &url, &reply] {
            owner->Event_PageReceived(url, reply.status, reply.headers, reply.body);
        });
    }

    void Ended()
    {
        if (!owner_) return;
        if (received_.isEmpty()) Fail(kLostConnection);
        else Read(true);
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
    QByteArray received_;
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
