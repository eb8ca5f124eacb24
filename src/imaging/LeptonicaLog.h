#pragma once
// Leptonica's messages go to the logging category "tessaroll.leptonica"
// (never to the operator's log or to stderr). initLeptonica() lowers its
// message severity to errors and installs the handler; every entry point of
// imaging/ calls it (once per process).
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLeptonica)

namespace imaging {

void initLeptonica();

} // namespace imaging
