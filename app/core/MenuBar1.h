#pragma once

#include "ui/MenuItem.h"

#include <memory>

// The application's one menu bar: "Ablage" and "Bearbeiten". It only names its items; the
// application and each window bind handlers to the names.
class MenuBar1 : public MenuBar {
public:
    MenuBar1();

    // The single instance, created on first use.
    static std::shared_ptr<MenuBar1> Get();
    static void Release(); // finalisation

private:
    void Untitled0();
    void Untitled1();
    // Makes an item of class Item and appends it to the menu named menuName (empty: the bar itself).
    template <class Item>
    void Make(const char* menuName, const char* name, const char* text, const char* shortcut);
};
