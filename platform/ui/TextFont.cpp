#include "TextFont.h"

#include "runtime/ClassInfo.h"

#include <QFont>

#include <algorithm>

QFont FontFor(const QFont& base, std::string_view family, double size, bool bold, bool italic, bool underline)
{
    QFont font = base;
    if (!family.empty() && !SameName(family, "System"))
        font.setFamily(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
    // The Mac's text sizes are points of its 72-dpi screen: one point is one pixel of the layout.
    if (size > 0) font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}
