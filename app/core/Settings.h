// Addresses the system leaves unnamed, compiled in here (and only here).
#pragma once

namespace Settings {

// The publisher's home page, opened from the header banner.
inline constexpr char kHomePage[] = "https://www.kolmera.example/";

} // namespace Settings
