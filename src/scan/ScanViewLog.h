#pragma once
// The workspace's log: every part writes its failures under the control's
// title ("<application>[ScanView]").
#include <QString>

#include <functional>

namespace ScanViewLog {

void write(const QString& message);
// Runs a member's body; a failure is logged as member + "-Err:" and its
// description, and goes no further.
void logFailure(const char* member, const std::function<void()>& body);

} // namespace ScanViewLog
