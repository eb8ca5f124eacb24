/*
 * Checks ScanKeyMap::lookup against a table of rows, each giving a key code, modifier bits and the
 * scanProfile flag, and expecting a binding kind and, for button kinds, the button name. One
 * parameterised test runs once per row. The rows show the rules. With scanProfile true, F2, F3 and
 * F5 to F8 press the scan buttons and F4 passes on. With it false, those keys are swallowed.
 * Letters with a tool press it, and Ctrl alone picks the btnB_ variant. Other keys pass on.
 */
#include "scan/ScanKeyMap.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ScanKeyMap::Kind;

// Modifier bits are combined with "|", so kCtrl | kShift is 3 and kCtrl | kAlt is 6.
constexpr int kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4;

// One table row: name labels the test instance, code is the key code, shift holds the modifier
// bits, and the last two fields are the expected kind and button.
struct KeyCase {
    const char* name;
    int code;
    int shift;
    bool scanProfile;
    Kind kind;
    const char* button; // nullptr when no button is pressed
};

class ScanKeyMapTest : public ::testing::TestWithParam<KeyCase> { };

// The row's inputs go to lookup and both parts of the returned Binding are compared.
TEST_P(ScanKeyMapTest, KeyGivesItsCommand)
{
    const KeyCase& c = GetParam();
    const ScanKeyMap::Binding b = ScanKeyMap::lookup(c.code, c.shift, c.scanProfile);
    EXPECT_EQ(b.kind, c.kind);
    // A null button is turned into "" on both sides, so rows with no button compare equal and any
    // mismatch prints as readable text rather than a pointer.
    EXPECT_EQ(std::string(b.button ? b.button : ""), std::string(c.button ? c.button : ""));
}

// Letter keys use their upper-case character as the code. Only Ctrl on its own selects the btnB_
// button: CtrlShiftQ and CtrlAltQ get the same "btnLeft90" as plain Q. H gives "btnCancle" with or
// without Ctrl. M is MovePage both with scanProfile and with Ctrl without it. 'D' and '5' have no
// tool and pass on.
const KeyCase kKeys[] = {
    { "M", 'M', kNone, true, Kind::MovePage, nullptr },
    { "CtrlM", 'M', kCtrl, false, Kind::MovePage, nullptr },
    { "F2", 113, kNone, true, Kind::ScanButton, "btnScanNewDoc" },
    { "CtrlF3", 114, kCtrl, true, Kind::ScanButton, "btnScanAppendPage" },
    { "F5", 116, kNone, true, Kind::ScanButton, "btnScanInsertPage" },
    { "F6", 117, kNone, true, Kind::ScanButton, "btnDoubleScanNewDoc" },
    { "F7", 118, kNone, true, Kind::ScanButton, "btnDoubleScanAppendPage" },
    { "F8", 119, kNone, true, Kind::ScanButton, "btnDoubleScanInsertPage" },
    { "F2PanelHidden", 113, kNone, false, Kind::Swallow, nullptr },
    { "F8PanelHidden", 119, kCtrl, false, Kind::Swallow, nullptr },
    { "F4IsTheViewers", 115, kNone, true, Kind::PassOn, nullptr },
    { "Q", 'Q', kNone, false, Kind::ToolButton, "btnLeft90" },
    { "CtrlQ", 'Q', kCtrl, false, Kind::ToolButton, "btnB_Left90" },
    { "ShiftQ", 'Q', kShift, false, Kind::ToolButton, "btnLeft90" },
    { "CtrlShiftQ", 'Q', kCtrl | kShift, false, Kind::ToolButton, "btnLeft90" },
    { "AltQ", 'Q', kAlt, false, Kind::ToolButton, "btnLeft90" },
    { "CtrlAltQ", 'Q', kCtrl | kAlt, false, Kind::ToolButton, "btnLeft90" },
    { "W", 'W', kNone, false, Kind::ToolButton, "btnRight90" },
    { "CtrlW", 'W', kCtrl, false, Kind::ToolButton, "btnB_Right90" },
    { "E", 'E', kNone, false, Kind::ToolButton, "btnRotate180" },
    { "CtrlE", 'E', kCtrl, false, Kind::ToolButton, "btnB_Rotate180" },
    { "R", 'R', kNone, false, Kind::ToolButton, "btn1Rotate" },
    { "CtrlR", 'R', kCtrl, false, Kind::ToolButton, "btnB_1Rotate" },
    { "T", 'T', kNone, false, Kind::ToolButton, "btnRotate1" },
    { "CtrlT", 'T', kCtrl, false, Kind::ToolButton, "btnB_Rotate1" },
    { "Z", 'Z', kNone, false, Kind::ToolButton, "btnBackClear" },
    { "CtrlZ", 'Z', kCtrl, false, Kind::ToolButton, "btnB_BackClear" },
    { "X", 'X', kNone, false, Kind::ToolButton, "btnDespeckle" },
    { "CtrlX", 'X', kCtrl, false, Kind::ToolButton, "btnB_Despeckle" },
    { "C", 'C', kNone, false, Kind::ToolButton, "btnAutoDeskew" },
    { "CtrlC", 'C', kCtrl, false, Kind::ToolButton, "btnB_AutoDeskew" },
    { "V", 'V', kNone, false, Kind::ToolButton, "btnBlobRemoval" },
    { "CtrlV", 'V', kCtrl, false, Kind::ToolButton, "btnB_BlobRemoval" },
    { "B", 'B', kNone, false, Kind::ToolButton, "btnLineRemoval" },
    { "CtrlB", 'B', kCtrl, false, Kind::ToolButton, "btnB_LineRemoval" },
    { "A", 'A', kNone, false, Kind::ToolButton, "btnBackground" },
    { "CtrlA", 'A', kCtrl, false, Kind::ToolButton, "btnB_Background" },
    { "Space", 32, kNone, false, Kind::ToolButton, "btnSaveGotoNextPage" },
    { "CtrlShiftSpace", 32, kCtrl | kShift, false, Kind::ToolButton, "btnSaveGotoNextPage" },
    { "H", 'H', kNone, false, Kind::ToolButton, "btnCancle" },
    { "CtrlH", 'H', kCtrl, false, Kind::ToolButton, "btnCancle" },
    { "DeleteIsTheViewers", 46, kNone, false, Kind::PassOn, nullptr },
    { "CommaIsTheViewers", 188, kNone, false, Kind::PassOn, nullptr },
    { "PeriodIsTheViewers", 190, kNone, false, Kind::PassOn, nullptr },
    { "LetterWithoutTool", 'D', kNone, false, Kind::PassOn, nullptr },
    { "CtrlLetterWithoutTool", 'D', kCtrl, false, Kind::PassOn, nullptr },
    { "Digit", '5', kNone, false, Kind::PassOn, nullptr },
};

// Each row becomes one instance under the "Keys" prefix, named from its name field by rowsNamedBy.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScanKeyMapTest, ::testing::ValuesIn(kKeys), testenv::rowsNamedBy(&KeyCase::name));

} // namespace
