// What the tests of the kept report's file share: a state folder of their own, and one report kept.
#pragma once

#include "reporter/KeptReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>

namespace KeptReportTests {

namespace fs = std::filesystem;

class StateFolder : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "zelvanto-state-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // The files in folder, sorted by name.
    static std::vector<fs::path> Files(const fs::path& folder)
    {
        std::vector<fs::path> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::string Contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root_;
};

inline const std::string_view kStack[] = {"0x00000000004011a6", "Zelvanto(_Z6Faultsv+0x16) [0x4011a6]"};

inline bool KeepOne(long processId = 4242)
{
    return KeptReport::Keep({"Signal 11 on Mac OS X", processId, 17, kStack, std::size(kStack), ""});
}

} // namespace KeptReportTests
