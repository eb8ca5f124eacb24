// The paging of the quality-check window, driven in the window: opening a
// document, the page box, the navigation buttons and their keys, and what the
// window shows and tells when a page list or a page file is missing.
#include "QualityTestSupport.h"

#include "platform/AppFolder.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"

using platform::Answer;
using platform::Icon;
using qualitytest::QualityWindowTest;

namespace {

// ---- Opening ---------------------------------------------------------------

TEST_F(QualityWindowTest, OnePageDocumentKeepsNextEnabledAndSaysItIsTheLast)
{
    open(1);
    EXPECT_TRUE(enabled("btnNextPage"));
    click("btnNextPage");
    EXPECT_EQ(lastText(), QStringLiteral("当前页已经是最后一页！"));
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
}

TEST_F(QualityWindowTest, MissingPageListGivesTheOpeningFailure)
{
    viewertest::openBatch(env);
    QDir().mkpath(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1"));
    openWindow(QStringLiteral("D1"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("初始化文档图像批量处理窗体时失败 [错误-")));
    EXPECT_EQ(messages()[0].title, platform::appTitle());
    EXPECT_EQ(messages()[0].icon, Icon::None);
    // Nothing can be written without a page.
    key(Qt::Key_F, QStringLiteral("f"));
    EXPECT_EQ(lastText(), QStringLiteral("保存失败，请重试!"));
    EXPECT_EQ(fileState(), before);
}

TEST_F(QualityWindowTest, EmptyPageListShowsNoPageAndWritesNothing)
{
    viewertest::openBatch(env);
    testenv::writeBytes(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/Doc.dat"), QByteArray());
    openWindow(QStringLiteral("D1"));
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：0"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("显示图像时出错 [错误-")));
    EXPECT_FALSE(img().hasImage());
    key(Qt::Key_F, QStringLiteral("f"));
    EXPECT_EQ(lastText(), QStringLiteral("保存失败，请重试!"));
    EXPECT_EQ(fileState(), before);
}

// A page file that is missing: the window says so, and neither save-and-next
// nor a band writes the previous page's image over anything.
TEST_F(QualityWindowTest, MissingPageFileIsToldAndNeverWritten)
{
    viewertest::openBatch(env);
    viewertest::makeDocument(QStringLiteral("D1"), 3);
    QFile::remove(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P2.tif"));
    openWindow(QStringLiteral("D1"));
    click("btnNextPage");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("显示图像时出错 [错误-")));
    EXPECT_FALSE(img().hasImage());
    EXPECT_EQ(pageBox()->text(), QStringLiteral("2"));
    click("btnSaveGotoNextPage");
    EXPECT_EQ(lastText(), QStringLiteral("保存失败，请重试!"));
    EXPECT_EQ(messages().back().icon, Icon::Critical);
    EXPECT_EQ(fileState(), before);
}

// ---- Navigation ------------------------------------------------------------

struct NavCase {
    const char* name;
    // Steps: "t<text>" types into the page box, "e<text>" types and presses
    // Enter, "n"/"p" click next/previous, ">"/"<" press the keys.
    std::vector<std::string> steps;
    const char* shown;
    const char* box;
    bool prev, next;
    const char* lastMessage; // "" for none
};

class Navigation : public QualityWindowTest, public ::testing::WithParamInterface<NavCase> { };

TEST_P(Navigation, ShowsThePageAndSetsTheButtons)
{
    open(5);
    for (const std::string& s : GetParam().steps) {
        const QString arg = QString::fromStdString(s.substr(1));
        switch (s[0]) {
        case 't':
            typeIntoPageBox(arg, false);
            break;
        case 'e':
            typeIntoPageBox(arg, true);
            break;
        case 'n':
            click("btnNextPage");
            break;
        case 'p':
            click("btnPrePage");
            break;
        case '>':
            key(Qt::Key_Greater, QStringLiteral(">"), Qt::ShiftModifier);
            break;
        case '<':
            key(Qt::Key_Comma, QStringLiteral(","));
            break;
        }
    }
    EXPECT_EQ(shownFile(), QString::fromLatin1(GetParam().shown));
    EXPECT_EQ(pageBox()->text(), QString::fromLatin1(GetParam().box));
    EXPECT_EQ(enabled("btnPrePage"), GetParam().prev);
    EXPECT_EQ(enabled("btnNextPage"), GetParam().next);
    EXPECT_EQ(lastText(), QString::fromUtf8(GetParam().lastMessage));
    EXPECT_EQ(fileState(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, Navigation,
    ::testing::Values(NavCase { "First", {}, "P1.tif", "1", false, true, "" },
        NavCase { "EnterThree", { "e3" }, "P3.tif", "3", true, true, "" },
        NavCase { "EnterZeroGivesTheFirst", { "e3", "e0" }, "P1.tif", "1", false, true, "" },
        NavCase { "EnterNinetyNineGivesTheLast", { "e99" }, "P5.tif", "5", true, false, "" },
        NavCase { "EnterNotANumber", { "eak" }, "P1.tif", "ak", false, true, "输入的不是有效页数!" },
        NavCase { "EnterOverflowIsLoggedOnly", { "e99999" }, "P1.tif", "99999", false, true, "" },
        NavCase { "NextCountsFromTheTypedBox", { "t3", "n" }, "P4.tif", "4", true, true, "" },
        NavCase { "PreviousCountsFromTheView", { "e2", "t4", "p" }, "P1.tif", "1", false, true, "" },
        NavCase { "PreviousAtTheFirst", { "<" }, "P1.tif", "1", false, true, "当前页已经是第一页！" },
        NavCase { "NextAtTheLastKeepsNextEnabled", { "e4", "n", "n" }, "P5.tif", "5", true, true,
            "当前页已经是最后一页！" },
        NavCase { "NextOfANonNumberCountsFromZero", { "e3", "tk", "n" }, "P1.tif", "1", true, true, "" },
        NavCase { "KeysPage", { ">", ">", "<" }, "P2.tif", "2", true, true, "" },
        NavCase { "NextPastATypedLastSaysItIsTheLast", { "t9", "n" }, "P1.tif", "9", false, true,
            "当前页已经是最后一页！" },
        NavCase { "EnterOnAnEmptyBoxStays", { "e3", "e" }, "P3.tif", "", true, true, "" }),
    testenv::rowsNamedBy(&NavCase::name));

TEST_F(QualityWindowTest, NoticesCarryTheirIconsAndTitles)
{
    open(2);
    key(Qt::Key_Less, QStringLiteral("<"), Qt::ShiftModifier);
    typeIntoPageBox(QStringLiteral("k"), true);
    const auto m = messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].icon, Icon::Information);
    EXPECT_EQ(m[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(m[1].icon, Icon::Information);
    EXPECT_EQ(m[1].title, QStringLiteral("ImageView"));
}

// ---- Focus -----------------------------------------------------------------

// The window opens with the view focused, and Enter in the page box gives
// the focus back to it: the letters typed next are the key map's, not text
// for the box.
TEST_F(QualityWindowTest, TheViewHasTheKeysOnceAPageIsOpenedOrChosen)
{
    open(5);
    EXPECT_EQ(QApplication::focusWidget(), view());
    typeIntoPageBox(QStringLiteral("3"), true);
    EXPECT_EQ(shownFile(), QStringLiteral("P3.tif"));
    EXPECT_EQ(QApplication::focusWidget(), view());
    key(Qt::Key_K, QStringLiteral("k"));
    key(Qt::Key_4, QStringLiteral("4"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("3"));
    EXPECT_EQ(shownFile(), QStringLiteral("P3.tif"));
}

// ---- What a page load drops --------------------------------------------------

// The text steps keep an untouched copy of the page in view; every page the
// paging loads drops it, so a step on the next page works on that page, with
// the threshold started afresh, never on the copy of the page before.
TEST_F(QualityWindowTest, LoadingAPageDropsTheUntouchedCopyOfThePageBefore)
{
    open(3, 8);
    const auto darkened = [this](const char* page, int low, int high) {
        return withTextDarkness(pageFile(QString::fromLatin1(page)), low, high);
    };
    for (int i = 0; i < 2; ++i) {
        env.prompts().answer(Answer::Yes);
        click("btnAddBlack");
    }
    ASSERT_EQ(viewImage(), darkened("P1", 190, 195));
    click("btnNextPage");
    env.prompts().answer(Answer::Yes);
    click("btnAddBlack");
    EXPECT_EQ(viewImage(), darkened("P2", 180, 185)) << "after the next-page button";
    typeIntoPageBox(QStringLiteral("3"), true);
    env.prompts().answer(Answer::Yes);
    click("btnAddBlack");
    EXPECT_EQ(viewImage(), darkened("P3", 180, 185)) << "after Enter in the page box";
    key(Qt::Key_Comma, QStringLiteral(","));
    env.prompts().answer(Answer::Yes);
    click("btnAddBlack");
    EXPECT_EQ(viewImage(), darkened("P2", 180, 185)) << "after the previous-page key";
    EXPECT_EQ(fileState(), before);
}

} // namespace
