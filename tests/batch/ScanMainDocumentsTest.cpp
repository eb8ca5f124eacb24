// The batch work window's document list: the rows of the open batch by name
// with their page counts, the first shown, and what is not listed.
#include "FrmScanMainFixture.h"
#include "support/DialogDriver.h"

namespace {

using namespace frmscanmaintest;

TEST_F(FrmScanMainTest, ListsTheDocumentsByNameAndShowsTheFirst)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("b2"), 1);
    makeDocument(batch, QStringLiteral("A1"), 3);
    makeDocument(batch, QStringLiteral("a3"), 2);
    makeDocument(batch, QStringLiteral("C"), 4);
    QDir().mkpath(batch + QStringLiteral("/NoList")); // a folder without "Doc.dat" is no document
    makeDocument(batch, QStringLiteral(".hidden"), 1);
    testenv::writeBytes(batch + QStringLiteral("/Doc.dat"), "X$"); // a file, not a folder

    auto w = open(batch);
    EXPECT_EQ(rows(*w), (QStringList { "A1", "a3", "b2", "C" }));
    EXPECT_EQ(list(*w)->headerItem()->text(0), QStringLiteral("档案（件）列表"));
    for (int i = 0; i < list(*w)->topLevelItemCount(); ++i)
        EXPECT_FALSE(list(*w)->topLevelItem(i)->flags() & Qt::ItemIsEditable);
    ASSERT_EQ(list(*w)->selectedItems().size(), 1);
    EXPECT_EQ(list(*w)->selectedItems().first()->text(0), QStringLiteral("A1"));

    EXPECT_EQ(w->windowTitle(), QStringLiteral("加工处理【b1】-Tessaroll"));
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), 1);
    const std::map<int, QString> expected = { { 1, "档案包" }, { 2, "b1" }, { 3, "档案总数" }, { 4, "4" },
        { 5, "总页数" }, { 6, "10" }, { 7, "当前选定档案:" }, { 8, "A1" }, { 9, "页:" }, { 10, "1/3" },
        { 11, "页图像属性" }, { 12, "操作状态：" }, { 13, "" } };
    for (const auto& [n, text] : expected)
        EXPECT_EQ(panel(*w, n), text) << "panel " << n;
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Panel(1)"))->toolTip(), QStringLiteral("档案包"));
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(workspace(*w)->ShowScanProfile());
    EXPECT_TRUE(workspace(*w)->IsAppendAllPage());
    EXPECT_TRUE(workspace(*w)->IsInsertAllPage());
}

TEST_F(FrmScanMainTest, AVanishedBatchFolderIsCreatedAnewInLowerCase)
{
    QDir().mkpath(mdlGlobal::BatchRootPath);
    auto w = open(mdlGlobal::BatchRootPath + QStringLiteral("/Gone"));
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, mdlGlobal::BatchRootPath + QStringLiteral("/gone"));
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath).exists());
    EXPECT_TRUE(rows(*w).isEmpty());
    EXPECT_EQ(panel(*w, 4), QStringLiteral("0"));
    EXPECT_EQ(panel(*w, 8), QString());
    EXPECT_EQ(panel(*w, 10), QString());
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), -1);
}

TEST_F(FrmScanMainTest, APageListThatDoesNotLoadIsListedWithNoPageShown)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    testenv::writeBytes(batch + QStringLiteral("/Broken/Doc.dat"), "   ");
    makeDocument(batch, QStringLiteral("Good"), 2);
    auto w = open(batch);
    EXPECT_EQ(rows(*w), (QStringList { "Broken", "Good" }));
    EXPECT_EQ(panel(*w, 8), QStringLiteral("Broken"));
    EXPECT_EQ(panel(*w, 10), QStringLiteral("-1/0"));
    EXPECT_EQ(panel(*w, 6), QStringLiteral("2"));
    // The page buttons keep the state they had: nothing was shown yet.
    for (const char* k : { "AppendPageFromFile", "InsertPageFromFile", "MovePage", "DeletePage" })
        EXPECT_FALSE(button(*w, k)->isEnabled()) << k;
    EXPECT_TRUE(button(*w, "DeleteDocument")->isEnabled());

    // Picking the good row shows it; the toolbar is not refreshed by a row.
    w->show();
    testenv::clickRow(w.get(), QStringLiteral("lstView"), 1);
    ASSERT_EQ(list(*w)->currentItem(), list(*w)->topLevelItem(1));
    EXPECT_EQ(panel(*w, 8), QStringLiteral("Good"));
    EXPECT_EQ(panel(*w, 10), QStringLiteral("1/2"));
    EXPECT_FALSE(button(*w, "MovePage")->isEnabled());
}

