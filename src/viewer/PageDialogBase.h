#pragma once
// The base of the page-operation dialogs: a modal dialog without a cancel
// button, so Esc does nothing; the close box closes it without running any
// of its button code, which leaves its success flag false.
#include <QDialog>

class PageDialogBase : public QDialog {
    Q_OBJECT
public:
    PageDialogBase(QWidget* parent, Qt::WindowFlags flags);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
