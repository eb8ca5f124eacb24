/*
 * Checks, row by row, how two parsers of settings text turn a string into a whole number or a
 * truth value, giving std::nullopt for text they refuse. Each row is named through rowsNamedBy, so
 * a failing row shows under its own name, and its text is printed beside any mismatch.
 */
#include "platform/IniValues.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// One row: what names it, text is the input, and value is the expected result, where an empty
// optional means the text must be refused.
struct WholeNumberCase {
    const char* what;
    const char* text;
    std::optional<int> value;
};

class IniWholeNumber : public ::testing::TestWithParam<WholeNumberCase> { };

// Rounding comes before the range check: "-32768.5" rounds to -32768 and is kept, while "32767.5"
// rounds to 32768 and is refused.
TEST_P(IniWholeNumber, IsSixteenBitDecimalRoundedHalfToEven)
{
    EXPECT_EQ(platform::ini::wholeNumber(QString::fromUtf8(GetParam().text)), GetParam().value)
        << "text: '" << GetParam().text << "'";
}

// Only plain decimal text is taken, with an optional sign and point, inside -32768..32767. So
// "2.5" gives 2, "3.5" gives 4 and "-2.5" gives -2. An exponent, a hex prefix, "inf", a blank
// after the sign or letters after the digits are all refused.
INSTANTIATE_TEST_SUITE_P(Texts, IniWholeNumber,
    ::testing::Values(WholeNumberCase { "digits", "200", 200 },
        WholeNumberCase { "blanks around", " 12 ", 12 }, WholeNumberCase { "a minus sign", "-5", -5 },
        WholeNumberCase { "a plus sign", "+7", 7 }, WholeNumberCase { "two and a half to two", "2.5", 2 },
        WholeNumberCase { "three and a half to four", "3.5", 4 },
        WholeNumberCase { "minus two and a half to minus two", "-2.5", -2 },
        WholeNumberCase { "a half without digits before", ".5", 0 },
        WholeNumberCase { "a point without digits after", "5.", 5 },
        WholeNumberCase { "the largest", "32767", 32767 },
        WholeNumberCase { "the smallest", "-32768", -32768 },
        WholeNumberCase { "a half below the smallest to it", "-32768.5", -32768 },
        WholeNumberCase { "one above the largest", "32768", std::nullopt },
        WholeNumberCase { "a half above the largest", "32767.5", std::nullopt },
        WholeNumberCase { "letters", "abc", std::nullopt },
        WholeNumberCase { "letters after the digits", "12abc", std::nullopt },
        WholeNumberCase { "empty", "", std::nullopt }, WholeNumberCase { "an exponent", "1e3", std::nullopt },
        WholeNumberCase { "a blank after the sign", "- 1", std::nullopt },
        WholeNumberCase { "a hexadecimal number", "0x10", std::nullopt },
        WholeNumberCase { "infinity", "inf", std::nullopt }),
    testenv::rowsNamedBy(&WholeNumberCase::what));

// One row: value is the expected truth value, or empty when the text must be refused.
struct BooleanCase {
    const char* what;
    const char* text;
    std::optional<bool> value;
};

class IniBoolean : public ::testing::TestWithParam<BooleanCase> { };

// Words are matched in any case once blanks are trimmed, and a number is true unless it is zero.
// So "-1" and "0.5" are true and "0.0" is false, while "yes" and "Truex" are refused.
TEST_P(IniBoolean, IsTrueOrFalseInAnyCaseOrANumber)
{
    EXPECT_EQ(platform::ini::boolean(QString::fromUtf8(GetParam().text)), GetParam().value)
        << "text: '" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(Texts, IniBoolean,
    ::testing::Values(BooleanCase { "True as written", "True", true },
        BooleanCase { "False as written", "False", false },
        BooleanCase { "true in small letters", "true", true },
        BooleanCase { "FALSE in capitals", "FALSE", false }, BooleanCase { "blanks around", " True ", true },
        BooleanCase { "one", "1", true }, BooleanCase { "zero", "0", false },
        BooleanCase { "minus one", "-1", true }, BooleanCase { "a fraction", "0.5", true },
        BooleanCase { "zero with a decimal part", "0.0", false },
        BooleanCase { "a word", "yes", std::nullopt }, BooleanCase { "empty", "", std::nullopt },
        BooleanCase { "True with more after it", "Truex", std::nullopt }),
    testenv::rowsNamedBy(&BooleanCase::what));

} // namespace
