#include "TextFont.h"

#include "runtime/ClassInfo.h"

#include <QFont>

QFont FontFor(const QFont& base, std::string_view family, double size, bool bold, bool italic, bool underline)
{
    QFont font = base;
    if (!family.empty() && !SameName(family, "System"))
        font.setFamily(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
    if (size > 0) font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}
