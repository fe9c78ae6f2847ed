/*
 * Supplies the shared fixtures for tests that run the real library on the machine's OpenCL. A
 * global environment gives PoCL a private kernel cache folder for the run and deletes it
 * afterwards. Raw helpers list platforms and devices straight from OpenCL for comparison. The base
 * fixture loads the plugin bundle and binds its entries once per process. OnPocl fails without a
 * platform, and WithoutPlatform skips when one exists.
 */
#include "PoclFixture.h"

#include "TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "runtime/PluginHost.h"

namespace pocl {
namespace {

// PoCL compiles kernels into a cache; keep it in a folder of this run's own.
class PoclCache : public ::testing::Environment {
public:
    void SetUp() override
    {
        // mkdtemp fills in the X characters in place and creates the folder. The environment
        // variable is overwritten before any test runs.
        char folder[] = "/tmp/corvalin-pocl-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        setenv("POCL_CACHE_DIR", folder, 1);
    }
    // Deletes the cache folder and everything PoCL wrote into it.
    void TearDown() override { std::filesystem::remove_all(folder_); }

private:
    std::filesystem::path folder_;
};
// Registered during static initialisation. gtest takes ownership of the environment.
const auto* const gPoclCache = ::testing::AddGlobalTestEnvironment(new PoclCache);

} // namespace

// ---- raw OpenCL, as a reference ----

std::vector<cl_platform_id> rawPlatforms()
{
    cl_uint count = 0;
    // Asks for the count first and then fills the vector. A failing count query yields an empty
    // list.
    if (clGetPlatformIDs(0, nullptr, &count) != CL_SUCCESS) return {};
    std::vector<cl_platform_id> platforms(count);
    clGetPlatformIDs(count, platforms.data(), nullptr);
    return platforms;
}

std::vector<cl_device_id> rawDevices(cl_platform_id platform, cl_device_type types)
{
    cl_uint count = 0;
    // A platform without devices of these types fails the count query, and the answer is then
    // empty.
    if (clGetDeviceIDs(platform, types, 0, nullptr, &count) != CL_SUCCESS) return {};
    std::vector<cl_device_id> devices(count);
    clGetDeviceIDs(platform, types, count, devices.data(), nullptr);
    return devices;
}

std::vector<cl_device_id> rawMachineDevices(cl_device_type types)
{
    std::vector<cl_device_id> all;
    // Devices are concatenated in platform order, matching the order the library's lists are
    // compared in.
    for (cl_platform_id platform : rawPlatforms()) {
        std::vector<cl_device_id> some = rawDevices(platform, types);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

void Corvalin::SetUpTestSuite()
{
    // Every derived suite calls this, but only the first call loads the bundle and binds the
    // entries.
    static bool loaded = false;
    if (std::exchange(loaded, true)) return;
    const PluginHost::LoadResult result = PluginHost::LoadLibrary(TestPaths::Bundle() / "Contents/PlugIns/Corvalin.so");
    ASSERT_TRUE(result.Loaded()) << result.error;
    members::Bind();
}

void OnPocl::SetUp()
{
    // This fails rather than skips, so a machine without PoCL fails every test here.
    if (rawPlatforms().empty()) GTEST_FAIL() << "no OpenCL platform: PoCL is expected (scripts/setup.sh)";
}

void WithoutPlatform::SetUp()
{
    cl_uint count = 0;
    // A successful query with a non-zero count means a platform exists, and the test is skipped.
    if (clGetPlatformIDs(0, nullptr, &count) == CL_SUCCESS && count > 0)
        GTEST_SKIP() << "runs with OCL_ICD_VENDORS pointing at an empty folder";
}

} // namespace pocl
