#include "viewer/ImageView.h"

#include "ViewerTestDocument.h"
#include "platform/AppFolder.h"
#include "support/CaseName.h"
#include "support/LogText.h"
#include "viewer/PageView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>

#include <vector>

using viewer::ImageView;

namespace {

// Counts a signal's emissions and keeps the last int argument.
struct Spy {
    template <typename Sender, typename Signal> Spy(Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &context, [this](auto... args) {
            ++n;
            ((last = int(args)), ...);
        });
    }
    int count() const { return n; }
    QObject context;
    int n = 0;
    int last = -99;
};

class ImageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 10);
        view = std::make_unique<ImageView>();
        view->resize(1200, 800);
        view->show();
        view->Refresh();
    }
    QAction* button(const char* key) { return view->findChild<QAction*>(QString::fromLatin1(key)); }
    QComboBox* box(const char* name) { return view->findChild<QComboBox*>(QString::fromLatin1(name)); }
    QStringList tags(int count)
    {
        QStringList t;
        for (int i = 0; i < count; ++i)
            t << view->ImgView(i)->tag();
        return t;
    }
    QString logText() const { return testenv::logText(env); }
    void pressKeyIn(QObject* target, Qt::Key key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }

    testenv::TestEnv env;
    std::unique_ptr<ImageView> view;
};

struct GroupCase {
    const char* what;
    int mode;
    int page;
    std::vector<const char*> tags;
    int selectedView;
    int selectedPage;
};

class ImageViewGroup : public ImageViewTest, public ::testing::WithParamInterface<GroupCase> { };

