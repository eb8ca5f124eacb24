#pragma once
// Where the workspace's scanner comes from: the page-source factory the
// program start (SANE) or a test installs, and the scanner connection made
// over it with the workspace's own driver and source dialogs.
#include "scan/ScannerConnection.h"

#include <memory>

class QWidget;

namespace ScanViewSource {

// Null: none installed.
void setFactory(ScannerConnection::SourceFactory factory);
// The connection makes its source when the scanner is first used; without a
// factory (or when it makes nothing) that is logged and the workspace has no
// scanner. The dialogs open over dialogParent.
std::unique_ptr<ScannerConnection> connect(QWidget& dialogParent);

} // namespace ScanViewSource
