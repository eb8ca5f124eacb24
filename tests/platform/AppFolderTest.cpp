// The application folder is held without a trailing "/", whatever the caller
// gives.
#include "platform/AppFolder.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// given goes to setAppFolder; held is what appFolder must then return.
struct FolderCase {
    const char* name;
    const char* given;
    const char* held;
};

class AppFolder : public ::testing::TestWithParam<FolderCase> {
protected:
    // The folder is process-wide, so SetUp keeps it and TearDown puts it back, and no case leaks
    // into later tests.
    void SetUp() override { m_saved = platform::appFolder(); }
    void TearDown() override { platform::setAppFolder(m_saved); }

private:
    QString m_saved;
};

TEST_P(AppFolder, IsHeldWithoutATrailingSlash)
{
    platform::setAppFolder(QString::fromUtf8(GetParam().given));
    EXPECT_EQ(platform::appFolder(), QString::fromUtf8(GetParam().held));
}

// A root of slashes stays "/" rather than becoming empty. Inner doubled slashes are kept, and an
// empty folder stays empty.
INSTANTIATE_TEST_SUITE_P(Paths, AppFolder,
    ::testing::Values(FolderCase { "AsGiven", "/home/op/Tessaroll", "/home/op/Tessaroll" },
        FolderCase { "OneTrailingSlash", "/home/op/Tessaroll/", "/home/op/Tessaroll" },
        FolderCase { "SeveralTrailingSlashes", "/home/op/扫描///", "/home/op/扫描" },
        FolderCase { "TheRootStaysTheRoot", "/", "/" }, FolderCase { "TheRootWithMoreSlashes", "///", "/" },
        FolderCase { "SlashesInsideStay", "/a//b/", "/a//b" }, FolderCase { "None", "", "" }),
    testenv::rowsNamedBy(&FolderCase::name));

} // namespace
