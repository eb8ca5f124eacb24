#pragma once
// The rubber band of the quality-check window and its band group
// "画选操作": the options optCur "剪切" and optDelete "擦除", the erase colour
// swatch ImgReplace and "更换". It owns IsPickColor and IsBandDrawing; the
// band is drawn on the view, the erase worker draws on the window's work
// image ImgMerge, and the host fits the view once a band is done.
class QPushButton;
class QRadioButton;

namespace imaging {
class ImageControl;
}

namespace viewer {
class PageView;
}

namespace quality {

class ImageProcessCommands;
class ImageProcessPanel;

class ImageProcessBand {
public:
    class Host {
    public:
        // Fits the whole page to the view.
        virtual void fitView() = 0;

    protected:
        ~Host() = default;
    };

    ImageProcessBand(const ImageProcessPanel& panel, ImageProcessCommands& commands, viewer::PageView& view,
        imaging::ImageControl& eraseCanvas, Host& host);

    // Loads the erase colour "ReplaceColor.tif" of the application folder
    // into the swatch, when there is one.
    void Form_Load();
    // Erases the band of the view with the erase colour; true on success.
    bool DeleteSelectBlobFromImage();

private:
    void Img_MouseDown(int button, int shift, float x, float y);
    void Img_MouseMove(int button, int shift, float x, float y);
    void Img_MouseUp(int button, int shift, float x, float y);
    void runBand();
    void optCur_Click();
    void optDelete_Click();
    void btnChangeColor_Click();

    ImageProcessCommands& m_commands;
    viewer::PageView& m_view;
    imaging::ImageControl& m_imgMerge;
    Host& m_host;
    viewer::PageView* m_imgReplace;
    QRadioButton* m_optCur;
    QRadioButton* m_optDelete;
    QPushButton* m_btnChangeColor;
    bool IsPickColor = false;
    bool IsBandDrawing = false;
};

} // namespace quality
