// The real Corvalin library loaded into the real host once per test run, on the machine's OpenCL
// (PoCL's CPU device in CI), with raw OpenCL helpers to compare against.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <CL/cl.h>

#include "CorvalinMembers.h"

namespace pocl {

std::vector<cl_platform_id> rawPlatforms();
std::vector<cl_device_id> rawDevices(cl_platform_id platform, cl_device_type types);
std::vector<cl_device_id> rawMachineDevices(cl_device_type types);

// Loads Corvalin into the host and binds the entries, once.
class Corvalin : public ::testing::Test {
protected:
    static void SetUpTestSuite();
};

// Fails without an OpenCL platform.
class OnPocl : public Corvalin {
protected:
    void SetUp() override;
};

// Runs only where the loader finds no platform.
class WithoutPlatform : public Corvalin {
protected:
    void SetUp() override;
};

} // namespace pocl
