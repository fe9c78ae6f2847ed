#include "ScannerWindow.h"

#include "core/BundlePictures.h"
#include "entries/FolderItemExtensionsQXT.h"
#include "entries/NSWorkspaceQXT.h"
#include "ui/PictureObject.h"

namespace {

constexpr Color kBlack = Color::FromRGB(0x000000);

Label& AddLine(Window& window, const char* name, int top, const char* text)
{
    auto* label = window.Add<Label>(name);
    label->SetFont("System", 14, false, false, false);
    label->SetBounds(20, top, 600, 20);
    label->SetLocks(true, false, true, true);
    label->SetTextAlign(1);
    label->SetTextColor(kBlack);
    label->SetTransparent(false);
    label->SetText(text);
    return *label;
}

} // namespace

void ScannerWindow::Layout()
{
    SetTitle(design_.title);
    SetSize(640, 575);
    SetMinimumSize(640, 400);
    SetMaximumSize(32000, 32000);
    SetFrame(DocumentWindow);
    SetResizeable(true);
    SetButtons(true, true, false);
    AddMenuHandler("FileClose", [this] { return _FileClose_Action(); });
}

void ScannerWindow::CreateControls()
{
    auto* lettering = Add<SchriftZKCanvas>("Canvas2");
    lettering->SetBounds(design_.letteringLeft, design_.letteringTop, 310, 22);

    auto* list = Add<ListBox>("List");
    list->SetBounds(20, 119, 600, 355);
    list->SetLocks(true, true, true, true);
    list->SetColumnCount(static_cast<int>(design_.headings.size()));
    list->SetHeadings(design_.headings);
    list->SetColumnWidths(design_.columnWidths);
    list->SetSelectionType(ListBox::Multiple);
    list->Change = [this](ListBox&) { List_Change(); };

    auto* info = Add<Label>("InfoLabel");
    info->SetBounds(40, 139, 514, 44);
    info->SetLocks(true, true, false, false);
    info->SetMultiline(true);
    info->SetTextColor(kBlack);
    info->SetTransparent(false);
    info->SetText(design_.infoText);
    info->SetParentControl(*list);
    info->SetVisible(false);

    AddLine(*this, "StaticText1", 518, design_.staticText1);

    auto* reveal = Add<PushButton>("RevealButton");
    reveal->SetBounds(488, 486, 132, 20);
    reveal->SetLocks(false, false, true, true);
    reveal->SetCaption("Im Finder zeigen");
    reveal->SetEnabled(false);
    reveal->Action = [this](PushButton&) { RevealButton_Action(); };

    auto* progress = Add<ProgressBar>("bar");
    progress->SetBounds(20, 486, 200, 20);
    progress->SetLocks(true, false, false, true);
    progress->SetMaximum(100);
    progress->SetValue(0);

    Add<KolmeraCanvas>("Canvas1")->SetBounds(0, 0, 640, 58);

    Label& closing = AddLine(*this, "StaticText2", 544, "Sie müssten eventuell Ersatz suchen.");

    auto* help = Add<Canvas>(design_.helpArea);
    help->SetBounds(518, 547, 13, 13);
    help->SetLocks(false, false, true, true);
    help->SetParentControl(closing);
    help->SetBackdrop(button_fragezeichen());
    help->SetAccessibleName(InfoWindow::AreaName(design_.helpTopic));
    help->MouseDown = [](Canvas&, int, int) { return true; };
    help->MouseUp = [this](Canvas&, int, int) { HelpArea_MouseUp(); };

    auto* print = Add<TextArea>("printEditfield");
    print->SetBounds(74, 617, 160, 72);
    print->SetBorder(false);
    print->SetScrollBars(true, false);
    print->SetVisible(false);
}

void ScannerWindow::List_Change() { RevealButton().SetEnabled(List().ListIndex() >= 0); }

bool ScannerWindow::_FileClose_Action()
{
    Close();
    return true;
}

void ScannerWindow::Reveal(const std::function<Ref<Object>()>& tag)
{
    try {
        if (Ref<FolderItem> item = RefCast<FolderItem>(tag())) NSWorkspaceQXT::selectFile(item);
    } catch (const RuntimeException&) {
        // NSExceptionQXT is a RuntimeException too: a failed reveal shows nothing.
    }
}

PictureRef ScannerWindow::Icon16(const Ref<FolderItem>& item)
{
    const REALpicture icon = folderitemIconExtensionQXT::IconQXT(item, 16, 0);
    const auto owned = Ref<Object>::Adopt(reinterpret_cast<Object*>(icon));
    return PictureObject::ToPicture(icon);
}
