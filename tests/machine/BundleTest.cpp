/*
 * Builds bundle folders in a temporary directory for this process and checks what Bundle::open and
 * its identifier and executable accessors accept. The Info.plist files come in XML, in binary
 * written by libplist, or in binary written by hand. The executable must stay inside
 * Contents/MacOS. Links are resolved inside a mounted Mac tree set up through a machine profile,
 * both by kernel lookup and by the walk, and the walk must also take over when a seccomp filter
 * refuses openat2. Malformed, NUL-holding and very deeply nested plists are either refused or
 * reported as missing keys.
 */
#include "machine/Bundle.h"
#include "machine/Machine.h"
#include "machine/ProfileMachine.h"
#include "machine/UnderRoot.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zelvanto::machine::Bundle;

namespace {

class BundleTest : public ::testing::Test {
protected:
    // The process id keeps parallel runs of this binary apart; TearDown removes the whole folder.
    void SetUp() override { folder_ = fs::temp_directory_path() / ("bundle-test-" + std::to_string(::getpid())); }
    void TearDown() override { fs::remove_all(folder_); }

    // A bundle folder with the given Info.plist bytes and an executable Contents/MacOS/Tool.
    fs::path make(const std::string& name, const std::string& infoPlist)
    {
        const fs::path bundle = folder_ / name;
        fs::create_directories(bundle / "Contents/MacOS");
        // The executable only needs to exist; its content is never run.
        std::ofstream(bundle / "Contents/MacOS/Tool") << "#!";
        // Written in binary mode so the plist bytes, NULs included, reach the file unchanged.
        std::ofstream(bundle / "Contents/Info.plist", std::ios::binary) << infoPlist;
        return bundle;
    }

    static std::string xml(const std::string& entries)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict>" +
               entries + "</dict></plist>\n";
    }

    // Uses libplist's own binary writer; CFBundleVersion is set as the integer 3 alongside the two
    // strings.
    static std::string binary(const char* identifier, const char* executable)
    {
        plist_t dict = plist_new_dict();
        plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string(identifier));
        plist_dict_set_item(dict, "CFBundleExecutable", plist_new_string(executable));
        plist_dict_set_item(dict, "CFBundleVersion", plist_new_uint(3));
        char* data = nullptr;
        uint32_t length = 0;
        // plist_to_bin allocates the buffer itself, so its bytes are copied into a string and the
        // buffer is released with std::free.
        plist_to_bin(dict, &data, &length);
        std::string bytes(data, length);
        std::free(data);
        plist_free(dict);
        return bytes;
    }

    // A binary plist dictionary written by hand, so a string can hold what libplist would not
    // write: each key and value is ASCII, or UTF-16 when it starts with "u:".
    static std::string handBinary(const std::vector<std::pair<std::u16string, std::u16string>>& entries)
    {
        auto object = [](const std::u16string& text) {
            const bool wide = text.starts_with(u"u:");
            const std::u16string body = wide ? text.substr(2) : text;
            // For bodies of up to 14 units, the marker's low four bits hold the length. Longer
            // bodies put 0x0F there and follow it with 0x10 and the length as one byte.
            const auto marker = static_cast<char>(wide ? 0x60 : 0x50);
            std::string bytes = body.size() < 15 ? std::string(1, static_cast<char>(marker | body.size()))
                                                 : std::string{static_cast<char>(marker | 0x0F), '\x10',
                                                               static_cast<char>(body.size())};
            for (char16_t c : body) {
                // UTF-16 units are written big-endian, high byte first.
                if (wide) bytes += static_cast<char>(c >> 8);
                bytes += static_cast<char>(c & 0xFF);
            }
            return bytes;
        };
        // Every count, reference and offset is a single byte, so the dictionary and all its
        // objects must stay within 256 bytes.
        const auto count = static_cast<char>(entries.size());
        // Object 0 is the dictionary. It refers to the keys as objects 1 to count and to the
        // values after them, so two entries give references 1 and 2 for the keys and 3 and 4 for
        // the values.
        std::vector<std::string> objects{std::string(1, static_cast<char>(0xD0 | count))};
        for (char i = 1; i <= 2 * count; ++i) objects[0] += i;
        for (const auto& entry : entries) objects.push_back(object(entry.first));
        for (const auto& entry : entries) objects.push_back(object(entry.second));
        std::string out = "bplist00";
        std::string offsets;
        for (const auto& o : objects) {
            offsets += static_cast<char>(out.size());
            out += o;
        }
        // The offset table starts here, and the trailer's last byte records this position.
        const auto table = static_cast<char>(out.size());
        out += offsets;
        out += std::string(6, '\0') + std::string{1, 1}; // offset and reference sizes
        out += std::string(7, '\0') + static_cast<char>(objects.size());
        out += std::string(8, '\0'); // top object
        out += std::string(7, '\0') + table;
        return out;
    }

    fs::path folder_;
};

