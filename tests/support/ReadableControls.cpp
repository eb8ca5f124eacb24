/*
 * Decides whether a control of a shown window can be read whole. unreadable first scrolls every
 * enclosing scroll area so that the control's read part is in view. It then checks, in window
 * coordinates, that each parent holds that part and that no later visible sibling's read part lies
 * over it, and only then measures the text against the room the style gives it, by the kind of
 * control. unreadableControls looks the controls up by name, toolbar action names included, and
 * collects one "name: problem" per control; shownControlNames lists the names worth checking, and
 * showAt and commonWindowSizes set the sizes a window is checked at.
 */
#include "support/ReadableControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace testenv {

namespace {

// The name used in messages: the object name, or the class name when there is none.
QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString sizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The text needs `need` and has `room`: "" when it fits.
QString fits(const QString& what, QSize need, QSize room)
{
    // Both dimensions must fit; for example, a need of 120x18 in a room of 110x20 gives "the
    // caption needs 120x18 in 110x20".
    if (need.width() <= room.width() && need.height() <= room.height())
        return {};
    return what + QStringLiteral(" needs ") + sizeText(need) + QStringLiteral(" in ") + sizeText(room);
}

QSize textSize(const QWidget* w, const QString& text)
{
    // TextShowMnemonic, so that the "&" marking a shortcut is not measured as a character.
    return QFontMetrics(w->font()).size(Qt::TextShowMnemonic, text);
}

QString buttonText(QAbstractButton* b)
{
    if (b->text().isEmpty())
        return {};
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    // The style's content rectangle for this kind of button. Push buttons also carry the
    // auto-default flag, since it can change the room the style gives them.
    QStyle::SubElement part = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(b))
        part = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(b))
        part = QStyle::SE_RadioButtonContents;
    if (auto* p = qobject_cast<QPushButton*>(b)) {
        if (p->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
    }
    QRect room = b->style()->subElementRect(part, &opt, b);
    // A push button's icon shares the content rectangle with the caption, so the icon's width and
    // 4 more pixels are taken off; for example, contents 100 wide with a 16-pixel icon leave 80.
    if (!b->icon().isNull() && part == QStyle::SE_PushButtonContents)
        room.setWidth(room.width() - b->iconSize().width() - 4);
    return fits(QStringLiteral("the caption"), textSize(b, b->text()), room.size());
}

// The part of a label that holds its text, as QLabel lays it out: inside
// its frame and margin and, for a label with a frame and no indent of its
// own, indented by half the width of an "x" (less the margin) on the side
// the text is aligned to.
QRect labelTextRoom(const QLabel* l)
{
    // For example, a framed label with margin 2, no indent of its own and an "x" 8 pixels wide
    // gets 8/2 - 2 = 2 pixels taken from its aligned side.
    const int margin = l->margin();
    QRect room = l->contentsRect().marginsRemoved(QMargins(margin, margin, margin, margin));
    int indent = l->indent();
    if (indent < 0 && l->frameWidth() > 0)
        indent = QFontMetrics(l->font()).horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    // A zero or negative indent leaves the room as it is; that includes a frameless label left at
    // the default indent of -1.
    if (indent <= 0)
        return room;
    // visualAlignment mirrors left and right for a right-to-left layout, so the indent comes off
    // the side the text is drawn against.
    const Qt::Alignment align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    if (align & Qt::AlignLeft)
        room.setLeft(room.left() + indent);
    if (align & Qt::AlignRight)
        room.setRight(room.right() - indent);
    if (align & Qt::AlignTop)
        room.setTop(room.top() + indent);
    if (align & Qt::AlignBottom)
        room.setBottom(room.bottom() - indent);
    return room;
}

QString labelText(QLabel* l)
{
    if (l->text().isEmpty())
        return {};
    const QRect room = labelTextRoom(l);
    const QFontMetrics fm(l->font());
    if (l->wordWrap()) {
        // The text is wrapped at the room's width inside a rectangle 1 << 20 pixels high, so
        // height never limits the wrap; the height it needs is then compared with the room's
        // height.
        const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, l->text());
        return fits(QStringLiteral("the wrapped text"), QSize(need.width(), need.height()), room.size());
    }
    return fits(QStringLiteral("the text"), textSize(l, l->text()), room.size());
}

QRect groupTitleRect(QGroupBox* g)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    // The option is filled only as far as subControlRect needs to place the label: title,
    // alignment, flatness and a one-pixel line.
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
}

QString groupTitle(QGroupBox* g)
{
    if (g->title().isEmpty())
        return {};
    const QRect title = groupTitleRect(g);
    // A title fits when its whole rectangle lies inside the box; otherwise its size is reported
    // against the box's whole size.
    if (g->rect().contains(title))
        return {};
    return QStringLiteral("the title needs ") + sizeText(title.size()) + QStringLiteral(" in ")
        + sizeText(g->size());
}

