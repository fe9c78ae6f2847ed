/*
 * Feeds the PowerPC application scan from two sources. A recursive walk of a folder and the
 * query's finds both push items onto the shared stack, and each step examines one of them. A seen
 * set keyed by URL path makes sure each item is checked only once, and lets a repeat be passed
 * over without a step of its own. An item qualifies when its four-letter Mac type begins with
 * APPL. Otherwise it qualifies when it opens as a bundle whose executable report names PowerPC and
 * not i386.
 */
#include "ApplicationScan.h"

#include "scan_reports/PPCReport.h"
#include "runtime/TextToolkit.h"

#include "core/NotNil.h"
#include "entries/CoreFoundationQXTEntries.h"
#include "entries/FolderItemExtensionsQXTEntries.h"
#include "runtime/Exceptions.h"
#include "runtime/TextFunctions.h"
#include "log/DebugLog.h"

namespace {

// The length test keeps a longer type that merely starts with APPL from counting.
bool IsApplicationType(const FolderItem& item)
{
    const std::string type = item.MacType();
    return type.size() == 4 && Text::BeginsWith(type, "APPL");
}

// The file a queued element stands for: a find's file, or the walk's item itself.
Ref<FolderItem> FileOf(const Ref<Object>& element)
{
    // A query find is unwrapped to its file; the walk pushes folder items directly.
    if (const auto found = RefCast<SpotlightItem>(element)) return found->File();
    return RefCast<FolderItem>(element);
}

// The cells are the display name and then the parent's Unix path, for the "Name" and "im Ordner"
// columns.
ScanRow RowFor(const Ref<FolderItem>& item, const Ref<FolderItem>& parent)
{
    return {item, {item->DisplayName(), folderitemMacOSXExtensionQXT::UnixpathQXT(parent)}};
}

} // namespace

void ApplicationScan::Start(const Ref<FolderItem>& applications)
{
    // Emptying the seen set lets a second start examine every item again.
    dic_.Clear();
    if (!applications) return;
    // Depth 0 is the given folder, and recursion goes on while depth is below 3, so three levels
    // of subfolders beneath it are opened as well.
    CheckFolder(applications, 0);
    Run();
}

void ApplicationScan::CheckFolder(const Ref<FolderItem>& folder, std::int32_t depth)
{
    // Folder items are indexed from 1 to Count.
    const int count = NotNil(folder).Count();
    for (int index = 1; index <= count; ++index) {
        Ref<FolderItem> item = folder->TrueItem(index);
        if (!item || !Followable(*item)) continue;
        // An APPL file or a ".app" folder is pushed and not descended into; only other folders are
        // walked.
        if (IsApplicationType(*item)) {
            Push(item);
        } else if (item->Directory()) {
            if (Text::EndsWith(item->Name(), ".app")) Push(item);
            else if (depth < 3) CheckFolder(item, depth + 1);
        }
    }
}

void ApplicationScan::Found(const std::vector<Ref<SpotlightItem>>& added)
{
    // Once closed, late notifications push nothing and restart nothing.
    if (closed_) return;
    // Running is set before the pushes, so the Pace call that follows starts the timer even for an
    // empty notification, which then ends with a finished step.
    Run();
    for (const Ref<SpotlightItem>& item : added) Push(item);
}

std::optional<ScanStack::Step> ApplicationScan::Next()
{
    if (closed_) return std::nullopt;
    return ScanStack::Next();
}

void ApplicationScan::Close()
{
    closed_ = true;
    ScanStack::Close();
    ClearStack();
    dic_.Clear();
}

std::optional<ScanRow> ApplicationScan::CheckElement(const Ref<Object>& element)
{
    if (const Ref<FolderItem> file = FileOf(element)) return Check(file);
    return std::nullopt;
}

bool ApplicationScan::CheckedBefore(const Ref<Object>& element) const
{
    const Ref<FolderItem> file = FileOf(element);
    // Only the seen set is consulted here; a file not yet in it costs a full step.
    return file && dic_.HasKey(file->URLPath());
}

std::optional<ScanRow> ApplicationScan::Check(const Ref<FolderItem>& item)
{
    if (!item || !Followable(*item)) return std::nullopt;
    try {
        const std::string key = item->URLPath();
        // The key is recorded before any test below, so an item that fails, has no parent or
        // throws is still never examined twice.
        if (dic_.HasKey(key)) return std::nullopt;
        dic_.SetValue(key, item);
        const Ref<FolderItem> parent = item->Parent();
        // An item with no parent has no folder to show, so it gives no row.
        if (!parent) return std::nullopt;
        if (IsApplicationType(*item)) return RowFor(item, parent);
        // A non-APPL item is judged as a bundle, through what `file` says of its executable.
        const CFURLQXT url = CFURLGlobalsQXT::NewCFURLQXTFile(item);
        if (!url) return std::nullopt;
        const CFBundleQXT bundle = CFBundleGlobalsQXT::CreateBundleQXT(url);
        if (!bundle) return std::nullopt;
        const std::optional<std::string> report = ExecutableReport(bundle);
        if (!report || !PPCReport::Qualifies(*report)) return std::nullopt;
        System::DebugLog("PPC app found");
        return RowFor(item, parent);
    } catch (const NilObjectException&) {
        // Ends this item's check; the next step goes on.
        return std::nullopt;
    }
}
