/*
 * Builds and drives the window both scanners share. The constructor keeps the design and prepares
 * a 10 ms timer that starts off. Layout and CreateControls make the frame and the controls, and
 * each tick asks the scan for one step. A step's row goes into the list with its icon and its item
 * stored as a tag. A finished step hides the bar and, if the list is empty, shows the info text.
 * Pace ties the timer to the scan's Running, and UpdateBar copies the scan's counts onto the
 * progress bar.
 */
#include "ScannerWindow.h"

#include "core/BundlePictures.h"
#include "entries/FolderItemExtensionsQXTEntries.h"
#include "entries/NSWorkspaceQXTEntries.h"
#include "runtime/Exceptions.h"
#include "ui/PictureObject.h"

namespace {

constexpr Color kBlack = Color::FromRGB(0x000000);

// Adds one full-width label at the given top, in the 14-point system font, black on an opaque
// background.
Label* AddLine(Window& window, const char* name, int top, const char* text)
{
    auto* label = window.Add<Label>(name);
    label->SetFont("System", 14, false, false, false);
    label->SetBounds(20, top, 600, 20);
    label->SetLocks(true, false, true, true);
    label->SetTextAlign(1);
    label->SetTextColor(kBlack);
    label->SetTransparent(false);
    label->SetText(text);
    return label;
}

// The item's icon at 16 points, or nil.
PictureRef Icon16(const Ref<FolderItem>& item)
{
    // Adopting the icon hands its reference to owned, which gives it up when the function returns.
    const REALpicture icon = folderitemIconExtensionQXT::IconQXT(item, 16, 0);
    const auto owned = Ref<Object>::Adopt(reinterpret_cast<Object*>(icon));
    return PictureObject::ToPicture(icon);
}

} // namespace

ScannerWindow::ScannerWindow(Design design) : design_(std::move(design)), timer_(std::make_unique<Timer>())
{
    // The timer stays off until Pace finds a running scan.
    timer_->SetMode(Timer::kModeOff);
    timer_->SetPeriod(10);
    timer_->Action = [this](Timer&) { Timer1_Action(); };
}

ScannerWindow::~ScannerWindow() = default;

void ScannerWindow::Layout()
{
    SetTitle(design_.title);
    SetSize(640, 575);
    SetMinimumSize(640, 400);
    SetMaximumSize(32000, 32000);
    SetFrame(DocumentWindow);
    SetResizeable(true);
    SetButtons(true, true, false);
}

void ScannerWindow::CreateControls()
{
    canvas2_ = Add<SchriftZKCanvas>("Canvas2");
    canvas2_->SetBounds(design_.letteringLeft, design_.letteringTop, 310, 22);

    list_ = Add<ListBox>("List");
    list_->SetBounds(20, 119, 600, 355);
    list_->SetLocks(true, true, true, true);
    // There is one column per heading; column 0 holds the icon (and, in Cell0 windows, the item's
    // tag), so the first heading is a blank.
    list_->SetColumnCount(static_cast<int>(design_.headings.size()));
    list_->SetHeadings(design_.headings);
    list_->SetColumnWidths(design_.columnWidths);
    list_->SetSelectionType(ListBox::Multiple);
    list_->Change = [this](ListBox&) { List_Change(); };
    list_->SetAccessibleName(design_.title); // what a screen reader calls the list

    infoLabel_ = Add<Label>("InfoLabel");
    infoLabel_->SetBounds(40, 139, 514, 44);
    infoLabel_->SetLocks(true, true, false, false);
    infoLabel_->SetMultiline(true);
    infoLabel_->SetTextColor(kBlack);
    infoLabel_->SetTransparent(false);
    infoLabel_->SetText(design_.infoText);
    // The info text sits inside the list and stays hidden until a scan ends with no rows.
    infoLabel_->SetParentControl(*list_);
    infoLabel_->SetVisible(false);

    staticText1_ = AddLine(*this, "StaticText1", 518, design_.staticText1);

    revealButton_ = Add<PushButton>("RevealButton");
    revealButton_->SetBounds(488, 486, 132, 20);
    revealButton_->SetLocks(false, false, true, true);
    revealButton_->SetCaption("Im Finder zeigen");
    // The button stays disabled until List_Change sees a selection.
    revealButton_->SetEnabled(false);
    revealButton_->Action = [this](PushButton&) { RevealButton_Action(); };

    bar_ = Add<ProgressBar>("bar");
    bar_->SetBounds(20, 486, 200, 20);
    bar_->SetLocks(true, false, false, true);
    // UpdateBar later replaces the value and the maximum with the scan's counts.
    bar_->SetMaximum(100);
    bar_->SetValue(0);

    canvas1_ = Add<KolmeraCanvas>("Canvas1");
    canvas1_->SetBounds(0, 0, 640, 58);

    staticText2_ = AddLine(*this, "StaticText2", 544, "Sie müssten eventuell Ersatz suchen.");

    helpArea_ = Add<Canvas>(design_.helpArea);
    helpArea_->SetBounds(518, 547, 13, 13);
    helpArea_->SetLocks(false, false, true, true);
    helpArea_->SetParentControl(*staticText2_);
    helpArea_->SetBackdrop(button_fragezeichen());
    helpArea_->SetAccessibleName(InfoWindow::AreaName(design_.helpTopic));
    helpArea_->SetAcceptFocus(true);
    helpArea_->MouseDown = [this](Canvas&, int x, int y) { return HelpArea_MouseDown(x, y); };
    helpArea_->MouseUp = [this](Canvas&, int x, int y) { HelpArea_MouseUp(x, y); };

    printEditfield_ = Add<TextArea>("printEditfield");
    printEditfield_->SetBounds(74, 617, 160, 72);
    printEditfield_->SetBorder(false);
    printEditfield_->SetScrollBars(true, false);
    printEditfield_->SetVisible(false);

    // The list first, then top to bottom, and last the banner (a link); the window opens on the list.
    SetTabOrder({list_, revealButton_, helpArea_, canvas1_});
    list_->SetFocus();
}

