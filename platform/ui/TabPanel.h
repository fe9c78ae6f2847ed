#pragma once

#include "Control.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

// A panel of tabs. Controls of the window are put on one of its tabs with Adopt: they keep their
// place in window coordinates, show only while their tab is selected and are clipped to the panel.
// Value counts tabs from 0, a control's tab number (TabPanelIndex) from 1.
class TabPanel : public Control {
public:
    TabPanel(Window& owner, std::string name, int index = -1);

    void AppendTab(std::string caption);
    int TabCount() const { return static_cast<int>(captions_.size()); }
    // OutOfBoundsException outside 0 to TabCount() - 1.
    const std::string& Caption(int tab) const;

    int Value() const { return value_; }
    // Selects a tab and, when that changes the selection, raises Change in the caller's stack, so
    // its exceptions reach the caller. OutOfBoundsException outside 0 to TabCount() - 1.
    void SetValue(int value);

    // Puts control on tab tabPanelIndex (1 to TabCount()), above the controls adopted before it.
    // OutOfBoundsException for another tab number.
    void Adopt(Control& control, int tabPanelIndex);
    // The tab number of control on this panel; 0 when it is not on the panel.
    int TabPanelIndexOf(const Control& control) const;

    // Raised after the selected tab changed, by the user (inside the event guard) or by SetValue.
    virtual void Event_Change();
    std::function<void(TabPanel&)> Change;

private:
    class Frame;
    void Select(int value);
    void CheckTab(int value) const;

    Frame* frame_; // outlives the control until the event loop deletes it
    std::vector<std::string> captions_;
    std::vector<QWidget*> pages_;
    std::vector<std::pair<const Control*, int>> members_;
    int value_ = 0;
};
