#include "ScanStack.h"

#include "entries/CoreFoundationQXTEntries.h"
#include "scan_reports/ListText.h"
#include "log/DebugLog.h"
#include "services/FileCommand.h"

#include <chrono>

#include <climits>

namespace {

// Passing over repeats costs a file-system look each; thousands of them at once would hold the
// window for longer than a frame, so a step passes over this long at most and the next goes on.
constexpr auto kPassOverBudget = std::chrono::milliseconds(4);

} // namespace

std::optional<ScanStack::Step> ScanStack::Next()
{
    const auto passOverUntil = std::chrono::steady_clock::now() + kPassOverBudget;
    while (!items_.empty() && CheckedBefore(items_.back())) {
        items_.pop_back();
        ++barValue_;
        if (!items_.empty() && std::chrono::steady_clock::now() >= passOverUntil) return Step{};
    }
    if (items_.empty()) {
        running_ = false;
        barValue_ = barMaximum_;
        return Step{true, std::nullopt};
    }
    // Worked as a stack: what came last is checked first.
    const Ref<Object> element = std::move(items_.back());
    items_.pop_back();
    ++barValue_;
    std::optional<ScanRow> row = CheckElement(element);
    // Every text in a row comes from the disk, from a name to a bundle's identifier.
    if (row)
        for (std::string& cell : row->cells) cell = ListText::Visible(cell);
    return Step{false, std::move(row)};
}

void ScanStack::Push(Ref<Object> element)
{
    items_.push_back(std::move(element));
    ++barMaximum_;
}

std::optional<std::string> ScanStack::ExecutableReport(const CFBundleQXT& bundle)
{
    const CFURLQXT executableURL = bundle.ExecutableFile();
    if (!executableURL) return std::nullopt;
    const Ref<FolderItem> executable = executableURL.file();
    if (!executable || !Followable(*executable)) return std::nullopt;
    std::string report = FileCommand::Describe(executable->Path());
    // Empty: the tool could not read it (no regular file, unreadable, failed): nothing to judge by.
    if (report.empty()) return std::nullopt;
    return report;
}

bool ScanStack::Followable(const FolderItem& item)
{
    const std::string& path = item.Path().native();
    if (path.size() < PATH_MAX || item.Exists()) return true;
    if (!tooLongLogged_) {
        tooLongLogged_ = true;
        System::DebugLog(
            "Scan: left out, paths too long to follow, the first: " + ListText::Visible(path.substr(0, 200)) + "…");
    }
    return false;
}
