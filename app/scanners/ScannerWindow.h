#pragma once

#include "ScanStack.h"

#include "core/KolmeraCanvas.h"
#include "core/SchriftZKCanvas.h"
#include "help/InfoWindow.h"
#include "services/Timer.h"
#include "ui/Canvas.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/ProgressBar.h"
#include "ui/PushButton.h"
#include "ui/TextArea.h"
#include "ui/Window.h"

#include <memory>
#include <string>
#include <vector>

// What the two legacy-software scanners share: the window's settings, the controls both show (in
// their creation order), the 10 ms timer that runs the scan's steps while the scan asks for them,
// the rows and the progress bar that show what the steps give, and revealing the selected item.
// Each scanner gives its texts, list columns, help area and scan.
class ScannerWindow : public Window {
public:
    ~ScannerWindow() override;

    KolmeraCanvas& Canvas1() const { return *canvas1_; }
    SchriftZKCanvas& Canvas2() const { return *canvas2_; }
    ListBox& List() const { return *list_; }
    Label& InfoLabel() const { return *infoLabel_; }
    Label& StaticText1() const { return *staticText1_; }
    Label& StaticText2() const { return *staticText2_; }
    PushButton& RevealButton() const { return *revealButton_; }
    ProgressBar& bar() const { return *bar_; }
    TextArea& printEditfield() const { return *printEditfield_; }
    Timer& Timer1() const { return *timer_; }

    void List_Change();
    void RevealButton_Action();
    // One step of the scan, shown.
    void Timer1_Action();
    // Brings the progress bar into line with the scan's counts.
    void UpdateBar();

protected:
    // Where a row keeps its item: in the tag of cell 0 or in the row's own tag.
    enum class TagPlace { Cell0, Row };
    struct Design {
        const char* title;
        int letteringLeft, letteringTop;
        std::vector<std::string> headings;
        const char* columnWidths;
        const char* infoText; // lines end with a carriage return
        const char* staticText1;
        const char* helpArea;              // the name of the help canvas
        InfoWindow::TopicMethod helpTopic; // what it opens
        TagPlace tagPlace;
    };
    explicit ScannerWindow(Design design);

    void Layout() override;
    void CreateControls() override;

    virtual ScanStack& Stack() = 0;
    Canvas& HelpArea() const { return *helpArea_; }
    // The help area's events, under the names each window gives them.
    virtual bool HelpArea_MouseDown(int x, int y) = 0;
    virtual void HelpArea_MouseUp(int x, int y) = 0;
    void ShowHelpTopic() const { (InfoWindow::Get().get()->*design_.helpTopic)(); }
    // Runs the timer while the scan asks for steps.
    void Pace();

private:
    void ShowRow(const ScanRow& row);

    Design design_;
    std::unique_ptr<Timer> timer_;
    SchriftZKCanvas* canvas2_ = nullptr;
    ListBox* list_ = nullptr;
    Label* infoLabel_ = nullptr;
    Label* staticText1_ = nullptr;
    PushButton* revealButton_ = nullptr;
    ProgressBar* bar_ = nullptr;
    KolmeraCanvas* canvas1_ = nullptr;
    Label* staticText2_ = nullptr;
    Canvas* helpArea_ = nullptr;
    TextArea* printEditfield_ = nullptr;
};
