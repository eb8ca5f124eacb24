#pragma once
// Private-profile (INI) reading and writing as the Windows functions do it,
// on UTF-8 text without BOM:
// - sections ("[name]") and keys ("key=value") match without regard to case,
//   and the first occurrence wins (a later duplicate section or key is never
//   read or written);
// - blanks around keys and values and one pair of surrounding quotes ("" or
//   '') are trimmed on read; lines starting with ";" are comments;
// - a write changes only its own line (the value after "="), or inserts the
//   key after the last line of its section, or appends the section to the
//   file; every other byte stays as it was. New lines use the file's own line
//   end (CR LF for a new file). The file is written through a temporary file
//   and a rename (platform::fs), so a failed write leaves it as it was.
// The file itself is found without regard to case.
#include <QString>

namespace platform::ini {

// The value of key in section, or def when the file, the section or the key
// is missing. found (optional) tells whether the key was there. error
// (optional) is set and "" returned when the file exists but cannot be read.
QString readString(const QString& file, const QString& section, const QString& key, const QString& def,
    bool* found = nullptr, QString* error = nullptr);

// Writes key=value into section, creating the file, the section or the key
// as needed. False (and error) when the file could not be read or written.
// Section, key and value are cut at a NUL and each CR or LF becomes a blank:
// such characters never reach the file.
bool writeString(const QString& file, const QString& section, const QString& key, const QString& value,
    QString* error = nullptr);

} // namespace platform::ini
