#pragma once

#include "Control.h"
#include "Picture.h"

#include "runtime/Object.h"
#include "runtime/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QModelIndex;
class QTableWidget;
class QWidget;

// The framework's list box: rows of text cells under optional column headings, a picture per row in
// the first column, a tag per row and per cell. Rows and columns count from 0. Widths are given as
// the framework does ("20,30%": 20 points, then 30 % of the width; columns without a width share the
// rest); the user may drag column borders. A vertical scroll bar shows only when the rows need it.
class ListBox : public Control {
public:
    enum SelectionType { Single = 0, Multiple = 1 };

    ListBox(Window& owner, std::string name, int index = -1);
    ~ListBox() override;

    void SetColumnCount(int columns);
    void SetHeadings(const std::vector<std::string>& headings); // shows the heading row
    std::string Heading(int column) const;
    void SetColumnWidths(std::string_view widths);
    int ColumnWidth(int column) const; // in points, as shown now
    void SetSelectionType(SelectionType type);

    // Appends a row whose first cell holds text; LastIndex is then its number.
    void AddRow(std::string_view text);
    int ListCount() const { return static_cast<int>(rows_.size()); }
    int LastIndex() const { return lastIndex_; }
    void DeleteAllRows();

    // OutOfBoundsException for a row or column outside the list.
    std::string Cell(int row, int column) const;
    void SetCell(int row, int column, std::string_view text);
    void SetRowPicture(int row, PictureRef picture);
    Ref<Object> CellTag(int row, int column) const;
    void SetCellTag(int row, int column, Ref<Object> tag);
    Ref<Object> RowTag(int row) const;
    void SetRowTag(int row, Ref<Object> tag);

    // The first selected row, or -1; setting it selects that row alone (-1: none).
    int ListIndex() const;
    void SetListIndex(int row);
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);

    // Raised when the selection changes, by the user or by code.
    virtual void Event_Change();
    std::function<void(ListBox&)> Change;

    QTableWidget* Table() const { return table_; }

private:
    class Grid;
    struct Row {
        Ref<Object> tag;
        std::vector<Ref<Object>> cellTags;
    };
    void CheckCell(int row, int column) const;
    void SkipEmptyCell(const QModelIndex& current);
    void ApplyWidths();

    QWidget* frame_;      // the control's widget, owned by the window's widget tree
    QTableWidget* table_; // in frame_
    int columns_ = 1;
    std::vector<Row> rows_;
    int lastIndex_ = -1;
    std::string widths_;
    bool userSizedColumns_ = false;
    bool applyingWidths_ = false;
};
