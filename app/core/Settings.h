// Addresses the system leaves unnamed, compiled in here (and only here).
#pragma once

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>

namespace Settings {

// The publisher's home page, opened from the header banner.
inline constexpr char kHomePage[] = "https://www.kolmera.example/";

// The maker's web server, which takes problem reports. Reports carry personal details, so they go
// over https; ZELVANTO_SERVER names another server (tests: "http://127.0.0.1:PORT"). No trailing slash.
inline constexpr char kMakerServer[] = "https://www.kolmera.example";
inline std::string MakerServer()
{
    const char* override = std::getenv("ZELVANTO_SERVER");
    std::string server = override && *override ? override : kMakerServer;
    while (server.ends_with('/')) server.pop_back();
    return server;
}
// The host name of MakerServer() ("www.kolmera.example").
inline std::string MakerServerHost()
{
    std::string host = MakerServer();
    if (const auto scheme = host.find("://"); scheme != std::string::npos) host.erase(0, scheme + 3);
    return host.substr(0, host.find_first_of(":/"));
}

// Where a saved report is to be e-mailed.
inline constexpr char kSupportEmail[] = "support@kolmera.example";

// The connectivity probe: a search engine, the platform vendor, another operating-system vendor,
// the maker's server, an encyclopedia; three answers mean online. All are asked at once, and a
// name not answered within the deadline counts as unanswered.
inline std::array<std::string, 5> ProbeHosts()
{
    return {"www.duckduckgo.com", "www.apple.com", "www.microsoft.com", MakerServerHost(), "www.wikipedia.org"};
}
inline constexpr std::chrono::milliseconds kProbeDeadline{3000};
// An upload ends after this long whatever the server does, besides the socket's idle timeout.
inline constexpr std::chrono::milliseconds kUploadDeadline{120000};

// The feedback forum page, shown in the forum window or the browser.
inline std::string FeedbackPage() { return MakerServer() + "/Zelvanto/Feedback"; }

} // namespace Settings
