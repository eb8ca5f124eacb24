// The viewer's keys: the host's Windows key codes and the keys Qt delivers.
#include "ImageViewFixture.h"
#include "platform/AppFolder.h"
#include "support/CaseName.h"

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
using viewertest::ImageViewTest;
using viewertest::Spy;

namespace {

// Each row feeds a Windows key code to UserControl_KeyDown from page 5. after is what the handler
// leaves in the code, 0 when it takes the key. page is the page selected afterwards, and spacebar
// sets CanUseSpacebar.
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
    // The handler rewrites code: comma 188 becomes 0 and moves page 5 to 4, while letter 65 comes
    // back as 65 with the page unchanged.
    view->UserControl_KeyDown(code, 0);
    EXPECT_EQ(code, c.after) << c.what;
    EXPECT_EQ(view->SelectedPageNum(), c.page) << c.what;
}

// Comma and full stop turn pages. Delete, refused at its prompt, and space without the switch are
// taken but stay on page 5. Letters and page down pass through untouched.
INSTANTIATE_TEST_SUITE_P(Codes, ImageViewKeys,
    ::testing::Values(KeyCase { "comma pages back", 188, false, 0, 4 },
        KeyCase { "full stop pages on", 190, false, 0, 6 }, KeyCase { "delete is taken", 46, false, 0, 5 },
        KeyCase { "space without the switch", 32, false, 0, 5 }, KeyCase { "letters pass", 65, false, 65, 5 },
        KeyCase { "page down passes", 34, false, 34, 5 }),
    testenv::rowsNamedBy(&KeyCase::what));

// Qt keys go through the same mapping: full stop goes 5 to 6, Shift's greater-than 6 to 7, comma 7
// to 6, and a refused delete keeps 6.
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

} // namespace
