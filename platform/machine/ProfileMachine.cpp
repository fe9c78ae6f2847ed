/*
 * Turns a JSON machine profile into a ProfileMachine and answers the Machine queries from it.
 * loadProfile reads the file through readProfileFile (at most 4 MiB), parseProfile parses it, and
 * a ProfileReader walks the top-level keys, checks each value and writes it straight into the
 * machine's private fields as a friend. Any rejected value throws ProfileError naming the dotted
 * key path, and the half-filled machine is dropped with it. Afterwards each accessor returns the
 * profile's value when one was set, and otherwise asks the LiveMachine, except for a few facts
 * that have no live fallback at all.
 */
#include "ProfileMachine.h"

#include "CompanionMembers.h"
#include "Sysctl.h"
#include "UnderRoot.h"

#include "runtime/RegularFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace zelvanto::machine {

// The key path goes into the message, e.g. key "volume.freeBytes" with "larger than totalBytes"
// reads `machine profile: key "volume.freeBytes": larger than totalBytes`; an empty key leaves out
// the key part.
ProfileError::ProfileError(const std::string& key, const std::string& problem)
    : std::runtime_error(key.empty() ? "machine profile: " + problem
                                     : "machine profile: key \"" + key + "\": " + problem),
      key_(key)
{
}

// Reads one JSON document into a ProfileMachine, naming the key path in every complaint.
class ProfileReader {
public:
    // Holds a reference, so the machine must outlive the reader; folder_ is the base for a
    // relative "root".
    ProfileReader(ProfileMachine& machine, fs::path folder) : m_(machine), folder_(std::move(folder)) {}

    void read(const json& document)
    {
        // A document that is not an object is refused as a whole, with an empty key path.
        if (!document.is_object()) throw ProfileError("", "the profile must be a JSON object");
        // The first bad key stops the read by throwing, so no later key is applied.
        for (const auto& [key, value] : document.items()) readTopLevel(key, value);
    }

private:
    void readTopLevel(const std::string& key, const json& v)
    {
        // "description" is type-checked and then dropped; any key not named here throws "unknown
        // key" instead of being ignored.
        if (key == "description") text(key, v);
        else if (key == "model") m_.model_ = text(key, v);
        else if (key == "cpuSpeedHz") m_.cpuSpeedHz_ = nonNegative(key, v);
        else if (key == "processorCount") m_.processorCount_ = count(key, v);
        else if (key == "physicalMemoryBytes") m_.physicalMemoryBytes_ = unsignedInteger(key, v);
        else if (key == "videoMemoryBytes") m_.videoMemoryBytes_ = unsignedInteger(key, v);
        else if (key == "userName") m_.userName_ = text(key, v);
        else if (key == "computerName") m_.computerName_ = text(key, v);
        else if (key == "emailAddress") m_.emailAddress_ = text(key, v);
        else if (key == "osName") m_.osName_ = text(key, v);
        else if (key == "osVersion") m_.osVersion_ = text(key, v);
        else if (key == "root") m_.root_ = rootFolder(key, v);
        else if (key == "homeFolder") m_.homeFolder_ = macPath(key, v);
        else if (key == "volume") m_.volume_ = volume(key, v);
        else if (key == "sysctl") sysctl(key, v);
        else if (key == "gestalt") gestalt(key, v);
        else if (key == "applications") applications(key, v);
        else if (key == "bluetoothReport") m_.bluetoothReport_ = lines(key, v);
        else if (key == "backingScaleFactor") m_.backingScaleFactor_ = positive(key, v);
        else if (key == "vmStatistics") m_.vmStatistics_ = vmStatistics(key, v);
        else if (key == "taskInfo") m_.taskInfo_ = taskInfo(key, v);
        else if (key == "resourceUsage") m_.resourceUsage_ = resourceUsage(key, v);
        else if (key == "networkInterfaces") m_.networkInterfaces_ = networkInterfaces(key, v);
        else if (key == "failures") failures(key, v);
        else throw ProfileError(key, "unknown key");
    }

