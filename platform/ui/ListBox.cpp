/*
 * Presents the framework's list box as a QTableWidget inside a plain frame widget, while rows_
 * holds the row and cell tags in step with the table's rows. Cell text and row pictures live in
 * the table's items and tags live in rows_, so AddRow and DeleteAllRows change both together.
 * CheckCell measures against rows_ and guards every per-cell access. Column widths come from the
 * widths_ spec and are reapplied on each viewport resize until the user drags a column border.
 * Selection changes reach Event_Change through the event guard.
 */
#include "ListBox.h"

#include "ColumnWidths.h"
#include "EventGuard.h"

#include "runtime/Exceptions.h"

#include <QHeaderView>
#include <QPixmap>
#include <QResizeEvent>
#include <QTableWidget>
#include <QVBoxLayout>

// Keeps the column widths in step with the list's width until the user sizes a column.
class ListBox::Grid : public QTableWidget {
public:
    Grid(ListBox* list, QWidget* parent) : QTableWidget(parent), list_(list) {}
    // The grid belongs to the widget tree and can still get events after the ListBox is gone;
    // clearing list_ stops it calling back into a destroyed list.
    void Detach() { list_ = nullptr; }

protected:
    // The viewport also narrows when the scroll bar appears.
    bool viewportEvent(QEvent* event) override
    {
        const bool handled = QTableWidget::viewportEvent(event);
        // The base handler runs first so the viewport already has its new width when the widths
        // are resolved.
        if (event->type() == QEvent::Resize && list_) list_->ApplyWidths();
        return handled;
    }

private:
    ListBox* list_;
};

// The grid lies in a frame of its own: controls placed on the list become the frame's children beside
// the grid, where assistive technology finds them (a table offers only its cells).
ListBox::ListBox(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), frame_(new QWidget(Content())), table_(new Grid(this, frame_))
{
    // Zero margins let the table fill the frame exactly.
    auto* layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    // Giving the frame the focus hands it on to the table.
    frame_->setFocusProxy(table_);
    table_->setColumnCount(columns_);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Without a stretched last section, the columns keep exactly the widths ApplyWidths sets.
    table_->horizontalHeader()->setStretchLastSection(false);
    // A minimum of 1 lets very narrow resolved widths be set as given, not raised to the toolkit's
    // default minimum.
    table_->horizontalHeader()->setMinimumSectionSize(1);
    // Selecting rows leaves the headings as they are: no bold heading for a selected cell.
    table_->horizontalHeader()->setHighlightSections(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control, as from any desktop's list; the arrows move between rows.
    table_->setTabKeyNavigation(false);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No horizontal bar because the resolved widths are fitted to the viewport's width.
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setShowGrid(false);
    table_->setIconSize(QSize(16, 16));
    table_->setWordWrap(false);
    // Row height follows the font: a 16-pixel font gives 22-pixel rows.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QObject::connect(table_, &QTableWidget::itemSelectionChanged, Receiver(),
                     [this] { EventGuard::Dispatch([this] { Event_Change(); }); });
    // The keyboard's cell is the row's first cell with text, not a row picture without any: a screen
    // reader reads the cell that has the focus.
    QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, Receiver(),
                     [this](const QModelIndex& current) { SkipEmptyCell(current); });
    // applyingWidths_ tells the list's own setColumnWidth calls apart from a user's drag; only a
    // drag stops further automatic widths.
    QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionResized, Receiver(), [this] {
        if (!applyingWidths_) userSizedColumns_ = true;
    });
    Attach(frame_);
}

ListBox::~ListBox() { static_cast<Grid*>(table_)->Detach(); }

void ListBox::SkipEmptyCell(const QModelIndex& current)
{
    // For example, a row with only a picture in column 0 and text in column 1 moves the keyboard's
    // cell to column 1. If no cell has text, the current cell stays where it is.
    if (!current.isValid() || !current.data().toString().isEmpty()) return;
    for (int column = 0; column < columns_; ++column) {
        const QModelIndex cell = current.siblingAtColumn(column);
        if (!cell.data().toString().isEmpty()) {
            // NoUpdate moves only the current cell and leaves the selection unchanged.
            table_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
            return;
        }
    }
}

void ListBox::SetColumnCount(int columns)
{
    // A count of 0 or less becomes 1. Shrinking drops the tags of removed columns from every row.
    columns_ = std::max(1, columns);
    table_->setColumnCount(columns_);
    for (Row& row : rows_) row.cellTags.resize(static_cast<std::size_t>(columns_));
    ApplyWidths();
}

void ListBox::SetHeadings(const std::vector<std::string>& headings)
{
    QStringList labels;
    // Labels are padded or cut to columns_: missing headings show blank and extra ones are
    // ignored.
    for (int column = 0; column < columns_; ++column)
        labels << (static_cast<std::size_t>(column) < headings.size() ? QString::fromStdString(headings[column])
                                                                      : QString());
    table_->setHorizontalHeaderLabels(labels);
    table_->horizontalHeader()->show();
}

