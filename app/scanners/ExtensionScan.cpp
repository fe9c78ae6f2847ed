/*
 * Finds kernel extensions and extension bundles without 64-bit Intel code. The walk pushes ".kext"
 * and ".bundle" items. For an extension that has a Plugins folder, the walk recurses into that
 * folder instead of pushing the extension itself. Each step opens one pushed item as a bundle and
 * skips it when its identifier begins with "com.apple.". Other items are classified by the `file`
 * report of their executable. A row lists the name, the platforms, the parent path and the
 * identifier.
 */
#include "ExtensionScan.h"

#include "scan_reports/KextReport.h"
#include "runtime/TextToolkit.h"

#include "entries/CoreFoundationQXTEntries.h"
#include "entries/FolderItemExtensionsQXTEntries.h"
#include "runtime/TextFunctions.h"

namespace {

// Example: {"i386", "ppc"} gives "i386, ppc"; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Mac disks ignore letter case: a "PlugIns" folder is the "Plugins" the walk looks for. Only a real
// folder counts, in an extension that is a real folder itself: a link on either could lead back up
// and never end.
Ref<FolderItem> PluginsFolder(const FolderItem& kext)
{
    if (!kext.Directory()) return nullptr;
    // The direct lookup comes first; the loop over the children finds the folder under a
    // differently cased name.
    if (const Ref<FolderItem> exact = kext.Child("Plugins"); exact && exact->Directory()) return exact;
    const int count = kext.Count();
    for (int index = 1; index <= count; ++index) {
        const Ref<FolderItem> child = kext.Item(index);
        if (child && Text::Compare(child->Name(), "Plugins") == 0 && child->Directory()) return child;
    }
    return nullptr;
}

} // namespace

void ExtensionScan::Start()
{
    CheckFolder(FolderItem::FromMacPath("/System/Library/Extensions"));
    CheckFolder(FolderItem::FromMacPath("/System/Library/Extensions off"));
    CheckFolder(FolderItem::FromMacPath("/Library/Extensions"));
    Run();
}

void ExtensionScan::CheckFolder(const Ref<FolderItem>& folder)
{
    // A nil or missing folder is passed over, so any of the three extension folders may be absent.
    if (!folder || !folder->Exists()) return;
    const int count = folder->Count();
    for (int index = 1; index <= count; ++index) {
        const Ref<FolderItem> item = folder->TrueItem(index);
        if (!item || !Followable(*item) || !item->Exists()) continue;
        const std::string name = item->Name();
        // Only exactly "System.kext" (11 characters) is passed over; a longer name that begins
        // with it is not.
        if (name.size() == 11 && Text::BeginsWith(name, "System.kext")) continue;
        if (Text::EndsWith(name, ".kext")) {
            // When there is a Plugins folder, its contents are queued and the extension holding
            // them is not pushed.
            if (const Ref<FolderItem> plugins = PluginsFolder(*item)) CheckFolder(plugins);
            else Push(item);
        } else if (Text::EndsWith(name, ".bundle")) {
            // A ".bundle" item is pushed as it is, without looking inside.
            Push(item);
        }
    }
}

std::optional<ScanRow> ExtensionScan::CheckElement(const Ref<Object>& element)
{
    const Ref<FolderItem> item = RefCast<FolderItem>(element);
    // Existence is tested again, since the item may have gone between the walk and this step.
    if (!item || !item->Exists()) return std::nullopt;
    const CFBundleQXT bundle = CFBundleGlobalsQXT::CreateBundleQXT(item);
    if (!bundle) return std::nullopt;
    const CFStringQXT identifierText = bundle.Identifier();
    // A bundle without an identifier gets an empty one; it is not Apple's, so it is still checked.
    const std::string identifier = identifierText ? identifierText.Str() : std::string();
    if (Text::BeginsWith(identifier, "com.apple.")) return std::nullopt;
    const std::optional<std::string> report = ExecutableReport(bundle);
    if (!report) return std::nullopt;
    const KextReport::Platforms platforms = KextReport::Classify(*report);
    // Any 64-bit Intel code clears the extension, whatever other platforms it also has.
    if (platforms.intel64) return std::nullopt;
    const Ref<FolderItem> parent = item->Parent();
    // The path column uses slashes; an item without a parent gets an empty path.
    return ScanRow{item,
                   {item->Name(), Joined(platforms.names),
                    parent ? folderitemMainExtensionQXT::DisplayPathQXT(parent, "/") : std::string(), identifier}};
}
