// The workspace's scanner box: the scanner label with its status messages,
// the scan options, the six scan buttons and when they are enabled, the
// scanner choice and the settings the box loads and saves.
#include "scan/ScanView.h"

#include "platform/AppFolder.h"
#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "scan/ScanViewSettings.h"
#include "scan/ScanViewWidgets.h"
#include "scan/ScannerConnection.h"
#include "store/mdlGlobal.h"
#include "ui/CommandTrap.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <exception>

namespace {

using scanwidgets::make;
using scanwidgets::tw;

const QString kNoDefaultScanner = QStringLiteral("默认选择的扫描仪不可用!");
const QString kNoChosenScanner = QStringLiteral("选择的扫描仪不可用!");

// The two texts the scanner label shows when no scanner is known: status
// messages, never a scanner's name.
bool isScannerMessage(const QString& text)
{
    return text == kNoDefaultScanner || text == kNoChosenScanner;
}

QFont frameFont()
{
    QFont f;
    f.setFamilies({ QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC") });
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

} // namespace

void ScanView::buildScannerBox()
{
    m_frameSubScanner = make<QFrame>(m_frameScanner, "FrameSubScanner");
    m_frameSubScanner->setGeometry(tw(0, 0, 3135, 2955));

    m_lblCurrentScannerName = make<QLabel>(m_frameSubScanner, "lblCurrentScannerName");
    m_lblCurrentScannerName->setGeometry(tw(50, 135, 3045, 435));
    // Its text stands at its top, clear of the row below that its box reaches.
    m_lblCurrentScannerName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_chkShowScanDlg
        = make<QCheckBox>(m_frameSubScanner, "chkShowScanDlg", QStringLiteral("显示扫描设置界面"));
    m_chkShowScanDlg->setGeometry(tw(120, 480, 1815, 375));
    m_btnSelectScanner
        = make<QPushButton>(m_frameSubScanner, "btnSelectScanner", QStringLiteral("选择扫描仪"));
    m_btnSelectScanner->setGeometry(tw(1940, 450, 1095, 375));
    m_chkDeleteBlankPage = make<QCheckBox>(m_frameSubScanner, "chkDeleteBlankPage", QStringLiteral("去白页"));
    m_chkDeleteBlankPage->setGeometry(tw(120, 825, 975, 375));
    m_chkBackClear = make<QCheckBox>(m_frameSubScanner, "chkBackClear", QStringLiteral("去黑边"));
    m_chkBackClear->setGeometry(tw(1080, 825, 855, 375));
    m_chkAutoDeskew = make<QCheckBox>(m_frameSubScanner, "chkAutoDeskew", QStringLiteral("自动纠偏"));
    m_chkAutoDeskew->setGeometry(tw(2040, 825, 1095, 375));

    auto* frame3 = make<QGroupBox>(m_frameSubScanner, "Frame3", QStringLiteral("单面扫描"));
    frame3->setGeometry(tw(0, 1200, 3135, 855));
    frame3->setFont(frameFont());
    auto* frame2 = make<QGroupBox>(m_frameSubScanner, "Frame2", QStringLiteral("双面扫描"));
    frame2->setGeometry(tw(0, 2115, 3135, 855));
    frame2->setFont(frameFont());

    auto scanButton = [](QGroupBox* box, const char* name, const QString& caption, int left) {
        auto* b = make<QPushButton>(box, name, caption);
        QFont f = box->parentWidget()->font();
        f.setBold(false);
        b->setFont(f);
        b->setGeometry(tw(left, 240, 855, 495));
        return b;
    };
    m_btnScanNewDoc = scanButton(frame3, "btnScanNewDoc", QStringLiteral("新档案 F2"), 120);
    m_btnScanAppendPage = scanButton(frame3, "btnScanAppendPage", QStringLiteral("追加页 F3"), 1140);
    m_btnScanInsertPage = scanButton(frame3, "btnScanInsertPage", QStringLiteral("插入页 F5"), 2160);
    m_btnDoubleScanNewDoc = scanButton(frame2, "btnDoubleScanNewDoc", QStringLiteral("新档案 F6"), 120);
    m_btnDoubleScanAppendPage
        = scanButton(frame2, "btnDoubleScanAppendPage", QStringLiteral("追加页 F7"), 1140);
    m_btnDoubleScanInsertPage
        = scanButton(frame2, "btnDoubleScanInsertPage", QStringLiteral("插入页 F8"), 2160);

    connect(m_btnScanNewDoc, &QPushButton::clicked, this, &ScanView::btnScanNewDoc_Click);
    connect(m_btnScanAppendPage, &QPushButton::clicked, this, &ScanView::btnScanAppendPage_Click);
    connect(m_btnScanInsertPage, &QPushButton::clicked, this, &ScanView::btnScanInsertPage_Click);
    connect(m_btnDoubleScanNewDoc, &QPushButton::clicked, this, &ScanView::btnDoubleScanNewDoc_Click);
    connect(m_btnDoubleScanAppendPage, &QPushButton::clicked, this, &ScanView::btnDoubleScanAppendPage_Click);
    connect(m_btnDoubleScanInsertPage, &QPushButton::clicked, this, &ScanView::btnDoubleScanInsertPage_Click);
}

void ScanView::setShowScanProfile(bool show)
{
    m_showScanProfile = show;
    layoutControl();
    if (!show)
        return; // hiding the panel leaves the scan buttons as they are
    const QString name = m_lblCurrentScannerName->text();
    const bool known = !name.isEmpty() && !isScannerMessage(name);
    if (known) {
        setScannerLabel(name, false);
        m_btnScanNewDoc->setEnabled(true);
        m_btnDoubleScanNewDoc->setEnabled(true);
        RefreshScanButtons();
    } else {
        setScannerLabel(kNoDefaultScanner, true);
        for (QPushButton* b : { m_btnScanNewDoc, m_btnScanAppendPage, m_btnScanInsertPage,
                 m_btnDoubleScanNewDoc, m_btnDoubleScanAppendPage, m_btnDoubleScanInsertPage })
            b->setEnabled(false);
    }
}

void ScanView::setScannerLabel(const QString& text, bool red)
{
    m_lblCurrentScannerName->setText(text);
    QPalette p = m_lblCurrentScannerName->palette();
    p.setColor(QPalette::WindowText, red ? QColor(Qt::red) : QColor(Qt::black));
    m_lblCurrentScannerName->setPalette(p);
}

bool ScanView::hasShownDocument() const
{
    return !mdlGlobal::CurrentBatchPath.isEmpty() && m_view->SelectedPageNum() >= 1;
}

void ScanView::RefreshScanButtons()
{
    const bool shown = hasShownDocument();
    for (QPushButton* b :
        { m_btnScanAppendPage, m_btnScanInsertPage, m_btnDoubleScanAppendPage, m_btnDoubleScanInsertPage })
        b->setEnabled(shown);
}

void ScanView::setScanButtonsEnabled(bool on)
{
    for (QPushButton* b : { m_btnScanNewDoc, m_btnScanAppendPage, m_btnScanInsertPage, m_btnDoubleScanNewDoc,
             m_btnDoubleScanAppendPage, m_btnDoubleScanInsertPage })
        b->setEnabled(on);
}

void ScanView::btnDoubleScanAppendPage_Click()
{
    runScanButton(1, [this] { AppendPageFromScan(); });
}

void ScanView::btnDoubleScanInsertPage_Click()
{
    runScanButton(1, [this] { InsertPageFromScan(); });
}

void ScanView::btnDoubleScanNewDoc_Click()
{
    runScanButton(1, [this] { ScanNewDocument(); });
}

void ScanView::btnScanAppendPage_Click()
{
    runScanButton(0, [this] { AppendPageFromScan(); });
}

void ScanView::btnScanInsertPage_Click()
{
    runScanButton(0, [this] { InsertPageFromScan(); });
}

void ScanView::btnScanNewDoc_Click()
{
    runScanButton(0, [this] { ScanNewDocument(); });
}

void ScanView::runScanButton(int duplex, const std::function<void()>& command)
{
    // No scan inside a running one (a key or a timer while pages arrive).
    if (platform::BusyGuard::busy())
        return;
    setScanButtonsEnabled(false);
    ScanDuplex = duplex;
    // Whatever escapes the command, the scanner is closed, the viewer shown
    // again and the buttons come back.
    ui::CommandTrap trap(platform::Icon::Critical, QStringLiteral("扫描时出错 Err:"));
    trap.log = [this](const QString& detail) { writeLog(QStringLiteral("ScanButton-Err:") + detail); };
    trap.restore = [this] {
        m_scanner->CloseScan();
        showPreview(false);
    };
    trap.run(command);
    // Appending and inserting need a shown document, also after a scan that
    // failed or left the viewer empty.
    m_btnScanNewDoc->setEnabled(true);
    m_btnDoubleScanNewDoc->setEnabled(true);
    RefreshScanButtons();
}

void ScanView::SelectScanner()
{
    try {
        m_scanner->chooseSource();
        const QString name = ScannerName();
        if (!name.isEmpty()) {
            m_scannerName = name;
            setScannerLabel(name, false);
            m_btnScanNewDoc->setEnabled(true);
            m_btnDoubleScanNewDoc->setEnabled(true);
            RefreshScanButtons();
        } else {
            setScannerLabel(kNoChosenScanner, true);
            setScanButtonsEnabled(false);
        }
    } catch (const std::exception& e) {
        writeLog(QStringLiteral("SelectScanner-Err:") + QString::fromUtf8(e.what()));
    }
}

void ScanView::LoadSetting()
{
    ScanViewSettings s;
    s.load(mdlGlobal::IniFilePath, platform::appTitle() + QStringLiteral("[ScanView]"));
    m_lblCurrentScannerName->setText(s.ScannerName);
    m_scannerName = isScannerMessage(s.ScannerName) ? QString() : s.ScannerName;
    ScanDuplex = s.Duplex;
    m_chkShowScanDlg->setChecked(s.ShowScanner);
    m_chkDeleteBlankPage->setChecked(s.DelBlankPage);
    m_chkBackClear->setChecked(s.BackClear);
    m_chkAutoDeskew->setChecked(s.AutoDeskew);
    // SANE keeps no default source: the device last chosen comes back when
    // the scanner is first used.
    m_scanner->restoreDevice(s.ScannerName);
}

void ScanView::SaveSetting()
{
    ScanViewSettings s;
    // The label may show a status message; the stored name stays the
    // scanner last known.
    s.ScannerName = m_scannerName;
    s.ShowScanner = m_chkShowScanDlg->isChecked();
    s.DelBlankPage = m_chkDeleteBlankPage->isChecked();
    s.BackClear = m_chkBackClear->isChecked();
    s.AutoDeskew = m_chkAutoDeskew->isChecked();
    s.save(mdlGlobal::IniFilePath);
}
