#pragma once
// Asks for the name of a new batch and creates its folder under the working
// root. On success CreateSuccess is true and mdlGlobal::CurrentBatchPath names
// the batch folder; Cancel and the close box leave both untouched. Each use is
// a fresh instance shown modal over its caller.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class frmNewBatch : public QDialog {
    Q_OBJECT
public:
    explicit frmNewBatch(QWidget* parent = nullptr);

    // Set by the caller before the dialog is shown: the proposed name.
    QString DefaultName;
    // Read by the caller after the dialog has closed.
    bool CreateSuccess = false;

    // The click of "确定".
    void cmdOK_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The two failure boxes carry the application folder's path as title.
    void failed(const QString& text);
    void accepted(const QString& batchPath);

    QLineEdit* m_txtNewBatchName = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    bool m_loaded = false;
};
