/*
 * Runs the export wizard: the constructor stacks five pages in one grid cell, adds the step
 * buttons and an auto-run timer, and loads saved settings into pages 1 to 4. RefreshWizardControl
 * shows the page of m_currentStep and sets which buttons work, while the Next and Back handlers
 * move m_currentStep and m_previousStep. Finish jumps to step 5 and runs the checks of pages 3 and
 * 4 itself. exportCall snapshots the settings as the pages show them and hands them to page 5, and
 * the settings are written back only after an export returns true.
 */
#include "export/frmCommitDocumentWizard.h"

#include "export/CommitSettings.h"
#include "export/ucCommitDocumentWizard1.h"
#include "export/ucCommitDocumentWizard2.h"
#include "export/ucCommitDocumentWizard3.h"
#include "export/ucCommitDocumentWizard4.h"
#include "export/ucCommitDocumentWizard5.h"
#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "ui/CommandTrap.h"
#include "ui/NamedChild.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using platform::Icon;

frmCommitDocumentWizard::frmCommitDocumentWizard(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCommitDocumentWizard"));
    setWindowTitle(QStringLiteral("导出档案包"));

    auto* layout = new QVBoxLayout(this);
    auto* stack = new QGridLayout;
    m_ucCommitDocumentWizard11 = new ucCommitDocumentWizard1(this);
    m_ucCommitDocumentWizard21 = new ucCommitDocumentWizard2(this);
    m_ucCommitDocumentWizard31 = new ucCommitDocumentWizard3(this);
    m_ucCommitDocumentWizard41 = new ucCommitDocumentWizard4(this);
    m_ucCommitDocumentWizard51 = new ucCommitDocumentWizard5(this);
    const QList<QWidget*> pages = { m_ucCommitDocumentWizard11, m_ucCommitDocumentWizard21,
        m_ucCommitDocumentWizard31, m_ucCommitDocumentWizard41, m_ucCommitDocumentWizard51 };
    for (int i = 0; i < pages.size(); ++i) {
        // Names follow (i + 1) * 10 + 1: the third page, i = 2, becomes ucCommitDocumentWizard31.
        pages[i]->setObjectName(QStringLiteral("ucCommitDocumentWizard%1").arg((i + 1) * 10 + 1));
        // Each page takes the wizard's whole width above the buttons.
        stack->addWidget(pages[i], 0, 0);
    }
    // The pages are stacked and only one shows at a time: the stack holds
    // room for the largest, so that no page is squeezed when it shows.
    QSize largest;
    // expandedTo keeps the larger value per side: hints of 400x300 and 500x250 give 500x300.
    for (QWidget* page : pages)
        largest = largest.expandedTo(page->sizeHint());
    stack->setColumnMinimumWidth(0, largest.width());
    stack->setRowMinimumHeight(0, largest.height());
    // Stretch 1 gives the stack any spare height, so the separator and button row stay at the
    // bottom.
    layout->addLayout(stack, 1);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_cmdPre = ui::plainButton(QStringLiteral("< 上一步  "), QStringLiteral("cmdPre"), this);
    m_cmdNext = ui::plainButton(QStringLiteral("下一步 >"), QStringLiteral("cmdNext"), this);
    m_cmdFinish = ui::plainButton(QStringLiteral("直接导出"), QStringLiteral("cmdFinish"), this);
    m_cmdCancle = ui::plainButton(QStringLiteral("取消"), QStringLiteral("cmdCancle"), this);
    for (QPushButton* b : { m_cmdPre, m_cmdNext, m_cmdFinish, m_cmdCancle })
        row->addWidget(b);
    layout->addLayout(row);
    connect(m_cmdPre, &QPushButton::clicked, this, &frmCommitDocumentWizard::cmdPre_Click);
    connect(m_cmdNext, &QPushButton::clicked, this, &frmCommitDocumentWizard::cmdNext_Click);
    connect(m_cmdFinish, &QPushButton::clicked, this, &frmCommitDocumentWizard::cmdFinish_Click);
    connect(m_cmdCancle, &QPushButton::clicked, this, &frmCommitDocumentWizard::cmdCancle_Click);

    m_timerAutoRun = new QTimer(this);
    m_timerAutoRun->setObjectName(QStringLiteral("TimerAutoRun"));
    m_timerAutoRun->setInterval(10);
    // The timer is stopped before Finish runs, so one start gives one export attempt.
    connect(m_timerAutoRun, &QTimer::timeout, this, [this]() {
        m_timerAutoRun->stop();
        cmdFinish_Click();
    });

    // Pages get their saved values before the first refresh, so page 1 shows the saved format from
    // the start.
    LoadCommitSetting();
    m_currentStep = 1;
    RefreshWizardControl();
    adjustSize();
    // Never smaller than 620x460: a hint of 580x500 gives a fixed 620x500.
    setFixedSize(sizeHint().expandedTo(QSize(620, 460)));
}

frmCommitDocumentWizard::~frmCommitDocumentWizard() = default;

