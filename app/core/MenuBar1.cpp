/*
 * Builds the menu bar's two menus through Make, which creates an item of the given class, names it
 * and appends it either to the bar or to a menu already appended and looked up by name. Each menu
 * must therefore be made before its items. Get creates one shared instance on demand, and Release
 * drops it at finalisation.
 */
#include "MenuBar1.h"

#include "NotNil.h"

namespace {

std::shared_ptr<MenuBar1> gInstance;

constexpr const char* kNoShortcutChange = nullptr; // separators keep the default shortcut

} // namespace

MenuBar1::MenuBar1()
{
    Untitled0();
    Untitled1();
}

std::shared_ptr<MenuBar1> MenuBar1::Get()
{
    if (!gInstance) gInstance = std::make_shared<MenuBar1>();
    return gInstance;
}

void MenuBar1::Release() { gInstance.reset(); }

template <class Item>
void MenuBar1::Make(const char* menuName, const char* name, const char* text, const char* shortcut)
{
    auto item = std::make_shared<Item>();
    item->SetName(name);
    item->SetAutoEnable(true);
    item->SetText(text);
    // Only a null pointer skips this call; an empty string is still passed on and set.
    if (shortcut != kNoShortcutChange) item->SetKeyboardShortcut(shortcut);
    // An empty menuName appends to the bar itself; a menu name that has not been appended yet
    // raises NilObjectException.
    if (*menuName == '\0') Append(std::move(item));
    else NotNil(Child(menuName)).Append(std::move(item));
}

void MenuBar1::Untitled0()
{
    Make<MenuItem>("", "FileMenu", "Ablage", "");
    Make<AppleMenuItem>("FileMenu", "AppleAbout", "Über Zelvanto...", "");
    Make<AppleMenuItem>("FileMenu", "AboutUpdate", "Nach Aktualisierung suchen...", "");
    Make<MenuItem>("FileMenu", "FileClose", "Schließen", "Cmd+W");
    Make<QuitMenuItem>("FileMenu", "FileQuit", "E&xit", "Cmd+Q");
}

void MenuBar1::Untitled1()
{
    Make<MenuItem>("", "BearbeitenMenu", "Bearbeiten", "");
    Make<MenuItem>("BearbeitenMenu", "EditUndo", "Rückgängig", "Cmd+Z");
    Make<MenuItem>("BearbeitenMenu", "UntitledSeparator0", "-", kNoShortcutChange);
    Make<MenuItem>("BearbeitenMenu", "EditCut", "Ausschneiden", "Cmd+X");
    Make<MenuItem>("BearbeitenMenu", "EditCopy", "Kopieren", "Cmd+C");
    Make<MenuItem>("BearbeitenMenu", "EditPaste", "Einfügen", "Cmd+V");
    Make<MenuItem>("BearbeitenMenu", "EditClear", "Löschen", "");
    Make<MenuItem>("BearbeitenMenu", "UntitledSeparator1", "-", kNoShortcutChange);
    Make<MenuItem>("BearbeitenMenu", "EditSelectAll", "Alles auswählen", "Cmd+A");
}
