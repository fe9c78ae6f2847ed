#pragma once

#include "Control.h"

#include <string>
#include <string_view>

class QComboBox;

// A popup menu of text rows. ListIndex is the selected row from 0, or -1 for none.
class PopupMenu : public Control {
public:
    PopupMenu(Window& owner, std::string name, int index = -1);

    void AddRow(std::string_view text);
    int ListCount() const;
    // The row's text; empty outside 0 to ListCount() - 1.
    std::string List(int row) const;
    int ListIndex() const;
    void SetListIndex(int row); // -1 selects none
    // The selected row's text, empty when none is selected.
    std::string Text() const;

    QComboBox* Box() const { return box_; }

private:
    QComboBox* box_;
};
