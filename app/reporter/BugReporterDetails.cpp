// The report's texts: the details gathered from the application and the machine, and the report
// lines made from the whole form.
#include "BugReporter.h"

#include "BugReporterConfiguration.h"
#include "report_text/BugReportText.h"

#include "entries/DarwinQXTEntries.h"
#include "entries/SystemInformationQXTEntries.h"
#include "runtime/ClassInfo.h"
#include "runtime/RegularFile.h"
#include "runtime/Runtime.h"
#include "runtime/TextFunctions.h"
#include "runtime/TextToolkit.h"
#include "services/CommandLine.h"
#include "log/DebugLog.h"
#include "services/NetworkInterface.h"
#include "ui/Application.h"

#include <ctime>
#include <optional>

namespace {

// The lines of the details, each passed to the debug log as it is added unless said otherwise. A
// line stays one line whatever its value holds (a name from a profile, a message): a line break in
// it would add lines of the value's making to the report.
class DetailLines {
public:
    explicit DetailLines(const BugReporter& form) : form_(form) {}
    // The line is flattened before it is logged, so the debug log and the details receive the same
    // single line. log returns its argument, and that returned value is what gets stored.
    void Add(std::string_view line) { lines_.push_back(form_.log(Text::OneLine(line))); }
    // This is used only for the crash report's name and lines. They are flattened like the others
    // but kept out of the debug log.
    void AddUnlogged(std::string_view line) { lines_.push_back(Text::OneLine(line)); }
    // Text of the application's own making, which may hold lines of its own.
    void AddText(std::string text) { lines_.push_back(form_.log(std::move(text))); }
    // Lines are kept in the order they were added. SetDetails joins them with
    // BugReportText::JoinLines into the details text.
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    const BugReporter& form_;
    std::vector<std::string> lines_;
};

// All integer fields widen to 64 bits here, so version parts, sizes and counts share one base-10
// format.
std::string Decimal(std::int64_t value) { return Text::Str(value); }

// The crash report's contents, or nullopt when it cannot be read: a named pipe or a device in the logs
// folder must not hold the form.
std::optional<std::string> ReadFile(const FolderItem& file)
{
    // The read has no size limit. Any status other than Read gives nullopt, and then only the
    // "Crashreport:" name line reaches the details.
    RegularFile read = file.Read(RegularFile::kNoLimit);
    if (read.status != RegularFile::Status::Read) return std::nullopt;
    return std::move(read.text);
}

} // namespace

// The line is returned unchanged, so a call can wrap a value that is being stored and log it on
// the way.
std::string BugReporter::log(std::string line) const
{
    System::DebugLog(line);
    return line;
}

