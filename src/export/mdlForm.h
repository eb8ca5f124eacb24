#pragma once
// The key filter of the boxes in which the operator types names.
#include <QString>

namespace mdlForm {

// The character code of a typed key, passed on (the code itself) or dropped
// (0). Dropped are the 19 characters no name may hold: ~ ` ! @ $ % ^ & * : {
// } \ / " < > | ?; each drop first shows an information box under the
// application title: the message, a line break, and the list of them.
int CheckInvalidNameChar(int KeyAscii, const QString& message);

} // namespace mdlForm