    static std::string text(const std::string& key, const json& v)
    {
        if (!v.is_string()) throw ProfileError(key, "expected a string");
        return v.get<std::string>();
    }

    // Non-negative JSON integers parse as unsigned, so a signed integer here can only be negative
    // and gets its own message; 1.5 or "7" get "expected a whole number".
    static std::uint64_t unsignedInteger(const std::string& key, const json& v)
    {
        if (v.is_number_unsigned()) return v.get<std::uint64_t>();
        if (v.is_number_integer()) throw ProfileError(key, "must not be negative");
        throw ProfileError(key, "expected a whole number");
    }

    static std::int64_t integer(const std::string& key, const json& v)
    {
        // Values above INT64_MAX parse as unsigned and would wrap when read as int64, so they are
        // refused first: 9223372036854775808 gives "number too large".
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            throw ProfileError(key, "number too large");
        if (!v.is_number_integer()) throw ProfileError(key, "expected a whole number");
        return v.get<std::int64_t>();
    }

    static std::uint32_t count(const std::string& key, const json& v)
    {
        const std::uint64_t n = unsignedInteger(key, v);
        // Zero is refused as well as anything above 32 bits: 0 and 4294967296 both throw, while 1
        // and 4294967295 pass.
        if (n < 1 || n > std::numeric_limits<std::uint32_t>::max())
            throw ProfileError(key, "expected a count from 1 to 4294967295");
        return static_cast<std::uint32_t>(n);
    }

    static double nonNegative(const std::string& key, const json& v)
    {
        // Written as a negated comparison, so any value not known to be at least 0 fails, not only
        // the negative ones.
        if (!v.is_number() || !(v.get<double>() >= 0)) throw ProfileError(key, "expected a number of at least 0");
        return v.get<double>();
    }

    static double positive(const std::string& key, const json& v)
    {
        if (!v.is_number() || !(v.get<double>() > 0)) throw ProfileError(key, "expected a number greater than 0");
        return v.get<double>();
    }

    static const json& object(const std::string& key, const json& v)
    {
        if (!v.is_object()) throw ProfileError(key, "expected an object");
        return v;
    }

    // Each member of an object, read by `read(name, keyPath, value)`.
    template <typename F>
    static void members(const std::string& key, const json& v, F&& read)
    {
        // Member paths join with a dot, e.g. member "sysv" of "gestalt" reports as "gestalt.sysv".
        for (const auto& [name, value] : object(key, v).items()) read(name, key + "." + name, value);
    }

    // What a table found for a key; nothing found makes the key "unknown <what>".
    template <typename T>
    static const T& known(const T* found, const std::string& path, const char* what)
    {
        if (!found) throw ProfileError(path, std::string("unknown ") + what);
        return *found;
    }

    // An object whose keys are exactly `names`, each read by `read(name, keyPath, value)`.
    template <typename F>
    static void fields(const std::string& key, const json& v, std::initializer_list<std::string_view> names, F&& read)
    {
        // The first pass only rejects extra keys, so an unknown key is reported before a missing
        // one; the second pass reads in the order of `names`, not document order.
        members(key, v, [&](const std::string& name, const std::string& path, const json&) {
            if (std::ranges::find(names, name) == names.end()) throw ProfileError(path, "unknown key");
        });
        for (std::string_view name : names) {
            const std::string path = key + "." + std::string(name);
            if (!v.contains(name)) throw ProfileError(path, "missing");
            read(name, path, v.at(std::string(name)));
        }
    }

    // A file name ends at a NUL, so a path holding one would name another file than the profile says.
    static std::string pathText(const std::string& key, const json& v)
    {
        // Every path value, Mac path or host path, passes through this check.
        std::string path = text(key, v);
        if (path.find('\0') != std::string::npos) throw ProfileError(key, "a path cannot hold a NUL character");
        return path;
    }

    static std::string macPath(const std::string& key, const json& v)
    {
        std::string path = pathText(key, v);
        // An empty string is refused as well as one without a leading "/".
        if (path.empty() || path.front() != '/') throw ProfileError(key, "expected a Mac path from \"/\"");
        return path;
    }

