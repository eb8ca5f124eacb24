#pragma once
// The modal-window waits of the running test (see OnNextModal.h), kept here so
// that TestEnv can fail a test that waited for a window that never came,
// without linking Qt Widgets.
#include <QString>

class QTimer;

namespace testenv {

void addPendingModal(QTimer* wait, const QString& what);
void removePendingModal(QTimer* wait);
// Fails the running test once for each wait still pending and stops them, so
// that none acts in a later test.
void failPendingModals();

} // namespace testenv
