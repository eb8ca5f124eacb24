/*
 * Checks one typed character code against a fixed set of refused name characters and tells the
 * operator when it drops one.
 */
#include "export/mdlForm.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"

namespace mdlForm {

int CheckInvalidNameChar(int KeyAscii, const QString& message)
{
    static const QString refused = QStringLiteral("~`!@$%^&*:{}\\/\"<>|?");
    // Codes outside 1 to 0xFFFF pass unchanged, as does '#'.
    if (KeyAscii <= 0 || KeyAscii > 0xFFFF || !refused.contains(QChar(char16_t(KeyAscii))))
        return KeyAscii;
    const QString list = QStringLiteral("~ ` ! @  $ % ^ & * : { } \\ / : * ? ") + QLatin1Char('"')
        + QStringLiteral(" < > | ");
    platform::prompts().message(
        platform::Icon::Information, platform::appTitle(), message + QLatin1Char('\n') + list);
    return 0;
}

} // namespace mdlForm