TEST_F(BundleTest, XmlAndBinaryInfoPlists)
{
    for (const auto& [name, plist] :
         {std::pair{"Xml.kext", xml("<key>CFBundleIdentifier</key><string>com.example.driver</string>"
                                    "<key>CFBundleExecutable</key><string>Tool</string>")},
          std::pair{"Binary.kext", binary("com.example.driver", "Tool")}}) {
        // The same bundle must read identically whichever plist format it carries.
        const auto bundle = Bundle::open(make(name, plist));
        ASSERT_TRUE(bundle) << name;
        EXPECT_EQ(bundle->identifier(), "com.example.driver") << name;
        EXPECT_EQ(bundle->executable(), folder_ / name / "Contents/MacOS/Tool") << name;
    }
}

TEST_F(BundleTest, MissingKeysAndMissingExecutable)
{
    // A plist without keys still opens; only the accessors report nothing.
    const auto empty = Bundle::open(make("Empty.bundle", xml("")));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->identifier(), std::nullopt);
    EXPECT_EQ(empty->executable(), std::nullopt);

    // No file named Gone exists in Contents/MacOS, so there is no executable.
    const auto gone = Bundle::open(make("Gone.app", xml("<key>CFBundleExecutable</key><string>Gone</string>")));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->executable(), std::nullopt);

    // A value of the wrong type counts as missing.
    const auto number = Bundle::open(make("Number.app", xml("<key>CFBundleExecutable</key><integer>4</integer>")));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->executable(), std::nullopt);
}

TEST_F(BundleTest, ExecutableNamesThatLeaveTheBundleAreRefused)
{
    // The escape target really exists, so each refusal comes from the name and not from a missing
    // file.
    fs::create_directories(folder_ / "outside");
    std::ofstream(folder_ / "outside/evil") << "#!";
    for (const char* name : {"../../../outside/evil", "/bin/sh", "sub/Tool", "..", ".", ""}) {
        const auto bundle = Bundle::open(make("Evil.app", binary("com.example.evil", name)));
        ASSERT_TRUE(bundle) << name;
        EXPECT_EQ(bundle->executable(), std::nullopt) << name;
    }
}

// Only a ".." part leaves the folder; two dots inside a name are just characters.
TEST_F(BundleTest, NamesWithDotsThatStayInTheBundleAreExecutables)
{
    for (const char* name : {"A..B", "Tool..", "..Tool", "...", ".Tool"}) {
        const fs::path folder = make("Dots.app", binary("com.example.dots", name));
        // Creating the file under its odd name leaves the name as the only thing under test.
        std::ofstream(folder / "Contents/MacOS" / name) << "#!";
        const auto bundle = Bundle::open(folder);
        ASSERT_TRUE(bundle) << name;
        EXPECT_EQ(bundle->executable(), folder / "Contents/MacOS" / name) << name;
    }
}