// What of the control must be in view and free: a group box's title (the
// box itself may be higher than a scrolled panel), the text of a label, the
// box and caption of a check box or option, otherwise the whole control.
QRect readPart(QWidget* w)
{
    // The title clipped to the box, so a box taller than a scrolled viewport is judged by its
    // title alone.
    if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty())
        return groupTitleRect(g).intersected(g->rect());
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && !l->wordWrap()) {
        const QRect room = labelTextRoom(l);
        // The text size is capped at the room and aligned within it, so the read part of an
        // over-long text still lies inside the label; labelText judges the length. Word-wrapped
        // labels fall through to the whole control.
        const QRect text = QStyle::alignedRect(
            l->layoutDirection(), l->alignment(), textSize(l, l->text()).boundedTo(room.size()), room);
        return text;
    }
    // SE_CustomBase marks "no click part". Only check boxes and radio buttons use their click
    // rectangle, clipped to the control.
    QStyle::SubElement click = QStyle::SE_CustomBase;
    if (qobject_cast<QCheckBox*>(w))
        click = QStyle::SE_CheckBoxClickRect;
    else if (qobject_cast<QRadioButton*>(w))
        click = QStyle::SE_RadioButtonClickRect;
    if (click != QStyle::SE_CustomBase) {
        auto* b = static_cast<QAbstractButton*>(w);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        return b->style()->subElementRect(click, &opt, b).intersected(b->rect());
    }
    return w->rect();
}

QString lineEditText(QLineEdit* e)
{
    // A box lower than its minimum size hint is reported by height alone, for example "the box is
    // 18 high of 24", and its text is not measured.
    if (e->height() < e->minimumSizeHint().height())
        return QStringLiteral("the box is ") + QString::number(e->height()) + QStringLiteral(" high of ")
            + QString::number(e->minimumSizeHint().height());
    const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
    // Qt keeps two pixels on either side of a line edit's text.
    const QRect room
        = e->rect().marginsRemoved(e->textMargins()).adjusted(frame + 2, frame, -frame - 2, -frame);
    // Only the width is compared; a needed height of 0 always fits, since the height was already
    // checked above.
    return fits(QStringLiteral("the text"), QSize(textSize(e, e->text()).width(), 0), room.size());
}

QString comboText(QComboBox* c)
{
    if (c->height() < c->minimumSizeHint().height())
        return QStringLiteral("the box is ") + QString::number(c->height()) + QStringLiteral(" high of ")
            + QString::number(c->minimumSizeHint().height());
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.currentText = c->currentText();
    opt.subControls = QStyle::SC_All;
    // The room is the style's edit field, which leaves out the drop-down arrow.
    const QRect field
        = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    return fits(QStringLiteral("the text"), QSize(textSize(c, c->currentText()).width(), 0), field.size());
}

QString plainText(QPlainTextEdit* t)
{
    // Any scroll range, vertical or horizontal, means that part of the text is out of view; it is
    // reported with the viewport's size.
    if (t->verticalScrollBar()->maximum() > 0 || t->horizontalScrollBar()->maximum() > 0)
        return QStringLiteral("the text scrolls in ") + sizeText(t->viewport()->size());
    return {};
}

QString toolButtonText(QToolButton* b)
{
    // A tool button is judged whole: its size hint against its actual size.
    return fits(QStringLiteral("the button"), b->sizeHint(), b->size());
}

QString tabText(QTabBar* bar)
{
    for (int i = 0; i < bar->count(); ++i) {
        // Each tab's text plus 8 pixels must fit its tab's rectangle; the first tab that does not
        // is reported.
        const QString f = fits(QStringLiteral("the tab ") + bar->tabText(i),
            textSize(bar, bar->tabText(i)) + QSize(8, 0), bar->tabRect(i).size());
        if (!f.isEmpty())
            return f;
    }
    return {};
}

QString textProblem(QWidget* w)
{
    // Tool buttons are matched before QAbstractButton, which they also are, so they are not
    // measured as push buttons.
    if (auto* b = qobject_cast<QToolButton*>(w))
        return toolButtonText(b);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return buttonText(b);
    if (auto* l = qobject_cast<QLabel*>(w))
        return labelText(l);
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return groupTitle(g);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return lineEditText(e);
    if (auto* c = qobject_cast<QComboBox*>(w))
        return comboText(c);
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return plainText(t);
    if (auto* bar = qobject_cast<QTabBar*>(w))
        return tabText(bar);
    return {};
}

