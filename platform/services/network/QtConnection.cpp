// The socket module: Contents/Frameworks/HTTPSocketNetwork.so, the one part of the app that links
// Qt Network.
#include "services/HTTPSocket.h"
#include "services/SocketTransport.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QSslSocket>

#include <new>

namespace {

using SocketTransport::Listener;

// What the socket may hold unread before the reply reader takes it.
constexpr qint64 kReadBufferBytes = 64 * 1024;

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

class QtConnection final : public SocketTransport::Connection {
public:
    explicit QtConnection(Listener& listener) : listener_(listener)
    {
        QObject::connect(&socket_, &QSslSocket::connected, &socket_, [this] {
            listener_.Opened();
            if (!tls_) listener_.Ready();
        });
        QObject::connect(&socket_, &QSslSocket::encrypted, &socket_, [this] { listener_.Ready(); });
        QObject::connect(&socket_, &QSslSocket::bytesWritten, &socket_, [this] { listener_.Wrote(); });
        QObject::connect(&socket_, &QSslSocket::readyRead, &socket_, [this] { listener_.Readable(); });
        QObject::connect(&socket_, &QSslSocket::disconnected, &socket_, [this] { listener_.Closed(); });
        QObject::connect(&socket_, &QAbstractSocket::errorOccurred, &socket_,
                         [this](QAbstractSocket::SocketError error) { listener_.Failed(FrameworkCode(error)); });
        // Any doubt about the server's certificate ends the request: the report is personal.
        QObject::connect(&socket_, &QSslSocket::sslErrors, &socket_,
                         [this] { listener_.Failed(HTTPSocket::kOpenDriverError); });
        socket_.setProxy(QNetworkProxy::NoProxy);
        socket_.setReadBufferSize(kReadBufferBytes);
    }

    ~QtConnection() override
    {
        socket_.disconnect(); // nothing more reaches the listener, which may be going too
        socket_.abort();
    }

    void Connect(const std::string& address, std::uint16_t port, const std::string& tlsHostName) override
    {
        socket_.abort();
        tls_ = !tlsHostName.empty();
        const QString host = QString::fromStdString(address);
        // Over TLS the certificate must name the host of the URL, not the address it was found at.
        if (tls_) socket_.connectToHostEncrypted(host, port, QString::fromStdString(tlsHostName));
        else socket_.connectToHost(QHostAddress(host), port);
    }

    void Write(std::string_view bytes) override { socket_.write(bytes.data(), static_cast<qint64>(bytes.size())); }

    std::string ReadAll() override { return socket_.readAll().toStdString(); }

    void Abort() override { socket_.abort(); }

private:
    Listener& listener_;
    QSslSocket socket_;
    bool tls_ = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) SocketTransport::Connection*
ZelvantoCreateConnection_1(Listener& listener)
{
    return new (std::nothrow) QtConnection(listener);
}
