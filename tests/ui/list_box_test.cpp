/*
 * Tests the ListBox control and the ColumnWidths rule that sizes its columns. One test resolves
 * width specifications against given widths with no window at all. The fixture tests build a
 * ListWindow, which has a three-column list allowing multiple selection, a multiline label placed
 * on the list and a button. They then check cells and tags, index errors, selection, the scroll
 * bar, heading drawing, widths that follow resizing, label placement, keyboard focus and
 * accessibility. The toolkit starts once per suite, and every window is closed after each test.
 */
#include "UiTestSupport.h"

#include "ui/ColumnWidths.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/PushButton.h"

#include "runtime/Exceptions.h"
#include "services/FolderItem.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

TEST(ColumnWidthsTest, PointsSharesAndTheRest)
{
    // Traced from the cases: plain numbers are points, "n%" is a share of the available width, and
    // the columns left over split the rest evenly, the last one taking any odd pixel. So "20,30%"
    // at 600 gives 20, 180 and 400, and with five columns and 601 the rest 281 splits as 140 and
    // 141. "*" takes the rest (100 - 40 = 60). Bad, negative or non-finite entries count as unset.
    // The rest never goes below 0, and extra entries are ignored.
    const struct {
        const char* widths;
        int columns, available;
        std::vector<int> expected;
    } cases[] = {
        {"20,30%", 3, 600, {20, 180, 400}},
        {"20,30%,20%", 5, 600, {20, 180, 120, 140, 140}},
        {"20,30%,20%", 5, 601, {20, 180, 120, 140, 141}},
        {"", 2, 100, {50, 50}},
        {"*,40", 2, 100, {60, 40}},
        {"bad,-5,50%", 3, 100, {25, 25, 50}},
        {"200,200", 3, 300, {200, 200, 0}},
        {"20,30%", 3, -10, {20, 0, 0}},
        {"1,2,3,4", 2, 100, {1, 2}},
        {"nan,inf,1e9%", 3, 90, {30, 30, 30}},
    };
    // The widths string is streamed with each failure, so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(ColumnWidths::Resolve(c.widths, c.columns, c.available), c.expected) << c.widths;
}

class ListWindow : public Window {
public:
    ListBox* list = nullptr;
    Label* info = nullptr;
    PushButton* show = nullptr;
    int changes = 0;

protected:
    void Layout() override { SetSize(640, 575); }
    void CreateControls() override
    {
        list = Add<ListBox>("List");
        list->SetBounds(20, 119, 600, 355);
        // All four edges are locked, and the width test later resizes the window with the list in
        // it.
        list->SetLocks(true, true, true, true);
        list->SetColumnCount(3);
        list->SetHeadings({" ", "Name", "im Ordner"});
        // Only two widths are given for three columns, so column 2 takes the rest, as in the first
        // ColumnWidths case.
        list->SetColumnWidths("20,30%");
        list->SetSelectionType(ListBox::Multiple);
        list->Change = [this](ListBox&) { ++changes; };
        info = Add<Label>("InfoLabel");
        info->SetBounds(40, 139, 514, 44);
        info->SetMultiline(true);
        // "\r" is the line break here; the label test expects the widget to show it as "\n".
        info->SetText("erste Zeile\rzweite Zeile");
        // The label's widget is placed inside the list's widget, while its bounds stay in window
        // coordinates.
        info->SetParentControl(*list);
        show = Add<PushButton>("ShowButton");
        show->SetBounds(440, 486, 180, 20);
        show->SetCaption("Im Finder zeigen");
    }
};

class ListBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }
    void TearDown() override { CloseAllWindows(); }
};