QRect inWindow(const QWidget* w, const QRect& part)
{
    // Shifts the part by the position of the widget's origin within its window.
    return part.translated(w->mapTo(w->window(), QPoint(0, 0)));
}

// A parent that does not hold the part whole, or a sibling (of the control
// or of one of its parents) that lies over it.
QString coverProblem(QWidget* w, const QRect& part)
{
    const QRect r = inWindow(w, part);
    // Climbs from the control to its window: at each level the parent must hold the part whole,
    // and then the siblings of that level are checked.
    for (QWidget* x = w; x && !x->isWindow(); x = x->parentWidget()) {
        QWidget* p = x->parentWidget();
        if (!inWindow(p, p->rect()).contains(r))
            return QStringLiteral("cut by ") + nameOf(p);
        const QRect inParent = part.translated(w->mapTo(p, QPoint(0, 0)));
        const QObjectList& siblings = p->children();
        // Only the siblings after x in the child list are checked, because Qt paints later
        // children over earlier ones.
        for (qsizetype i = siblings.indexOf(x) + 1; i < siblings.size(); ++i) {
            auto* s = qobject_cast<QWidget*>(siblings[i]);
            if (!s || s->isWindow() || !s->isVisible())
                continue;
            // A sibling covers what it draws: a control its own read part.
            const QRect cover = readPart(s).translated(s->pos());
            if (cover.intersects(inParent))
                return QStringLiteral("under ") + nameOf(s);
        }
    }
    return {};
}

QWidget* controlNamed(QWidget* root, const QString& name)
{
    // A widget with that object name anywhere under root comes first; only without one are toolbar
    // actions tried, root itself included when it is a toolbar.
    if (QWidget* w = root->findChild<QWidget*>(name))
        return w;
    QList<QToolBar*> bars = root->findChildren<QToolBar*>();
    if (auto* self = qobject_cast<QToolBar*>(root))
        bars.prepend(self);
    for (QToolBar* bar : bars) {
        for (QAction* a : bar->actions()) {
            if (a->objectName() == name)
                return bar->widgetForAction(a);
        }
    }
    return nullptr;
}

} // namespace

QString unreadable(QWidget* control)
{
    if (!control->isVisible())
        return QStringLiteral("not shown");
    const QRect part = readPart(control);
    // Every enclosing scroll area, innermost first, is scrolled to the part's centre with margins
    // of half its size plus one, so the whole part comes into view where it can.
    for (QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (area && area->widget()) {
            const QPoint centre = control->mapTo(area->widget(), part.center());
            area->ensureVisible(centre.x(), centre.y(), part.width() / 2 + 1, part.height() / 2 + 1);
        }
    }
    // Covering is checked before text, so at most one problem is reported for a control.
    const QString covered = coverProblem(control, part);
    if (!covered.isEmpty())
        return covered;
    return textProblem(control);
}

std::vector<std::string> unreadableControls(QWidget* root, const QStringList& names)
{
    std::vector<std::string> problems;
    for (const QString& name : names) {
        QWidget* w = controlNamed(root, name);
        // An unknown name is reported as "missing"; controls that read whole add nothing, so an
        // empty result means every named control reads.
        const QString problem = w ? unreadable(w) : QStringLiteral("missing");
        if (!problem.isEmpty())
            problems.push_back((name + QStringLiteral(": ") + problem).toStdString());
    }
    return problems;
}

QStringList shownControlNames(QWidget* root)
{
    QStringList names;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)
            || qobject_cast<QGroupBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTabBar*>(w);
        // The boxes' own parts (the line edit of an editable list) come with
        // their box.
        const bool part = qobject_cast<QComboBox*>(w->parentWidget()) != nullptr;
        // Unnamed controls could not be looked up again by name, and names starting "qt_" are left
        // out.
        if (control && !part && !w->objectName().isEmpty() && w->isVisibleTo(root)
            && !w->objectName().startsWith(QLatin1String("qt_")))
            names << w->objectName();
    }
    return names;
}

std::vector<WindowSize> commonWindowSizes()
{
    // The empty size of "OwnSize" makes showAt keep the window's own size.
    return { { "OwnSize", QSize() }, { "Window1366x740", QSize(1366, 740) },
        { "Window1440x800", QSize(1440, 800) } };
}

void PrintTo(const WindowSize& row, std::ostream* os)
{
    *os << row.name;
}

void showAt(QWidget* window, QSize size)
{
    // Clears any maximised, minimised or full-screen state, so that the size set next takes
    // effect.
    window->setWindowState(Qt::WindowNoState);
    if (!size.isEmpty())
        window->resize(size);
    window->show();
    QApplication::processEvents();
    // A second pass handles the events posted while the first one ran.
    QApplication::processEvents();
}

} // namespace testenv
