/*
 * Turns a failed load's error number into the text the user sees: first the table of the engine's
 * network errors, then the certificate range, then server error statuses, and otherwise the
 * engine's own text unchanged.
 */
#include "LoadErrorText.h"

#include <utility>

namespace {

// The engine's network error numbers whose meaning is plain to a user.
constexpr std::pair<std::int32_t, const char*> kTexts[] = {
    {-6, "Die Datei wurde nicht gefunden."},
    {-7, "Zeitüberschreitung bei der Anforderung."},
    {-10, "Der Zugriff auf die Datei wurde verweigert."},
    {-21, "Die Netzwerkverbindung wurde unterbrochen."},
    {-100, "Die Netzwerkverbindung wurde unterbrochen."},
    {-101, "Die Netzwerkverbindung wurde unterbrochen."},
    {-102, "Es konnte keine Verbindung zum Server hergestellt werden."},
    {-103, "Die Netzwerkverbindung wurde unterbrochen."},
    {-104, "Es konnte keine Verbindung zum Server hergestellt werden."},
    {-105, "Es wurde kein Server mit dem angegebenen Hostnamen gefunden."},
    {-106, "Offenbar besteht keine Verbindung zum Internet."},
    {-108, "Die Adresse des Servers ist ungültig."},
    {-109, "Es konnte keine Verbindung zum Server hergestellt werden."},
    {-118, "Zeitüberschreitung bei der Anforderung."},
    {-130, "Es konnte keine Verbindung zum Proxy-Server hergestellt werden."},
    {-137, "Es wurde kein Server mit dem angegebenen Hostnamen gefunden."},
    {-300, "Die Adresse ist ungültig."},
    {-301, "Diese Art von Adresse wird nicht unterstützt."},
    {-302, "Diese Art von Adresse wird nicht unterstützt."},
    {-303, "Die Antwort des Servers ist ungültig."},
    {-310, "Der Server leitet die Anforderung zu oft weiter."},
    {-311, "Diese Art von Adresse wird nicht unterstützt."},
    {-312, "Der Zugriff auf diesen Port ist aus Sicherheitsgründen gesperrt."},
    {-320, "Die Antwort des Servers ist ungültig."},
    {-321, "Die Antwort des Servers ist ungültig."},
    {-324, "Der Server hat keine Daten gesendet."},
    {-354, "Die Netzwerkverbindung wurde unterbrochen."},
    {-370, "Die Antwort des Servers ist ungültig."},
};

// Certificate errors take the numbers from -200 to -299.
constexpr bool IsCertificateError(std::int32_t errorNumber) { return errorNumber <= -200 && errorNumber >= -299; }

} // namespace

std::string LoadErrorText(std::int32_t errorNumber, const std::string& engineText)
{
    // A linear scan of the table; its numbers are all negative and none lies between -200 and
    // -299, so the order of the checks below never changes which text a number gets.
    for (const auto& [number, text] : kTexts)
        if (number == errorNumber) return text;
    // Every number from -200 to -299 gets the one certificate text, e.g. -250.
    if (IsCertificateError(errorNumber))
        return "Das Zertifikat dieses Servers ist ungültig. Die Verbindung wurde aus Sicherheitsgründen nicht "
               "aufgebaut.";
    // Checked before the range below, so 404 gets its own sentence rather than the general status
    // one.
    if (errorNumber == 404) return "Die Seite wurde auf dem Server nicht gefunden.";
    // Any other server error status is named by its number, e.g. 503 gives "…mit dem Status 503
    // beantwortet."
    if (errorNumber >= 400 && errorNumber <= 599)
        return "Der Server hat die Anforderung mit dem Status " + std::to_string(errorNumber) + " beantwortet.";
    // Everything else, such as a positive number outside 400 to 599 or a negative one missing from
    // the table, keeps the engine's wording.
    return engineText;
}
