/*
 * Sets up the about box as a fixed-size dialog with no minimize or maximize buttons: a version
 * label, a sunken separator and the OK button, pushed right by a stretch, stacked vertically with
 * space between label and line. The button accepts the dialog, and the box is centred on the
 * primary screen once its size is fixed.
 */
#include "batch/frmAbout.h"

#include "platform/Twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于 【Pindrel】Tessaroll"));
    setFixedSize(platform::twipsToPixels(6000), platform::twipsToPixels(2205));

    auto* version = new QLabel(QStringLiteral("版本：Ver6.0"), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_cmdOK = new QPushButton(QStringLiteral("确定"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Default and cancel button at once: Enter and Esc both close the box.
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(version);
    layout->addStretch();
    layout->addWidget(line);
    layout->addLayout(buttons);

    // The size is fixed before this, so rect() already has its final size; with no primary screen
    // the box stays where Qt places it.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}
