// The workspace's scanner box: the scanner label with its status messages,
// the scan options, the six scan buttons and when they are enabled, the
// scanner choice and the settings the box loads and saves.
#include "scan/ScanViewScannerBox.h"

#include "platform/AppFolder.h"
#include "scan/ScanViewLog.h"
#include "scan/ScanViewWidgets.h"
#include "scan/ScannerConnection.h"
#include "store/mdlGlobal.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <exception>

namespace {

using scanwidgets::make;
using scanwidgets::tw;

// isScannerMessage compares against both texts verbatim. A label or stored name equal to either
// one counts as no scanner, so changing a text here changes what counts as a message.
const QString kNoDefaultScanner = QStringLiteral("默认选择的扫描仪不可用!");
const QString kNoChosenScanner = QStringLiteral("选择的扫描仪不可用!");

// The two texts the scanner label shows when no scanner is known: status
// messages, never a scanner's name.
bool isScannerMessage(const QString& text)
{
    return text == kNoDefaultScanner || text == kNoChosenScanner;
}

// The bold 12-pixel font for the two group boxes. The family list tries 宋体 first and falls back to
// Noto Sans CJK SC where that font is absent.
QFont frameFont()
{
    QFont f;
    f.setFamilies({ QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC") });
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

} // namespace

// Builds the whole box in one pass. The sub-frame comes first because every later widget is placed
// inside it, and the scan buttons are wired only after all six exist.
ScanViewScannerBox::ScanViewScannerBox(QFrame& panel, ScannerConnection& scanner, Host& host)
    : m_scanner(scanner)
    , m_host(host)
{
    m_frameSubScanner = make<QFrame>(&panel, "FrameSubScanner");
    // The sub-frame is 3135 wide, against the panel's kPanelWidth of 3225.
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

    // The single-sided group sits at 1200 and the double-sided group at 2115, both below the
    // option row at 825. Each group is 855 high.
    auto* frame3 = make<QGroupBox>(m_frameSubScanner, "Frame3", QStringLiteral("单面扫描"));
    frame3->setGeometry(tw(0, 1200, 3135, 855));
    frame3->setFont(frameFont());
    auto* frame2 = make<QGroupBox>(m_frameSubScanner, "Frame2", QStringLiteral("双面扫描"));
    frame2->setGeometry(tw(0, 2115, 3135, 855));
    frame2->setFont(frameFont());

    // Each button takes the sub-frame's font with bold turned off, so the bold group title does
    // not carry into its caption. In each group the buttons share one row at left 120, 1140 and
    // 2160, 1020 apart.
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

    // Each click is handed to the host by object name, and the host matches that name against its
    // own table, so renaming a button here silences it. The name is copied into a QByteArray owned
    // by the lambda, so the pointer passed stays valid for the call.
    for (QPushButton* b : { m_btnScanNewDoc, m_btnScanAppendPage, m_btnScanInsertPage, m_btnDoubleScanNewDoc,
             m_btnDoubleScanAppendPage, m_btnDoubleScanInsertPage }) {
        const QByteArray name = b->objectName().toLatin1();
        QObject::connect(
            b, &QPushButton::clicked, b, [this, name] { m_host.pressScanButton(name.constData()); });
    }
    QObject::connect(
        m_btnSelectScanner, &QPushButton::clicked, m_btnSelectScanner, [this] { SelectScanner(); });
}

// An empty label, or either status message, counts as no scanner. In that case the default-scanner
// message replaces whatever text was there: after a failed choice, 选择的扫描仪不可用! turns into
// 默认选择的扫描仪不可用!.
void ScanViewScannerBox::panelShown()
{
    const QString name = m_lblCurrentScannerName->text();
    const bool known = !name.isEmpty() && !isScannerMessage(name);
    if (known) {
        setScannerLabel(name, false);
        scanEnded();
    } else {
        setScannerLabel(kNoDefaultScanner, true);
        setScanButtonsEnabled(false);
    }
}

// Only the WindowText colour is changed. Red marks a status message and black a scanner name; the
// rest of the palette stays as it was.
void ScanViewScannerBox::setScannerLabel(const QString& text, bool red)
{
    m_lblCurrentScannerName->setText(text);
    QPalette p = m_lblCurrentScannerName->palette();
    p.setColor(QPalette::WindowText, red ? QColor(Qt::red) : QColor(Qt::black));
    m_lblCurrentScannerName->setPalette(p);
}

// The two new-document buttons are left untouched; only the four that need a page of a shown
// document follow shownDocument.
void ScanViewScannerBox::RefreshScanButtons()
{
    const bool shown = m_host.shownDocument();
    for (QPushButton* b :
        { m_btnScanAppendPage, m_btnScanInsertPage, m_btnDoubleScanAppendPage, m_btnDoubleScanInsertPage })
        b->setEnabled(shown);
}

void ScanViewScannerBox::setScanButtonsEnabled(bool on)
{
    for (QPushButton* b : { m_btnScanNewDoc, m_btnScanAppendPage, m_btnScanInsertPage, m_btnDoubleScanNewDoc,
             m_btnDoubleScanAppendPage, m_btnDoubleScanInsertPage })
        b->setEnabled(on);
}

// The new-document pair is enabled unconditionally, even when no scanner is known, and the other
// four then follow the shown document.
void ScanViewScannerBox::scanEnded()
{
    m_btnScanNewDoc->setEnabled(true);
    m_btnDoubleScanNewDoc->setEnabled(true);
    RefreshScanButtons();
}

// When ScannerName is empty after chooseSource, m_scannerName is left unchanged. The label turns
// red, but the name saved is still the last one known.
void ScanViewScannerBox::SelectScanner()
{
    try {
        m_scanner.chooseSource();
        const QString name = m_scanner.ScannerName();
        if (!name.isEmpty()) {
            m_scannerName = name;
            setScannerLabel(name, false);
            scanEnded();
        } else {
            setScannerLabel(kNoChosenScanner, true);
            setScanButtonsEnabled(false);
        }
    } catch (const std::exception& e) {
        ScanViewLog::write(QStringLiteral("SelectScanner-Err:") + QString::fromUtf8(e.what()));
    }
}

// The label takes the stored name as it is, even when that name is a status message, and its
// colour is not set here. m_scannerName drops such a message, so a stored 选择的扫描仪不可用! is shown but
// saved back as an empty name.
ScanViewSettings ScanViewScannerBox::LoadSetting()
{
    ScanViewSettings s;
    s.load(mdlGlobal::IniFilePath, platform::appTitle() + QStringLiteral("[ScanView]"));
    m_lblCurrentScannerName->setText(s.ScannerName);
    m_scannerName = isScannerMessage(s.ScannerName) ? QString() : s.ScannerName;
    m_chkShowScanDlg->setChecked(s.ShowScanner);
    m_chkDeleteBlankPage->setChecked(s.DelBlankPage);
    m_chkBackClear->setChecked(s.BackClear);
    m_chkAutoDeskew->setChecked(s.AutoDeskew);
    // SANE keeps no default source: the device last chosen comes back when
    // the scanner is first used.
    m_scanner.restoreDevice(s.ScannerName);
    // Pixel, Resolution and Duplex reach the caller only through this returned copy; the box shows
    // none of them.
    return s;
}

// A fresh ScanViewSettings is filled with only the fields that save writes. Its number fields keep
// their defaults, but save never writes them.
void ScanViewScannerBox::SaveSetting() const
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

// These getters read the widgets' live state at each call, so a changed check box takes effect at
// the next scan without any save.
QString ScanViewScannerBox::scannerLabel() const
{
    return m_lblCurrentScannerName->text();
}

bool ScanViewScannerBox::showScanDlgChecked() const
{
    return m_chkShowScanDlg->isChecked();
}

ScanPageHandler::Options ScanViewScannerBox::scanOptions() const
{
    ScanPageHandler::Options o;
    o.deleteBlankPage = m_chkDeleteBlankPage->isChecked();
    o.backClear = m_chkBackClear->isChecked();
    o.autoDeskew = m_chkAutoDeskew->isChecked();
    return o;
}
