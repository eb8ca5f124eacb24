/*
 * Runs isValidName over a table of names, each row saying whether the name must pass. The rows
 * cover the characters, device names and endings that Windows refuses in a file name, beside names
 * that only look like them.
 */
#include "platform/NameRule.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// One row: what names the row and is printed when it fails, and valid is the result isValidName
// must give.
struct NameCase {
    const char* what;
    QString name;
    bool valid;
};

class NameRuleTest : public ::testing::TestWithParam<NameCase> { };

TEST_P(NameRuleTest, AcceptsOnlyNamesWindowsWouldAccept)
{
    // Reports the row's name with any mismatch, as the rows share one test body.
    EXPECT_EQ(platform::isValidName(GetParam().name), GetParam().valid) << GetParam().what;
}

// Only blanks are trimmed before the check: a tab, CR or LF anywhere refuses the name, even at
// either end, so "x \t" fails though "  A1  " passes. Device names are refused in any case and
// with an extension ("aux.txt", "lpt9.tif"), but only as the whole base name. That is why
// "CONTRACT", "COM0" and "COM10" pass while "COM1" fails. A trailing dot refuses a name.
INSTANTIATE_TEST_SUITE_P(Table, NameRuleTest,
    ::testing::Values(NameCase { "plain", QStringLiteral("A001"), true },
        NameCase { "chinese", QStringLiteral("合同2008"), true },
        NameCase { "inner blank and dot", QStringLiteral("a b.c"), true },
        NameCase { "blanks around are trimmed", QStringLiteral("  A1  "), true },
        NameCase { "empty", QString(), false }, NameCase { "blanks only", QStringLiteral("   "), false },
        NameCase { "dot", QStringLiteral("."), false }, NameCase { "dot dot", QStringLiteral(".."), false },
        NameCase { "slash", QStringLiteral("a/b"), false },
        NameCase { "backslash", QStringLiteral("a\\b"), false },
        NameCase { "colon", QStringLiteral("c:"), false }, NameCase { "star", QStringLiteral("a*"), false },
        NameCase { "question", QStringLiteral("a?"), false },
        NameCase { "quote", QStringLiteral("a\"b"), false },
        NameCase { "less", QStringLiteral("a<b"), false },
        NameCase { "greater", QStringLiteral("a>b"), false },
        NameCase { "bar", QStringLiteral("a|b"), false }, NameCase { "tab", QStringLiteral("a\tb"), false },
        NameCase { "newline", QStringLiteral("a\nb"), false },
        NameCase { "line feed at the end", QStringLiteral("x\n"), false },
        NameCase { "carriage return at the end", QStringLiteral("x\r"), false },
        NameCase { "tab at the end", QStringLiteral("x\t"), false },
        NameCase { "line feed at the start", QStringLiteral("\nx"), false },
        NameCase { "blank and tab at the end", QStringLiteral("x \t"), false },
        NameCase { "trailing dot", QStringLiteral("abc."), false },
        NameCase { "device", QStringLiteral("CON"), false },
        NameCase { "device lower case", QStringLiteral("nul"), false },
        NameCase { "device with extension", QStringLiteral("aux.txt"), false },
        NameCase { "com port", QStringLiteral("COM1"), false },
        NameCase { "lpt port", QStringLiteral("lpt9.tif"), false },
        NameCase { "com0 is a name", QStringLiteral("COM0"), true },
        NameCase { "device as prefix", QStringLiteral("CONTRACT"), true },
        NameCase { "com10 is a name", QStringLiteral("COM10"), true }),
    testenv::rowsNamedBy(&NameCase::what));

} // namespace
