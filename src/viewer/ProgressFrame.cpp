/*
 * Builds the hidden progress frame: a group box holding a caption label, the i/n count and the
 * bar, which takes the spare width. begin sets the bar's range, then raises and shows the frame;
 * step writes the count and bar value and pumps messages; end hides the frame.
 */
#include "viewer/ProgressFrame.h"

#include "platform/MessagePump.h"
#include "platform/Twips.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace viewer {

ProgressFrame::ProgressFrame(QWidget* parent)
    : QFrame(parent)
    , m_value(new QLabel(QStringLiteral("1/1"), this))
    , m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frameProccess"));
    // The geometry is given in twips; at 15 per pixel the frame sits at (56, 104) and is 537 by 89
    // pixels.
    setGeometry(platform::twipsToWholePixels(840), platform::twipsToWholePixels(1560),
        platform::twipsToWholePixels(8055), platform::twipsToWholePixels(1335));
    setAutoFillBackground(true);
    auto* box = new QGroupBox(QStringLiteral("批量保存进度"), this);
    box->setObjectName(QStringLiteral("frameProccessCaption"));
    auto* label = new QLabel(QStringLiteral("处理进度："), box);
    label->setObjectName(QStringLiteral("Label1"));
    m_value->setObjectName(QStringLiteral("lblProValue"));
    m_bar->setObjectName(QStringLiteral("ProBar"));
    m_bar->setTextVisible(false);
    auto* row = new QHBoxLayout(box);
    row->addWidget(label);
    row->addWidget(m_value);
    row->addWidget(m_bar, 1);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    hide();
}

void ProgressFrame::begin(int n)
{
    m_bar->setMinimum(0);
    m_bar->setMaximum(n);
    // Raising puts the frame above sibling widgets that would otherwise cover it during the run.
    raise();
    show();
}

void ProgressFrame::step(int i)
{
    // n is read back from the bar's maximum, so step(3) after begin(10) shows "3/10".
    m_value->setText(QStringLiteral("%1/%2").arg(i).arg(m_bar->maximum()));
    m_bar->setValue(i);
    // The run lets pending window messages through (its input is dropped
    // meanwhile): the whole frame is painted, and so is what a dialog that
    // closed before the run covered.
    platform::pumpMessages();
}

void ProgressFrame::end()
{
    hide();
}

} // namespace viewer