TEST_P(ImageViewGroup, ShowsTheGroupOfTheSelectedPage)
{
    const GroupCase& c = GetParam();
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(c.mode);
    Spy selected(view.get(), &ImageView::SelectedPageNumEvent);
    view->SelectPage(c.page);
    EXPECT_EQ(selected.count(), 1);
    for (size_t i = 0; i < c.tags.size(); ++i) {
        const QString tag = QString::fromLatin1(c.tags[i]);
        viewer::PageView* v = view->ImgView(int(i));
        EXPECT_EQ(v->tag(), tag) << c.what << " view " << i;
        EXPECT_TRUE(v->isVisible()) << c.what << " view " << i;
        EXPECT_EQ(v->control().hasImage(), !tag.isEmpty()) << c.what << " view " << i;
        if (!tag.isEmpty()) {
            EXPECT_TRUE(
                v->control().fileName().endsWith(QStringLiteral("/P") + tag + QStringLiteral(".tif")));
        }
    }
    for (int i = int(c.tags.size()); i < 8; ++i)
        EXPECT_FALSE(view->ImgView(i)->isVisible()) << c.what << " view " << i;
    EXPECT_EQ(view->SelectedViewIndex(), c.selectedView) << c.what;
    EXPECT_EQ(view->SelectedPageNum(), c.selectedPage) << c.what;
    EXPECT_EQ(box("cboPage")->currentText(), QString::number(c.selectedPage)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Modes, ImageViewGroup,
    ::testing::Values(GroupCase { "one page", 1, 7, { "7" }, 0, 7 },
        GroupCase { "one page, zero selects 1", 1, 0, { "1" }, 0, 1 },
        GroupCase { "one page, below 1 selects 1", 1, -3, { "1" }, 0, 1 },
        GroupCase { "one page, beyond the end", 1, 15, { "10" }, 0, 10 },
        GroupCase { "two pages, odd", 2, 3, { "3", "4" }, 0, 3 },
        GroupCase { "two pages, even", 2, 4, { "3", "4" }, 1, 4 },
        GroupCase { "four pages, page 6", 4, 6, { "5", "6", "7", "8" }, 1, 6 },
        GroupCase { "four pages, last group", 4, 10, { "9", "10", "", "" }, 1, 10 },
        GroupCase { "eight pages, first group", 8, 3, { "1", "2", "3", "4", "5", "6", "7", "8" }, 2, 3 },
        GroupCase { "eight pages, second group", 8, 9, { "9", "10", "", "", "", "", "", "" }, 0, 9 }),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ImageViewTest, FourPageModePagingAtTheEnd)
{
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(4);
    view->SelectPage(6);
    EXPECT_EQ(tags(4), QStringList({ "5", "6", "7", "8" }));
    EXPECT_TRUE(button("NextPage")->isEnabled());
    view->NextPage();
    EXPECT_EQ(tags(4), QStringList({ "9", "10", "", "" }));
    EXPECT_EQ(view->SelectedPageNum(), 9);
    EXPECT_FALSE(button("NextPage")->isEnabled());
    EXPECT_TRUE(button("PrePage")->isEnabled());
    int key = 190; // the full-stop key still pages on
    view->UserControl_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(view->SelectedPageNum(), 10);
    EXPECT_EQ(tags(4), QStringList({ "9", "10", "", "" }));
    view->PrePage();
    EXPECT_EQ(tags(4), QStringList({ "5", "6", "7", "8" }));
    EXPECT_EQ(view->SelectedPageNum(), 5);
}

TEST_F(ImageViewTest, TwoPageModePaging)
{
    viewertest::makeDocument(QStringLiteral("D5"), 5);
    view->LoadImage(QStringLiteral("D5"));
    view->setViewMode(2);
    view->SelectPage(5);
    EXPECT_EQ(tags(2), QStringList({ "5", "" }));
    EXPECT_FALSE(view->ImgView(1)->control().hasImage());
    view->PrePage();
    EXPECT_EQ(tags(2), QStringList({ "3", "4" }));
    EXPECT_EQ(view->SelectedPageNum(), 4);
    EXPECT_EQ(view->SelectedViewIndex(), 1);
    view->SelectPage(2);
    view->PrePage();
    EXPECT_EQ(view->SelectedPageNum(), 1);
}

struct EndsCase {
    int mode;
    int page;
    bool pre;
    bool next;
};

class ImageViewEnds : public ImageViewTest, public ::testing::WithParamInterface<EndsCase> { };

TEST_P(ImageViewEnds, PreviousAndNextEnabling)
{
    const EndsCase& c = GetParam();
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(c.mode);
    view->SelectPage(c.page);
    EXPECT_EQ(button("PrePage")->isEnabled(), c.pre) << c.mode << "/" << c.page;
    EXPECT_EQ(button("NextPage")->isEnabled(), c.next) << c.mode << "/" << c.page;
}

INSTANTIATE_TEST_SUITE_P(Modes, ImageViewEnds,
    ::testing::Values(EndsCase { 1, 1, false, true }, EndsCase { 1, 10, true, false },
        EndsCase { 1, 5, true, true }, EndsCase { 2, 2, false, true }, EndsCase { 2, 9, true, false },
        EndsCase { 4, 4, false, true }, EndsCase { 8, 3, false, true }, EndsCase { 8, 10, true, false }),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ImageViewTest, ViewModeKeepsTheSelectedPage)
{
    view->LoadImage(QStringLiteral("D1"), 6);
    view->setViewMode(4);
    EXPECT_EQ(tags(4), QStringList({ "5", "6", "7", "8" }));
    EXPECT_EQ(view->SelectedPageNum(), 6);
    // Back to one page: only the shown page stays decoded.
    view->setViewMode(1);
    EXPECT_EQ(view->ImgView(0)->tag(), QStringLiteral("6"));
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(view->ImgView(i)->control().hasImage()) << i;
}

struct LoadCase {
    const char* name;
    int requested;
    int selected;
};

class ImageViewLoad : public ImageViewTest, public ::testing::WithParamInterface<LoadCase> { };

TEST_P(ImageViewLoad, SelectsTheRequestedPageOrTheFirst)
{
    view->LoadImage(QStringLiteral("D1"), GetParam().requested);
    EXPECT_EQ(view->SelectedPageNum(), GetParam().selected);
    EXPECT_TRUE(view->findChild<QToolBar*>(QStringLiteral("tlPage"))->isEnabled());
    EXPECT_EQ(view->PageCount(), 10);
    EXPECT_EQ(box("cboPage")->count(), 10);
}

INSTANTIATE_TEST_SUITE_P(Pages, ImageViewLoad,
    ::testing::Values(LoadCase { "NoneGivesTheFirst", 0, 1 }, LoadCase { "Inside", 4, 4 },
        LoadCase { "Last", 10, 10 }, LoadCase { "PastTheEndGivesTheFirst", 11, 1 },
        LoadCase { "NegativeGivesTheFirst", -2, 1 }),
    testenv::rowsNamedBy(&LoadCase::name));

// Loading the document again after a page was appended (a scan) or two
// were dropped changes only the page box entries that differ.
TEST_F(ImageViewTest, ReloadChangesOnlyThePageBoxEntriesThatDiffer)
{
    view->LoadImage(QStringLiteral("D1"), 1);
    QComboBox* pages = box("cboPage");
    ASSERT_EQ(pages->count(), 10);
    int inserted = 0;
    int removed = 0;
    QObject::connect(pages->model(), &QAbstractItemModel::rowsInserted,
        [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    QObject::connect(pages->model(), &QAbstractItemModel::rowsRemoved,
        [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });
    const QString folder = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1");
    ASSERT_TRUE(viewertest::writePage(folder + QStringLiteral("/P11.tif"), viewertest::drawnPage(11, 1)));
    testenv::writeBytes(
        folder + QStringLiteral("/Doc.dat"), testenv::readBytes(folder + "/Doc.dat") + "P11$");
    view->LoadImage(QStringLiteral("D1"), 11);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(pages->count(), 11);
    EXPECT_EQ(pages->currentText(), QStringLiteral("11"));
    EXPECT_EQ(view->SelectedPageNum(), 11);

    testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), "P1$P2$P3$P4$P5$P6$P7$P8$P9$");
    inserted = 0;
    view->LoadImage(QStringLiteral("D1"), 9);
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(pages->count(), 9);
    for (int i = 0; i < pages->count(); ++i)
        EXPECT_EQ(pages->itemText(i), QString::number(i + 1));
    EXPECT_EQ(pages->currentText(), QStringLiteral("9"));
}

TEST_F(ImageViewTest, LoadWithoutDataFileShowsNothing)
{
    QDir().mkpath(mdlGlobal::CurrentBatchPath + QStringLiteral("/Empty"));
    Spy selected(view.get(), &ImageView::SelectedPageNumEvent);
    view->LoadImage(QStringLiteral("Empty"));
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(view->SelectedPageNum(), -1);
    EXPECT_FALSE(view->findChild<QToolBar*>(QStringLiteral("tlPage"))->isEnabled());
    EXPECT_FALSE(view->ImgView(0)->control().hasImage());
    EXPECT_TRUE(env.prompts().messages().empty());
}

TEST_F(ImageViewTest, DocumentWithoutPagesSelectsNothing)
{
    testenv::writeBytes(mdlGlobal::CurrentBatchPath + QStringLiteral("/None/Doc.dat"), "$$");
    view->LoadImage(QStringLiteral("None"));
    EXPECT_EQ(view->SelectedPageNum(), -1);
    EXPECT_EQ(view->PageCount(), 0);
    EXPECT_FALSE(view->findChild<QToolBar*>(QStringLiteral("tlPage"))->isEnabled());
    view->SelectPage(1);
    EXPECT_EQ(view->SelectedPageNum(), -1);
    view->setRotateAndSave(true);
    view->Deskew(true); // nothing to write
    EXPECT_FALSE(view->ImgView(0)->control().hasImage());
}

TEST_F(ImageViewTest, ClearAllKeepsTheDocument)
{
    view->LoadImage(QStringLiteral("D1"), 3);
    const auto doc = view->Document();
    Spy cleared(view.get(), &ImageView::PageViewType);
    view->ClearAll();
    ASSERT_EQ(cleared.count(), 1);
    EXPECT_EQ(cleared.last, 0);
    EXPECT_EQ(view->Document(), doc);
    EXPECT_EQ(view->SelectedPageNum(), -1);
    EXPECT_EQ(view->ImgView(0)->tag(), QString());
    EXPECT_FALSE(view->ImgView(0)->control().hasImage());
    EXPECT_FALSE(view->findChild<QToolBar*>(QStringLiteral("tlPage"))->isEnabled());
    EXPECT_EQ(box("cboPage")->count(), 10);
}

TEST_F(ImageViewTest, MissingPageFileLeavesItsViewEmptyAndLogs)
{
    QFile::remove(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P3.tif"));
    view->LoadImage(QStringLiteral("D1"), 3);
    EXPECT_FALSE(view->ImgView(0)->control().hasImage());
    EXPECT_EQ(view->ImgView(0)->tag(), QStringLiteral("3"));
    EXPECT_TRUE(logText().contains(QStringLiteral("LoadImagePage Err：-")));
    EXPECT_TRUE(env.prompts().messages().empty());
    // The turn with save refuses the empty view and tells it.
    view->setRotateAndSave(true);
    button("Left90")->trigger();
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("保存失败，请重试!"));
    EXPECT_EQ(env.prompts().messages()[0].title, QStringLiteral("提醒"));
    EXPECT_FALSE(QFileInfo::exists(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P3.tif")));
    view->NextPage();
    EXPECT_EQ(view->SelectedPageNum(), 4);
}

TEST_F(ImageViewTest, PageOfAClosedBatchLeavesItsViewEmpty)
{
    view->LoadImage(QStringLiteral("D1"), 1);
    mdlGlobal::CurrentBatchPath.clear();
    view->SelectPage(2);
    EXPECT_FALSE(view->ImgView(0)->control().hasImage());
    EXPECT_EQ(view->SelectedPageNum(), 2);
    EXPECT_TRUE(logText().contains(QStringLiteral("LoadImagePage Err：-")));
}

TEST_F(ImageViewTest, HighlightColours)
{
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(4);
    view->SelectPage(6);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(view->ImgView(i)->backColour(), i == 1 ? QColor(192, 192, 255) : QColor(192, 192, 192))
            << i;
}

TEST_F(ImageViewTest, ZoomButtonsAndZoomText)
{
    view->LoadImage(QStringLiteral("D1"));
    view->setZoomFactor(1);
    QComboBox* zoom = box("cboZoom");
    const char* expected[] = { "133.33%", "177.78%", "237.04%" };
    for (const char* text : expected) {
        button("ZoomIn")->trigger();
        EXPECT_EQ(zoom->currentText(), QString::fromLatin1(text));
    }
    view->setZoomFactor(1);
    button("ZoomOut")->trigger();
    EXPECT_EQ(zoom->currentText(), QStringLiteral("75.00%"));
    button("FitToWidth")->trigger();
    EXPECT_EQ(zoom->currentText(), view->GetZoomText());
    EXPECT_NEAR(view->ZoomFactor(), view->ImgView(0)->width() / 120.0, 1e-4);
}

struct ZoomBoxCase {
    const char* typed;
    float factor; // 0: refused with the box
};

class ImageViewZoomBox : public ImageViewTest, public ::testing::WithParamInterface<ZoomBoxCase> { };

TEST_P(ImageViewZoomBox, EnterReadsTheTypedZoom)
{
    const ZoomBoxCase& c = GetParam();
    view->LoadImage(QStringLiteral("D1"));
    view->setZoomFactor(0.5f);
    QComboBox* zoom = box("cboZoom");
    zoom->setEditText(QString::fromLatin1(c.typed));
    pressKeyIn(zoom->lineEdit(), Qt::Key_Return);
    if (c.factor > 0) {
        EXPECT_FLOAT_EQ(view->ZoomFactor(), c.factor) << c.typed;
        EXPECT_TRUE(env.prompts().messages().empty());
    } else {
        EXPECT_FLOAT_EQ(view->ZoomFactor(), 0.5f) << c.typed;
        ASSERT_EQ(env.prompts().messages().size(), 1u) << c.typed;
        EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("输入的不是有效的数字值!"));
        EXPECT_EQ(env.prompts().messages()[0].title, platform::appTitle() + QStringLiteral("[ImageView]"));
        EXPECT_EQ(env.prompts().messages()[0].icon, platform::Icon::Information);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ImageViewZoomBox,
    ::testing::Values(ZoomBoxCase { "150%", 1.5f }, ZoomBoxCase { "150", 1.5f },
        ZoomBoxCase { "99999", 32.0f }, ZoomBoxCase { "0.5", 0.01f }, ZoomBoxCase { "abc", 0 },
        ZoomBoxCase { "0", 0 }, ZoomBoxCase { "-20%", 0 }),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ImageViewTest, ZoomBoxPresetKeepsItsText)
{
    view->LoadImage(QStringLiteral("D1"));
    QComboBox* zoom = box("cboZoom");
    zoom->setCurrentIndex(4);
    emit zoom->activated(4);
    EXPECT_FLOAT_EQ(view->ZoomFactor(), 4.0f);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("400%"));
}

TEST_F(ImageViewTest, PageBoxEnterSelectsAgain)
{
    view->LoadImage(QStringLiteral("D1"), 7);
    Spy selected(view.get(), &ImageView::SelectedPageNumEvent);
    pressKeyIn(box("cboPage"), Qt::Key_Return);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(view->SelectedPageNum(), 7);
    box("cboPage")->setCurrentIndex(2);
    emit box("cboPage")->activated(2);
    EXPECT_EQ(view->SelectedPageNum(), 3);
}

struct KeyCase {
    const char* what;
    int code;
    bool spacebar;
    int after;
    int page;
};

class ImageViewKeys : public ImageViewTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(ImageViewKeys, WindowsKeyCodes)
{
    const KeyCase& c = GetParam();
    view->LoadImage(QStringLiteral("D1"), 5);
    view->CanUseSpacebar = c.spacebar;
    if (c.code == 46)
        env.prompts().answer(platform::Answer::No); // the page delete asks first
    int code = c.code;
    view->UserControl_KeyDown(code, 0);
    EXPECT_EQ(code, c.after) << c.what;
    EXPECT_EQ(view->SelectedPageNum(), c.page) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Codes, ImageViewKeys,
    ::testing::Values(KeyCase { "comma pages back", 188, false, 0, 4 },
        KeyCase { "full stop pages on", 190, false, 0, 6 }, KeyCase { "delete is taken", 46, false, 0, 5 },
        KeyCase { "space without the switch", 32, false, 0, 5 }, KeyCase { "letters pass", 65, false, 65, 5 },
        KeyCase { "page down passes", 34, false, 34, 5 }),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ImageViewTest, QtKeysArriveAsWindowsCodes)
{
    view->LoadImage(QStringLiteral("D1"), 5);
    pressKeyIn(view.get(), Qt::Key_Period);
    EXPECT_EQ(view->SelectedPageNum(), 6);
    pressKeyIn(view.get(), Qt::Key_Greater); // the same key with Shift
    EXPECT_EQ(view->SelectedPageNum(), 7);
    pressKeyIn(view.get(), Qt::Key_Comma);
    EXPECT_EQ(view->SelectedPageNum(), 6);
    env.prompts().answer(platform::Answer::No); // the page delete asks first
    pressKeyIn(view.get(), Qt::Key_Delete); // never taken for a full stop
    EXPECT_EQ(view->SelectedPageNum(), 6);
}

struct ToolCase {
    const char* key;
    int code;
};

class ImageViewTools : public ImageViewTest, public ::testing::WithParamInterface<ToolCase> { };

TEST_P(ImageViewTools, MouseToolOfTheSelectedViewOnly)
{
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(4);
    view->SelectPage(2);
    const char* keys[] = { "opNone", "opHand", "opSelectEyeBall", "opZoomIn", "opZoomOut", "opZoomRect" };
    for (const char* k : keys)
        button(k)->setChecked(true);
    button(GetParam().key)->trigger(); // releases it, as the click leaves it
    button(GetParam().key)->trigger(); // presses it again
    for (const char* k : keys)
        EXPECT_EQ(button(k)->isChecked(), QLatin1String(k) == QLatin1String(GetParam().key)) << k;
    EXPECT_EQ(view->ImgView(1)->mouseTool(), GetParam().code);
    EXPECT_EQ(view->ImgView(0)->mouseTool(), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ImageViewTools,
    ::testing::Values(ToolCase { "opNone", 0 }, ToolCase { "opHand", 4 }, ToolCase { "opSelectEyeBall", 5 },
        ToolCase { "opZoomIn", 1 }, ToolCase { "opZoomOut", 2 }, ToolCase { "opZoomRect", 3 }),
    testenv::rowsNamedBy(&ToolCase::key));

TEST_F(ImageViewTest, ViewButtons)
{
    view->LoadImage(QStringLiteral("D1"));
    button("TwoPageView")->trigger();
    EXPECT_EQ(view->ViewMode(), 2);
    EXPECT_FALSE(button("OnePageView")->isChecked());
    button("EightPageView")->trigger();
    EXPECT_EQ(view->ViewMode(), 8);
    EXPECT_FALSE(button("TwoPageView")->isChecked());
    button("EightPageView")->trigger(); // released: one page
    EXPECT_EQ(view->ViewMode(), 1);
    button("FourPageView")->trigger();
    button("OnePageView")->trigger();
    EXPECT_EQ(view->ViewMode(), 1);
    EXPECT_FALSE(button("FourPageView")->isChecked());
}

TEST_F(ImageViewTest, TooltipsAndNames)
{
    EXPECT_EQ(button("PrePage")->toolTip(), QStringLiteral("前一页"));
    EXPECT_EQ(button("opZoomOut")->toolTip(), QStringLiteral("缩少操作"));
    EXPECT_EQ(button("opSelectEyeBall")->toolTip(), QStringLiteral("鼠标按下时，放大区域"));
    EXPECT_TRUE(
        button("FourPageView")->toolTip().isEmpty() || button("FourPageView")->toolTip() == QString());
    EXPECT_EQ(view->findChild<QToolBar*>(QStringLiteral("tlPage"))->actions().size(), 18 + 4 + 3);
    EXPECT_EQ(view->findChild<QCheckBox*>(QStringLiteral("chkRotateSave"))->text(), QStringLiteral("保存"));
    EXPECT_EQ(view->findChild<QCheckBox*>(QStringLiteral("chkMovePage"))->text(), QStringLiteral("拖动页"));
    EXPECT_EQ(box("cboZoom")->count(), 5);
}

// Every button in stored order: key, tooltip and style; then the whole
// toolbar from left to right.
TEST_F(ImageViewTest, ToolbarButtonsInStoredOrder)
{
    struct Button {
        const char* key;
        const char* tooltip;
        bool check;
    };
    const Button buttons[] = { { "PrePage", "前一页", false }, { "NextPage", "下一页", false },
        { "ZoomIn", "放大", false }, { "ZoomOut", "缩小", false }, { "FitToWidth", "最佳宽度显示", false },
        { "FitToALL", "最佳显示", false }, { "Left90", "向左旋转90度", false },
        { "Right90", "向右旋转90度", false }, { "opNone", "鼠标操作", true },
        { "opHand", "手动移动影像", true }, { "opSelectEyeBall", "鼠标按下时，放大区域", true },
        { "opZoomIn", "放大操作", true }, { "opZoomOut", "缩少操作", true },
        { "opZoomRect", "选择区域放大", true }, { "OnePageView", "单页显示文档", true },
        { "TwoPageView", "双页显示文档", true }, { "FourPageView", "", true },
        { "EightPageView", "", true } };
    auto* bar = view->findChild<QToolBar*>(QStringLiteral("tlPage"));
    QStringList row;
    QStringList buttonsOnly;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) {
            row << QStringLiteral("|");
        } else if (a->objectName().isEmpty()) {
            row << bar->widgetForAction(a)->objectName();
        } else {
            row << a->objectName();
            buttonsOnly << a->objectName();
        }
    }
    QStringList keys;
    for (const Button& b : buttons) {
        QAction* a = button(b.key);
        ASSERT_NE(a, nullptr) << b.key;
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(b.tooltip)) << b.key;
        EXPECT_EQ(a->isCheckable(), b.check) << b.key;
        EXPECT_TRUE(a->text().isEmpty()) << b.key;
        EXPECT_EQ(a->icon().actualSize(QSize(24, 24)), QSize(24, 24)) << b.key;
        keys << QString::fromLatin1(b.key);
    }
    EXPECT_EQ(buttonsOnly, keys);
    EXPECT_EQ(row.join(QLatin1Char(' ')),
        QStringLiteral("PrePage cboPage NextPage ZoomIn ZoomOut FitToWidth FitToALL cboZoom chkRotateSave | "
                       "Left90 Right90 chkMovePage | opNone opHand opSelectEyeBall opZoomIn opZoomOut "
                       "opZoomRect | OnePageView TwoPageView FourPageView EightPageView"));
}