std::string ListBox::Heading(int column) const
{
    // An out-of-range column, or one without a header item, gives an empty string instead of
    // throwing.
    const QTableWidgetItem* item = column >= 0 && column < columns_ ? table_->horizontalHeaderItem(column) : nullptr;
    return item ? item->text().toStdString() : std::string();
}

void ListBox::SetColumnWidths(std::string_view widths)
{
    widths_ = widths;
    // A new width spec overrides earlier user drags.
    userSizedColumns_ = false;
    ApplyWidths();
}

int ListBox::ColumnWidth(int column) const { return table_->columnWidth(column); }

void ListBox::ApplyWidths()
{
    // After a user drag nothing is reapplied, not even on resize, until SetColumnWidths.
    if (userSizedColumns_) return;
    // The viewport's width excludes the vertical scroll bar when it is shown.
    const int available = table_->viewport()->width();
    const std::vector<int> widths = ColumnWidths::Resolve(widths_, columns_, available);
    applyingWidths_ = true;
    for (int column = 0; column < columns_; ++column)
        table_->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
    applyingWidths_ = false;
}

void ListBox::SetSelectionType(SelectionType type)
{
    table_->setSelectionMode(type == Multiple ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
}

void ListBox::AddRow(std::string_view text)
{
    const int row = table_->rowCount();
    table_->insertRow(row);
    // Every cell gets an item, so item(row, column) is never null for later cell access.
    for (int column = 0; column < columns_; ++column) table_->setItem(row, column, new QTableWidgetItem());
    // The row entry must exist before SetCell, because CheckCell counts rows through rows_; it
    // starts with no row tag and one empty tag per column.
    rows_.push_back(Row{nullptr, std::vector<Ref<Object>>(static_cast<std::size_t>(columns_))});
    lastIndex_ = row;
    SetCell(row, 0, text);
}

void ListBox::DeleteAllRows()
{
    // Clearing the table and rows_ together keeps their row counts equal.
    table_->setRowCount(0);
    rows_.clear();
    lastIndex_ = -1;
}

void ListBox::CheckCell(int row, int column) const
{
    if (row < 0 || row >= ListCount() || column < 0 || column >= columns_)
        throw OutOfBoundsException("ListBox " + Name() + ": no cell " + std::to_string(row) + ", " +
                                   std::to_string(column));
}

std::string ListBox::Cell(int row, int column) const
{
    CheckCell(row, column);
    return table_->item(row, column)->text().toStdString();
}

void ListBox::SetCell(int row, int column, std::string_view text)
{
    CheckCell(row, column);
    // The length is passed explicitly because a string_view need not end in a null.
    table_->item(row, column)->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void ListBox::SetRowPicture(int row, PictureRef picture)
{
    CheckCell(row, 0);
    // A null picture removes the icon.
    table_->item(row, 0)->setIcon(picture ? QIcon(QPixmap::fromImage(picture->Image())) : QIcon());
}

Ref<Object> ListBox::CellTag(int row, int column) const
{
    CheckCell(row, column);
    return rows_[static_cast<std::size_t>(row)].cellTags[static_cast<std::size_t>(column)];
}

void ListBox::SetCellTag(int row, int column, Ref<Object> tag)
{
    CheckCell(row, column);
    rows_[static_cast<std::size_t>(row)].cellTags[static_cast<std::size_t>(column)] = std::move(tag);
}

Ref<Object> ListBox::RowTag(int row) const
{
    // Column 0 is checked only to validate the row, which every row has.
    CheckCell(row, 0);
    return rows_[static_cast<std::size_t>(row)].tag;
}

void ListBox::SetRowTag(int row, Ref<Object> tag)
{
    CheckCell(row, 0);
    rows_[static_cast<std::size_t>(row)].tag = std::move(tag);
}

int ListBox::ListIndex() const
{
    // Scans in row order, so with several rows selected the lowest-numbered one is returned, not
    // the first one selected.
    for (int row = 0; row < ListCount(); ++row)
        if (Selected(row)) return row;
    return -1;
}

void ListBox::SetListIndex(int row)
{
    // Any out-of-range row, -1 included, clears the selection.
    if (row < 0 || row >= ListCount()) {
        table_->clearSelection();
        return;
    }
    table_->selectRow(row);
}

bool ListBox::Selected(int row) const
{
    // Unlike the cell accessors, an out-of-range row gives false instead of throwing.
    return row >= 0 && row < ListCount() && table_->selectionModel()->isRowSelected(row, QModelIndex());
}

void ListBox::SetSelected(int row, bool selected)
{
    CheckCell(row, 0);
    // The range spans columns 0 to columns_-1 so the whole row changes. Select adds to the
    // selection without clearing other rows.
    const QItemSelection line(table_->model()->index(row, 0), table_->model()->index(row, columns_ - 1));
    table_->selectionModel()->select(line, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void ListBox::Event_Change()
{
    // Raised only when a Change handler is set; subclasses may override this instead.
    if (Change) Change(*this);
}
