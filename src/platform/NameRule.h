#pragma once
// The one rule for names the operator types or imports: an archive number, a
// batch name, an export name and an export separator must each be one file
// name that Windows would accept too. Every caller tests with this function.
#include <QString>

namespace platform {

// True when name holds no control character anywhere (a tab or a line break
// at either end included) and, after trimming blanks at both ends, is not
// empty, not "." or "..", holds none of \ / : * ? " < > |, does
// not end in "." or a blank, and is not a device name (CON, PRN, AUX, NUL,
// COM1-COM9, LPT1-LPT9 in any case, with or without an extension).
bool isValidName(const QString& name);

// The name as it is used once isValidName accepts it: trimmed, so that a
// document's id and the name of its folder are one name. Empty when
// isValidName refuses it.
QString checkedName(const QString& name);

// The longest name, in bytes as the file system stores it, that one entry of
// a folder can have.
constexpr int kNameBytesLimit = 255;
// True when name is at most kNameBytesLimit bytes as stored (UTF-8), in
// lower case too (folders are created lower-case, and a few letters grow).
bool fitsNameLimit(const QString& name);

// True when name can only be one entry of a folder: not empty, not "." or
// "..", no "/" and no control character (NUL, CR and LF included). The path
// builders take archive numbers and page names only in this form, so a name
// read from a file can never reach outside its folder.
bool isEntryName(const QString& name);

} // namespace platform