TEST_F(ListBoxTest, ColumnsRowsTagsAndSelection)
{
    auto window = Window::New<ListWindow>();
    ListBox& list = *window->list;
    QTableWidget* table = list.Table();
    // One turn of the event loop lays the table out, so the viewport width and the resolved column
    // widths are current.
    QTest::qWait(0);
    EXPECT_EQ(list.Heading(1), "Name");
    EXPECT_EQ(list.ColumnWidth(0), 20);
    // 30% of the viewport uses integer division, so a 598-pixel viewport gives 179.
    EXPECT_EQ(list.ColumnWidth(1), table->viewport()->width() * 30 / 100);

    for (int i = 0; i < 3; ++i) {
        list.AddRow("");
        list.SetCell(list.LastIndex(), 1, "App " + std::to_string(i));
        list.SetRowTag(list.LastIndex(), FolderItem::Make("/Applications/App" + std::to_string(i) + ".app"));
        list.SetCellTag(list.LastIndex(), 0, FolderItem::Make("/cell" + std::to_string(i)));
    }
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.Cell(2, 1), "App 2");
    EXPECT_EQ(RefCast<FolderItem>(list.RowTag(1))->Name(), "App1.app");
    EXPECT_EQ(RefCast<FolderItem>(list.CellTag(1, 0))->Name(), "cell1");
    // A cell given no tag yields an empty reference, which tests false.
    EXPECT_FALSE(list.CellTag(1, 2));
    // Row 3 is one past LastIndex 2, and column 3 is one past the three columns; each raises
    // OutOfBoundsException.
    EXPECT_THROW(list.Cell(3, 0), OutOfBoundsException);
    EXPECT_THROW(list.RowTag(-1), OutOfBoundsException);
    EXPECT_THROW(list.SetCell(0, 3, "x"), OutOfBoundsException);

    // Several rows at once; ListIndex is the first of them.
    EXPECT_EQ(list.ListIndex(), -1);
    list.SetSelected(2, true);
    list.SetSelected(1, true);
    // Row 2 was selected first, yet ListIndex reports row 1, the lowest selected row.
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_TRUE(list.Selected(2));
    EXPECT_GE(window->changes, 2);
    list.SetListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);

    // The scroll bar comes only when the rows need it.
    EXPECT_FALSE(table->verticalScrollBar()->isVisible());
    // The 43 rows are far taller than the 355-pixel list, so the vertical scroll bar must appear.
    for (int i = 0; i < 40; ++i) list.AddRow("more");
    // The view lays itself out from the event loop; a slow build may need more than one turn.
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->verticalScrollBar()->isVisible(); }, 2000));
    // Widths are fitted to the viewport, so no horizontal bar is shown. Each section can still be
    // sized by the user.
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);

    list.DeleteAllRows();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.LastIndex(), -1);
}

TEST_F(ListBoxTest, HeadingsLookTheSameWhateverRowIsSelected)
{
    auto window = Window::New<ListWindow>();
    ListBox& list = *window->list;
    list.AddRow("");
    list.SetCell(0, 1, "App");
    QWidget* headings = list.Table()->horizontalHeader();
    // grab renders the header, so the comparison is pixel for pixel before and after focus and
    // selection.
    const QImage before = headings->grab().toImage();
    list.Table()->setFocus();
    list.SetSelected(0, true);
    EXPECT_EQ(headings->grab().toImage(), before);
}

TEST_F(ListBoxTest, WidthsFollowTheWindowUntilTheUserSizesAColumn)
{
    auto window = Window::New<ListWindow>();
    ListBox& list = *window->list;
    window->SetSize(840, 575);
    QTest::qWait(0);
    const int viewport = list.Table()->viewport()->width();
    EXPECT_EQ(list.ColumnWidth(1), viewport * 30 / 100);
    // The three widths add up to the viewport exactly, because the rest column absorbs the
    // rounding of the percentage.
    EXPECT_EQ(list.ColumnWidth(0) + list.ColumnWidth(1) + list.ColumnWidth(2), viewport);
    // Once the user sizes column 1 to 77, the percentage rule no longer applies to it, and it
    // keeps 77 after the window shrinks.
    list.Table()->horizontalHeader()->resizeSection(1, 77);
    window->SetSize(640, 575);
    QTest::qWait(0);
    EXPECT_EQ(list.ColumnWidth(1), 77);
}

