// Application::DisplayAvailable: a display is there only if it answers.
#include "Application.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

std::string_view Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The X server handshake, authorisation included: a DISPLAY naming a dead server fails here.
bool XServerAnswers()
{
    if (Variable("DISPLAY").empty()) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool WaylandAnswers()
{
    const std::string_view name = Variable("WAYLAND_DISPLAY");
    if (name.empty()) return false;
    const std::string path =
        name.front() == '/' ? std::string(name) : std::string(Variable("XDG_RUNTIME_DIR")) + "/" + std::string(name);
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

} // namespace

bool Application::DisplayAvailable()
{
    std::string_view platform = Variable("QT_QPA_PLATFORM");
    platform = platform.substr(0, platform.find(':'));
    if (platform == "offscreen" || platform == "minimal") return false;
    if (platform == "xcb") return XServerAnswers();
    if (platform.starts_with("wayland")) return WaylandAnswers();
    if (platform.empty()) return WaylandAnswers() || XServerAnswers();
    return true; // a framebuffer or other platform chosen on purpose: the toolkit knows it best
}
