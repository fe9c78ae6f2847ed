/*
 * Reads the Alt key as it is now, unless a test override is set, and decides which key presses act
 * as pressing a control.
 */
#include "Keyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>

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

bool Keyboard::PressesFocusedControl(const QKeyEvent& event, bool withSpace, bool withAlt)
{
    // The keypad flag is dropped so that the keypad's Enter, which carries it, still counts as a
    // plain press.
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    const bool plain = held == Qt::NoModifier || (withAlt && held == Qt::AltModifier);
    const int key = event.key();
    return plain && (key == Qt::Key_Return || key == Qt::Key_Enter || (withSpace && key == Qt::Key_Space));
}