TEST_F(ImageViewTest, PageCountWithoutADocumentIsLogged)
{
    EXPECT_EQ(view->PageCount(), 0);
    EXPECT_TRUE(logText().contains(platform::appTitle() + QStringLiteral("[ImageView]")));
    EXPECT_TRUE(logText().contains(QStringLiteral("PageCount-Err:")));
    EXPECT_TRUE(env.prompts().messages().empty());
}

TEST_F(ImageViewTest, TurnWritesOnlyWithSaveTicked)
{
    view->LoadImage(QStringLiteral("D1"), 2);
    const QString file = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P2.tif");
    const QByteArray before = testenv::readBytes(file);
    button("Left90")->trigger();
    EXPECT_EQ(*view->ImageWidth(), 160);
    EXPECT_EQ(testenv::readBytes(file), before);
    view->setRotateAndSave(true);
    EXPECT_TRUE(view->RotateAndSave());
    button("Right90")->trigger();
    button("Right90")->trigger();
    imaging::ImageControl reread;
    reread.load(file);
    EXPECT_EQ(reread.width(), 160);
    EXPECT_EQ(reread.height(), 120);
    EXPECT_TRUE(env.prompts().messages().empty());
}

// A relayout (a resize, Refresh) keeps the pages, their tags and the
// selection: the page on screen is written over its own file, and a view
// that a release then selects writes its own page, never the one before.
struct RelayoutCase {
    const char* what;
    int mode;
    int page;
    int releasedView; // -1: no release after the relayout
    int written; // the page whose file the turn writes
};

