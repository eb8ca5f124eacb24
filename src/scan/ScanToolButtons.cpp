/*
 * Holds the tool buttons as constant tables, each entry pairing a control name and caption with a
 * captureless lambda that calls one ToolTarget command, and hands them out as spans or single
 * references. A caller builds the buttons from a span and, when one is pressed, calls its run with
 * the current target. The single-page and chosen-pages tables call the same commands, with bBatch
 * false on the first and true on the second. The letter in brackets in a caption is the key that
 * ScanKeyMap binds to the same control name, so renaming a button here means renaming it there
 * too.
 */
#include "scan/ScanToolButtons.h"

namespace ScanToolButtons {

namespace {

// A captureless lambda converts to the plain function pointer run. Positive angles go with the
// left-turn captions and negative ones with the right-turn captions: 90 and -90 are quarter turns,
// 1 and -1 the one-degree steps.
const ScanToolButton kSinglePage[] = {
    { "btnLeft90", "向左90[Q]", [](ToolTarget& target) { target.IO_Rotate(90, false); } },
    { "btnRight90", "向右90[W]", [](ToolTarget& target) { target.IO_Rotate(-90, false); } },
    { "btnRotate180", "上下反转[E]", [](ToolTarget& target) { target.IO_Rotate(180, false); } },
    { "btn1Rotate", "向左调1度[R]", [](ToolTarget& target) { target.IO_Rotate(1, false); } },
    { "btnRotate1", "向右调1度[T]", [](ToolTarget& target) { target.IO_Rotate(-1, false); } },
    { "btnBackClear", "自动去黑边[Z]", [](ToolTarget& target) { target.IO_BackClear(false); } },
    { "btnDespeckle", "自动去脏点[X]", [](ToolTarget& target) { target.IO_Despeckle(false); } },
    { "btnAutoDeskew", "自动去歪斜[C]", [](ToolTarget& target) { target.IO_Deskew(false); } },
    { "btnBlobRemoval", "去装订孔[V]", [](ToolTarget& target) { target.IO_RemovalBlob(false); } },
    { "btnLineRemoval", "删除线[B]", [](ToolTarget& target) { target.IO_RemovalLine(false); } },
    { "btnSoftenFont", "平滑文字", [](ToolTarget& target) { target.IO_SoftenFont(false); } },
    { "btnSharpenFont", "文字清晰", [](ToolTarget& target) { target.IO_SharpenFont(false); } },
    // Darker and lighter text share one command; its dialog goes either way.
    { "btnAddBlack", "文字加深", [](ToolTarget& target) { target.IO_AdjustFontBlack(false); } },
    { "btnSubBlack", "文字变浅", [](ToolTarget& target) { target.IO_AdjustFontBlack(false); } },
    { "btnBackground", "背景[A]", [](ToolTarget& target) { target.IO_Background_Color(false); } },
    { "btnAddBrightness", "亮度", [](ToolTarget& target) { target.IO_Brightness(false); } },
    { "btnConverToBW", "黑白", [](ToolTarget& target) { target.IO_ToBW(false); } },
};

// After the line removal the order differs from kSinglePage: background and brightness come before
// the text commands, and there is no black-and-white entry. An index into one table therefore does
// not name the same command in the other, so match buttons by name.
const ScanToolButton kChosenPages[] = {
    { "btnB_Left90", "向左90[Q]", [](ToolTarget& target) { target.IO_Rotate(90, true); } },
    { "btnB_Right90", "向右90[W]", [](ToolTarget& target) { target.IO_Rotate(-90, true); } },
    { "btnB_Rotate180", "上下反转[E]", [](ToolTarget& target) { target.IO_Rotate(180, true); } },
    { "btnB_1Rotate", "向左调1度[R]", [](ToolTarget& target) { target.IO_Rotate(1, true); } },
    { "btnB_Rotate1", "向右调1度[T]", [](ToolTarget& target) { target.IO_Rotate(-1, true); } },
    { "btnB_BackClear", "自动去黑边[Z]", [](ToolTarget& target) { target.IO_BackClear(true); } },
    { "btnB_Despeckle", "自动去脏点[X]", [](ToolTarget& target) { target.IO_Despeckle(true); } },
    { "btnB_AutoDeskew", "自动去歪斜[C]", [](ToolTarget& target) { target.IO_Deskew(true); } },
    { "btnB_BlobRemoval", "去装订孔[V]", [](ToolTarget& target) { target.IO_RemovalBlob(true); } },
    { "btnB_LineRemoval", "删除线[B]", [](ToolTarget& target) { target.IO_RemovalLine(true); } },
    { "btnB_Background", "去背景[A]", [](ToolTarget& target) { target.IO_Background_Color(true); } },
    { "btnB_AddBrightness", "亮度", [](ToolTarget& target) { target.IO_Brightness(true); } },
    { "btnB_SoftenFont", "平滑文字", [](ToolTarget& target) { target.IO_SoftenFont(true); } },
    { "btnB_SharpenFont", "文字清晰", [](ToolTarget& target) { target.IO_SharpenFont(true); } },
    { "btnB_AddBlack", "文字加深", [](ToolTarget& target) { target.IO_AdjustFontBlack(true); } },
    { "btnB_SubBlack", "文字变浅", [](ToolTarget& target) { target.IO_AdjustFontBlack(true); } },
};

// The page-file commands take no bBatch argument and act the same from either panel.
const ScanToolButton kPageFiles[] = {
    { "btnSplitPage", "分割（拆分）页", [](ToolTarget& target) { target.IO_SplitPage(); } },
    { "btnMergePage", "合并（拼接）页", [](ToolTarget& target) { target.IO_MergePage(); } },
};

// Kept out of the tables so the caller can place these two apart from the grid; the key map
// reaches them through Space and H.
const ScanToolButton kSave = { "btnSaveGotoNextPage", "保存并下一页[空格]",
    [](ToolTarget& target) { target.IO_SaveGotoNextPage(); } };
const ScanToolButton kCancle
    = { "btnCancle", "撤消[H]", [](ToolTarget& target) { target.IO_CancleProcess(); } };

} // namespace

// The span covers the whole static array, 17 entries, and the array lives for the whole program,
// so callers may keep the span.
std::span<const ScanToolButton> singlePage()
{
    return kSinglePage;
}

// 16 entries; the chosen-pages panel has no black-and-white button.
std::span<const ScanToolButton> chosenPages()
{
    return kChosenPages;
}

std::span<const ScanToolButton> pageFiles()
{
    return kPageFiles;
}

const ScanToolButton& saveGotoNextPage()
{
    return kSave;
}

const ScanToolButton& cancle()
{
    return kCancle;
}

} // namespace ScanToolButtons