void frmCommitDocumentWizard::RunCommitBatch()
{
    // The timer can only fire once exec has started the dialog's event loop, so the export runs
    // with the wizard shown; the settings are read again before that.
    m_timerAutoRun->start();
    LoadCommitSetting();
    exec();
}

void frmCommitDocumentWizard::LoadCommitSetting()
{
    m_settingsFile = mdlFolderAndFile::AddBackslash(platform::appFolder()) + QStringLiteral("data.ini");
    // Each page takes its values as soon as they are read.
    CommitSettings s;
    // The lambda reads s by reference, so each case hands its page the fields of the group just
    // reported; page 5 takes no saved values.
    s.load(m_settingsFile, [&](CommitSettings::Group group) {
        switch (group) {
        case CommitSettings::Group::Format:
            m_ucCommitDocumentWizard11->SettingVariable(s.SaveFileType);
            break;
        case CommitSettings::Group::FileMode:
            m_ucCommitDocumentWizard21->SettingVariable(s.SaveType, s.CompressionType, s.CompressionRatios);
            break;
        case CommitSettings::Group::Naming:
            m_ucCommitDocumentWizard31->SettingVariable(
                s.ReNameType, s.ReNameFormat, s.ReNameSp1, s.ReNameSp2);
            break;
        case CommitSettings::Group::Folder:
            m_ucCommitDocumentWizard41->SettingVariable(s.SubFolderType, s.SavePath, s.IsCreateBatchName);
            break;
        }
    });
}

// A fresh CommitSettings filled from the pages' current fields, with page 3's naming read through
// its getters; nothing is read from the file.
CommitSettings frmCommitDocumentWizard::shownSettings() const
{
    CommitSettings s;
    s.SaveFileType = m_ucCommitDocumentWizard11->SaveFileType;
    s.SaveType = m_ucCommitDocumentWizard21->SaveType;
    s.CompressionType = m_ucCommitDocumentWizard21->CompressionType;
    s.CompressionRatios = m_ucCommitDocumentWizard21->CompressionRatios;
    s.ReNameType = m_ucCommitDocumentWizard31->ReNameType();
    s.ReNameFormat = m_ucCommitDocumentWizard31->ReNameFormatString();
    s.ReNameSp1 = m_ucCommitDocumentWizard31->ReNameSp1();
    s.ReNameSp2 = m_ucCommitDocumentWizard31->ReNameSp2();
    s.SubFolderType = m_ucCommitDocumentWizard41->SubFolderType;
    s.SavePath = m_ucCommitDocumentWizard41->SavePath;
    s.IsCreateBatchName = m_ucCommitDocumentWizard41->IsCreateBatchName;
    return s;
}

void frmCommitDocumentWizard::SaveCommitSetting()
{
    shownSettings().save(m_settingsFile);
}

void frmCommitDocumentWizard::RefreshWizardControl()
{
    const QList<QWidget*> pages = { m_ucCommitDocumentWizard11, m_ucCommitDocumentWizard21,
        m_ucCommitDocumentWizard31, m_ucCommitDocumentWizard41, m_ucCommitDocumentWizard51 };
    // Every step starts from all pages hidden, Back and Next off and Cancel on; each case then
    // turns on only what its step allows.
    for (QWidget* p : pages)
        p->hide();
    m_cmdPre->setEnabled(false);
    m_cmdNext->setEnabled(false);
    m_cmdCancle->setEnabled(true);
    m_cmdNext->setText(QStringLiteral("下一步 >"));
    switch (m_currentStep) {
    case 1:
        m_cmdNext->setEnabled(true);
        break;
    case 2:
        // Page 2 is prepared for the format ticked on page 1 each time step 2 is shown, so a
        // change to JPG there takes effect.
        m_ucCommitDocumentWizard21->InitWizard(m_ucCommitDocumentWizard11->SaveFileType);
        m_cmdPre->setEnabled(true);
        m_cmdNext->setEnabled(true);
        break;
    case 3:
        // Page 3's name list depends on the documents and on page 2's save type, so it is rebuilt
        // on each visit.
        m_ucCommitDocumentWizard31->InitWizard(aryDocs, m_ucCommitDocumentWizard21->SaveType);
        m_cmdPre->setEnabled(true);
        m_cmdNext->setEnabled(true);
        break;
    case 4:
        m_cmdPre->setEnabled(true);
        m_cmdNext->setEnabled(true);
        break;
    case 5:
        // At step 5 Next reads "完 成" yet stays off, as do Back and Cancel.
        m_cmdNext->setText(QStringLiteral("完 成"));
        m_cmdCancle->setEnabled(false);
        break;
    default:
        return;
    }
    // Pages are indexed from zero: step 3 shows pages[2], page 3.
    pages[m_currentStep - 1]->show();
}

ui::CommandTrap frmCommitDocumentWizard::stepTrap(const QString& boxPrefix) const
{
    ui::CommandTrap trap(Icon::Critical, boxPrefix);
    trap.title = windowTitle();
    return trap;
}

