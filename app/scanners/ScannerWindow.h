#pragma once

#include "core/KolmeraCanvas.h"
#include "core/SchriftZKCanvas.h"
#include "help/InfoWindow.h"
#include "runtime/Exceptions.h"
#include "services/FolderItem.h"
#include "ui/Canvas.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/ProgressBar.h"
#include "ui/PushButton.h"
#include "ui/TextArea.h"
#include "ui/Window.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the two legacy-software scanners share: the window's settings, the controls both show (in
// their creation order), enabling the reveal button, revealing an item, the row picture, and the
// FileClose command. Each scanner gives its texts, list columns and help area.
class ScannerWindow : public Window {
public:
    KolmeraCanvas& Canvas1() const { return Named<KolmeraCanvas>("Canvas1"); }
    SchriftZKCanvas& Canvas2() const { return Named<SchriftZKCanvas>("Canvas2"); }
    ListBox& List() const { return Named<ListBox>("List"); }
    Label& InfoLabel() const { return Named<Label>("InfoLabel"); }
    Label& StaticText1() const { return Named<Label>("StaticText1"); }
    Label& StaticText2() const { return Named<Label>("StaticText2"); }
    PushButton& RevealButton() const { return Named<PushButton>("RevealButton"); }
    ProgressBar& bar() const { return Named<ProgressBar>("bar"); }
    TextArea& printEditfield() const { return Named<TextArea>("printEditfield"); }

    void List_Change();
    virtual void RevealButton_Action() = 0;
    bool _FileClose_Action();

protected:
    struct Design {
        const char* title;
        int letteringLeft, letteringTop;
        std::vector<std::string> headings;
        const char* columnWidths;
        const char* infoText;        // lines end with a carriage return
        const char* staticText1;
        const char* helpArea;        // the name of the help canvas
        InfoWindow::TopicMethod helpTopic;  // what it opens
    };
    explicit ScannerWindow(Design design) : design_(std::move(design)) {}

    void Layout() override;
    void CreateControls() override;

    Canvas& HelpArea() const { return Named<Canvas>(design_.helpArea); }
    virtual void HelpArea_MouseUp() = 0;
    // Opens the help area's topic in the help window.
    void ShowHelpTopic() const { (InfoWindow::Get().get()->*design_.helpTopic)(); }

    // Shows the item that tag gives (a FolderItem) in the file manager; any failure, also in tag,
    // shows nothing.
    static void Reveal(const std::function<Ref<Object>()>& tag);
    // The item's icon at 16 points, or nil.
    static PictureRef Icon16(const Ref<FolderItem>& item);

    template <class C>
    C& Named(std::string_view name) const
    {
        Control* control = ControlNamed(name);
        if (!control) throw NilObjectException("no control " + std::string(name));
        return dynamic_cast<C&>(*control);
    }

private:
    Design design_;
};