// On a mounted Mac disk a link's absolute target lies in the Mac's tree, not the host's; nothing
// leads outside that tree.
TEST_F(BundleTest, AnExecutableLinkLeadsWhereItWouldOnTheMac)
{
    // A small Mac tree: a local tool, a real tool reached through an absolute directory link, and
    // beside the tree a file that lies outside it.
    const fs::path root = folder_ / "mac";
    fs::create_directories(root / "usr/local/bin");
    std::ofstream(root / "usr/local/bin/tool") << "local";
    fs::create_directories(root / "opt/real");
    std::ofstream(root / "opt/real/tool") << "real";
    fs::create_directory_symlink("/opt/real", root / "opt/linked");
    fs::create_directories(folder_ / "outside");
    std::ofstream(folder_ / "outside/evil") << "evil";
    const fs::path profile = folder_ / "machine.json";
    // The profile names root as the mounted disk. Installing it changes process-wide state, which
    // is restored at the end of the test.
    std::ofstream(profile) << "{\"root\": \"" << root.string() << "/\"}\n";
    zelvanto::machine::replaceCurrentMachine(zelvanto::machine::loadProfile(profile));

    // What the file the executable's path leads to holds, read as the scanners read it.
    const auto contentAt = [](const fs::path& file) {
        const zelvanto::machine::Descriptor fd = zelvanto::machine::openOnDisk(file, O_RDONLY);
        // At most 15 bytes are read into a zeroed buffer, so the text stays terminated.
        char text[16] = {};
        return fd && ::read(fd.get(), text, sizeof text - 1) > 0 ? std::string(text) : std::string("<unreadable>");
    };
    const struct {
        std::string target;
        const char* content; // nullptr: no executable
    } cases[] = {
        {"/usr/local/bin/tool", "local"},
        {"Tool", "#!"},
        {"../MacOS/./Tool", "#!"},
        {"/opt/linked/tool", "real"},                      // a link on the way, followed under root
        {"/../../../../usr/local/bin/tool", "local"},      // ".." stops at the root
        {"../../../../../../../../outside/evil", nullptr}, // not in the Mac's tree
        {"/outside/evil", nullptr},
        {(folder_ / "outside/evil").string(), nullptr}, // the host's path means nothing on the Mac
        {"/usr/local/bin/missing", nullptr},
        {"Self", nullptr}, // a loop
    };
    // Every case runs under the kernel's resolution and again under the walk, and both must give
    // the same result.
    for (const bool kernel : {true, false}) {
        zelvanto::machine::useKernelResolution(kernel);
        for (const auto& c : cases) {
            // The bundle is rewritten each time and its Self link replaced; on the first pass
            // there is no link yet, and remove simply returns false.
            const fs::path folder = make("mac/Applications/Linked.app", binary("com.example.linked", "Self"));
            fs::remove(folder / "Contents/MacOS/Self");
            fs::create_symlink(c.target, folder / "Contents/MacOS/Self");
            const auto bundle = Bundle::open(folder);
            ASSERT_TRUE(bundle) << c.target;
            const auto executable = bundle->executable();
            // A missing executable becomes an empty string, matching a null content; an executable
            // that exists but cannot be read fails as <unreadable>.
            EXPECT_EQ(executable ? contentAt(*executable) : std::string(), c.content ? c.content : "")
                << c.target << (kernel ? " (kernel)" : " (walk)");
        }
    }
    // Restores kernel resolution and clears the current machine for the tests that follow.
    zelvanto::machine::useKernelResolution(true);
    zelvanto::machine::replaceCurrentMachine(nullptr);
}

// Where a container's system-call filter refuses openat2 with EPERM rather than ENOSYS, paths of
// the disk are looked up by the walk instead of failing.
TEST_F(BundleTest, AnOpenat2RefusedByASandboxLeavesTheWalk)
{
    const fs::path root = folder_ / "mac";
    fs::create_directories(root / "opt/real");
    std::ofstream(root / "opt/real/tool") << "real";
    fs::create_directory_symlink("/opt/real", root / "opt/linked");
    // Runs in the death test's child process, so the filter never reaches the test process itself.
    const auto refuseOpenat2AndRead = [&] {
        // Loads the system call number; for openat2 it returns EPERM, and everything else is
        // allowed.
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        // Without no_new_privs an unprivileged process cannot install a filter. Exit code 2 marks
        // a failed setup and 1 a wrong read.
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            std::_Exit(2);
        const zelvanto::machine::Descriptor fd =
            zelvanto::machine::openUnderRoot(root, root / "opt/linked/tool", O_RDONLY | O_CLOEXEC);
        char text[8] = {};
        // Success only when exactly the four bytes "real" come back through the linked directory.
        std::_Exit(fd && ::read(fd.get(), text, sizeof text - 1) == 4 && std::string(text) == "real" ? 0 : 1);
    };
    EXPECT_EXIT(refuseOpenat2AndRead(), ::testing::ExitedWithCode(0), "");
}

TEST_F(BundleTest, KeysAndValuesHoldingNulAreMissing)
{
    using namespace std::string_literals;
    const std::string exe = "<key>CFBundleExecutable</key><string>Tool</string>";
    // The s suffix keeps each NUL inside its literal instead of ending the string there.
    for (const auto& [name, plist] :
         {std::pair{"BinaryValue.app",
                    handBinary({{u"CFBundleIdentifier", u"u:com.ex\0ample"s}, {u"CFBundleExecutable", u"Tool"}})},
          std::pair{"BinaryKey.app",
                    handBinary({{u"u:CFBundle\0Identifier"s, u"com.example"}, {u"CFBundleExecutable", u"Tool"}})},
          std::pair{"BinaryOtherKey.app",
                    handBinary({{u"u:Other\0Key"s, u"u:x\0"s}, {u"CFBundleExecutable", u"Tool"}})},
          std::pair{"XmlValue.app", xml("<key>CFBundleIdentifier</key><string>com.ex\0ample</string>"s + exe)},
          std::pair{"XmlKey.app", xml("<key>CFBundle\0Identifier</key><string>com.example</string>"s + exe)}}) {
        const auto bundle = Bundle::open(make(name, plist));
        ASSERT_TRUE(bundle) << name;
        // A NUL in a key or value leaves that key missing, but the rest of the dictionary stays
        // readable, so the executable is still found.
        EXPECT_EQ(bundle->identifier(), std::nullopt) << name;
        EXPECT_EQ(bundle->executable(), folder_ / name / "Contents/MacOS/Tool") << name;
    }
}

