#pragma once
// What the workspace's tool panels and key map call: the viewer's page
// commands, split, merge and the start of the outside editor. The workspace reaches the viewer through this
// seam, so a test can see every command with its arguments; ViewerToolTarget is the real one.
#include <QString>

namespace viewer {
class ImageView;
}

class ToolTarget {
public:
    virtual ~ToolTarget() = default;
    virtual void IO_Rotate(int iRotate, bool bBatch) = 0;
    virtual void IO_BackClear(bool bBatch) = 0;
    virtual void IO_Despeckle(bool bBatch) = 0;
    virtual void IO_Deskew(bool bBatch) = 0;
    virtual void IO_RemovalBlob(bool bBatch) = 0;
    virtual void IO_RemovalLine(bool bBatch) = 0;
    virtual void IO_SoftenFont(bool bBatch) = 0;
    virtual void IO_SharpenFont(bool bBatch) = 0;
    virtual void IO_AdjustFontBlack(bool bBatch) = 0;
    virtual void IO_Background_Color(bool bBatch) = 0;
    virtual void IO_Brightness(bool bBatch) = 0;
    virtual void IO_ToBW(bool bBatch) = 0;
    virtual void IO_FlagSelectColor() = 0;
    virtual void IO_SaveGotoNextPage() = 0;
    virtual void IO_CancleProcess() = 0;
    virtual void IO_SplitPage() = 0;
    virtual void IO_MergePage() = 0;
    // True when the editor program was started with the page file.
    virtual bool IO_ModifyPage(const QString& sExeFilePath) = 0;
    // The viewer's own key handler, for the keys the workspace leaves.
    virtual void UserControl_KeyDown(int& KeyCode, int Shift) = 0;
};

class ViewerToolTarget : public ToolTarget {
public:
    explicit ViewerToolTarget(viewer::ImageView& view)
        : m_view(view)
    {
    }
    void IO_Rotate(int iRotate, bool bBatch) override;
    void IO_BackClear(bool bBatch) override;
    void IO_Despeckle(bool bBatch) override;
    void IO_Deskew(bool bBatch) override;
    void IO_RemovalBlob(bool bBatch) override;
    void IO_RemovalLine(bool bBatch) override;
    void IO_SoftenFont(bool bBatch) override;
    void IO_SharpenFont(bool bBatch) override;
    void IO_AdjustFontBlack(bool bBatch) override;
    void IO_Background_Color(bool bBatch) override;
    void IO_Brightness(bool bBatch) override;
    void IO_ToBW(bool bBatch) override;
    void IO_FlagSelectColor() override;
    void IO_SaveGotoNextPage() override;
    void IO_CancleProcess() override;
    void IO_SplitPage() override;
    void IO_MergePage() override;
    bool IO_ModifyPage(const QString& sExeFilePath) override;
    void UserControl_KeyDown(int& KeyCode, int Shift) override;

private:
    viewer::ImageView& m_view;
};
