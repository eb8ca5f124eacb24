#pragma once
// The application log as the tests read it: every file of the "Log" folder
// of an application folder, in name order (one file a day), joined.
#include <QString>

namespace testenv {

class TestEnv;

QString logText(const QString& appFolder);
QString logText(const TestEnv& env);

} // namespace testenv
