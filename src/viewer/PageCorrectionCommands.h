#pragma once
// PageCorrectionCommands: the viewer's corrections. Rotate, Deskew,
// Despeckle and AutoClearBlack change the selected view's image; the turn
// buttons turn it and, with "保存" (chkRotateSave) ticked, write it. Nothing
// writes a page file unless the selected view shows SelectedPageNum from
// that page's file (ViewerPaging::selectedViewShowsSelectedPage).
//
// The correction commands behind the viewer's IO_* members: With bBatch false a command changes the page on
// screen (the image of the selected view) in memory only; save-and-next writes it, undo loads the page file
// again. With bBatch true it asks for pages in frmPageArea and corrects and saves each chosen page file at
// once (ChosenPagesRun), then shows the selected page again from the files.
//
// Every command has one trap over its body: a failure sets the normal
// pointer, hides the progress and shows the command's own text under "修图".
// The clean-up workers catch their own failures (a box under "错误") and the
// command goes on. Punch holes, lines and text darkness work on 1-bit pages
// only: the page on screen refuses a deeper page, a run skips it.
#include "imaging/CleanUpControl.h"
#include "imaging/ImageControl.h"
#include "platform/Prompts.h"

#include <QList>

#include <functional>

class QCheckBox;
class QWidget;

namespace viewer {

class PageView;
class PageViews;
class ProgressFrame;
class ViewerPaging;

class PageCorrectionCommands {
public:
    // dialogParent: the window of the dialogs; runImage: the work image of
    // the runs over chosen pages.
    PageCorrectionCommands(QWidget& dialogParent, PageViews& views, ViewerPaging& paging,
        ProgressFrame& progress, imaging::ImageControl& runImage, QCheckBox* rotateSaveBox);

    // The selected view's image; with bSave the page file of SelectedPageNum
    // is written, but only while the view shows that page. A failed image
    // operation throws imaging::ImagingError.
    void Rotate(int iRotateValue);
    void Deskew(bool bSave);
    void Despeckle(bool bSave);
    void AutoClearBlack(bool bSave, double sBlackRate);
    // The toolbar's quarter turn (positive counter-clockwise).
    void turn(int degrees);
    bool RotateAndSave() const;
    void setRotateAndSave(bool on);
    // Writes the selected view over its page's file; false when refused.
    bool saveSelectedView();

    void IO_Rotate(int iRotate, bool bBatch);
    void IO_BackClear(bool bBatch);
    void IO_Despeckle(bool bBatch);
    void IO_Deskew(bool bBatch);
    void IO_RemovalBlob(bool bBatch);
    void IO_RemovalLine(bool bBatch);
    void IO_Brightness(bool bBatch);
    void IO_Background_Color(bool bBatch);
    void IO_AdjustFontBlack(bool bBatch);
    void IO_Remove_BW_Background(bool bBatch);
    void IO_SharpenFont(bool bBatch);
    void IO_SoftenFont(bool bBatch);
    void IO_SaveGotoNextPage();
    void IO_CancleProcess();
    void IO_ToBW(bool bBatch);

    // The workers, on one image control, changed in place.
    void RemoveBlobFromImage(imaging::ImageControl& img, int location);
    void RemoveLineFromImage(imaging::ImageControl& img);
    void AdjustFontBlackOfImage(int level, imaging::ImageControl& img);
    void RemoveBackgroundFromImage(imaging::ImageControl& img);

private:
    // Which pages of a run the operation takes; the others are skipped.
    enum class RunDepth { Any, OneBit, NotEmpty };
    struct Correction {
        const char* failure; // the box text before the error description
        platform::Icon icon = platform::Icon::Critical;
        RunDepth runDepth = RunDepth::Any;
        bool refit = true; // the page on screen is fitted again afterwards
        std::function<void(imaging::ImageControl&)> apply;
    };

    // The correction on the page on screen or over chosen pages, inside the
    // command's trap; dialogs and refusals that come first are the caller's.
    void correct(const Correction& c, bool bBatch);
    void onScreen(const Correction& c);
    void overChosenPages(const Correction& c, QList<int>& failed);
    // Runs a command body in its trap.
    void trap(const Correction& c, const std::function<void()>& body);
    // The refusal of a deeper page on screen; true when refused.
    bool refuseDeepPage(const QString& text);
    // The adjustment dialog over the page on screen; false when not confirmed.
    bool askAdjustment(int kind, int* value, imaging::PixHandle* preview);
    // A clean-up worker: its failure is told under "错误" and swallowed.
    void worker(const char* failureText, const std::function<void()>& body);
    PageView& screenView() const;
    void correctionSave(const char* name);
    // A correction of the selected view, and with bSave its save.
    void selectedViewCorrection(
        bool bSave, const char* name, const std::function<void(imaging::ImageControl&)>& apply);

    QWidget& m_parent;
    PageViews& m_views;
    ViewerPaging& m_paging;
    ProgressFrame& m_progress;
    imaging::ImageControl& m_runImage;
    QCheckBox* m_chkRotateSave;
    imaging::CleanUpControl m_sf;
};

} // namespace viewer
