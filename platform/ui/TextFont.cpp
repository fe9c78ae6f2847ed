#include "TextFont.h"

#include "runtime/ClassInfo.h"

#include <QFont>

namespace {

// The small system font is the system font at the size ratio of the Mac's (11 to 13 points).
constexpr double kSmallSystemRatio = 11.0 / 13.0;

} // namespace

QFont FontFor(const QFont& base, std::string_view family, double size, bool bold, bool italic, bool underline)
{
    QFont font = base;
    const bool small = SameName(family, "SmallSystem");
    if (!family.empty() && !small && !SameName(family, "System"))
        font.setFamily(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
    if (size > 0) {
        font.setPointSizeF(size);
    } else if (small && base.pointSizeF() > 0) {
        font.setPointSizeF(base.pointSizeF() * kSmallSystemRatio);
    }
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}
