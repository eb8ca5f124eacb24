/*
 * Lets the operator choose how exported documents are named: either a system naming type from a
 * list or a user-defined format, plus the separators between batch name, document name and page
 * number. Signal handlers copy each widget change into m_naming, which makes the names and checks
 * them. The page's name-making methods and CheckRight first fetch the current batch name from
 * mdlGlobal and then hand over to m_naming. InitWizard gives m_naming the documents and refills
 * the type list for the save type.
 */
#include "export/ucCommitDocumentWizard3.h"

#include "export/WizardPage.h"
#include "export/mdlForm.h"
#include "platform/Prompts.h"
#include "store/mdlGlobal.h"
#include "ui/NamedChild.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QLabel* label(const QString& text, const QString& name, QWidget* parent)
{
    return ui::namedChild<QLabel>(text, name, parent);
}

QLineEdit* separatorBox(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(QStringLiteral("-"), parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignCenter);
    e->setMaximumWidth(60);
    return e;
}

} // namespace

ucCommitDocumentWizard3::ucCommitDocumentWizard3(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    wizardpage::addHeader(
        this, layout, QStringLiteral("导出选项"), QStringLiteral("请从下列选项中选择导出档案的命名方式。"));
    layout->addWidget(label(QStringLiteral("导出档案的命名方式"), QStringLiteral("lblHeading"), this));

    auto* g = new QButtonGroup(this);
    m_optReNameType[0] = new QRadioButton(QStringLiteral("按系统常规命名"), this);
    m_optReNameType[1] = new QRadioButton(QStringLiteral("用户定义命名"), this);
    for (int i = 0; i < 2; ++i) {
        m_optReNameType[i]->setObjectName(QStringLiteral("optReNameType(%1)").arg(i));
        g->addButton(m_optReNameType[i], i);
        connect(m_optReNameType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Only the newly ticked option reports, so optionClicked runs once per change.
            if (on)
                optionClicked(i);
        });
    }
    m_cboRenameType = new QComboBox(this);
    m_cboRenameType->setObjectName(QStringLiteral("cboRenameType"));
    m_cboRenameType->setEditable(false);
    connect(m_cboRenameType, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index changes while the list is being refilled are ignored, so clearing or filling it
        // cannot pass for a choice.
        if (m_fillingList)
            return;
        // Index -1 clears the selected type but keeps ReNameFormatString; a real choice, say entry
        // 2, becomes both the selected type and the format string.
        m_naming.selectedType = i >= 0 ? m_cboRenameType->itemText(i) : QString();
        if (i >= 0)
            m_naming.ReNameFormatString = m_naming.selectedType;
    });
    auto* row1 = new QHBoxLayout;
    row1->addWidget(m_optReNameType[0]);
    row1->addWidget(m_cboRenameType, 1);
    layout->addLayout(row1);

    auto* frame3 = new QGroupBox(QStringLiteral("分割符"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* f3 = new QHBoxLayout(frame3);
    m_txtSp1 = separatorBox(QStringLiteral("txtSp1"), frame3);
    m_txtSp2 = separatorBox(QStringLiteral("txtSp2"), frame3);
    m_lblPage = label(QStringLiteral("页码"), QStringLiteral("lblPage"), frame3);
    f3->addWidget(label(QStringLiteral("档案包名称"), QStringLiteral("lblBatchName"), frame3));
    f3->addWidget(m_txtSp1);
    f3->addWidget(label(QStringLiteral("文档名称"), QStringLiteral("lblDocName"), frame3));
    f3->addWidget(m_txtSp2);
    f3->addWidget(m_lblPage);
    f3->addStretch();
    connect(m_txtSp1, &QLineEdit::textChanged, this, [this](const QString& t) { m_naming.ReNameSp1 = t; });
    connect(m_txtSp2, &QLineEdit::textChanged, this, [this](const QString& t) { m_naming.ReNameSp2 = t; });
    layout->addWidget(frame3);

    m_txtReNameFormat = new QLineEdit(this);
    m_txtReNameFormat->setObjectName(QStringLiteral("txtReNameFormat"));
    // Key presses in the format box pass through eventFilter before the box sees them.
    m_txtReNameFormat->installEventFilter(this);
    connect(m_txtReNameFormat, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Typing also overwrites ReNameFormatString, so whichever of list and box changed last
        // decides it.
        m_naming.formatText = t;
        m_naming.ReNameFormatString = t;
    });
    auto* row2 = new QHBoxLayout;
    row2->addWidget(m_optReNameType[1]);
    row2->addWidget(label(QStringLiteral("命名格式:"), QStringLiteral("lblFormat"), this));
    row2->addWidget(m_txtReNameFormat, 1);
    layout->addLayout(row2);

    layout->addWidget(
        label(QStringLiteral("命名格式说明 （如 合同200812310001 的命名格式是  [合同][YYYYMMDD][####] ）："),
            QStringLiteral("lblNameDesc"), this));
    m_txtNameDesc = new QPlainTextEdit(this);
    m_txtNameDesc->setObjectName(QStringLiteral("txtNameDesc"));
    m_txtNameDesc->setReadOnly(true);
    m_txtNameDesc->setFrameShape(QFrame::NoFrame);
    m_txtNameDesc->viewport()->setAutoFillBackground(false);
    m_txtNameDesc->setPlainText(
        QStringList({ QStringLiteral("1. 固定文字内容 (如AAA)"), QStringLiteral("    "),
                        QStringLiteral("2. 流水号格式符#### (表示0001,0002...) "
                                       "注意：格式符#最多不能超过5个（#####）。"),
                        QStringLiteral("    "), QStringLiteral("3. 日期格式符"),
                        QStringLiteral("    YYYY - 代表当前日期的年份 (如 2009)   MM - "
                                       "代表当前日期的月份 (如 01)"),
                        QStringLiteral("      DD - 代表当前日期的日期 (如 20)     hh - "
                                       "代表当前日期的小时 (如 10) "),
                        QStringLiteral("      mm - 代表当前日期的分钟 (如 10)     ss - "
                                       "代表当前日期的秒数 (如 10) ") })
            .join(QLatin1Char('\n')));
    // The help keeps its lines as written, each whole and none scrolled away.
    m_txtNameDesc->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtNameDesc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtNameDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum size follows the widest help line and the line count: a widest line of 500
    // pixels, margin 4 and average character 7 give 500 + 8 + 7 = 515 wide; 8 lines at 17 pixels
    // give 136 + 8 + 2 = 146 high.
    const QFontMetrics fm(m_txtNameDesc->font());
    const QStringList help = m_txtNameDesc->toPlainText().split(QLatin1Char('\n'));
    int helpWidth = 0;
    for (const QString& line : help)
        helpWidth = std::max(helpWidth, fm.horizontalAdvance(line));
    const int margin
        = int(std::ceil(m_txtNameDesc->document()->documentMargin())) + m_txtNameDesc->frameWidth();
    m_txtNameDesc->setMinimumSize(
        helpWidth + 2 * margin + fm.averageCharWidth(), int(help.size()) * fm.lineSpacing() + 2 * margin + 2);
    layout->addWidget(m_txtNameDesc, 1);
    m_lblError = wizardpage::errorLabel(this);
    layout->addWidget(m_lblError);

    // Ticking option 0 runs optionClicked(0): ReNameType becomes 0 and the format box is turned
    // off.
    m_optReNameType[0]->setChecked(true);
    m_txtReNameFormat->setEnabled(false);
    // The separator fields follow their boxes only from the first edit or load.
    m_naming.ReNameSp1.clear();
    m_naming.ReNameSp2.clear();
}

