/*
 * Builds the parts the export wizard's pages share: addHeader appends a white title band and a
 * sunken separator to a page's layout, errorLabel makes an empty red label, and settingFailed
 * shows a box for a saved value a page cannot take. The functions keep no state between calls.
 */
#include "export/WizardPage.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace wizardpage {

void addHeader(QWidget* page, QVBoxLayout* layout, const QString& title, const QString& description)
{
    auto* band = new QFrame(page);
    band->setObjectName(QStringLiteral("picHeader"));
    // Without auto-fill the band paints no background of its own, so the white Window colour set
    // next would not show.
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, Qt::white);
    band->setPalette(pal);
    auto* bandLayout = new QVBoxLayout(band);
    auto* lblTitle = new QLabel(title, band);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    auto* lblDescription = new QLabel(description, band);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    bandLayout->addWidget(lblTitle);
    bandLayout->addWidget(lblDescription);
    // Widgets are appended in call order, so the header sits at the top only when addHeader is
    // called before the page adds anything else.
    layout->addWidget(band);
    auto* line = new QFrame(page);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
}

QLabel* errorLabel(QWidget* page)
{
    auto* l = new QLabel(page);
    l->setObjectName(QStringLiteral("lblError"));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(pal);
    return l;
}

void settingFailed(const QString& description)
{
    platform::prompts().message(platform::Icon::None, platform::appTitle(),
        QStringLiteral("初始化导出档案包参数出错! Error-") + description);
}

} // namespace wizardpage
