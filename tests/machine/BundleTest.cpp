#include "Bundle.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;
using zelvanto::machine::Bundle;

namespace {

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = fs::temp_directory_path() / ("bundle-test-" + std::to_string(::getpid())); }
    void TearDown() override { fs::remove_all(folder_); }

    // A bundle folder with the given Info.plist bytes and an executable Contents/MacOS/Tool.
    fs::path make(const std::string& name, const std::string& infoPlist) {
        const fs::path bundle = folder_ / name;
        fs::create_directories(bundle / "Contents/MacOS");
        std::ofstream(bundle / "Contents/MacOS/Tool") << "#!";
        std::ofstream(bundle / "Contents/Info.plist", std::ios::binary) << infoPlist;
        return bundle;
    }

    static std::string xml(const std::string& entries) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict>" +
               entries + "</dict></plist>\n";
    }

    static std::string binary(const char* identifier, const char* executable) {
        plist_t dict = plist_new_dict();
        plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string(identifier));
        plist_dict_set_item(dict, "CFBundleExecutable", plist_new_string(executable));
        plist_dict_set_item(dict, "CFBundleVersion", plist_new_uint(3));
        char* data = nullptr;
        uint32_t length = 0;
        plist_to_bin(dict, &data, &length);
        std::string bytes(data, length);
        std::free(data);
        plist_free(dict);
        return bytes;
    }

    fs::path folder_;
};

TEST_F(BundleTest, XmlAndBinaryInfoPlists) {
    for (const auto& [name, plist] :
         {std::pair{"Xml.kext", xml("<key>CFBundleIdentifier</key><string>com.example.driver</string>"
                                    "<key>CFBundleExecutable</key><string>Tool</string>")},
          std::pair{"Binary.kext", binary("com.example.driver", "Tool")}}) {
        const auto bundle = Bundle::open(make(name, plist));
        ASSERT_TRUE(bundle) << name;
        EXPECT_EQ(bundle->identifier(), "com.example.driver") << name;
        EXPECT_EQ(bundle->executable(), folder_ / name / "Contents/MacOS/Tool") << name;
    }
}

TEST_F(BundleTest, MissingKeysAndMissingExecutable) {
    const auto empty = Bundle::open(make("Empty.bundle", xml("")));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->identifier(), std::nullopt);
    EXPECT_EQ(empty->executable(), std::nullopt);

    const auto gone = Bundle::open(make("Gone.app", xml("<key>CFBundleExecutable</key><string>Gone</string>")));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->executable(), std::nullopt);

    const auto number = Bundle::open(make("Number.app", xml("<key>CFBundleExecutable</key><integer>4</integer>")));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->executable(), std::nullopt);
}

TEST_F(BundleTest, ExecutableNamesThatLeaveTheBundleAreRefused) {
    fs::create_directories(folder_ / "outside");
    std::ofstream(folder_ / "outside/evil") << "#!";
    for (const char* name : {"../../../outside/evil", "/bin/sh", "sub/Tool", "..", "Tool..", ""}) {
        const auto bundle = Bundle::open(make("Evil.app", binary("com.example.evil", name)));
        ASSERT_TRUE(bundle) << name;
        EXPECT_EQ(bundle->executable(), std::nullopt) << name;
    }
}

TEST_F(BundleTest, NotABundle) {
    fs::create_directories(folder_ / "Plain folder");
    std::ofstream(folder_ / "file.app") << "x";
    EXPECT_FALSE(Bundle::open(folder_ / "Plain folder"));
    EXPECT_FALSE(Bundle::open(folder_ / "file.app"));
    EXPECT_FALSE(Bundle::open(folder_ / "missing.app"));
    EXPECT_FALSE(Bundle::open(make("Garbage.app", "\x00\x01not a plist")));
    EXPECT_FALSE(Bundle::open(make("Truncated.app", binary("a", "b").substr(0, 20))));
    EXPECT_FALSE(Bundle::open(make("Array.app", "<plist version=\"1.0\"><array><string>x</string></array></plist>")));
}

} // namespace
