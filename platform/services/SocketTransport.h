#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Qt Network half of HTTPSocket: one connection to one address, plain or over TLS. It lives in a
// module of its own in the bundle's Frameworks folder, so that only a process that uploads loads Qt
// Network and the libraries behind it. Module and app are built together; the boundary is these two
// classes and one factory. Requests, replies, deadlines and the choice of address stay in the app.
namespace SocketTransport {

// What the connection reports, on the event loop, from inside the connection's own calls and signals:
// a listener that ends the connection does so with Abort, not by deleting it.
class Listener {
public:
    // The TCP connection stands; over TLS the server has yet to prove itself.
    virtual void Opened() = 0;
    // The connection can carry the request: opened, and over TLS the server's certificate accepted.
    virtual void Ready() = 0;
    virtual void Wrote() = 0;
    virtual void Readable() = 0;
    // The connection has ended after it stood.
    virtual void Closed() = 0;
    // HTTPSocket's error codes: kLostConnection when the other side closed the connection, and
    // kOpenDriverError for any doubt about the server's certificate.
    virtual void Failed(std::int32_t code) = 0;

protected:
    ~Listener() = default;
};

class Connection {
public:
    virtual ~Connection() = default;
    // Connects to a numeric address ("127.0.0.1", "::1"), without a proxy. With a tlsHostName the
    // connection is encrypted, and the server must prove that name with a certificate the system
    // trusts. Ends an attempt still under way first.
    virtual void Connect(const std::string& address, std::uint16_t port, const std::string& tlsHostName) = 0;
    virtual void Write(std::string_view bytes) = 0;
    // What has arrived since the last call; the connection holds a bounded amount unread.
    virtual std::string ReadAll() = 0;
    virtual void Abort() = 0;
};

// The module's one export: a connection that reports to listener, or nullptr.
using CreateConnectionFunction = Connection* (*)(Listener& listener);
inline constexpr char kCreateConnectionSymbol[] = "ZelvantoCreateConnection_1";
inline constexpr char kModuleFile[] = "HTTPSocketNetwork.so";

} // namespace SocketTransport
