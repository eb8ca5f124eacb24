#include "ui/NamedChild.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

namespace {

// Enter on a focused button presses that button, as Space does. A button
// that is no auto-default passes Enter on to its dialog, whose default button
// would take it: "取消" with the focus would press "确定".
class EnterPressesTheFocusedButton : public QObject {
public:
    explicit EnterPressesTheFocusedButton(QPushButton* button)
        : QObject(button)
        , m_button(button)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_button || e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!m_button->isEnabled() || !m_button->hasFocus())
            return false;
        m_button->click();
        return true;
    }

private:
    QPushButton* m_button;
};

} // namespace

QPushButton* plainButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = namedChild<QPushButton>(text, name, parent);
    b->setAutoDefault(false);
    new EnterPressesTheFocusedButton(b);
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