void frmCommitDocumentWizard::cmdNext_Click()
{
    if (m_exporting)
        return;
    stepTrap(QStringLiteral("RefreshWizardControl Error-")).run([this] {
        platform::WaitCursor wait;
        switch (m_currentStep) {
        case 1:
        case 2:
            // Steps 1 and 2 need no check: the step just left becomes the one Back returns to.
            m_previousStep = m_currentStep;
            m_currentStep += 1;
            RefreshWizardControl();
            break;
        case 3: {
            QString message;
            // On a refusal page 3 shows the reason in its own label and the wizard stays on step
            // 3; message is not used here.
            if (!m_ucCommitDocumentWizard31->CheckRight(message))
                return;
            // Back from step 4 returns to this step 3, and m_previousStep then drops to 2.
            m_previousStep = 3;
            m_currentStep = 4;
            RefreshWizardControl();
            break;
        }
        case 4:
            if (!m_ucCommitDocumentWizard41->CheckRight())
                return;
            // Page 5 is shown before the export starts; on success the settings are saved and the
            // dialog closes as Accepted, otherwise it stays open on step 5.
            m_currentStep = 5;
            RefreshWizardControl();
            IsCommitSuccess = exportCall();
            if (IsCommitSuccess) {
                SaveCommitSetting();
                unload();
            }
            break;
        default:
            break;
        }
    });
}

void frmCommitDocumentWizard::cmdPre_Click()
{
    if (m_exporting)
        return;
    stepTrap(QStringLiteral("RefreshWizardControl Error-")).run([this] {
        // Back goes to m_previousStep and then lowers it by one: from step 3 with previous 2 the
        // wizard shows step 2 and previous becomes 1.
        m_currentStep = m_previousStep;
        RefreshWizardControl();
        m_previousStep -= 1;
    });
}

void frmCommitDocumentWizard::cmdFinish_Click()
{
    if (m_exporting)
        return;
    stepTrap(QStringLiteral("执行导出时出错！ Error-")).run([this] {
        platform::WaitCursor wait;
        // Finish jumps straight to step 5 and marks step 4 as the one before it, whichever page
        // was showing.
        m_previousStep = 4;
        m_currentStep = 5;
        RefreshWizardControl();
        // JPEG is one file per page, also with saved settings.
        m_ucCommitDocumentWizard21->InitWizard(m_ucCommitDocumentWizard11->SaveFileType);
        // Page 3 is rebuilt after page 2 is prepared, since it takes the save type page 2 may just
        // have forced.
        m_ucCommitDocumentWizard31->InitWizard(aryDocs, m_ucCommitDocumentWizard21->SaveType);
        QString message;
        // A refusal on page 3 or page 4 shows a box and returns without exporting or closing.
        if (!m_ucCommitDocumentWizard31->CheckRight(message)) {
            platform::prompts().message(Icon::Critical, QStringLiteral("提醒"),
                QStringLiteral("参数设置有误，因此不能导出 :") + message);
            return;
        }
        if (!m_ucCommitDocumentWizard41->CheckRight()) {
            platform::prompts().message(Icon::Critical, QStringLiteral("提醒"),
                QStringLiteral("‘导出档案包的目录保存方式’的参数设置有误，因此不能导出！"));
            return;
        }
        // Unlike Next, Finish closes after any export attempt; unload turns a failure into
        // Rejected, and only a success saves the settings.
        IsCommitSuccess = exportCall();
        if (IsCommitSuccess)
            SaveCommitSetting();
        unload();
    });
}

void frmCommitDocumentWizard::cmdCancle_Click()
{
    if (m_exporting)
        return;
    unload();
}

bool frmCommitDocumentWizard::exportCall()
{
    const CommitSettings settings = shownSettings();
    m_exporting = true;
    m_cmdFinish->setEnabled(false);
    // Done's destructor clears m_exporting and turns Finish back on when exportCall leaves,
    // whether CommitDocument returns or throws.
    struct Done {
        frmCommitDocumentWizard* w;
        ~Done()
        {
            w->m_exporting = false;
            w->m_cmdFinish->setEnabled(true);
        }
    } done { this };
    return m_ucCommitDocumentWizard51->CommitDocument(
        aryDocs, settings, m_ucCommitDocumentWizard31->NewDocumentNames());
}

void frmCommitDocumentWizard::unload()
{
    // done ends the modal loop with Accepted only if the last export returned true; a cancel
    // before any export gives Rejected.
    done(IsCommitSuccess ? QDialog::Accepted : QDialog::Rejected);
}

void frmCommitDocumentWizard::reject()
{
    // Esc reaches reject; during an export it is ignored, so the dialog cannot close under the
    // running export.
    if (m_exporting)
        return;
    QDialog::reject();
}

void frmCommitDocumentWizard::closeEvent(QCloseEvent* e)
{
    if (m_exporting) {
        // Ignoring the event keeps the window open when its close box is used during an export.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
