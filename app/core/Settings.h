// Addresses the system leaves unnamed, compiled in here (and only here).
#pragma once

#include <cstdlib>
#include <string>

namespace Settings {

// The publisher's home page, opened from the header banner.
inline constexpr char kHomePage[] = "https://www.kolmera.example/";

// The maker's web server, without a trailing slash. ZELVANTO_SERVER (for example
// http://127.0.0.1:8080) stands in for it, so that tests reach a server of their own.
inline constexpr char kServer[] = "https://www.kolmera.example";
inline std::string Server()
{
    const char* override = std::getenv("ZELVANTO_SERVER");
    std::string server = override && *override ? override : kServer;
    while (server.ends_with('/')) server.pop_back();
    return server;
}

// The feedback forum page, shown in the forum window or the browser.
inline std::string FeedbackPage() { return Server() + "/Zelvanto/Feedback"; }

} // namespace Settings
