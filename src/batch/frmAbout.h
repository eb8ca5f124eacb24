#pragma once
// The about box: the version and one button that closes it.
#include <QDialog>

class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

private:
    QPushButton* m_cmdOK = nullptr;
};
