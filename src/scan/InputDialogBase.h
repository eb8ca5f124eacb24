#pragma once
// The layout that the document-number dialog and the one-line input dialog
// share: a prompt, a text box of at most 60 characters, "确定" (the default
// button) and "取消". Esc does nothing; closing by the frame counts as no
// answer. Subclasses decide what "确定" accepts.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class InputDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit InputDialogBase(QWidget* parent, Qt::WindowFlags flags);

protected:
    // Caption, prompt (the label sized to its text) and the box's text.
    void setTexts(const QString& caption, const QString& prompt, const QString& value);
    // The box's text without the blanks at both ends.
    QString typedText() const;
    // An exclamation box under the application title; the focus goes back to
    // the text box, emptied first when clearText is set.
    void refuse(const QString& text, bool clearText);
    void keyPressEvent(QKeyEvent* e) override;

    virtual void onOK() = 0;
    virtual void onCancel() = 0;

    QLabel* Label1;
    QLineEdit* txtInput;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};
