/*
 * Adapts the viewer to ToolTarget: each method passes its arguments unchanged to the same-named
 * method of the ImageView given to the constructor. That view must outlive this object, since only
 * a reference is held. Nothing is checked, reordered or recorded here, so the viewer's own
 * behaviour is what the workspace gets, including what bBatch selects.
 */
#include "scan/ToolTarget.h"

#include "viewer/ImageView.h"

void ViewerToolTarget::IO_Rotate(int iRotate, bool bBatch)
{
    m_view.IO_Rotate(iRotate, bBatch);
}

void ViewerToolTarget::IO_BackClear(bool bBatch)
{
    m_view.IO_BackClear(bBatch);
}

void ViewerToolTarget::IO_Despeckle(bool bBatch)
{
    m_view.IO_Despeckle(bBatch);
}

void ViewerToolTarget::IO_Deskew(bool bBatch)
{
    m_view.IO_Deskew(bBatch);
}

void ViewerToolTarget::IO_RemovalBlob(bool bBatch)
{
    m_view.IO_RemovalBlob(bBatch);
}

void ViewerToolTarget::IO_RemovalLine(bool bBatch)
{
    m_view.IO_RemovalLine(bBatch);
}

void ViewerToolTarget::IO_SoftenFont(bool bBatch)
{
    m_view.IO_SoftenFont(bBatch);
}

void ViewerToolTarget::IO_SharpenFont(bool bBatch)
{
    m_view.IO_SharpenFont(bBatch);
}

void ViewerToolTarget::IO_AdjustFontBlack(bool bBatch)
{
    m_view.IO_AdjustFontBlack(bBatch);
}

void ViewerToolTarget::IO_Background_Color(bool bBatch)
{
    m_view.IO_Background_Color(bBatch);
}

void ViewerToolTarget::IO_Brightness(bool bBatch)
{
    m_view.IO_Brightness(bBatch);
}

void ViewerToolTarget::IO_ToBW(bool bBatch)
{
    m_view.IO_ToBW(bBatch);
}

void ViewerToolTarget::IO_FlagSelectColor()
{
    m_view.IO_FlagSelectColor();
}

void ViewerToolTarget::IO_SaveGotoNextPage()
{
    m_view.IO_SaveGotoNextPage();
}

void ViewerToolTarget::IO_CancleProcess()
{
    m_view.IO_CancleProcess();
}

void ViewerToolTarget::IO_SplitPage()
{
    m_view.IO_SplitPage();
}

void ViewerToolTarget::IO_MergePage()
{
    m_view.IO_MergePage();
}

bool ViewerToolTarget::IO_ModifyPage(const QString& sExeFilePath)
{
    // The viewer's answer is returned as it stands; the adapter adds no failure of its own.
    return m_view.IO_ModifyPage(sExeFilePath);
}

void ViewerToolTarget::UserControl_KeyDown(int& KeyCode, int Shift)
{
    // KeyCode is passed by reference, so any change the viewer makes to it reaches the caller.
    m_view.UserControl_KeyDown(KeyCode, Shift);
}
