#include "SystemExtensionsWindow.h"

#include "KextReport.h"

#include "entries/CoreFoundationQXT.h"
#include "help/InfoWindow.h"
#include "entries/FolderItemExtensionsQXT.h"
#include "runtime/TextFunctions.h"
#include "runtime/TextToolkit.h"
#include "services/FileCommand.h"

namespace {

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Mac disks ignore letter case: a "PlugIns" folder is the "Plugins" the walk looks for. Only a real
// folder counts: a "Plugins" link could lead back up and never end.
Ref<FolderItem> PluginsFolder(const FolderItem& kext)
{
    if (const Ref<FolderItem> exact = kext.Child("Plugins"); exact && exact->Directory()) return exact;
    const int count = kext.Count();
    for (int index = 1; index <= count; ++index) {
        const Ref<FolderItem> child = kext.Item(index);
        if (child && Text::Compare(child->Name(), "Plugins") == 0 && child->Directory()) return child;
    }
    return nullptr;
}

} // namespace

SystemExtensionsWindow::SystemExtensionsWindow()
    : ScannerWindow(Design{"Systemerweiterungen", 165, 81, {" ", "Name", "Plattformen", "Pfad", "ID"}, "20,30%,20%",
                           "Auf Ihrem Mac wurden keine 32-Bit-Erweiterungen gefunden, Treiberprobleme\r"
                           "sind unter Sierra nicht zu erwarten.",
                           "Diese Systemerweiterungen werden nicht unter OS X 10.12 laufen.", "hKEXT", &InfoWindow::ShowKEXT}),
      timer_(std::make_unique<Timer1Control>(*this))
{
    timer_->SetMode(Timer::kModeOff);
    timer_->SetPeriod(10);
}

SystemExtensionsWindow::~SystemExtensionsWindow() = default;

std::shared_ptr<SystemExtensionsWindow> SystemExtensionsWindow::Get() { return OpenOrNew<SystemExtensionsWindow>(); }

void SystemExtensionsWindow::Timer1Control::Event_Action() { window_.Timer1_Action(); }

void SystemExtensionsWindow::Event_Open()
{
    try {
        CheckFolder(FolderItem::FromMacPath("/System/Library/Extensions"));
        CheckFolder(FolderItem::FromMacPath("/System/Library/Extensions off"));
        CheckFolder(FolderItem::FromMacPath("/Library/Extensions"));
        bar().SetValue(0);
        bar().SetMaximum(static_cast<int>(itemsToCheck.size()));
        Timer1().SetMode(Timer::kModeMultiple);
    } catch (...) {
        // The window stays open as far as it got.
    }
}

void SystemExtensionsWindow::Event_Close() { Timer1().SetMode(Timer::kModeOff); }

void SystemExtensionsWindow::CheckFolder(const Ref<FolderItem>& folder)
{
    if (!folder || !folder->Exists()) return;
    const int count = folder->Count();
    for (int index = 1; index <= count; ++index) {
        const Ref<FolderItem> item = folder->TrueItem(index);
        if (!item || !item->Exists()) continue;
        const std::string name = item->Name();
        if (name.size() == 11 && Text::BeginsWith(name, "System.kext")) continue;
        if (Text::EndsWith(name, ".kext")) {
            if (const Ref<FolderItem> plugins = PluginsFolder(*item)) CheckFolder(plugins);
            else itemsToCheck.push_back(item);
        } else if (Text::EndsWith(name, ".bundle")) {
            itemsToCheck.push_back(item);
        }
    }
}

void SystemExtensionsWindow::CheckNext()
{
    if (itemsToCheck.empty()) {
        bar().SetVisible(false);
        if (List().ListCount() == 0) InfoLabel().SetVisible(true);
        Timer1().SetMode(Timer::kModeOff);
        return;
    }
    bar().SetValue(bar().Value() + 1);
    const Ref<FolderItem> item = std::move(itemsToCheck.back());
    itemsToCheck.pop_back();
    if (!item || !item->Exists()) return;
    const CFBundleQXT bundle = CFBundleGlobalsQXT::CreateBundleQXT(item);
    if (!bundle) return;
    const CFStringQXT identifierText = bundle.Identifier();
    const std::string identifier = identifierText ? identifierText.Str() : std::string();
    if (Text::BeginsWith(identifier, "com.apple.")) return;
    const CFURLQXT executableURL = bundle.ExecutableFile();
    if (!executableURL) return;
    const Ref<FolderItem> executable = executableURL.file();
    if (!executable) return;
    const KextReport::Platforms platforms = KextReport::Classify(FileCommand::Describe(executable->Path()));
    if (platforms.intel64) return;

    ListBox& list = List();
    list.AddRow("");
    const int row = list.LastIndex();
    list.SetCell(row, 1, item->Name());
    list.SetRowPicture(row, Icon16(item));
    list.SetRowTag(row, item);
    list.SetCell(row, 2, Joined(platforms.names));
    const Ref<FolderItem> parent = item->Parent();
    list.SetCell(row, 3, parent ? folderitemMainExtensionQXT::DisplayPathQXT(parent, "/") : std::string());
    list.SetCell(row, 4, identifier);
}

void SystemExtensionsWindow::RevealButton_Action()
{
    Reveal([this] { return List().RowTag(List().ListIndex()); });
}

void SystemExtensionsWindow::hKEXT_MouseUp() { ShowHelpTopic(); }
