#pragma once
// The settings file "data.ini", read and written key by key (see
// platform/PrivateProfile.h for the format rules). Neither routine stops its
// caller's work.
#include <QString>

namespace mdlINI {

// The value of key in section, cut to its first 1023 bytes (UTF-8; a
// character is never split). An empty or missing value reads as def, which
// is then written into the file (an empty value when def is empty). A file
// that cannot be read gives "" and nothing is written.
QString ReadINI(const QString& iniFile, const QString& section, const QString& key, const QString& def);

// Writes key=value into section, creating the file, section or key as
// needed. Reports nothing to the caller; a failed write is logged.
void WriteINI(const QString& iniFile, const QString& section, const QString& key, const QString& value);

} // namespace mdlINI
