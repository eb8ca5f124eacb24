/*
 * Collects one line of text in a modal dialog. InitForm or InitFormForValue stores which tests
 * apply, fills the texts, centres the window and blocks in exec(). onOK then either refuses and
 * leaves the dialog open, or stores the text in sName and closes.
 */
#include "scan/frmInput.h"

#include "platform/NameRule.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

frmInput::frmInput(QWidget* parent)
    : InputDialogBase(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmInput"));
}

void frmInput::InitForm(const QString& sCaption, const QString& sDesc, bool CheckValidName,
    bool CheckFileName, bool bCheckEmptyString)
{
    InitFormForValue(sCaption, sDesc, QString(), CheckValidName, CheckFileName, bCheckEmptyString);
}

void frmInput::InitFormForValue(const QString& sCaption, const QString& sDesc, const QString& SValue,
    bool CheckValidName, bool CheckFileName, bool bCheckEmptyString)
{
    m_checkValidName = CheckValidName;
    m_checkFileName = CheckFileName;
    m_checkEmpty = bCheckEmptyString;
    // Cleared before showing, so a dialog closed without "确定" leaves sName empty.
    sName.clear();
    setTexts(sCaption, sDesc, SValue);
    // Centred on the primary screen's usable area; with no screen the window keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    exec();
}

void frmInput::onOK()
{
    const QString text = typedText();
    // The empty test comes first, so an empty text gets that message even when the name rule is
    // also requested.
    if (m_checkEmpty && text.isEmpty()) {
        refuse(QStringLiteral("输入的值不能为空!"), false);
        return;
    }
    // The name rule instead of a trial file: the test touches no disk.
    if (m_checkFileName && !platform::isValidName(text)) {
        refuse(QStringLiteral("用户输入的字符串不合法!"), true);
        return;
    }
    sName = text;
    IsCancel = false;
    accept();
}

void frmInput::onCancel()
{
    sName.clear();
    IsCancel = true;
    reject();
}