class ImageViewRelayout : public ImageViewTest, public ::testing::WithParamInterface<RelayoutCase> { };

TEST_P(ImageViewRelayout, TurnWithSaveAfterARelayout)
{
    const RelayoutCase& c = GetParam();
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(c.mode);
    view->SelectPage(c.page);
    QStringList tags;
    for (int i = 0; i < c.mode; ++i)
        tags << view->ImgView(i)->tag();
    view->Refresh();
    view->resize(view->width() - 40, view->height() - 30);
    for (int i = 0; i < c.mode; ++i)
        EXPECT_EQ(view->ImgView(i)->tag(), tags[i]) << c.what << ", view " << i;
    EXPECT_EQ(view->SelectedPageNum(), c.page) << c.what;
    if (c.releasedView >= 0) {
        viewer::PageView* v = view->ImgView(c.releasedView);
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent e(type, QPointF(5, 5), v->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(v, &e);
        }
        ASSERT_EQ(view->SelectedViewIndex(), c.releasedView) << c.what;
    }
    std::map<int, QByteArray> before;
    for (int n = 1; n <= 10; ++n)
        before[n] = testenv::readBytes(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P%1.tif").arg(n));
    view->setRotateAndSave(true);
    button("Left90")->trigger();
    for (int n = 1; n <= 10; ++n) {
        imaging::ImageControl reread;
        reread.load(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P%1.tif").arg(n));
        if (n == c.written)
            EXPECT_EQ(reread.width(), 160) << c.what;
        else
            EXPECT_EQ(testenv::readBytes(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P%1.tif").arg(n)),
                before[n])
                << c.what << ", page " << n;
    }
    EXPECT_EQ(view->SelectedPageNum(), c.written) << c.what;
    EXPECT_TRUE(env.prompts().messages().empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Modes, ImageViewRelayout,
    ::testing::Values(RelayoutCase { "one page", 1, 2, -1, 2 },
        RelayoutCase { "four pages, the selected view", 4, 6, -1, 6 },
        RelayoutCase { "four pages, another view released", 4, 6, 2, 7 }),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ImageViewTest, CorrectionsWriteOnlyWithSave)
{
    view->LoadImage(QStringLiteral("D1"), 2);
    const QString file = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P2.tif");
    const QByteArray before = testenv::readBytes(file);
    view->Rotate(90);
    view->Despeckle(false);
    EXPECT_EQ(testenv::readBytes(file), before);
    view->Despeckle(true);
    imaging::ImageControl reread;
    reread.load(file);
    EXPECT_EQ(reread.width(), 160);
}

TEST_F(ImageViewTest, PageProperties)
{
    viewertest::makeDocument(QStringLiteral("Mixed"), 3, [](int n) { return n == 1 ? 1 : n == 2 ? 8 : 24; });
    view->LoadImage(QStringLiteral("Mixed"));
    const int depths[] = { 1, 8, 24 };
    for (int n = 1; n <= 3; ++n) {
        view->SelectPage(n);
        EXPECT_EQ(view->ImageIBPP(), depths[n - 1]);
        EXPECT_EQ(view->ImageWidth(), 120);
        EXPECT_EQ(view->ImageHeight(), 160);
        EXPECT_EQ(view->ImageDPI_X(), 300.0);
        EXPECT_EQ(view->ImageDPI_Y(), 300.0);
    }
    view->ClearAll();
    EXPECT_FALSE(view->ImageIBPP().has_value());
}

} // namespace

// ---- Depth kept through turns and cuts saved with "保存" ------------------------

namespace {

struct DepthCase {
    const char* name;
    int depth;
};

class ImageViewDepth : public ImageViewTest, public ::testing::WithParamInterface<DepthCase> {
protected:
    QWidget* toolButton(const char* key)
    {
        auto* bar = view->findChild<QToolBar*>(QStringLiteral("tlPage"));
        return bar->widgetForAction(button(key));
    }
    int fileDepth(const QString& file)
    {
        imaging::ImageControl reread;
        reread.load(file);
        EXPECT_EQ(reread.lastError(), 0) << file.toStdString();
        return reread.bitsPerPixel();
    }
};

} // namespace

TEST_P(ImageViewDepth, AQuarterTurnAndACutSavedWithSaveKeepThePagesDepth)
{
    const int depth = GetParam().depth;
    viewertest::makeDocument(QStringLiteral("Deep"), 2, [depth](int) { return depth; });
    view->LoadImage(QStringLiteral("Deep"));
    view->setMouseOpType(1); // a band cuts the page
    const QString file = mdlGlobal::CurrentBatchPath + QStringLiteral("/Deep/P1.tif");
    ASSERT_EQ(fileDepth(file), depth);
    QTest::mouseClick(view->findChild<QCheckBox*>(QStringLiteral("chkRotateSave")), Qt::LeftButton);
    ASSERT_TRUE(view->RotateAndSave());
    QTest::mouseClick(toolButton("Left90"), Qt::LeftButton);
    EXPECT_EQ(fileDepth(file), depth);

    // A cut by a right-button band, then a turn that saves it.
    viewer::PageView* v = view->ImgView(0);
    const QPoint from = v->rect().center() - QPoint(30, 30);
    const QPoint to = v->rect().center() + QPoint(30, 30);
    QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), v->mapToGlobal(QPointF(to)), Qt::NoButton,
        Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &move);
    QTest::mouseRelease(v, Qt::RightButton, Qt::NoModifier, to);
    const int cutWidth = *view->ImageWidth();
    ASSERT_LT(cutWidth, 160);
    QTest::mouseClick(toolButton("Right90"), Qt::LeftButton);
    EXPECT_EQ(fileDepth(file), depth);
    imaging::ImageControl reread;
    reread.load(file);
    EXPECT_EQ(reread.height(), cutWidth);
    EXPECT_TRUE(env.prompts().messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Depths, ImageViewDepth,
    ::testing::Values(DepthCase { "OneBit", 1 }, DepthCase { "Grey", 8 }, DepthCase { "Colour", 24 }),
    testenv::rowsNamedBy(&DepthCase::name));

// ---- A click leaves no mark ------------------------------------------------------

TEST_F(ImageViewTest, AClickOnAPageLeavesNoMarkOnTheScreen)
{
    viewertest::makeDocument(QStringLiteral("D2"), 2);
    view->setAllowDrawing(true);
    view->setMouseOpType(4); // the workspace's start: erase, bands with any button
    for (const char* doc : { "D1", "D2" }) {
        view->LoadImage(QString::fromLatin1(doc));
        viewer::PageView* v = view->ImgView(0);
        const QImage before = v->grab().toImage();
        QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, v->rect().center());
        EXPECT_EQ(v->grab().toImage(), before) << doc;
        QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, v->rect().center() + QPoint(40, 10));
        view->SelectPage(2);
        view->SelectPage(1);
        EXPECT_EQ(v->grab().toImage(), before) << doc << " after paging";
    }
}