// ListIndex is negative when nothing is selected, which disables the button.
void ScannerWindow::List_Change() { RevealButton().SetEnabled(List().ListIndex() >= 0); }

void ScannerWindow::RevealButton_Action()
{
    try {
        const int index = List().ListIndex();
        // The item is read back from wherever ShowRow stored it, as the design's tagPlace says.
        const Ref<Object> tag = design_.tagPlace == TagPlace::Cell0 ? List().CellTag(index, 0) : List().RowTag(index);
        if (Ref<FolderItem> item = RefCast<FolderItem>(tag)) NSWorkspaceQXT::selectFile(item);
    } catch (const RuntimeException&) {
        // NSExceptionQXT is a RuntimeException too: a failed reveal shows nothing.
    }
}

void ScannerWindow::Timer1_Action()
{
    std::optional<ScanStack::Step> step;
    try {
        // A check that throws is passed on, but only after the bar has caught up.
        step = Stack().Next();
    } catch (...) {
        UpdateBar(); // the item was taken all the same
        throw;
    }
    // A closed scan gives no step, so there is nothing to show and the timer is left as it is.
    if (!step) return;
    if (step->finished) {
        // The info text appears only when the whole scan has listed nothing.
        bar().SetVisible(false);
        if (List().ListCount() == 0) InfoLabel().SetVisible(true);
    } else if (step->row) {
        ShowRow(*step->row);
    }
    // A finished step has cleared Running, so this Pace stops the timer.
    Pace();
    UpdateBar();
}

void ScannerWindow::ShowRow(const ScanRow& row)
{
    // The text over the empty list says nothing was found: a later find takes it away.
    InfoLabel().SetVisible(false);
    ListBox& list = List();
    // The row starts with an empty cell 0; the scan's cells fill columns 1 onwards.
    list.AddRow("");
    const int index = list.LastIndex();
    list.SetRowPicture(index, Icon16(row.item));
    if (design_.tagPlace == TagPlace::Cell0) list.SetCellTag(index, 0, row.item);
    else list.SetRowTag(index, row.item);
    // Example: the extension window's four cells (name, platforms, path, identifier) go to columns
    // 1 to 4, matching its five headings.
    for (std::size_t column = 0; column < row.cells.size(); ++column)
        list.SetCell(index, static_cast<int>(column) + 1, row.cells[column]);
}

// The timer ticks exactly while the scan reports Running.
void ScannerWindow::Pace() { Timer1().SetMode(Stack().Running() ? Timer::kModeMultiple : Timer::kModeOff); }

void ScannerWindow::UpdateBar()
{
    // Until CreateControls has made the bar, there is nothing to update.
    if (!bar_) return;
    const ScanStack& scan = Stack();
    // Each value is set only when it differs, so an unchanged count causes no call on the bar.
    if (bar_->Value() != scan.barValue()) bar_->SetValue(scan.barValue());
    if (bar_->Maximum() != scan.barMaximum()) bar_->SetMaximum(scan.barMaximum());
}
