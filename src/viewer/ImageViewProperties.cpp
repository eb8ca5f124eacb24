// The properties read from the selected view's image, and the switches.
#include "viewer/ImageView.h"

#include "viewer/PageView.h"

#include <QCheckBox>

namespace viewer {

// Each image property reads the selected view's control and gives nullopt when no view is selected
// or the view holds no image. A caller can therefore tell "no image" apart from a real value such
// as a width of 0.
std::optional<int> ImageView::ImageIBPP() const
{
    const PageView* v = selectedView();
    return v && v->control().hasImage() ? std::optional<int>(v->control().bitsPerPixel()) : std::nullopt;
}

std::optional<double> ImageView::ImageDPI_X() const
{
    const PageView* v = selectedView();
    return v && v->control().hasImage() ? std::optional<double>(v->control().xResolution()) : std::nullopt;
}

std::optional<double> ImageView::ImageDPI_Y() const
{
    const PageView* v = selectedView();
    return v && v->control().hasImage() ? std::optional<double>(v->control().yResolution()) : std::nullopt;
}

std::optional<int> ImageView::ImageWidth() const
{
    const PageView* v = selectedView();
    return v && v->control().hasImage() ? std::optional<int>(v->control().width()) : std::nullopt;
}

std::optional<int> ImageView::ImageHeight() const
{
    const PageView* v = selectedView();
    return v && v->control().hasImage() ? std::optional<int>(v->control().height()) : std::nullopt;
}

// The checkbox itself holds this setting: reading and writing go straight to its checked state.
bool ImageView::RotateAndSave() const
{
    return m_chkRotateSave->isChecked();
}

void ImageView::setRotateAndSave(bool on)
{
    m_chkRotateSave->setChecked(on);
}

// Only views 0 and 1 get the image control's drawing mouse actions 6, 7
// and 8.
void ImageView::setAllowDrawing(bool vNewValue)
{
    constexpr int kDrawingViews = 2;
    constexpr int kFirstDrawingAction = 6;
    constexpr int kLastDrawingAction = 8;
    // The flag is stored before the loop. It reflects the request even though only the first two
    // views get the actions.
    m_allowDrawing = vNewValue;
    // With these constants, views 0 and 1 each get actions 6, 7 and 8 set, which is six calls in
    // all. Views from index 2 on keep whatever those actions were before.
    for (int i = 0; i < kDrawingViews; ++i)
        for (int action = kFirstDrawingAction; action <= kLastDrawingAction; ++action)
            m_views[i]->setMouseAction(action, vNewValue);
}

} // namespace viewer
