// The batch windows are tested on the screen operators have (1366x768): the
// work window shows maximised, and on the test platform's own smaller screen
// its toolbar would put into its overflow menu buttons that an operator sees
// and clicks. The plain offscreen platform is given that screen before the
// application starts; a platform asked for otherwise is left as asked.
#include <QByteArray>
#include <QtGlobal>

namespace {

[[maybe_unused]] const bool operatorScreen = [] {
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    if (asked.isEmpty() || asked == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TESSAROLL_OPERATOR_SCREEN);
    return true;
}();

} // namespace
