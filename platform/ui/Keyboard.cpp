#include "Keyboard.h"

#include <QGuiApplication>

namespace {

std::optional<bool> gAltOverride;

} // namespace

bool Keyboard::AsyncAltKey()
{
    if (gAltOverride) return *gAltOverride;
    if (!QGuiApplication::instance()) return false;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void Keyboard::SetAltKeyOverride(std::optional<bool> down) { gAltOverride = down; }
