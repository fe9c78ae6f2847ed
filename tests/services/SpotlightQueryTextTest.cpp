/*
 * Checks SpotlightQueryText::Parse, which accepts only kMDItemContentType equality clauses on
 * application types, joined by "or" or "||". On success it reports which kinds were asked for:
 * application-bundle sets applicationBundles, application-file sets applicationFiles, and plain
 * application sets both. Refused text yields no value and fills the error string.
 */
#include "services/SpotlightQueryText.h"

#include <gtest/gtest.h>

namespace {

TEST(SpotlightQueryTextTest, ContentTypeClausesJoinedByOr)
{
    const struct {
        const char* text;
        bool accepted;
        // Both default to false, so refused cases need only their text and accepted=false.
        bool bundles = false;
        // Accepted forms include "==", a value in any case, and surrounding spaces. Unquoted or
        // unterminated values, a missing "=", "and", a trailing "or" and an "or" without spaces
        // are all refused.
        bool files = false;
    } cases[] = {
        {"kMDItemContentType=\"com.apple.application-bundle\" or kMDItemContentType=\"com.apple.application\" or "
         "kMDItemContentType=\"com.apple.application-file\"",
         true, true, true},
        {"kMDItemContentType == \"com.apple.application-bundle\"", true, true, false},
        {"  kMDItemContentType=\"COM.APPLE.APPLICATION-FILE\"  ", true, false, true},
        {"kMDItemContentType=\"com.apple.application\"", true, true, true},
        {"kMDItemContentType=\"com.apple.application-file\" || kMDItemContentType=\"com.apple.application-bundle\"",
         true, true, true},
        {"", false},
        {"   ", false},
        {"kMDItemContentType=\"public.jpeg\"", false},
        {"kMDItemDisplayName=\"Safari\"", false},
        {"kMDItemContentType=com.apple.application", false},
        {"kMDItemContentType=\"com.apple.application", false},
        {"kMDItemContentType \"com.apple.application\"", false},
        {"kMDItemContentType=\"com.apple.application\" and kMDItemContentType=\"com.apple.application\"", false},
        {"kMDItemContentType=\"com.apple.application\" or", false},
        {"kMDItemContentType=\"com.apple.application\"orkMDItemContentType=\"com.apple.application\"", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto search = SpotlightQueryText::Parse(c.text, &error);
        // This is an ASSERT so that a wrong acceptance stops the test before search is
        // dereferenced.
        ASSERT_EQ(search.has_value(), c.accepted) << c.text;
        if (search) {
            EXPECT_EQ(search->applicationBundles, c.bundles) << c.text;
            EXPECT_EQ(search->applicationFiles, c.files) << c.text;
        } else {
            // Every refusal must give a reason in the error string.
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

} // namespace
