#include "Keyboard.h"

#include <QGuiApplication>

namespace Keyboard {

bool AsyncOptionKey()
{
    return QGuiApplication::instance() && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
}

bool AsyncAltKey() { return AsyncOptionKey(); }

} // namespace Keyboard
