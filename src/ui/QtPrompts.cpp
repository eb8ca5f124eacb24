#include "ui/QtPrompts.h"

#include "platform/AppFolder.h"
#include "platform/MessagePump.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace ui {

namespace {

QMessageBox::Icon boxIcon(platform::Icon icon)
{
    switch (icon) {
    case platform::Icon::Information:
        return QMessageBox::Information;
    case platform::Icon::Exclamation:
        return QMessageBox::Warning;
    case platform::Icon::Critical:
        return QMessageBox::Critical;
    case platform::Icon::Question:
        return QMessageBox::Question;
    case platform::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    const char16_t* text;
    platform::Answer answer;
};

constexpr ButtonSpec kOk { QMessageBox::Ok, u"确定", platform::Answer::Ok };
constexpr ButtonSpec kCancel { QMessageBox::Cancel, u"取消", platform::Answer::Cancel };
constexpr ButtonSpec kYes { QMessageBox::Yes, u"是", platform::Answer::Yes };
constexpr ButtonSpec kNo { QMessageBox::No, u"否", platform::Answer::No };

// The buttons of a box in their order; the first is the default, the last
// answers Esc and the close box.
std::vector<ButtonSpec> buttonSpecs(platform::Buttons buttons)
{
    switch (buttons) {
    case platform::Buttons::OkCancel:
        return { kOk, kCancel };
    case platform::Buttons::YesNo:
        return { kYes, kNo };
    case platform::Buttons::YesNoCancel:
        return { kYes, kNo, kCancel };
    case platform::Buttons::Ok:
        break;
    }
    return { kOk };
}

// While a box or picker is up the operator needs the normal pointer, even
// when a command keeps the hourglass over its window.
class ArrowWhileAsking {
public:
    ArrowWhileAsking()
        : m_pushed(QApplication::overrideCursor() != nullptr)
    {
        if (m_pushed)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking()
    {
        if (m_pushed)
            QApplication::restoreOverrideCursor();
    }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    bool m_pushed;
};

void setChineseLabels(QFileDialog& dlg, const QString& accept)
{
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围:"));
    dlg.setLabelText(QFileDialog::FileName, QStringLiteral("文件名:"));
    dlg.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型:"));
    dlg.setLabelText(QFileDialog::Accept, accept);
    dlg.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
}

} // namespace

QWidget* QtPrompts::ownerWindow()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

platform::Answer QtPrompts::message(
    platform::Icon icon, const QString& title, const QString& text, platform::Buttons buttons)
{
    QMessageBox box(ownerWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(boxIcon(icon));
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    const std::vector<ButtonSpec> specs = buttonSpecs(buttons);
    QMessageBox::StandardButtons all;
    for (const ButtonSpec& s : specs)
        all |= s.button;
    box.setStandardButtons(all);
    for (const ButtonSpec& s : specs)
        box.button(s.button)->setText(QString::fromUtf16(s.text));
    box.setDefaultButton(specs.front().button);
    box.setEscapeButton(specs.back().button);

    // Asked inside a command, the box takes its answer (and only what is
    // done once it is up).
    platform::BusyPause answer;
    ArrowWhileAsking arrow;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const ButtonSpec& s : specs)
        if (clicked == box.button(s.button))
            return s.answer;
    return specs.back().answer;
}

QString QtPrompts::browseForFolder(const QString& title)
{
    QFileDialog dlg(ownerWindow(), title, QDir::homePath());
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    setChineseLabels(dlg, QStringLiteral("确定"));
    // Asked inside a command, the box takes its answer (and only what is
    // done once it is up).
    platform::BusyPause answer;
    ArrowWhileAsking arrow;
    if (dlg.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dlg.selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen.front());
}

QStringList QtPrompts::openFiles(
    const QString& title, const QString& filter, const QString& startDir, bool multiSelect)
{
    QFileDialog dlg(ownerWindow(), title, startDir.isEmpty() ? platform::appFolder() : startDir);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // A single pick accepts a typed name of a file that does not exist yet;
    // the caller decides what to do with it.
    dlg.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    setChineseLabels(dlg, QStringLiteral("打开"));
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
    const QStringList filters = nameFilters(filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        dlg.selectNameFilter(filters.front());
    }
    // Asked inside a command, the box takes its answer (and only what is
    // done once it is up).
    platform::BusyPause answer;
    ArrowWhileAsking arrow;
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles();
}

QStringList QtPrompts::nameFilters(const QString& filter)
{
    if (filter.contains(QLatin1String(";;")) || !filter.contains(QLatin1Char('|')))
        return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

bool QtPrompts::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

void QtPrompts::beep()
{
    QApplication::beep();
}

void QtPrompts::setWaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace ui
