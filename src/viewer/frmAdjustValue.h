#pragma once
// frmAdjustValue: the amount of one page adjustment, chosen while watching its
// effect. Kinds: 1 contrast ("调整背景"), 2 brightness ("调整亮度"), 3 text
// darkness ("调整文字深浅"). The caller, in this order: makes a fresh
// instance, assigns a copy of the page on screen to ImgSource(), calls
// InitForm(kind), shows it modally (exec) and then reads the result fields.
//
// Every slider value is previewed from the unchanged source image, so steps
// never add up. The dialog changes no page and no file; on closing it drops
// both of its images, while AdjusttedHDIB, a separate copy, stays with the
// caller.
#include "imaging/CleanUpControl.h"
#include "imaging/ImageControl.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

namespace viewer {
class PageView;
}

class frmAdjustValue : public QDialog {
    Q_OBJECT
public:
    // The kinds of adjustment.
    static constexpr int kContrast = 1;
    static constexpr int kBrightness = 2;
    static constexpr int kTextDarkness = 3;

    explicit frmAdjustValue(QWidget* parent = nullptr);
    ~frmAdjustValue() override;

    // The slider's value when "确定" was pressed.
    int AdjustValue = 0;
    // True only after "确定" read the value and copied the preview.
    bool bAdjustted = false;
    // A copy of the preview taken by "确定"; the caller that reads it takes it.
    imaging::PixHandle AdjusttedHDIB;

    // The hidden control holding the unchanged page (the caller fills it).
    imaging::ImageControl& ImgSource() { return m_imgSource; }
    // Sets the caption and the slider's range and start value; the start
    // value is already previewed. An unknown kind leaves the window as made.
    void InitForm(int iAdjustType);

    // The preview control and the slider, for the viewer's tests and benchmarks.
    viewer::PageView* Img() const { return m_img; }
    QSlider* SValue() const { return m_sValue; }

    void done(int r) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void sValueChanged();
    void AdjustContrast();
    void AdjustBrightness();
    void AdjustFontBlack();
    void cmdOK_Click();
    void cmdCancel_Click();
    void layoutControls();

    int m_adjustType = 0;
    QLabel* m_label;
    QSlider* m_sValue;
    viewer::PageView* m_img;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
    imaging::ImageControl m_imgSource;
    imaging::CleanUpControl m_sf;
};
