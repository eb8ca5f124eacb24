#pragma once
// The modal-window waits of the running test (see OnNextModal.h), kept here so
// that TestEnv can fail a test that waited for a window that never came. No
// GoogleTest and no Qt Widgets here: benchmarks drive dialogs with the same
// helper.
#include <QString>

class QTimer;

namespace testenv {

void addPendingModal(QTimer* wait, const QString& what);
void removePendingModal(QTimer* wait);
// Reports each wait still pending as a failure and stops them, so that none
// acts later (in a later test).
void failPendingModals();

// How a failed wait is told: the test mains make it a test failure; until
// then (a benchmark) it is printed and the process ends, as a wait that
// cannot succeed must not leave the run hanging.
using ModalFailureReport = void (*)(const QString& message);
void setModalFailureReport(ModalFailureReport report);
void reportModalFailure(const QString& message);

} // namespace testenv
