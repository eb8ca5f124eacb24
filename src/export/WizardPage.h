#pragma once
// What the export wizard's pages share: the header band, the red refusal
// label and the box of a saved value a page cannot take.
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace wizardpage {

// A white band with a bold title and a one-line description, then a
// separator line. Adds the band and the line to the top of layout (the page's own layout).
void addHeader(QWidget* page, QVBoxLayout* layout, const QString& title, const QString& description);

// The label lblError: red text, empty until a check refuses.
QLabel* errorLabel(QWidget* page);

// "初始化导出档案包参数出错! Error-" and the description: OK, no icon,
// under the application title.
void settingFailed(const QString& description);

} // namespace wizardpage
