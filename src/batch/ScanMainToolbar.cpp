/*
 * Builds the toolbar from the kButtons table, one action per entry in table order, each with a
 * standard style icon, its caption, its tip, and its key as object name so button() can find it
 * later. The table is the only place keys are set, so the names passed to button() and refresh
 * must match its entries. Each action's triggered signal, and the menu of the commit button, are
 * forwarded to the host; the window is the connection context, and the host is captured by
 * reference, so it must stay alive while the window can emit. refresh then sets which actions are
 * enabled from the batch state.
 */
#include "batch/ScanMainToolbar.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// One row of the table: key becomes the object name, caption the text under the icon, icon a style
// pixmap of the window's style.
struct ToolbarButton {
    const char* key;
    const char* caption;
    const char* tip; // "" for none
    QStyle::StandardPixmap icon;
};

const ToolbarButton kButtons[] = {
    { "ScanDocument", "显示工具栏", "扫描和修图工具栏", QStyle::SP_DesktopIcon },
    { "ImageProcess", "修图和质检", "", QStyle::SP_FileDialogContentsView },
    { "CommitBatch", "完成档案包", "扫描和处理后完成档案包", QStyle::SP_DialogApplyButton },
    { "DeleteBatch", "删除档案包", "删除档案包", QStyle::SP_TrashIcon },
    { "ImportDocument", "导入档案", "导入图像文件", QStyle::SP_DirOpenIcon },
    { "DeleteDocument", "删除档案", "删除文档", QStyle::SP_DialogDiscardButton },
    { "AppendPageFromFile", "导入追加页", "选择已扫描的图像追加到档案文件中", QStyle::SP_FileDialogEnd },
    { "InsertPageFromFile", "导入插入页", "选择已扫描的图像插入到档案文件中", QStyle::SP_FileDialogStart },
    { "MovePage", "移动档案页", "移动档案图像中的页", QStyle::SP_ArrowDown },
    { "DeletePage", "删除档案页", "删除档案文件中的页", QStyle::SP_DialogCloseButton },
    { "Exit", "退出", "退出当前窗体", QStyle::SP_DialogCancelButton },
};

} // namespace

ScanMainToolbar::ScanMainToolbar(QWidget* window, Host& host)
{
    m_bar = new QToolBar(window);
    m_bar->setObjectName(QStringLiteral("tlMain"));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_bar->setMovable(false);
    m_bar->setIconSize(QSize(24, 24));
    for (const ToolbarButton& b : kButtons) {
        auto* a = new QAction(window->style()->standardIcon(b.icon), QString::fromUtf8(b.caption), m_bar);
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(QString::fromUtf8(b.tip)); // an empty tip shows none
        m_bar->addAction(a);
        // Its checked state is read by refresh: while it is checked the batch delete stays off.
        if (qstrcmp(b.key, "ScanDocument") == 0)
            a->setCheckable(true);
        if (qstrcmp(b.key, "CommitBatch") == 0) {
            auto* menu = new QMenu(m_bar);
            menu->setObjectName(QStringLiteral("CommitBatchMenu"));
            QAction* entry = menu->addAction(QStringLiteral("导出格式设置"));
            entry->setObjectName(QStringLiteral("CommitSetting"));
            a->setMenu(menu);
            // widgetForAction finds the tool button only after addAction; in MenuButtonPopup mode
            // the main part still triggers the action and the arrow opens the menu.
            if (auto* tb = qobject_cast<QToolButton*>(m_bar->widgetForAction(a)))
                tb->setPopupMode(QToolButton::MenuButtonPopup);
            // The menu hands over its chosen entry, so the host tells CommitSetting by its object
            // name.
            QObject::connect(menu, &QMenu::triggered, window, [&host](QAction* e) { host.menuChosen(e); });
        }
        QObject::connect(a, &QAction::triggered, window, [&host, a] { host.buttonClicked(a); });
    }
}

QAction* ScanMainToolbar::button(const char* key) const
{
    // Only direct children of the bar are searched, so the commit menu's entry is never found
    // here; an unknown key gives null, which refresh would dereference.
    return m_bar->findChild<QAction*>(QLatin1String(key), Qt::FindDirectChildrenOnly);
}

void ScanMainToolbar::refresh(bool batchOpen, bool hasRows, bool pageShown)
{
    const char* const pageButtons[]
        = { "AppendPageFromFile", "InsertPageFromFile", "MovePage", "DeletePage" };
    if (!batchOpen) {
        // Every action, the checkable one included, goes off except the one keyed "Exit".
        for (QAction* a : m_bar->actions())
            a->setEnabled(a->objectName() == QLatin1String("Exit"));
        return;
    }
    button("ScanDocument")->setEnabled(true);
    button("ImportDocument")->setEnabled(true);
    button("DeleteBatch")->setEnabled(!button("ScanDocument")->isChecked());
    for (const char* k : { "DeleteDocument", "ImageProcess", "CommitBatch" })
        button(k)->setEnabled(hasRows);
    // The page buttons go off without rows; when neither this nor pageShown applies, they keep
    // what they had.
    if (!hasRows) {
        for (const char* k : pageButtons)
            button(k)->setEnabled(false);
    }
    if (pageShown) {
        for (const char* k : pageButtons)
            button(k)->setEnabled(true);
    }
    button("Exit")->setEnabled(true);
}
