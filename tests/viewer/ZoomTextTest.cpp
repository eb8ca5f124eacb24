/*
 * Checks ZoomText's three services: turning a zoom factor into percent text, turning typed text
 * into a kind plus a factor, and the fixed preset list with the factor behind each entry.
 * Formatting and parsing are table-driven gtest suites whose rows are named through testenv
 * helpers; the presets are checked in one plain test.
 */
#include "viewer/ZoomText.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

using viewer::ZoomText;

namespace {

// One formatting row: the factor passed in and the exact text expected back.
struct FormatCase {
    double factor;
    const char* text;
};

class ZoomFormatTest : public ::testing::TestWithParam<FormatCase> { };

TEST_P(ZoomFormatTest, Pattern)
{
    // Every expected text is plain ASCII, so Latin-1 conversion is enough; the output always has
    // two decimals, e.g. 4/3 gives 133.33%, and 0.005 gives ".50%" with no leading zero.
    EXPECT_EQ(ZoomText::format(GetParam().factor), QString::fromLatin1(GetParam().text));
}

// Each row is named from its expected text, so a failing row shows the percent string it should
// have produced.
INSTANTIATE_TEST_SUITE_P(Factors, ZoomFormatTest,
    ::testing::Values(FormatCase { 1, "100.00%" }, FormatCase { 0.25, "25.00%" },
        FormatCase { 1.5, "150.00%" }, FormatCase { 0.005, ".50%" }, FormatCase { 4.0 / 3, "133.33%" },
        FormatCase { 16.0 / 9, "177.78%" }, FormatCase { 64.0 / 27, "237.04%" },
        FormatCase { 0.75, "75.00%" }, FormatCase { 32, "3200.00%" }),
    [](const auto& info) { return testenv::caseName(std::string("shows ") + info.param.text); });

// One parsing row: a row name, the text as typed, the kind expected and, for Factor rows only, the
// expected factor.
struct ParseCase {
    const char* what;
    const char* typed;
    ZoomText::Kind kind;
    float factor;
};

class ZoomParseTest : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ZoomParseTest, Typed)
{
    const ParseCase& c = GetParam();
    const ZoomText::Typed t = ZoomText::parse(QString::fromUtf8(c.typed));
    EXPECT_EQ(t.kind, c.kind) << c.typed;
    // Non-Factor rows carry 0 as a filler, so the factor is compared only when a factor is
    // expected.
    if (c.kind == ZoomText::Kind::Factor) {
        EXPECT_FLOAT_EQ(t.factor, c.factor) << c.typed;
    }
}

// The number is read as a percent whether or not the sign is present ("12.5" gives 0.125) and
// blanks are trimmed; empty or blank-only text is Empty, while zero, negatives, a lone sign or a
// letter inside count as NotANumber.
INSTANTIATE_TEST_SUITE_P(Texts, ZoomParseTest,
    ::testing::Values(ParseCase { "percent", "150%", ZoomText::Kind::Factor, 1.5f },
        ParseCase { "bare number", "150", ZoomText::Kind::Factor, 1.5f },
        ParseCase { "blanks around", "  75 % ", ZoomText::Kind::Factor, 0.75f },
        ParseCase { "fraction", "12.5", ZoomText::Kind::Factor, 0.125f },
        ParseCase {
            "beyond the view's bound", "99999", ZoomText::Kind::Factor, 999.99f }, // bounded by the view
        ParseCase { "empty", "", ZoomText::Kind::Empty, 0 },
        ParseCase { "blanks only", "   ", ZoomText::Kind::Empty, 0 },
        ParseCase { "letters", "abc", ZoomText::Kind::NotANumber, 0 },
        ParseCase { "percent sign alone", "%", ZoomText::Kind::NotANumber, 0 },
        ParseCase { "zero", "0", ZoomText::Kind::NotANumber, 0 },
        ParseCase { "zero percent", "0%", ZoomText::Kind::NotANumber, 0 },
        ParseCase { "negative", "-50", ZoomText::Kind::NotANumber, 0 },
        ParseCase { "letter inside", "1x0", ZoomText::Kind::NotANumber, 0 }),
    testenv::rowsNamedBy(&ParseCase::what));

TEST(ZoomText, Presets)
{
    // presetFactor accepts indexes 0 to 4 matching the five entries and returns an empty optional
    // for anything outside, on either side.
    EXPECT_EQ(ZoomText::presets(),
        QStringList({ QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("100%"),
            QStringLiteral("200%"), QStringLiteral("400%") }));
    EXPECT_EQ(ZoomText::presetFactor(0), 0.25f);
    EXPECT_EQ(ZoomText::presetFactor(4), 4.0f);
    EXPECT_FALSE(ZoomText::presetFactor(5).has_value());
    EXPECT_FALSE(ZoomText::presetFactor(-1).has_value());
}

} // namespace
