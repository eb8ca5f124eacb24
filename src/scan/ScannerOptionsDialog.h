#pragma once
// Our own dialog of the scanner's main settings (source, mode, resolution),
// shown before the first page when "显示扫描设置界面" is ticked. Every change
// goes to the device at once and the dialog reads the settings back, since
// one setting can change what the others offer (a mode, the resolutions).
// "确定" scans with the settings shown; "取消" or closing the window cancels
// the scan.
#include "scanner/PageSource.h"

#include <QDialog>

class QFormLayout;
class QPushButton;

class ScannerOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScannerOptionsDialog(scanner::PageSource& source, QWidget* parent = nullptr);

    // The page source's options-dialog hook: a fresh modal dialog per scan.
    static scanner::PageSource::OptionsDialog hook(QWidget* owner);

private:
    void rebuild();
    void apply(const QString& name, const QString& value);

    scanner::PageSource& m_source;
    QFormLayout* m_form;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};
