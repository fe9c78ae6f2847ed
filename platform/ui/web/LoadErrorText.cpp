#include "LoadErrorText.h"

#include <utility>

namespace {

// The engine's network error numbers (Chromium's net error list).
constexpr std::pair<std::int32_t, const char*> kTexts[] = {
    {-7, "Zeitüberschreitung bei der Anforderung."},
    {-100, "Die Netzwerkverbindung wurde unterbrochen."},
    {-101, "Die Netzwerkverbindung wurde unterbrochen."},
    {-102, "Es konnte keine Verbindung zum Server hergestellt werden."},
    {-104, "Es konnte keine Verbindung zum Server hergestellt werden."},
    {-105, "Es wurde kein Server mit dem angegebenen Hostnamen gefunden."},
    {-106, "Offenbar besteht keine Verbindung zum Internet."},
    {-109, "Es konnte keine Verbindung zum Server hergestellt werden."},
    {-118, "Zeitüberschreitung bei der Anforderung."},
    {-137, "Es wurde kein Server mit dem angegebenen Hostnamen gefunden."},
};

// Certificate errors take the numbers from -200 to -299.
constexpr bool IsCertificateError(std::int32_t errorNumber) { return errorNumber <= -200 && errorNumber >= -299; }

} // namespace

std::string LoadErrorText(std::int32_t errorNumber, const std::string& engineText)
{
    for (const auto& [number, text] : kTexts)
        if (number == errorNumber) return text;
    if (IsCertificateError(errorNumber))
        return "Das Zertifikat dieses Servers ist ungültig. Die Verbindung wurde aus Sicherheitsgründen nicht aufgebaut.";
    return engineText;
}
