#include "ui/NamedChild.h"

#include <QPushButton>

namespace ui {

QPushButton* plainButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = namedChild<QPushButton>(text, name, parent);
    b->setAutoDefault(false);
    return b;
}

QPushButton* okButton(QWidget* parent)
{
    auto* b = namedChild<QPushButton>(QStringLiteral("确定"), QStringLiteral("cmdOK"), parent);
    b->setDefault(true);
    return b;
}

QPushButton* cancelButton(QWidget* parent)
{
    return plainButton(QStringLiteral("取消"), QStringLiteral("cmdCancel"), parent);
}

} // namespace ui
