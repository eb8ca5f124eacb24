/*
 * Swallows Esc so it never closes a page dialog; the title bar keeps only its title and close box.
 */
#include "viewer/PageDialogBase.h"

#include <QKeyEvent>

PageDialogBase::PageDialogBase(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
}

void PageDialogBase::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
