#include "platform/TypedNumber.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    const char* text;
    std::optional<qint16> value;
};

class TypedNumberTest : public ::testing::TestWithParam<NumberCase> { };

TEST_P(TypedNumberTest, ReadsTheLeadingNumberRoundingHalfToEven)
{
    EXPECT_EQ(platform::typedNumber16(QString::fromUtf8(GetParam().text)), GetParam().value)
        << "text: '" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(Table, TypedNumberTest,
    ::testing::Values(NumberCase { "12", 12 }, NumberCase { "  7", 7 }, NumberCase { "+5", 5 },
        NumberCase { "-3", -3 }, NumberCase { "2.5", 2 }, NumberCase { "3.5", 4 }, NumberCase { "-2.5", -2 },
        NumberCase { "-3.5", -4 }, NumberCase { "2.51", 3 }, NumberCase { ".5", 0 }, NumberCase { "1.5", 2 },
        NumberCase { "12abc", 12 }, NumberCase { "4 5", 4 }, NumberCase { "abc", 0 }, NumberCase { "", 0 },
        NumberCase { "-", 0 }, NumberCase { "32767", 32767 }, NumberCase { "-32768", -32768 },
        NumberCase { "32767.5", std::nullopt }, NumberCase { "40000", std::nullopt },
        NumberCase { "-32768.5", -32768 }),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
