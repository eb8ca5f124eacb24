#pragma once
// SANE's "test" device for tests and benchmarks, without touching /etc: a
// folder made for this process holds dll.conf (the test backend only) and a
// copy of the installed test.conf with the given settings changed, and
// SANE_CONFIG_DIR points at it. SANE reads its configuration once per process,
// at sane_init, so call this before the first SaneSource is made; later calls
// change nothing.
#include <QMap>
#include <QString>

namespace testenv {

// Defaults: resolution 150, picture "Grid", geometry_max 300 (a whole A4
// page fits). Each entry of changes replaces the line of that key (or is
// added). False when the installed test.conf cannot be found or copied.
bool useSaneTestDevice(const QMap<QString, QString>& changes = {});

// The installed package's test.conf, or "" when there is none.
QString installedSaneTestConf();

} // namespace testenv
