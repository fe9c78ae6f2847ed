#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Where the platform puts an item: an ordinary item, one of the application menu, or the quit command.
enum class MenuRole { Normal, Application, Quit };

// A menu item of the menu model. Each window turns the model into its own toolkit menus; what an item
// does is decided by the handlers bound to its name.
class MenuItem {
public:
    MenuItem() = default;
    virtual ~MenuItem() = default;
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "-" makes the item a separator.
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // As the framework writes it: "Cmd+W"; empty for none.
    const std::string& KeyboardShortcut() const { return shortcut_; }
    void SetKeyboardShortcut(std::string shortcut) { shortcut_ = std::move(shortcut); }
    bool AutoEnable() const { return autoEnable_; }
    void SetAutoEnable(bool on) { autoEnable_ = on; }

    bool IsSeparator() const { return text_ == "-"; }
    virtual MenuRole Role() const { return MenuRole::Normal; }

    void Append(std::shared_ptr<MenuItem> item) { items_.push_back(std::move(item)); }
    std::size_t Count() const { return items_.size(); }
    const std::shared_ptr<MenuItem>& Item(std::size_t index) const { return items_.at(index); }
    // The direct child with this name (case-insensitive), or nullptr.
    std::shared_ptr<MenuItem> Child(std::string_view name) const;
    // This item or any item below it with this name, or nullptr.
    std::shared_ptr<MenuItem> Find(std::string_view name) const;

private:
    std::string name_;
    std::string text_;
    std::string shortcut_;
    bool autoEnable_ = true;
    std::vector<std::shared_ptr<MenuItem>> items_;
};

// An item that belongs in the application menu (About, updates).
class AppleMenuItem : public MenuItem {
public:
    MenuRole Role() const override { return MenuRole::Application; }
};

// The quit command: quits the application unless a handler takes it.
class QuitMenuItem : public MenuItem {
public:
    MenuRole Role() const override { return MenuRole::Quit; }
};

// The menu bar: an item whose children are the menus.
class MenuBar : public MenuItem {};
