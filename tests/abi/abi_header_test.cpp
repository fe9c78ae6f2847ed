#include "plugin_abi.h"

#include <gtest/gtest.h>

extern "C" size_t abi_string_data_size(void);

TEST(PluginAbi, WordsArePointerSizedAndCAgreesWithCxx) {
    EXPECT_EQ(sizeof(REALword), sizeof(void*));
    EXPECT_EQ(sizeof(REALstringData), 5 * sizeof(REALword));
    EXPECT_EQ(abi_string_data_size(), sizeof(REALstringData));
    EXPECT_EQ(sizeof(RBBoolean), 1u);
}
