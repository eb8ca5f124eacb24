/*
 * A table test for typedNumber16, which reads the number at the start of typed text as a 16-bit
 * value. Leading blanks and a sign are accepted, anything after the number is ignored, text with
 * no number gives 0 and halves round to the even neighbour.
 */
#include "platform/TypedNumber.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    const char* what;
    const char* text;
    // nullopt is the expected result when the rounded number does not fit in 16 bits.
    std::optional<qint16> value;
};

class TypedNumberTest : public ::testing::TestWithParam<NumberCase> { };

TEST_P(TypedNumberTest, ReadsTheLeadingNumberRoundingHalfToEven)
{
    EXPECT_EQ(platform::typedNumber16(QString::fromUtf8(GetParam().text)), GetParam().value)
        << "text: '" << GetParam().text << "'";
}

// Rounding comes before the range check. -32768.5 rounds to the even -32768 and fits, while
// 32767.5 rounds to the even 32768 and gives no value; .5 rounds to the even 0.
INSTANTIATE_TEST_SUITE_P(Table, TypedNumberTest,
    ::testing::Values(NumberCase { "digits", "12", 12 }, NumberCase { "leading blanks", "  7", 7 },
        NumberCase { "a plus sign", "+5", 5 }, NumberCase { "a minus sign", "-3", -3 },
        NumberCase { "two and a half to two", "2.5", 2 }, NumberCase { "three and a half to four", "3.5", 4 },
        NumberCase { "minus two and a half to minus two", "-2.5", -2 },
        NumberCase { "minus three and a half to minus four", "-3.5", -4 },
        NumberCase { "just over a half up", "2.51", 3 },
        NumberCase { "a half without digits before", ".5", 0 },
        NumberCase { "one and a half to two", "1.5", 2 },
        NumberCase { "letters after the digits", "12abc", 12 },
        NumberCase { "a second number after a blank", "4 5", 4 }, NumberCase { "letters only", "abc", 0 },
        NumberCase { "empty", "", 0 }, NumberCase { "a sign alone", "-", 0 },
        NumberCase { "the largest", "32767", 32767 }, NumberCase { "the smallest", "-32768", -32768 },
        NumberCase { "a half above the largest", "32767.5", std::nullopt },
        NumberCase { "far above the largest", "40000", std::nullopt },
        NumberCase { "a half below the smallest", "-32768.5", -32768 }),
    testenv::rowsNamedBy(&NumberCase::what));

} // namespace
