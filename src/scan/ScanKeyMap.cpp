/*
 * Turns a key code and shift state into a binding by running the tests in a fixed order and
 * returning the first match. Two constant tables hold the scan keys and the tool letters; the rest
 * are single comparisons. A key that matches nothing gets the default binding, PassOn with a null
 * button.
 */
#include "scan/ScanKeyMap.h"

namespace ScanKeyMap {

namespace {

struct ScanKey {
    int code;
    const char* button;
};
const ScanKey kScanKeys[] = {
    { 113, "btnScanNewDoc" }, // F2
    { 114, "btnScanAppendPage" }, // F3
    { 116, "btnScanInsertPage" }, // F5
    { 117, "btnDoubleScanNewDoc" }, // F6
    { 118, "btnDoubleScanAppendPage" }, // F7
    { 119, "btnDoubleScanInsertPage" }, // F8
};

struct ToolKey {
    int code;
    const char* single; // without Ctrl
    const char* chosen; // with Ctrl alone
};
const ToolKey kToolKeys[] = {
    { 'Q', "btnLeft90", "btnB_Left90" },
    { 'W', "btnRight90", "btnB_Right90" },
    { 'E', "btnRotate180", "btnB_Rotate180" },
    { 'R', "btn1Rotate", "btnB_1Rotate" },
    { 'T', "btnRotate1", "btnB_Rotate1" },
    { 'Z', "btnBackClear", "btnB_BackClear" },
    { 'X', "btnDespeckle", "btnB_Despeckle" },
    { 'C', "btnAutoDeskew", "btnB_AutoDeskew" },
    { 'V', "btnBlobRemoval", "btnB_BlobRemoval" },
    { 'B', "btnLineRemoval", "btnB_LineRemoval" },
    { 'A', "btnBackground", "btnB_Background" },
};

// Only a state of exactly 2 picks the chosen-pages twin; any other state, 3 for instance, gives
// the single-page button: 'Q' with 2 gives btnB_Left90, with 3 gives btnLeft90.
constexpr int kCtrlAlone = 2;

} // namespace

Binding lookup(int keyCode, int shift, bool showScanProfile)
{
    // Tested before the tables and under any shift state, so M never reaches the viewer.
    if (keyCode == 'M')
        return { Kind::MovePage };
    for (const ScanKey& k : kScanKeys) {
        if (k.code == keyCode)
            return showScanProfile ? Binding { Kind::ScanButton, k.button } : Binding { Kind::Swallow };
    }
    for (const ToolKey& k : kToolKeys) {
        if (k.code == keyCode)
            return { Kind::ToolButton, shift == kCtrlAlone ? k.chosen : k.single };
    }
    // 32 is the Space key's virtual-key code.
    if (keyCode == 32)
        return { Kind::ToolButton, "btnSaveGotoNextPage" };
    if (keyCode == 'H')
        return { Kind::ToolButton, "btnCancle" };
    return {};
}

} // namespace ScanKeyMap