    fs::path rootFolder(const std::string& key, const json& v)
    {
        fs::path root = pathText(key, v);
        // A relative root is taken from the profile's own folder, not from the process's working
        // directory.
        if (root.is_relative()) root = folder_ / root;
        std::error_code ec;
        // The error_code overload keeps filesystem errors from throwing; a missing path and a
        // plain file give the same message.
        if (!fs::is_directory(root, ec)) throw ProfileError(key, "no folder at " + root.string());
        // The folder itself, as the host reaches it (a link, or ".." after one, resolved): every walk of
        // the disk starts there, and finds the root a folder.
        fs::path folder = fs::canonical(root, ec);
        // canonical can still fail after the folder check passed; the message then names the path
        // before resolving.
        if (ec) throw ProfileError(key, "no folder at " + root.string());
        return folder;
    }

    static VolumeSpace volume(const std::string& key, const json& v)
    {
        VolumeSpace space;
        // fields hands over only names from the list, so anything not "totalBytes" is "freeBytes";
        // both must be present.
        fields(key, v, {"totalBytes", "freeBytes"}, [&](std::string_view name, const std::string& path, const json& x) {
            (name == "totalBytes" ? space.totalBytes : space.freeBytes) = unsignedInteger(path, x);
        });
        // Free space above the total is reported on the freeBytes path, e.g. 10 free of 5 total.
        if (space.freeBytes > space.totalBytes) throw ProfileError(key + ".freeBytes", "larger than totalBytes");
        return space;
    }

    void sysctl(const std::string& key, const json& v)
    {
        members(key, v, [&](const std::string& name, const std::string& path, const json& value) {
            // A name findSysctl does not know throws "unknown sysctl name"; Text entries take a
            // string, and every other kind takes an integer.
            const SysctlEntry& entry = known(findSysctl(name), path, "sysctl name");
            if (entry.kind == SysctlKind::Text) {
                m_.sysctl_[name] = encodeSysctl(text(path, value));
                return;
            }
            const std::int64_t n = integer(path, value);
            // Int32 entries accept INT32_MIN through UINT32_MAX, so both the signed and the
            // unsigned reading of 32 bits fit: -1 and 4294967295 pass, 4294967296 does not. Other
            // integer kinds take any int64.
            if (entry.kind == SysctlKind::Int32 && (n < INT32_MIN || n > static_cast<std::int64_t>(UINT32_MAX)))
                throw ProfileError(path, "does not fit in 32 bits");
            m_.sysctl_[name] = encodeSysctl(n, entry.kind);
        });
    }

    void gestalt(const std::string& key, const json& v)
    {
        members(key, v, [&](const std::string& selector, const std::string& path, const json& value) {
            // The size counts bytes, so a selector with a multi-byte UTF-8 character is refused
            // even if it shows four characters.
            if (selector.size() != 4) throw ProfileError(path, "a selector has four characters");
            const std::int64_t n = integer(path, value);
            // Unlike Int32 sysctls, only the signed range is allowed: 2147483648 is refused here.
            if (n < INT32_MIN || n > INT32_MAX) throw ProfileError(path, "does not fit in 32 bits");
            m_.gestalt_[selector] = static_cast<std::int32_t>(n);
        });
    }

    void applications(const std::string& key, const json& v)
    {
        members(key, v, [&](const std::string& identifier, const std::string& path, const json& value) {
            const std::string macPath = pathText(path, value);
            const fs::path p(macPath);
            // Iterating a path yields its components, so ".." is caught anywhere, e.g.
            // "/Applications/../etc" is refused.
            if (!p.is_absolute() || std::ranges::any_of(p, [](const fs::path& part) { return part == ".."; }))
                throw ProfileError(path, "expected an absolute Mac path without \"..\"");
            // The Mac path is stored as written and passed through hostPath only when
            // applicationFor looks it up.
            m_.applications_[identifier] = macPath;
        });
    }