void ucCommitDocumentWizard3::optionClicked(int index)
{
    m_naming.ReNameType = index;
    m_naming.userDefinedTicked = index == 1;
    // The format box is open only while user-defined naming is ticked.
    m_txtReNameFormat->setEnabled(index == 1);
}

bool ucCommitDocumentWizard3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtReNameFormat && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Only single printable characters are checked; keys such as Backspace or the arrows yield
        // no such text and pass.
        if (text.size() == 1 && text[0].isPrint()) {
            // A refused character is consumed by returning true, so it never reaches the box; an
            // accepted one clears any earlier refusal.
            if (mdlForm::CheckInvalidNameChar(text[0].unicode(), QStringLiteral("以下符号不能作为命名格式!"))
                == 0)
                return true;
            m_lblError->clear();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ucCommitDocumentWizard3::InitRenameTypeList(int iSaveType)
{
    // Filling the list selects nothing: the list's own choice of a first
    // entry is no choice of the operator's.
    m_fillingList = true;
    m_cboRenameType->clear();
    m_cboRenameType->addItems(ExportNaming::typeList(iSaveType));
    // setCurrentIndex(-1) leaves the list blank; the flag keeps this and the refill out of the
    // selection handler.
    m_cboRenameType->setCurrentIndex(-1);
    m_fillingList = false;
    m_naming.selectedType.clear();
    // Only one file per page (0) has a page number, so the second separator and "页码" show only
    // then.
    const bool pageFile = iSaveType == 0;
    m_txtSp2->setVisible(pageFile);
    m_lblPage->setVisible(pageFile);
    m_naming.pageSeparatorShown = pageFile;
}

void ucCommitDocumentWizard3::InitWizard(const QStringList& aryDoc, int iSaveType)
{
    m_naming.documents = aryDoc;
    InitRenameTypeList(iSaveType);
    // A user-defined format goes back into the box; a system one is selected in the new list, and
    // findText gives -1 when this save type lacks it, leaving nothing selected.
    if (m_naming.ReNameType != 0) {
        const QString format = m_naming.ReNameFormatString;
        m_txtReNameFormat->setText(format);
        m_naming.formatText = format;
    } else {
        m_cboRenameType->setCurrentIndex(m_cboRenameType->findText(m_naming.ReNameFormatString));
    }
}

void ucCommitDocumentWizard3::makeSystemNames(const QString& type)
{
    // The batch name is fetched anew before each naming run.
    m_naming.batchName = mdlGlobal::GetBatchName();
    m_naming.MakeSystemNames(type);
}

void ucCommitDocumentWizard3::MakeNewDocumentNamesForUserDefinition()
{
    m_naming.MakeUserNames();
}

void ucCommitDocumentWizard3::MakeNewDocumentNamesForSystem()
{
    makeSystemNames(m_naming.selectedType);
}

// These three name with a fixed system type, whatever the list shows.
void ucCommitDocumentWizard3::CreateNewDocNamesFor档案包加文档名()
{
    makeSystemNames(ExportNaming::typeBatchDocument());
}

void ucCommitDocumentWizard3::CreateNewDocNamesFor文档名加页码()
{
    makeSystemNames(ExportNaming::typeDocumentPage());
}

void ucCommitDocumentWizard3::CreateNewDocNamesFor档案包加文档名加页码()
{
    makeSystemNames(ExportNaming::typeBatchDocumentPage());
}

void ucCommitDocumentWizard3::MakeNewDocumentNames()
{
    m_naming.batchName = mdlGlobal::GetBatchName();
    m_naming.MakeNewDocumentNames();
}

bool ucCommitDocumentWizard3::CheckRight(QString& sErrorMsg)
{
    // The label is cleared first so that a pass leaves no old refusal; an empty result from check
    // means the settings pass.
    m_lblError->clear();
    m_naming.batchName = mdlGlobal::GetBatchName();
    const QString refusal = m_naming.check();
    if (refusal.isEmpty())
        return true;
    // A refusal goes to the label and to sErrorMsg, with a beep.
    m_lblError->setText(refusal);
    sErrorMsg = refusal;
    platform::prompts().beep();
    return false;
}

void ucCommitDocumentWizard3::SettingVariable(
    int iReNameType, const QString& sReNameFormatString, const QString& sReNameSp1, const QString& sReNameSp2)
{
    // Separators and type are stored before the type is checked, so for a type other than 0 or 1
    // the separators still load, the "下标越界" box shows and the format is not loaded.
    m_txtSp1->setText(sReNameSp1);
    m_naming.ReNameSp1 = sReNameSp1;
    m_txtSp2->setText(sReNameSp2);
    m_naming.ReNameSp2 = sReNameSp2;
    m_naming.ReNameType = iReNameType;
    if (iReNameType != 0 && iReNameType != 1) {
        wizardpage::settingFailed(QStringLiteral("下标越界"));
        return;
    }
    m_optReNameType[iReNameType]->setChecked(true);
    // Called directly because setChecked on an option already ticked emits no toggled.
    optionClicked(iReNameType);
    // The format is only stored here; InitWizard later puts it in the box or selects it in the
    // list.
    m_naming.ReNameFormatString = sReNameFormatString;
}
