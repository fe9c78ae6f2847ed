#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <QKeySequence>

class MenuBar;
class QMenuBar;
class QWidget;

// Turns the menu model into one window's toolkit menus. Each action is named after its item; choosing
// it calls choose with the item's name inside the event guard.
namespace MenuBarBuilder {

QMenuBar* Build(const MenuBar& model, std::function<void(const std::string&)> choose, QWidget* parent);

// "Cmd+W" as the toolkit's key sequence (Cmd becomes Ctrl, Option Alt); empty for none.
QKeySequence Shortcut(std::string_view frameworkShortcut);

} // namespace MenuBarBuilder
