#pragma once
// frmImageProcess: the quality-check window. One document of the open batch,
// shown page by page in its own view Img, fitted to the window. In
// single-page mode (opIPType(0)) a correction, cut or erase changes only the
// image in the view: "保存并下一页[F]" writes it over the page file, "撤消[H]",
// any page change and closing drop it. In batch mode (opIPType(1)) a
// correction asks for pages and saves each at once. Delete, split and merge
// change the page list and the page files at once, in either mode.
//
// The opener makes a fresh window per check, calls InitForm with the
// archive number, shows it maximised and modal, and afterwards reloads the
// document from disk: everything kept is on disk by then.
//
// Nothing is written over a page file unless the view holds the image of
// that page (a page that did not load is never written). While a command
// runs the window refuses its buttons, keys and bands, and what the operator
// pressed meanwhile is dropped when it ends, never run afterwards.
#include "imaging/CleanUpControl.h"
#include "imaging/ImageControl.h"
#include "store/Document.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStatusBar;

namespace viewer {
class PageView;
}

class frmImageProcess : public QDialog {
    Q_OBJECT
public:
    explicit frmImageProcess(QWidget* parent = nullptr);
    ~frmImageProcess() override;

    // Opens the window on document sDocName of the open batch, page 1 shown.
    void InitForm(const QString& sDocName);
    // Erases the band of the view with the erase colour; true on success.
    bool DeleteSelectBlobFromImage();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // ---- Building (frmImageProcess.cpp) -------------------------------------
    void buildPanel();
    QPushButton* addButton(
        QWidget* parent, const char* name, const QString& caption, void (frmImageProcess::*handler)());
    void Form_Load();
    void layoutWindow();

    // ---- Window, paging, modes, save, undo, exit -----------------------------
    // Runs a command unless one is running already (then it is refused).
    void command(const std::function<void()>& body);
    // The page file of page n of the document.
    QString pagePath(int n) const;
    int pageCount() const;
    // True when the view holds the image of page n as ShowPage loaded it.
    bool viewShows(int n) const;
    // A failure to load is told in its box; with tellFailure false (a
    // command that has told the operator already) it is only logged.
    void ShowPage(int n, bool tellFailure = true);
    void UpdatePageNavigation(int n);
    void fitView();
    void dropUntouchedCopy();
    void showPageCount();
    void notice(const QString& text, const QString& title = QStringLiteral("提醒"));
    bool windowKeyDown(QKeyEvent* e);

    void btnPrePage_Click();
    void btnNextPage_Click();
    void txtCurPage_Enter();
    void btnSaveGotoNextPage_Click();
    void btnCancle_Click();
    void btnExit_Click();
    void opIPType_Click();
    bool batchMode() const;

    // ---- Corrections (frmImageProcessCorrections.cpp) -------------------------
    using Operation = std::function<void(imaging::ImageControl&)>;
    // Single-page mode: the operation on the view. Batch mode: on every page
    // chosen in frmPageArea, each saved over its own file at once. A failure
    // shows failText and the description (critical, "错误").
    void correct(const QString& failText, const Operation& op, bool hourglass = true);
    void correctChosenPages(const Operation& op, bool hourglass);
    void correctionFailed(const QString& failText, const QString& description);
    // "该功能只支持黑白图像！是否继续操作？" for a page deeper than 1 bit; false on No.
    bool confirmBlackAndWhite();
    void RotateImage(int iRotate);
    void RemoveBlobFromImage(int iSelectIndex);
    void RemoveLineFromImage();
    void textStep(bool darker);

    void btnLeft90_Click();
    void btnRight90_Click();
    void btnRotate180_Click();
    void btn1Rotate_Click();
    void btnRotate1_Click();
    void btnBackClear_Click();
    void btnDespeckle_Click();
    void btnAutoDeskew_Click();
    void btnBlobRemoval_Click();
    void btnLineRemoval_Click();
    void btnAddBrightness_Click();
    void btnSubBrightness_Click();
    void btnAddContrast_Click();
    void btnSubContrast_Click();
    void btnAddBlack_Click();
    void btnSubBlack_Click();

    // ---- Page files (frmImageProcessPageFiles.cpp) ------------------------------
    void btnDeletePage_Click();
    void btnSplitPage_Click();
    void btnMergePage_Click();
    void pageFileFailed(const QString& text);

    // ---- Rubber band (frmImageProcessBand.cpp) -------------------------------
    void Img_MouseDown(int button, int shift, float x, float y);
    void Img_MouseMove(int button, int shift, float x, float y);
    void Img_MouseUp(int button, int shift, float x, float y);
    void runBand();
    void optCur_Click();
    void optDelete_Click();
    void btnChangeColor_Click();

    // ---- Window state -----------------------------------------------------------
    bool IsPickColor = false;
    int CurrentPageNum = 0;
    bool IsBandDrawing = false;
    int FontBlackValue = 0;
    std::unique_ptr<Document> m_document;
    bool m_busy = false;

    // ---- Image controls -----------------------------------------------------
    viewer::PageView* m_img = nullptr; // Img
    viewer::PageView* m_imgReplace = nullptr; // ImgReplace, the erase colour swatch
    imaging::ImageControl m_imagSF; // the untouched copy
    imaging::ImageControl m_imgMerge;
    imaging::ImageControl m_imgInsert;
    imaging::ImageControl m_imgCrop;
    imaging::CleanUpControl m_sf;

    // ---- Controls -------------------------------------------------------------
    QFrame* m_frameScanner = nullptr;
    QFrame* m_frameSubScanner = nullptr;
    // Holds FrameSubScanner above "退出 ": a window too low for the panel
    // scrolls it rather than squeezing its buttons or hiding them under exit.
    QScrollArea* m_panelScroll = nullptr;
    QLabel* m_txtDocName = nullptr;
    QLabel* m_lblPageCount = nullptr;
    QLineEdit* m_txtCurPage = nullptr;
    QPushButton* m_btnPrePage = nullptr;
    QPushButton* m_btnNextPage = nullptr;
    QRadioButton* m_opIPType[2] = { nullptr, nullptr };
    QGroupBox* m_frameDrop = nullptr;
    QRadioButton* m_optCur = nullptr;
    QRadioButton* m_optDelete = nullptr;
    QPushButton* m_btnChangeColor = nullptr;
    QPushButton* m_btnExit = nullptr;
    QStatusBar* m_sBar = nullptr;
    // The click handlers by button name, for the key map.
    std::map<QString, std::function<void()>> m_clicks;
};