TEST_F(ListBoxTest, LabelBreaksAtCarriageReturnAndLiesOnItsParentControl)
{
    auto window = Window::New<ListWindow>();
    Label& info = *window->info;
    auto* label = static_cast<QLabel*>(info.Widget());
    EXPECT_EQ(info.Text(), "erste Zeile\rzweite Zeile");
    // Text returns what was set, with "\r", while the widget shows the converted "\n".
    EXPECT_EQ(label->text(), "erste Zeile\nzweite Zeile");
    EXPECT_EQ(label->parentWidget(), window->list->Widget());
    // The place stays in window coordinates.
    EXPECT_EQ(label->mapTo(window->Content(), QPoint(0, 0)), QPoint(40, 139));
    window->list->SetVisible(false);
    // A child widget is hidden with its parent, so hiding the list hides the label.
    EXPECT_FALSE(label->isVisible());
}

// A table offers only its cells to assistive technology: a label lying on the list must still be found.
TEST_F(ListBoxTest, ALabelOnTheListIsInTheAccessibilityTree)
{
    auto window = Window::New<ListWindow>();
    window->info->SetVisible(true);
    // std::function lets the lambda call itself for a depth-first search. It stops at the first
    // StaticText node whose name is the label's shown text.
    const std::function<bool(QAccessibleInterface*)> holdsLabel = [&](QAccessibleInterface* node) {
        if (!node) return false;
        if (node->role() == QAccessible::StaticText && node->text(QAccessible::Name) == "erste Zeile\nzweite Zeile")
            return true;
        for (int i = 0; i < node->childCount(); ++i)
            if (holdsLabel(node->child(i))) return true;
        return false;
    };
    EXPECT_TRUE(holdsLabel(QAccessible::queryAccessibleInterface(window->Widget())));
    // The list's focus is the grid's, as before.
    EXPECT_EQ(window->list->Widget()->focusProxy(), window->list->Table());
}

TEST_F(ListBoxTest, TabGoesOnToTheNextControlWhileTheArrowsMoveBetweenRows)
{
    auto window = Window::New<ListWindow>();
    ListBox& list = *window->list;
    // AddRow puts its text in column 0.
    for (const char* name : {"A", "B", "C"}) list.AddRow(name);
    QApplication::setActiveWindow(window->Widget());
    list.Table()->setFocus();
    // Focus arrives through the event loop, so the test waits for it before sending keys.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list.Table(); }));
    list.SetListIndex(0);
    QTest::keyClick(list.Table(), Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 1);
    // Tab leaves the grid for the next control instead of moving to the next cell.
    QTest::keyClick(list.Table(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->show->Widget());
    QTest::keyClick(window->show->Widget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), list.Table());
    // Coming back with Backtab keeps the selection on row 1.
    EXPECT_EQ(list.ListIndex(), 1);
}

// Assistive technology keeps an entry per widget it was asked about; a closed window's widgets must
// all leave it when they go, or a later widget at the same address is answered with a dead one's entry.
TEST_F(ListBoxTest, AClosedWindowLeavesNoAccessibilityEntryBehind)
{
    auto window = Window::New<ListWindow>();
    window->list->AddRow("row");
    std::vector<QAccessible::Id> ids;
    const QList<QWidget*> widgets = window->Widget()->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget))
            ids.push_back(QAccessible::uniqueId(node));
    ASSERT_FALSE(ids.empty());
    const QAccessible::Id grid = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(window->list->Table()));
    // The ids include the grid's, so the check below covers the table too.
    ASSERT_NE(std::find(ids.begin(), ids.end(), grid), ids.end());
    window->Close();
    window.reset();
    // Dropping the last reference and closing the windows lets the deferred deletes destroy every
    // widget.
    CloseAllWindows();
    // accessibleInterface returns null for an id whose entry was removed.
    for (const QAccessible::Id id : ids) EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << id;
}

} // namespace
