/*
 * Checks the interface structs' sizes in pointer-sized words on this platform. It also checks,
 * through the three C-compiled size functions, that a plain-C build of the header lays them out as
 * C++ does.
 */
#include "plugin_abi.h"

#include <gtest/gtest.h>

extern "C" size_t abi_string_data_size(void);
extern "C" size_t abi_picture_description_size(void);
extern "C" size_t abi_bitmap_context_size(void);

TEST(PluginAbi, WordsArePointerSizedAndCAgreesWithCxx)
{
    EXPECT_EQ(sizeof(REALword), sizeof(void*));
    EXPECT_EQ(sizeof(REALstringData), 5 * sizeof(REALword));
    EXPECT_EQ(abi_string_data_size(), sizeof(REALstringData));
    EXPECT_EQ(sizeof(RBBoolean), 1u);
    EXPECT_EQ(sizeof(REALpictureDescription), 6 * sizeof(REALword));
    EXPECT_EQ(abi_picture_description_size(), sizeof(REALpictureDescription));
    EXPECT_EQ(abi_bitmap_context_size(), sizeof(REALbitmapContext));
}