    static std::string lines(const std::string& key, const json& v)
    {
        if (!v.is_array()) throw ProfileError(key, "expected an array of lines");
        std::string report;
        // Every line gets a "\n", the last one included; an empty array stores an empty report,
        // which still replaces the live one.
        for (std::size_t i = 0; i < v.size(); ++i) report += text(key + "[" + std::to_string(i) + "]", v[i]) + "\n";
        return report;
    }

    static VMStatistics vmStatistics(const std::string& key, const json& v)
    {
        VMStatistics s;
        // All five counts are required, and extra keys are refused by fields.
        fields(key, v, {"pageSize", "freePages", "inactivePages", "activePages", "wiredPages"},
               [&](std::string_view name, const std::string& path, const json& x) {
                   const std::uint64_t n = unsignedInteger(path, x);
                   if (name == "pageSize") s.pageSize = n;
                   else if (name == "freePages") s.freePages = n;
                   else if (name == "inactivePages") s.inactivePages = n;
                   else if (name == "activePages") s.activePages = n;
                   else s.wiredPages = n;
               });
        return s;
    }

    static TaskInfo taskInfo(const std::string& key, const json& v)
    {
        TaskInfo t;
        fields(key, v, {"residentBytes", "virtualBytes", "pageIns"},
               [&](std::string_view name, const std::string& path, const json& x) {
                   const std::uint64_t n = unsignedInteger(path, x);
                   if (name == "residentBytes") t.residentBytes = n;
                   else if (name == "virtualBytes") t.virtualBytes = n;
                   else t.pageIns = n;
               });
        return t;
    }

    static ResourceUsage resourceUsage(const std::string& key, const json& v)
    {
        ResourceUsage r;
        // With a single field the name is not needed to pick the member.
        fields(key, v, {"maxResidentBytes"}, [&](std::string_view, const std::string& path, const json& x) {
            r.maxResidentBytes = unsignedInteger(path, x);
        });
        return r;
    }

    static std::vector<NetworkInterface> networkInterfaces(const std::string& key, const json& v)
    {
        if (!v.is_array()) throw ProfileError(key, "expected an array of interfaces");
        std::vector<NetworkInterface> list;
        for (std::size_t i = 0; i < v.size(); ++i) {
            NetworkInterface n;
            // Each element reports under its index, e.g. "networkInterfaces[2].ipAddress"; all
            // four fields are required strings.
            fields(key + "[" + std::to_string(i) + "]", v[i], {"name", "ipAddress", "macAddress", "subnetMask"},
                   [&](std::string_view name, const std::string& path, const json& x) {
                       std::string t = text(path, x);
                       if (name == "name") n.name = std::move(t);
                       else if (name == "ipAddress") n.ipAddress = std::move(t);
                       else if (name == "macAddress") n.macAddress = std::move(t);
                       else n.subnetMask = std::move(t);
                   });
            list.push_back(std::move(n));
        }
        return list;
    }

    void failures(const std::string& key, const json& v)
    {
        members(key, v, [&](const std::string& member, const std::string& path, const json& value) {
            const CompanionMember& companion = known(findCompanionMember(member), path, "companion member");
            MemberFailure failure;
            // Only the exact string "nil" selects Nil; any other string falls through to the final
            // error.
            if (value.is_string() && value.get<std::string>() == "nil") {
                // A member whose companion entry does not allow nil cannot be given a nil failure.
                if (!companion.mayAnswerNil)
                    throw ProfileError(path, "this member answers no object, so it cannot answer nil");
                failure.kind = MemberFailure::Kind::Nil;
            } else if (value.is_object()) {
                failure.kind = MemberFailure::Kind::Raise;
                // Neither key is required by this loop, but whatever exceptionClass ends up
                // holding must appear among raisableExceptionClasses().
                members(path, value, [&](const std::string& name, const std::string& namePath, const json& x) {
                    if (name == "raise") failure.exceptionClass = text(namePath, x);
                    else if (name == "message") failure.message = text(namePath, x);
                    else throw ProfileError(namePath, "unknown key");
                });
                const auto classes = raisableExceptionClasses();
                if (std::ranges::find(classes, failure.exceptionClass) == classes.end())
                    throw ProfileError(path + ".raise", "unknown exception class \"" + failure.exceptionClass + "\"");
            } else {
                throw ProfileError(path, "expected \"nil\" or {\"raise\": class, \"message\": text}");
            }
            // The failure is stored under the member name that findCompanionMember accepted.
            m_.failures_[member] = std::move(failure);
        });
    }

