#include "TextFont.h"

#include "runtime/TextToolkit.h"

#include <QFont>
#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// Mac families this platform lacks, each with an installed family of about its width, so that texts
// laid out for the Mac still fit their labels.
constexpr std::pair<std::string_view, const char*> kStandIns[] = {
    {"Lucida Grande", "DejaVu Sans Condensed"},
};

// A face name such as "Lucida Grande Bold" names its family before the style word; the weight and
// slant come from the flags alone.
std::string_view WithoutStyle(std::string_view face)
{
    for (std::string_view style : {" Bold", " Italic", " Regular"}) {
        if (face.size() > style.size() && Text::Same(face.substr(face.size() - style.size()), style))
            return face.substr(0, face.size() - style.size());
    }
    return face;
}

QString Installed(std::string_view family)
{
    const QString name = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
    return QFontDatabase::hasFamily(name) ? name : QString();
}

// The Mac's small system font, in its points.
constexpr int kSmallSystemSize = 11;

// The installed family to use for the name a control gives, or empty for the toolkit's default.
QString FamilyFor(std::string_view name)
{
    if (name.empty() || Text::Same(name, "System") || Text::Same(name, "SmallSystem")) return {};
    if (QString exact = Installed(name); !exact.isEmpty()) return exact;
    const std::string_view family = WithoutStyle(name);
    if (QString plain = Installed(family); !plain.isEmpty()) return plain;
    for (const auto& [mac, standIn] : kStandIns)
        if (Text::Same(mac, family)) return Installed(standIn);
    return {};
}

} // namespace

QFont FontFor(const QFont& base, std::string_view family, double size, bool bold, bool italic, bool underline)
{
    QFont font = base;
    if (const QString installed = FamilyFor(family); !installed.isEmpty()) font.setFamily(installed);
    // The framework's points are the Mac's: one per device-independent pixel.
    if (size > 0) {
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    } else if (Text::Same(family, "SmallSystem")) {
        font.setPixelSize(kSmallSystemSize);
    }
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}
