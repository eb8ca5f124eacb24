/*
 * Checks mdlForm::CheckInvalidNameChar one key per test row, using the PagesTest fixture. Each of
 * nineteen punctuation keys is swallowed with a return of 0 and exactly one box recorded. Five
 * kept keys, including the '#' and '[' of the naming formats and a CJK character, come back as
 * their own code with no box.
 */
#include "export/mdlForm.h"

#include "WizardFixture.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

using platform::Icon;

namespace {

using namespace wizardtest;

struct KeyCase {
    const char* name;
    char16_t key;
    bool dropped;
};

class KeyFilter : public PagesTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(KeyFilter, DropsTheNineteenCharactersOnly)
{
    const KeyCase& c = GetParam();
    // Each row starts from a fresh fixture, so the box count belongs to this one call.
    EXPECT_EQ(mdlForm::CheckInvalidNameChar(c.key, "m"), c.dropped ? 0 : int(c.key));
    EXPECT_EQ(env.prompts().messages().size(), c.dropped ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFilter,
    ::testing::Values(KeyCase { "Tilde", u'~', true }, KeyCase { "Grave", u'`', true },
        KeyCase { "Bang", u'!', true }, KeyCase { "At", u'@', true }, KeyCase { "Dollar", u'$', true },
        KeyCase { "Percent", u'%', true }, KeyCase { "Caret", u'^', true }, KeyCase { "Amp", u'&', true },
        KeyCase { "Star", u'*', true }, KeyCase { "Colon", u':', true }, KeyCase { "BraceOpen", u'{', true },
        KeyCase { "BraceClose", u'}', true }, KeyCase { "Backslash", u'\\', true },
        KeyCase { "Slash", u'/', true }, KeyCase { "Quote", u'"', true }, KeyCase { "Less", u'<', true },
        KeyCase { "Greater", u'>', true }, KeyCase { "Bar", u'|', true }, KeyCase { "Question", u'?', true },
        KeyCase { "Hash", u'#', false }, KeyCase { "Bracket", u'[', false }, KeyCase { "Comma", u',', false },
        KeyCase { "Dash", u'-', false }, KeyCase { "Chinese", u'合', false }),
    testenv::rowsNamedBy(&KeyCase::name));

} // namespace
