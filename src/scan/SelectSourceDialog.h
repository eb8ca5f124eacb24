#pragma once
// The source dialog of "选择扫描仪": the scanners SANE found, by vendor and
// model, with the current one selected. The chosen row becomes the current
// source; cancelling changes nothing.
#include "scanner/PageSource.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class SelectSourceDialog : public QDialog {
    Q_OBJECT
public:
    SelectSourceDialog(const QList<scanner::DeviceInfo>& devices, int current, QWidget* parent = nullptr);

    // The row chosen, -1 when cancelled or when there was none to choose.
    int chosen() const { return m_chosen; }

    // Shows the dialog modally and returns chosen().
    static int choose(const QList<scanner::DeviceInfo>& devices, int current, QWidget* parent);

private:
    void accept() override;

    QListWidget* m_lstSources = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    int m_chosen = -1;
};
