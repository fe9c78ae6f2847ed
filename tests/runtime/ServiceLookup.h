#pragma once

#include "RecordWords.h"
#include "runtime/Resolver.h"

#include <gtest/gtest.h>

// Reaches host services by name, as a plug-in does.
template <class F>
F Service(const char* name)
{
    auto f = reinterpret_cast<F>(Resolver::Resolve(name));
    EXPECT_NE(f, nullptr) << name;
    return f;
}