// Gives "n/a" for a missing date or one localtime_r cannot convert. Otherwise it gives local time
// as "YYYY-MM-DD HH:MM:SS": 19 characters for a four-digit year, well inside the 32-byte buffer.
std::string BugReporter::DateString(std::optional<Date> date) const
{
    if (!date) return "n/a";
    const std::time_t seconds = std::chrono::system_clock::to_time_t(*date);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "n/a";
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string BugReporter::FormatMemory(double bytes) { return BugReportText::FormatMemory(bytes); }

std::string BugReporter::GetObjectClassName(const Object* object)
{
    // A missing object or class gives an empty name, so the "Exception Type: " line stays blank
    // instead of failing.
    if (!object || !object->Class()) return {};
    return object->Class()->name;
}

std::string BugReporter::GetExceptionName(const RuntimeException& exception)
{
    // The name is that of the exception's host object's class, not of the C++ RuntimeException
    // type.
    return GetObjectClassName(exception.HostObject().Get());
}

// The details are built in sections, each ended by a blank line: date, executable, version,
// machine and memory, network, context, exception, crash report, application state, then custom
// data. A null exception or crashFile leaves out its section. The crash file is deleted after it
// is read, whether or not the read succeeded.
void BugReporter::SetDetails(std::string_view context, const RuntimeException* exception,
                             const Ref<FolderItem>& crashFile)
{
    DetailLines d(*this);
    d.Add("Current date: " + DateString(std::chrono::system_clock::now()));
    d.Add("");

    // With no executable file, this whole section and its blank line are skipped.
    if (const Ref<FolderItem> executable = Application::ExecutableFile()) {
        d.Add("Executable Name: " + executable->Name());
        d.Add("Executable Path: " + executable->POSIXPath());
        d.Add("Executable Size: " + Decimal(executable->Length()));
        d.Add("Executable Modification Date: " + DateString(executable->ModificationDate()));
        d.Add("Executable Creation Date: " + DateString(executable->CreationDate()));
        d.Add("");
    }

    const VersionInfo& version = Application::Version();
    d.Add("Version: " + Decimal(version.MajorVersion) + "." + Decimal(version.MinorVersion) + "." +
          Decimal(version.BugVersion) + "." + Decimal(version.NonReleaseVersion));
    d.Add("Long Version: " + version.LongVersion);
    d.Add("Short Version: " + version.ShortVersion);
    d.Add("Package Info: " + version.PackageInfo);
    d.Add("");

    const std::uint64_t memoryUsed = Runtime::MemoryUsed();
    d.Add("User name: " + SystemInformationQXT::UserName());
    d.Add("Computer name: " + SystemInformationQXT::ComputerName());
    d.Add("OS Name: " + SystemInformationQXT::OSName());
    d.Add("OS Version: " + SystemInformationQXT::OSVersionString());
    d.Add("ProcessorCount: " + Decimal(SystemInformationQXT::ProcessorCount(0)));
    d.Add("CommandLine: " + System::CommandLine());
    d.Add("PhysicalRAM: " + FormatMemory(SystemInformationQXT::PhysicalRAM()));
    // MemoryUsed is an unsigned 64-bit count and is converted to double for FormatMemory.
    d.Add("Runtime.MemoryUsed: " + FormatMemory(static_cast<double>(memoryUsed)));
    d.Add("Runtime.ObjectCount: " + Decimal(Runtime::ObjectCount()));

    // A statistics object the machine cannot give leaves out the lines that need it.
    const auto attempt = [](auto get) -> std::optional<decltype(get())> {
        try {
            return get();
        } catch (const RuntimeException&) {
            // Only RuntimeException is turned into nullopt; any other exception still leaves
            // SetDetails. Each source is tried separately, so one failure drops only the lines
            // that need it.
            return std::nullopt;
        }
    };
    const auto usage =
        attempt([] { return DarwinGlobalsQXT::GetDarwinResourceUsageQXT().IntegralMaxResidentSetSize(); });
    const auto vm = attempt([] {
        const DarwinVMStatisticsQXT stats = DarwinGlobalsQXT::GetDarwinVMStatisticsQXT();
        // The order (page size, free, inactive, active, wired) must match the structured binding
        // below.
        return std::array<std::int64_t, 5>{stats.Pagesize(), stats.FreePages(), stats.InactivePages(),
                                           stats.ActivePages(), stats.WiredPages()};
    });
    const auto task = attempt([] {
        const DarwinTaskInfoQXT info;
        // The order (resident, virtual, page-ins) must match the indexes 0, 1 and 2 used below.
        return std::array<double, 3>{info.ResidentSize(), info.VirtualSize(), info.PageIns()};
    });
    if (task) {
        d.Add("Application Resident Size: " + FormatMemory((*task)[0]));
        d.Add("Application Virtual Size: " + FormatMemory((*task)[1]));
    }
    if (usage) d.Add("Application Integral Max Resident Size: " + FormatMemory(*usage));
    // Page-ins are a count rather than bytes, so CountText formats them instead of FormatMemory.
    if (task) d.Add("Application Page Ins: " + BugReportText::CountText((*task)[2]));
    if (vm) {
        const auto [pageSize, freePages, inactivePages, activePages, wiredPages] = *vm;
        // Page counts are summed in 64 bits: two large 32-bit counts would overflow.
        const auto bytes = [pageSize = static_cast<double>(pageSize)](std::int64_t pages) {
            // For example, 4096-byte pages and 250000 free pages give 1024000000 bytes before
            // formatting.
            return pageSize * static_cast<double>(pages);
        };
        d.Add("Computer Free Memory: " + FormatMemory(bytes(freePages)));
        d.Add("Computer Inactive Memory: " + FormatMemory(bytes(inactivePages)));
        d.Add("Computer Active Memory: " + FormatMemory(bytes(activePages)));
        d.Add("Computer Wired Memory: " + FormatMemory(bytes(wiredPages)));
        // Total free is inactive plus free, and total used is active plus wired.
        d.Add("Computer Total Free Memory: " + FormatMemory(bytes(inactivePages + freePages)));
        d.Add("Computer Total Used Memory: " + FormatMemory(bytes(activePages + wiredPages)));
    }
    d.Add("");

    // The count is read once and indexes 0 to count-1 are queried. A zero or negative count adds
    // only the count line.
    const std::int32_t interfaces = System::NetworkInterfaceCount();
    d.Add("Network Inteface count: " + Decimal(interfaces));
    for (std::int32_t i = 0; i < interfaces; ++i) {
        const NetworkInterface found = System::GetNetworkInterface(i);
        d.Add("IPAddress: " + found.IPAddress);
        d.Add("MACAddress: " + found.MACAddress);
        d.Add("SubnetMask: " + found.SubnetMask);
    }
    d.Add("");

    d.Add("Context: " + std::string(context));
    d.Add("");

    if (exception) {
        d.Add("Exception Type: " + GetExceptionName(*exception));
        d.Add("Message: " + exception->Message());
        d.Add("Error Number: " + Decimal(exception->ErrorNumber()));
        d.Add("");
        for (const std::string& entry : exception->Stack()) d.Add(entry);
        d.Add("");
    }

    if (crashFile) {
        // The name line is added before the read, so it appears even when the contents cannot be
        // read.
        d.AddUnlogged("Crashreport: " + crashFile->Name());
        if (const auto content = ReadFile(*crashFile))
            for (const std::string& line : BugReportText::ReadASCIILines(*content)) d.AddUnlogged(line);
        crashFile->Delete();
    }

    if (const std::string state = BugReporterConfiguration::QueryApplicationState(); !state.empty()) {
        // AddText keeps the state's own line breaks. An empty state adds nothing, not even the
        // blank line.
        d.AddText(state);
        d.Add("");
    }
    if (!CustomData.empty()) {
        // CustomData is whatever SetCustomData last stored, treated like the application state.
        d.AddText(CustomData);
        d.Add("");
    }

    // The joined lines replace any earlier text in the details field.
    iDetails().SetText(BugReportText::JoinLines(d.Lines()));
}

std::vector<std::string> BugReporter::MakeReport() const
{
    BugReportText::FormFields fields;
    fields.reason = Reason().Text();
    fields.name = iName().Text();
    fields.company = iCompany().Text();
    fields.email = iEmail().Text();
    fields.computer = iComputer().Text();
    fields.product = iProduct().Text();
    fields.classification = iClassification().Text();
    fields.description = iDescription().Text();
    fields.steps = iSteps().Text();
    fields.comment = iComment().Text();
    fields.details = iDetails().Text();
    return BugReportText::ReportLines(fields);
}