    ProfileMachine& m_;
    fs::path folder_;
};

std::unique_ptr<Machine> parseProfile(std::string_view text, const fs::path& folder)
{
    json document;
    try {
        // Parse errors become ProfileError with an empty key, so callers catch one error type for
        // the whole profile.
        document = json::parse(text);
    } catch (const json::exception& e) { // syntax, and numbers too large for a double
        throw ProfileError("", std::string("not valid JSON: ") + e.what());
    }
    auto machine = std::make_unique<ProfileMachine>();
    // The temporary reader fills the machine; if it throws, the unique_ptr frees the partly filled
    // machine.
    ProfileReader(*machine, folder).read(document);
    return machine;
}

namespace {
// 4 << 20 is 4194304 bytes, i.e. 4 MiB.
constexpr std::size_t kMaxProfileBytes = 4u << 20;

// The profile's text: a FIFO cannot hold start-up, and no more is read than a profile can need.
std::string readProfileFile(const fs::path& file)
{
    // Builds the error without throwing it, prefixed with the file name, e.g. "/p/m.json: no such
    // file"; each case throws it.
    const auto fail = [&](const std::string& problem) { return ProfileError("", file.string() + problem); };
    // Reading is capped at kMaxProfileBytes, and the status tells apart a folder, a non-regular
    // file and a file over the cap.
    RegularFile read = RegularFile::Read(file, kMaxProfileBytes);
    switch (read.status) {
    case RegularFile::Status::Read: return std::move(read.text);
    case RegularFile::Status::CannotOpen:
        throw fail(read.error == ENOENT ? ": no such file"
                                        : std::string(": cannot open: ") + std::strerror(read.error));
    case RegularFile::Status::CannotRead: throw fail(std::string(": cannot read: ") + std::strerror(read.error));
    case RegularFile::Status::Folder: throw fail(" is a folder, not a profile file");
    case RegularFile::Status::NotRegular: throw fail(" is not a regular file");
    case RegularFile::Status::TooLarge:
        // kMaxProfileBytes >> 20 is 4, so the message reads "is larger than 4 MiB".
        throw fail(" is larger than " + std::to_string(kMaxProfileBytes >> 20) + " MiB");
    }
    // Reached only for a status outside the cases above.
    throw fail(": cannot read");
}
} // namespace

std::unique_ptr<Machine> loadProfile(const fs::path& file)
{
    // The base folder is made absolute now, so loading "profiles/m.json" from /home/u resolves a
    // relative root against /home/u/profiles.
    return parseProfile(readProfileFile(file), fs::absolute(file).parent_path());
}

// orLive calls the live machine only when the profile leaves the fact out.
double ProfileMachine::cpuSpeedHz() const { return orLive(cpuSpeedHz_, &LiveMachine::cpuSpeedHz); }
std::uint64_t ProfileMachine::physicalMemoryBytes() const
{
    return orLive(physicalMemoryBytes_, &LiveMachine::physicalMemoryBytes);
}
std::uint64_t ProfileMachine::videoMemoryBytes() const
{
    return orLive(videoMemoryBytes_, &LiveMachine::videoMemoryBytes);
}
std::string ProfileMachine::modelIdentifier() const { return orLive(model_, &LiveMachine::modelIdentifier); }

std::optional<std::uint32_t> ProfileMachine::cpuFamily() const
{
    // A profile entry for "hw.cpufamily" wins over the live value, even though the live call may
    // return nothing.
    auto it = sysctl_.find("hw.cpufamily");
    if (it == sysctl_.end()) return live_.cpuFamily();
    std::uint32_t family = 0;
    // The first four encoded bytes are read little-endian: bytes 01 02 03 04 give 0x04030201.
    for (std::size_t i = 0; i < 4; ++i) family |= static_cast<std::uint32_t>(it->second[i]) << (8 * i);
    return family;
}