// Only what stands inside the batch is listed: a document folder or a page
// list that is a link leading elsewhere is no document, a page file that is
// such a link is not counted, a list named in another case is found, and a
// folder whose name is not valid UTF-8 stays out (logged).
TEST_F(FrmScanMainTest, ListsOnlyTheDocumentsThatStandInsideTheBatch)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    const auto link = [](const QString& target, const QString& at) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0)
            << at.toStdString();
    };
    makeDocument(batch, QStringLiteral("Inside"), 2);
    link(QStringLiteral("Inside"), batch + QStringLiteral("/LinkIn"));
    QDir().mkpath(batch + QStringLiteral("/Lower"));
    writePage(batch + QStringLiteral("/Lower/P1.tif"), 1);
    testenv::writeBytes(batch + QStringLiteral("/Lower/doc.DAT"), "P1$");
    makeDocument(env.path("elsewhere"), QStringLiteral("Out"), 1);
    link(env.path("elsewhere/Out"), batch + QStringLiteral("/Outside"));
    QDir().mkpath(batch + QStringLiteral("/DatOut"));
    link(env.path("elsewhere/Out/Doc.dat"), batch + QStringLiteral("/DatOut/Doc.dat"));
    QDir().mkpath(batch + QStringLiteral("/PageOut"));
    writePage(batch + QStringLiteral("/PageOut/P1.tif"), 1);
    link(env.path("elsewhere/Out/P121501010001.tif"), batch + QStringLiteral("/PageOut/P2.tif"));
    testenv::writeBytes(batch + QStringLiteral("/PageOut/Doc.dat"), "P1$P2$");
    QDir().mkpath(batch + QStringLiteral("/DatFolder/Doc.dat"));
    const QByteArray raw = QFile::encodeName(batch) + "/D\xe9";
    ASSERT_EQ(::mkdir(raw.constData(), 0755), 0);
    std::FILE* list = std::fopen((raw + "/Doc.dat").constData(), "wb");
    ASSERT_NE(list, nullptr);
    std::fputs("P1$", list);
    std::fclose(list);

    auto w = open(batch);
    EXPECT_EQ(rows(*w), (QStringList { "Inside", "LinkIn", "Lower", "PageOut" }));
    EXPECT_EQ(panel(*w, 4), QStringLiteral("4"));
    EXPECT_EQ(panel(*w, 6), QStringLiteral("6"));
    EXPECT_EQ(panel(*w, 8), QStringLiteral("Inside"));
    EXPECT_EQ(panel(*w, 10), QStringLiteral("1/2"));
    EXPECT_TRUE(testenv::logText(env).contains(QStringLiteral("不列出：") + batch + QStringLiteral("/D")));
    EXPECT_TRUE(env.prompts().calls().empty());

    // Refreshing the list finds the same.
    batchtest::chooseFromListMenu(w.get(), "mnuReflash");
    EXPECT_EQ(rows(*w), (QStringList { "Inside", "LinkIn", "Lower", "PageOut" }));
    EXPECT_EQ(panel(*w, 6), QStringLiteral("6"));
    // The temporary folder cannot remove what it cannot name.
    ::unlink((raw + "/Doc.dat").constData());
    ::rmdir(raw.constData());
}

} // namespace
