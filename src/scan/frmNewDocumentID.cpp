/*
 * Asks modally for a new archive number. onOK applies its tests in order, and only a text that
 * passes every one of them lands in sName.
 */
#include "scan/frmNewDocumentID.h"

#include "platform/NameRule.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"

#include <QLineEdit>

frmNewDocumentID::frmNewDocumentID(QWidget* parent)
    : InputDialogBase(
        parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmNewDocumentID"));
}

void frmNewDocumentID::InitForm(
    const QString& sCaption, const QString& sDesc, bool CheckValidName, bool CheckFileName)
{
    m_checkValidName = CheckValidName;
    m_checkFileName = CheckFileName;
    sName.clear();
    setTexts(sCaption, sDesc, DefaultName);
    // The proposed number is selected, so typing replaces it whole.
    txtInput->selectAll();
    exec();
}

void frmNewDocumentID::onOK()
{
    const QString text = typedText();
    // Unlike frmInput, this empty test depends on no flag.
    if (text.isEmpty()) {
        refuse(QStringLiteral("输入的值不能为空!"), false);
        return;
    }
    // The name rule instead of a trial file: the test touches no disk.
    if (m_checkFileName && !platform::isValidName(text)) {
        refuse(QStringLiteral("用户输入的字符串不合法!"), true);
        return;
    }
    // Checked last, so the document data file is looked up only for a text that passed the earlier
    // tests.
    if (mdlFolderAndFile::FileExist(mdlGlobal::GetDocumentDataFile(text))) {
        refuse(QStringLiteral("当前新档案号已存在，请重新输入!"), false);
        return;
    }
    sName = text;
    accept();
}

void frmNewDocumentID::onCancel()
{
    sName.clear();
    reject();
}
