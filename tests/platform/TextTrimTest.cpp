/*
 * A table test for trimSpaces: only the plain space is removed, and only at the two ends. Inner
 * spaces, tabs, line breaks, the no-break space and the ideographic space all stay.
 */
#include "platform/TextTrim.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct TrimCase {
    const char* name;
    const char* text; // UTF-8
    const char* trimmed;
};

class TextTrim : public ::testing::TestWithParam<TrimCase> { };

TEST_P(TextTrim, TrimsOnlySpacesAtBothEnds)
{
    const TrimCase& c = GetParam();
    // Each row's text and expected result are UTF-8 literals, turned into QString before the call.
    EXPECT_EQ(platform::trimSpaces(QString::fromUtf8(c.text)), QString::fromUtf8(c.trimmed));
}

// SpaceOutsideTabTrimmed shows that trimming stops at the first character that is not a space,
// even a tab. The hex-escaped literals are split so that the escape does not absorb the b1 after
// it.
INSTANTIATE_TEST_SUITE_P(Table, TextTrim,
    ::testing::Values(TrimCase { "Empty", "", "" }, TrimCase { "OnlySpaces", "   ", "" },
        TrimCase { "SpacesBothEnds", "  b1  ", "b1" }, TrimCase { "InnerSpacesKept", " a  b ", "a  b" },
        TrimCase { "NothingToTrim", "档案", "档案" }, TrimCase { "TabsKept", "\tb1\t", "\tb1\t" },
        TrimCase { "SpaceOutsideTabTrimmed", " \tb1\t ", "\tb1\t" },
        TrimCase { "LineBreaksKept", "\r\nb1\n", "\r\nb1\n" },
        TrimCase { "NoBreakSpaceKept",
            "\xC2\xA0"
            "b1\xC2\xA0",
            "\xC2\xA0"
            "b1\xC2\xA0" },
        TrimCase { "IdeographicSpaceKept",
            "\xE3\x80\x80"
            "b1 ",
            "\xE3\x80\x80"
            "b1" }),
    testenv::rowsNamedBy(&TrimCase::name));

} // namespace