// A dictionary holding CFBundleExecutable and, under "Nested", `depth` arrays one inside the other.
std::string nestedXml(std::size_t depth, bool closed = true)
{
    std::string nested;
    // Each level takes 7 bytes for <array> and 8 for </array>, 15 in all.
    nested.reserve(depth * 15);
    for (std::size_t i = 0; i < depth; ++i) nested += "<array>";
    if (closed)
        for (std::size_t i = 0; i < depth; ++i) nested += "</array>";
    // When unclosed, the text also lacks </dict></plist>, so the parser reaches the end of the
    // input at full depth.
    return "<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>Tool</string><key>Nested</key>" + nested +
           (closed ? "</dict></plist>" : "");
}

// The same in binary: object 0 the dictionary, 1 and 2 its keys, 3 its string, 4 the first array,
// each array holding the next, 4-byte offsets and references.
std::string nestedBinary(std::uint32_t depth)
{
    const auto be32 = [](std::uint64_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // The 0xD2 marker with four references pairs keys 1 and 2 with values 3 and 4:
    // CFBundleExecutable maps to Tool and Nested maps to the first array.
    std::vector<std::string> objects{"\xD2" + be32(1) + be32(2) + be32(3) + be32(4),
                                     "\x5F\x10\x12"
                                     "CFBundleExecutable",
                                     "\x56"
                                     "Nested",
                                     "\x54"
                                     "Tool"};
    // Array 4 + i holds one reference, to 5 + i, and the last array is empty. With depth 3,
    // objects 4 and 5 hold one reference each and object 6 holds none.
    for (std::uint32_t i = 0; i < depth; ++i) objects.push_back(i + 1 < depth ? "\xA1" + be32(5 + i) : "\xA0");
    std::string out = "bplist00", offsets;
    for (const std::string& object : objects) {
        offsets += be32(out.size());
        out += object;
    }
    const std::size_t table = out.size();
    // The trailer gives the offset and reference sizes as 4, then the object count, top object 0
    // and the offset table's position.
    return out + offsets + std::string(6, '\0') + "\x04\x04" + std::string(4, '\0') + be32(objects.size()) +
           std::string(8, '\0') + std::string(4, '\0') + be32(table);
}

// libplist reads and frees a list recursively: nesting that deep would run off the stack.
TEST_F(BundleTest, NestingTooDeepForTheStackIsRefused)
{
    // Over a million levels in each form must make open fail instead of reading on.
    for (const auto& [name, plist] :
         {std::pair{"Xml.app", nestedXml(1'100'000)}, std::pair{"UnclosedXml.app", nestedXml(1'100'000, false)},
          std::pair{"Binary.app", nestedBinary(1'500'000)}})
        EXPECT_FALSE(Bundle::open(make(name, plist))) << name;
}

TEST_F(BundleTest, NestingOfUsualDepthIsRead)
{
    // A hundred levels stays well within the limit, and the executable is still found.
    for (const auto& [name, plist] :
         {std::pair{"Xml.app", nestedXml(100)}, std::pair{"Binary.app", nestedBinary(100)}}) {
        const auto bundle = Bundle::open(make(name, plist));
        ASSERT_TRUE(bundle) << name;
        EXPECT_EQ(bundle->executable(), folder_ / name / "Contents/MacOS/Tool") << name;
    }
}

TEST_F(BundleTest, NotABundle)
{
    fs::create_directories(folder_ / "Plain folder");
    std::ofstream(folder_ / "file.app") << "x";
    EXPECT_FALSE(Bundle::open(folder_ / "Plain folder"));
    EXPECT_FALSE(Bundle::open(folder_ / "file.app"));
    EXPECT_FALSE(Bundle::open(folder_ / "missing.app"));
    // Bytes that are no plist at all, a binary plist cut after 20 bytes, and a plist whose top
    // object is an array instead of a dictionary all fail to open.
    EXPECT_FALSE(Bundle::open(make("Garbage.app", "\x00\x01not a plist")));
    EXPECT_FALSE(Bundle::open(make("Truncated.app", binary("a", "b").substr(0, 20))));
    EXPECT_FALSE(Bundle::open(make("Array.app", "<plist version=\"1.0\"><array><string>x</string></array></plist>")));
}

} // namespace
