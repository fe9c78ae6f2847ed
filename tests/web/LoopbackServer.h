/*
 * Each accepted connection goes from Listen to Serve, which gathers the request bytes per socket
 * until the blank line that ends the headers and takes the path from the request line. Answer then
 * writes the registered page, or a 404, and closes the connection. A path listed in slow_ is
 * parked in held_ until AnswerSlowPages, so a test can watch the viewer while a load is pending.
 * Once a connection closes, its socket deletes itself.
 */
#pragma once
// A web server on 127.0.0.1 for the viewer tests: answers GET with the page registered for the path
// (404 otherwise) and closes the connection. Given a certificate and key, it speaks https. A page
// may come with another status, and a slow page is answered only when the test says so.

#include <QByteArray>
#include <QHostAddress>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>
#include <set>
#include <utility>
#include <vector>
#include <memory>
#include <string>

class LoopbackServer {
public:
    LoopbackServer() : server_(std::make_unique<QTcpServer>()) { Listen(); }
    // Only the first certificate in the file is used, and the key is read as RSA.
    LoopbackServer(const std::string& certificateFile, const std::string& keyFile) : https_(true)
    {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate::fromPath(QString::fromStdString(certificateFile)).value(0));
        QFile key(QString::fromStdString(keyFile));
        key.open(QIODevice::ReadOnly);
        tls.setPrivateKey(QSslKey(&key, QSsl::Rsa));
        server->setSslConfiguration(tls);
        server_ = std::move(server);
        Listen();
    }

    void AddPage(const std::string& path, const std::string& html, const std::string& status = "200 OK",
                 const std::string& headers = "")
    {
        // Adding a path again replaces its earlier body, status and headers.
        pages_[path] = {status, headers, html};
    }
    void AddRedirect(const std::string& path, const std::string& target)
    {
        // Answer puts headers straight before Content-Type, so each extra header line must end in
        // CRLF.
        AddPage(path, "", "302 Found", "Location: " + target + "\r\n");
    }
    // A page whose request is held until AnswerSlowPages.
    void AddSlowPage(const std::string& path, const std::string& html)
    {
        AddPage(path, html);
        slow_.insert(path);
    }
    // Whether a request for a slow page is being held.
    bool Holding() const { return !held_.empty(); }
    void AnswerSlowPages()
    {
        // std::exchange empties held_ before answering, so each held request is answered once. A
        // socket whose client has gone away is a null QPointer and is skipped.
        for (auto& [socket, path] : std::exchange(held_, {}))
            if (socket) Answer(socket, path);
    }
    std::string Base() const
    {
        return (https_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(server_->serverPort());
    }
    std::string Url(const std::string& path) const { return Base() + path; }

    // A loopback port that nothing listens on.
    static std::string ClosedPortUrl()
    {
        QTcpServer probe;
        // Port 0 lets the system pick a free port. Closing the probe leaves that port with no
        // listener.
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return "http://127.0.0.1:" + std::to_string(port) + "/";
    }

private:
    void Listen()
    {
        // Port 0 picks a free port, and Base reads the port actually bound through serverPort.
        server_->listen(QHostAddress::LocalHost, 0);
        // The loop drains every connection queued by one signal.
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) Serve(socket);
        });
    }

    void Serve(QTcpSocket* socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // A request may arrive over several readyRead signals, so bytes pile up per socket
            // until the header block is complete. Any body is ignored.
            buffers_[socket] += socket->readAll();
            const QByteArray& request = buffers_[socket];
            if (!request.contains("\r\n\r\n")) return;
            // For "GET /Zelvanto/Feedback HTTP/1.1" the second word is "/Zelvanto/Feedback". The
            // method is not checked, and a query string stays part of the path that must match
            // exactly.
            const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
            const std::string path = words.size() > 1 ? words[1].toStdString() : "";
            buffers_.erase(socket);
            if (slow_.contains(path)) {
                held_.emplace_back(socket, path);
            } else {
                Answer(socket, path);
            }
        });
    }

    void Answer(QTcpSocket* socket, const std::string& path)
    {
        const auto page = pages_.find(path);
        const bool found = page != pages_.end();
        const Page missing{"404 Not Found", "", "<h1>404</h1>"};
        const Page& answer = found ? page->second : missing;
        const QByteArray body = QByteArray::fromStdString(answer.body);
        // Content-Length counts the body bytes, for example 12 for "<h1>404</h1>".
        socket->write("HTTP/1.1 " + QByteArray::fromStdString(answer.status) + "\r\n" +
                      QByteArray::fromStdString(answer.headers) +
                      QByteArray("Content-Type: text/html; charset=utf-8\r\nConnection: close\r\n") +
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    std::unique_ptr<QTcpServer> server_;
    bool https_ = false;
    struct Page {
        std::string status, headers, body;
    };
    std::map<std::string, Page> pages_;
    std::set<std::string> slow_;
    // QPointer turns null when a held socket is deleted.
    std::vector<std::pair<QPointer<QTcpSocket>, std::string>> held_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};
