#pragma once
// ViewerBand: what a finished rubber band does. It owns the band tool
// (MouseOpType, a BandAction code: 1 cut, 2 mark red, 3 remove specks,
// 4 erase, 5 erase outside) and the erase sample, the image the operator
// picked as the paper colour; the erases go through the work image lent to
// it. While the host asks for a sample (IsSelectColor), the band is taken
// as the new sample instead and saved as "ReplaceColor.tif" in the
// application folder. Only the view's picture changes: nothing here writes
// a page file.
#include "imaging/ImageControl.h"

namespace viewer {

class PageView;

class ViewerBand {
public:
    class Host {
    public:
        // IsSelectColor: the next band is the erase sample.
        virtual bool picksEraseSample() const = 0;
        // The band was taken as the sample; it is picked no longer.
        virtual void eraseSampleTaken() = 0;
        // SelecttedColorNumEvent: the new sample stands in its file.
        virtual void eraseSampleSaved() = 0;

    protected:
        ~Host() = default;
    };

    ViewerBand(imaging::ImageControl& work, Host& host);

    int MouseOpType() const { return m_mouseOpType; }
    void setMouseOpType(int value) { m_mouseOpType = value; }
    // Whether a band is drawn with the tool chosen.
    bool drawsBand() const;
    // Runs the finished band of view and takes it off the view.
    void run(PageView& view);

    // The image inside the band of view (null when none or on failure).
    static imaging::PixHandle bandImage(PageView* view);
    const imaging::ImageControl& ImgReplace() const { return m_imgReplace; }
    void SetSelectReplaceImage(const imaging::ImageControl& Img);
    bool DeleteSelectBlobFromImage(imaging::ImageControl& Img);
    bool RevDeleteSelectBlobFromImage(imaging::ImageControl& Img);

private:
    imaging::ImageControl& m_imgMerge;
    Host& m_host;
    imaging::ImageControl m_imgReplace;
    int m_mouseOpType = 0;
};

} // namespace viewer
