#include "Keyboard.h"

#include <QGuiApplication>

#include <utility>

namespace {

Keyboard::OptionKeyState& State()
{
    static Keyboard::OptionKeyState state;
    return state;
}

} // namespace

namespace Keyboard {

bool AsyncOptionKey()
{
    if (const OptionKeyState& state = State()) return state();
    // Asks the window system, so a key pressed while no window of ours had the focus counts too.
    return QGuiApplication::instance() && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
}

bool AsyncAltKey() { return AsyncOptionKey(); }

OptionKeyState SetOptionKeyState(OptionKeyState state) { return std::exchange(State(), std::move(state)); }

} // namespace Keyboard
