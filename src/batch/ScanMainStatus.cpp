#include "batch/ScanMainStatus.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QStatusBar>

#include <algorithm>

namespace {

struct StatusPanel {
    const char* text; // fixed text of a label panel, "" for a value panel
    const char* key; // "" for none
    int width; // twips
};

const StatusPanel kPanels[ScanMainStatus::kPanelCount] = {
    { "档案包", "", 800 },
    { "", "BatchName", 2340 },
    { "档案总数", "", 1040 },
    { "", "", 600 },
    { "总页数", "", 700 },
    { "", "", 900 },
    { "当前选定档案:", "", 1280 },
    { "", "CurrentDocument", 2300 },
    { "页:", "", 400 },
    { "", "Page", 600 },
    { "页图像属性", "", 5000 },
    { "操作状态：", "", 1440 },
    { "", "", 1440 },
};

// The texts of the running operations that panel 13 shows.
const char* const kOperationTexts[]
    = { "  打开档案包...", "  加载档案...", "  扫描...", "  导入档案...", "  删除档案...",
          "正在对档案进行图像批量处理...", "正在删除目录...", "正在导出档案包...", "导出档案包格式设置..." };

// The operation panel is as wide as its widest text needs as the label
// measures it (frame, indent and text); the spare panel, a label that never
// shows a value, gives up that room, so the status bar keeps its width.
void fitOperationPanel(QLabel* operation, QLabel* spare)
{
    const int width = operation->minimumWidth();
    int need = width;
    for (const char* text : kOperationTexts) {
        operation->setText(QString::fromUtf8(text));
        need = std::max(need, operation->sizeHint().width());
    }
    operation->setText(QString());
    operation->setFixedWidth(need);
    spare->setFixedWidth(std::max(spare->sizeHint().width(), spare->minimumWidth() - (need - width)));
}

} // namespace

ScanMainStatus::ScanMainStatus(QWidget* window)
{
    m_bar = new QStatusBar(window);
    m_bar->setObjectName(QStringLiteral("sBarMain"));
    m_bar->setSizeGripEnabled(false);
    QFont small = m_bar->font();
    small.setPixelSize(12);
    m_bar->setFont(small);
    for (int i = 0; i < kPanelCount; ++i) {
        const StatusPanel& p = kPanels[i];
        auto* l = new QLabel(m_bar);
        l->setObjectName(QStringLiteral("Panel(%1)").arg(i + 1));
        if (*p.key)
            l->setProperty("key", QLatin1String(p.key));
        l->setFixedWidth(platform::twipsToPixelsDown(p.width));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        const QString text = QString::fromUtf8(p.text);
        l->setText(text);
        l->setToolTip(text);
        m_bar->addWidget(l);
        m_panels[i] = l;
    }
    // Panel 11 ("页图像属性") shows no value: it gives the room.
    fitOperationPanel(panel(Operation), m_panels[10]);
}

void ScanMainStatus::showBatchName(const QString& name)
{
    set(BatchName, name);
}

void ScanMainStatus::showDocumentCount(int count)
{
    setCount(DocumentCount, QString::number(count));
}

void ScanMainStatus::showPageTotal(int pages)
{
    setCount(PageTotal, QString::number(pages));
}

void ScanMainStatus::showDocumentName(const QString& name)
{
    set(DocumentName, name);
}

void ScanMainStatus::showPageOfDocument(const QString& text)
{
    setCount(PageOfDocument, text);
}

void ScanMainStatus::showOperation(const QString& text)
{
    set(Operation, text);
}

void ScanMainStatus::set(Panel p, const QString& text)
{
    panel(p)->setText(text);
    panel(p)->setToolTip(text);
}

void ScanMainStatus::setCount(Panel p, const QString& text)
{
    // Wide enough for its number, so that "123/4567" of a long document is
    // read whole.
    set(p, text);
    QLabel* l = panel(p);
    l->setFixedWidth(std::max(platform::twipsToPixelsDown(kPanels[p - 1].width), l->sizeHint().width()));
}
