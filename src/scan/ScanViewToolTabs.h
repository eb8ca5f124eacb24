#pragma once
// The tool tabs of the workspace, below the scanner box in its left panel:
// the tab strip with its three panels, their tool buttons, the band options
// with the erase-colour swatch, and the outside editor. It owns where the
// tool commands go (the viewer, unless a test installs another target) and
// the editing state: while the outside editor has a page every tool refuses.
// It reaches the viewer only for the page on screen and the band action.
#include "scan/ToolTarget.h"

#include <QString>

#include <array>
#include <memory>

class QFrame;
class QPushButton;
class QRadioButton;
class QTabBar;
class QWidget;
struct ScanToolButton;
namespace viewer {
class ImageView;
class PageView;
} // namespace viewer

class ScanViewToolTabs {
public:
    ScanViewToolTabs(QFrame& panel, viewer::ImageView& view);
    ~ScanViewToolTabs();

    // Once the viewer draws bands: the swatch shows the stored erase colour
    // (and again whenever the viewer samples one) and "擦除" is the band
    // action.
    void start();
    // Places the tab strip inside the panel: its top and size, the header's
    // height and each panel's height, in pixels.
    void place(int top, int width, int height, int header, int frameHeight);

    // A tool button or key: refused while the outside editor has the page,
    // otherwise its command, and what was pressed meanwhile is dropped.
    void pressTool(const ScanToolButton& tool);
    // True from a successful start of the outside editor until "退出编辑".
    bool IsOutsideEditing() const { return m_isOutsideEditing; }
    // Null: the viewer again.
    void setToolTarget(ToolTarget* target);
    ToolTarget& toolTarget() { return *m_toolTarget; }
    viewer::PageView* ImgReplace() const { return m_imgReplace; }

private:
    void buildToolPanel0(QFrame* frame);
    void buildToolPanel1(QFrame* frame);
    void buildToolPanel2(QFrame* frame);
    void toolButton(QPushButton* button, const ScanToolButton& tool);
    // The editing notice; true when the tools refuse.
    bool refuseWhileEditing();
    void tabIO_Click(int index);
    void optMouseSelect_Click(int index);
    // Shows the erase-colour sample that "ReplaceColor.tif" holds, if any.
    void loadReplaceColor();
    // "设置": chooses the outside image editor and stores it at once.
    void btnSelectEXE_Click();
    // "调用第三方软件编辑" starts the editor with the selected page's file;
    // "退出编辑" ends the editing and shows the page as the editor left it.
    void btnModifyPage_Click();

    viewer::ImageView& m_view;
    ViewerToolTarget m_viewerTarget;
    ToolTarget* m_toolTarget = nullptr;
    QWidget* m_tabIO = nullptr;
    QTabBar* m_tabBar = nullptr;
    std::array<QFrame*, 3> m_frameIO {};
    std::array<QRadioButton*, 5> m_optMouseSelect {};
    QPushButton* m_btnChangeColor = nullptr;
    QPushButton* m_btnModifyPage = nullptr;
    viewer::PageView* m_imgReplace = nullptr;
    bool m_isOutsideEditing = false;
    // The page the outside editor has: its document and page name.
    QString m_editedDocument;
    QString m_editedPage;
};