std::string ProfileMachine::userFullName() const { return orLive(userName_, &LiveMachine::userFullName); }
std::string ProfileMachine::emailAddress() const { return orLive(emailAddress_, &LiveMachine::emailAddress); }
std::string ProfileMachine::computerName() const { return orLive(computerName_, &LiveMachine::computerName); }
std::string ProfileMachine::osName() const { return orLive(osName_, &LiveMachine::osName); }
std::string ProfileMachine::osVersion() const { return orLive(osVersion_, &LiveMachine::osVersion); }
std::uint32_t ProfileMachine::processorCount() const { return orLive(processorCount_, &LiveMachine::processorCount); }
fs::path ProfileMachine::rootFolder() const { return orLive(root_, &LiveMachine::rootFolder); }

std::optional<VolumeSpace> ProfileMachine::volumeSpace(const fs::path& onVolume) const
{
    // A profile volume answers for every path given, whatever volume it lies on.
    return volume_ ? volume_ : live_.volumeSpace(onVolume);
}

// A profile that lists no Gestalt values is a machine where every selector fails.
std::optional<std::int32_t> ProfileMachine::gestalt(std::string_view selector) const
{
    // No live fallback here: a selector the profile does not list fails.
    auto it = gestalt_.find(selector);
    return it == gestalt_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<fs::path> ProfileMachine::applicationFor(std::string_view bundleIdentifier) const
{
    auto it = applications_.find(bundleIdentifier);
    // The stored Mac path goes through hostPath on every lookup.
    return it == applications_.end() ? std::nullopt : std::optional(hostPath(it->second));
}

std::string ProfileMachine::bluetoothReport() const { return orLive(bluetoothReport_, &LiveMachine::bluetoothReport); }
// No live fallback: without the key, the profile gives no scale factor.
std::optional<double> ProfileMachine::backingScaleFactor() const { return backingScaleFactor_; }

std::optional<fs::path> ProfileMachine::logsFolder() const
{
    // Only a profile with its own root builds the Logs path; otherwise the live machine answers.
    if (!root_) return live_.logsFolder();
    // The user's own Logs folder, as on the Mac: "/Library/Logs" is the machine's.
    std::string home = homeFolder_ ? *homeFolder_ : "/Users/" + live_.loginName();
    fs::path logs = hostPath(home + "/Library/Logs");
    // The path is returned only when openUnderRoot can open it as a directory inside the root.
    return openUnderRoot(*root_, logs, O_PATH | O_DIRECTORY | O_CLOEXEC) ? std::optional(logs) : std::nullopt;
}

// No live fallback: without the key there are no VM statistics.
std::optional<VMStatistics> ProfileMachine::vmStatistics() const { return vmStatistics_; }
TaskInfo ProfileMachine::taskInfo() const { return orLive(taskInfo_, &LiveMachine::taskInfo); }
ResourceUsage ProfileMachine::resourceUsage() const { return orLive(resourceUsage_, &LiveMachine::resourceUsage); }
std::vector<NetworkInterface> ProfileMachine::networkInterfaces() const
{
    return orLive(networkInterfaces_, &LiveMachine::networkInterfaces);
}

const MemberFailure* ProfileMachine::failureFor(std::string_view member) const
{
    // nullptr means the profile sets no failure for the member.
    auto it = failures_.find(member);
    return it == failures_.end() ? nullptr : &it->second;
}

std::optional<std::vector<std::uint8_t>> ProfileMachine::sysctlValue(std::span<const std::int32_t> address) const
{
    // The address is matched to a name through findSysctl; a value the profile lacks is answered
    // by the base Machine, not by live_.
    if (const SysctlEntry* entry = findSysctl(address))
        if (auto it = sysctl_.find(entry->name); it != sysctl_.end()) return it->second;
    return Machine::sysctlValue(address);
}

} // namespace zelvanto::machine
