#include "Programme.h"

#include "PPCReport.h"

#include "core/NotNil.h"
#include "entries/CoreFoundationQXT.h"
#include "help/InfoWindow.h"
#include "entries/FolderItemExtensionsQXT.h"
#include "runtime/TextFunctions.h"
#include "runtime/TextToolkit.h"
#include "services/DebugLog.h"
#include "services/FileCommand.h"
#include "services/SpecialFolder.h"

namespace {

bool IsApplicationType(const FolderItem& item)
{
    const std::string type = item.MacType();
    return type.size() == 4 && Text::BeginsWith(type, "APPL");
}

} // namespace

Programme::Programme()
    : ScannerWindow(Design{"Installierte Power-PC-Programme.", 160, 80, {" ", "Name", "im Ordner"}, "20,30%",
                           "Auf Ihrem Mac wurden keine alten PPC-Programme gefunden, all Ihre\r"
                           "Software sollte unter Sierra funktionieren",
                           "Diese Programme werden nicht unter OS X 10.12 laufen.", "hRAM", &InfoWindow::ShowRosetta}),
      query_(std::make_unique<SpotlightQuery1Control>(*this)),
      timer_(std::make_unique<Timer1Control>(*this))
{
    timer_->SetMode(Timer::kModeOff);
    timer_->SetPeriod(10);
}

Programme::~Programme() = default;

std::shared_ptr<Programme> Programme::Get() { return OpenOrNew<Programme>(); }

void Programme::SpotlightQuery1Control::Event_Changed(const Items& added, const Items& changed, const Items& removed)
{
    window_.SpotlightQuery1_Changed(added, changed, removed);
}

void Programme::Timer1Control::Event_Action() { window_.Timer1_Action(); }

void Programme::Event_Open()
{
    try {
        dic = std::make_shared<Dictionary>();
        if (Ref<FolderItem> applications = SpecialFolder::Applications()) {
            CheckFolder(applications, 0);
            Timer1().SetMode(Timer::kModeMultiple);
        }
        UpdateBar();
        SpotlightQuery1().SetSynchronous(false);
        SpotlightQuery1().SetQuery(std::string(kQuery));
        SpotlightQuery1().Run();
    } catch (...) {
        // The window stays open as far as it got.
    }
}

void Programme::Event_Close()
{
    Closed = true;
    Timer1().SetMode(Timer::kModeOff);
    itemsToCheck.clear();
    if (dic) dic->Clear();
    SpotlightQuery1().Stop();
    List().DeleteAllRows();
}

void Programme::CheckFolder(const Ref<FolderItem>& folder, std::int32_t depth)
{
    const int count = NotNil(folder).Count();
    for (int index = 1; index <= count; ++index) {
        Ref<FolderItem> item = folder->TrueItem(index);
        if (!item) continue;
        if (IsApplicationType(*item)) {
            itemsToCheck.push_back(item);
            ++barMaximum;
        } else if (item->Directory()) {
            if (Text::EndsWith(item->Name(), ".app")) {
                itemsToCheck.push_back(item);
                ++barMaximum;
            } else if (depth < 3) {
                CheckFolder(item, depth + 1);
            }
        }
    }
}

void Programme::SpotlightQuery1_Changed(const SpotlightQuery::Items& added, const SpotlightQuery::Items&,
                                        const SpotlightQuery::Items&)
{
    if (Closed) return;
    Timer1().SetMode(Timer::kModeMultiple);
    for (const Ref<SpotlightItem>& item : added) {
        itemsToCheck.push_back(item);
        ++barMaximum;
    }
    UpdateBar();
}

void Programme::Timer1_Action()
{
    if (Closed) return;
    if (itemsToCheck.empty()) {
        Timer1().SetMode(Timer::kModeOff);
        barValue = barMaximum;
        bar().SetVisible(false);
        if (List().ListCount() == 0) InfoLabel().SetVisible(true);
    } else {
        // Worked as a stack: what came last is checked first.
        const Ref<Object> element = std::move(itemsToCheck.back());
        itemsToCheck.pop_back();
        ++barValue;
        if (const auto found = RefCast<SpotlightItem>(element)) Check(found->File());
        else if (const auto file = RefCast<FolderItem>(element)) Check(file);
    }
    UpdateBar();
}

void Programme::Check(const Ref<FolderItem>& item)
{
    if (!item) return;
    try {
        const std::string key = item->URLPath();
        if (NotNil(dic).HasKey(key)) return;
        dic->SetValue(key, item);
        log("test " + item->POSIXPath());
        const Ref<FolderItem> parent = item->Parent();
        if (!parent) return;
        if (IsApplicationType(*item)) {
            ListItem(item, parent);
            return;
        }
        const CFURLQXT url = CFURLGlobalsQXT::NewCFURLQXTFile(item);
        if (!url) return;
        const CFBundleQXT bundle = CFBundleGlobalsQXT::CreateBundleQXT(url);
        if (!bundle) return;
        const CFURLQXT executableURL = bundle.ExecutableFile();
        if (!executableURL) {
            log("ExecutableURL failed");
            return;
        }
        const Ref<FolderItem> executable = executableURL.file();
        if (!executable) {
            log("ExecutableFile not found");
            return;
        }
        const std::string report = FileCommand::Describe(executable->Path());
        log(report);
        if (!PPCReport::Qualifies(report)) return;
        System::DebugLog("PPC app found");
        ListItem(item, parent);
    } catch (const NilObjectException&) {
        // Ends this item's check; the next tick goes on.
    }
}

void Programme::ListItem(const Ref<FolderItem>& item, const Ref<FolderItem>& parent)
{
    // The text over the empty list says no application was found: a later find takes it away.
    InfoLabel().SetVisible(false);
    ListBox& list = List();
    list.AddRow("");
    const int row = list.LastIndex();
    list.SetRowPicture(row, Icon16(item));
    list.SetCellTag(row, 0, item);
    list.SetCell(row, 1, item->DisplayName());
    list.SetCell(row, 2, folderitemMacOSXExtensionQXT::UnixpathQXT(parent));
}

void Programme::UpdateBar()
{
    auto* progress = dynamic_cast<ProgressBar*>(ControlNamed("bar"));
    if (!progress) return;
    if (progress->Value() != barValue) progress->SetValue(barValue);
    if (progress->Maximum() != barMaximum) progress->SetMaximum(barMaximum);
}

void Programme::RevealButton_Action()
{
    Reveal([this] { return List().CellTag(List().ListIndex(), 0); });
}

void Programme::hRAM_MouseUp() { ShowHelpTopic(); }
