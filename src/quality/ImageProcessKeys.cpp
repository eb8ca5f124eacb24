#include "quality/ImageProcessKeys.h"

#include <Qt>

namespace quality {

namespace {

struct KeyEntry {
    int code;
    const char* button;
};

// In the order the window compares them. Delete is the page delete that the
// window's caption names.
const KeyEntry kKeys[] = {
    { 188, "btnPrePage" },
    { 190, "btnNextPage" },
    { 'Q', "btnLeft90" },
    { 'W', "btnRight90" },
    { 'E', "btnRotate180" },
    { 'R', "btn1Rotate" },
    { 'T', "btnRotate1" },
    { 'Z', "btnBackClear" },
    { 'X', "btnDespeckle" },
    { 'C', "btnAutoDeskew" },
    { 'V', "btnBlobRemoval" },
    { 'B', "btnLineRemoval" },
    { 'F', "btnSaveGotoNextPage" },
    { 'H', "btnCancle" },
    { 46, "btnDeletePage" },
};

} // namespace

QString ImageProcessKeys::buttonFor(int virtualKeyCode)
{
    for (const KeyEntry& k : kKeys)
        if (k.code == virtualKeyCode)
            return QString::fromLatin1(k.button);
    return QString();
}

bool ImageProcessKeys::reachesFocus(int qtKey, bool focusTakesText)
{
    return focusTakesText || qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab;
}

} // namespace quality
