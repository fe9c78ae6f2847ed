#pragma once
// A web server on 127.0.0.1 for one test: plain or TLS (with the test's own certificate), it records
// each request and answers with the bytes the test gives, closes the connection unanswered, holds
// it, resets it after the reply's first bytes, or goes on sending a piece every few milliseconds.

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include <sys/socket.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

class LoopbackServer {
public:
    enum class Answer { Reply, Close, Hold, Reset, Stream };

    explicit LoopbackServer(bool tls)
    {
        if (tls) {
            auto* server = new QSslServer;
            server->setSslConfiguration(ServerConfiguration());
            server_.reset(server);
        } else {
            server_.reset(new QTcpServer);
        }
        server_->listen(QHostAddress::LocalHost);
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) Accept(socket);
        });
    }

    // The client side trusts the test's certificate from now on.
    static void TrustTestCertificate()
    {
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        client.addCaCertificates(QSslCertificate::fromPath(QString::fromLocal8Bit(std::getenv("ZELVANTO_TEST_CERT"))));
        QSslConfiguration::setDefaultConfiguration(client);
    }

    std::string URL(bool tls, const char* host = "127.0.0.1") const
    {
        return std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(server_->serverPort());
    }

    Answer answer = Answer::Reply;
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK";
    std::string piece;         // Stream: sent after the reply, every streamIntervalMs, until the client goes
    int streamIntervalMs = 1;
    std::vector<std::string> requests;  // each whole request as received
    int connections = 0;

    // Sends the reply to the connections held so far.
    void Release()
    {
        for (QTcpSocket* socket : held_) {
            socket->write(reply.data(), static_cast<qint64>(reply.size()));
            socket->disconnectFromHost();
        }
        held_.clear();
    }

private:
    static QSslConfiguration ServerConfiguration()
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate::fromPath(QString::fromLocal8Bit(std::getenv("ZELVANTO_TEST_CERT"))).value(0));
        QFile key(QString::fromLocal8Bit(std::getenv("ZELVANTO_TEST_KEY")));
        key.open(QIODevice::ReadOnly);
        config.setPrivateKey(QSslKey(&key, QSsl::Rsa));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        return config;
    }

    void Accept(QTcpSocket* socket)
    {
        ++connections;
        socket->setParent(server_.get());
        requests.emplace_back();
        const std::size_t index = requests.size() - 1;
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, index] {
            requests[index] += socket->readAll().toStdString();
            if (!Whole(requests[index])) return;
            switch (answer) {
                case Answer::Reply:
                    socket->write(reply.data(), static_cast<qint64>(reply.size()));
                    socket->disconnectFromHost();
                    break;
                case Answer::Close: socket->disconnectFromHost(); break;
                case Answer::Hold: held_.push_back(socket); break;
                case Answer::Reset: ResetAfter(socket, reply); break;
                case Answer::Stream: StreamTo(socket); break;
            }
        });
    }

    // The reply's bytes, then (once the client has had time to read them) a reset in place of a close.
    static void ResetAfter(QTcpSocket* socket, const std::string& bytes)
    {
        socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket->flush();
        QTimer::singleShot(100, socket, [socket] {
            const linger abortive{1, 0};
            setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
            socket->abort();
        });
    }

    void StreamTo(QTcpSocket* socket)
    {
        socket->write(reply.data(), static_cast<qint64>(reply.size()));
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [this, socket] {
            // Only as fast as the client reads: the test measures the client, not this buffer.
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 1 << 20)
                socket->write(piece.data(), static_cast<qint64>(piece.size()));
        });
        timer->start(streamIntervalMs);
    }

    // The head and as many body bytes as Content-Length says.
    static bool Whole(const std::string& request)
    {
        const std::size_t head = request.find("\r\n\r\n");
        if (head == std::string::npos) return false;
        const std::size_t length = request.find("Content-Length: ");
        if (length == std::string::npos || length > head) return true;
        return request.size() - head - 4 >= std::stoul(request.substr(length + 16));
    }

    std::unique_ptr<QTcpServer> server_;
    std::vector<QTcpSocket*> held_;
};
