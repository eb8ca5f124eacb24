/*
 * Reads and writes the ScanView section of the INI file through mdlINI, one key at a time. Number
 * keys go through readNumber, which logs and falls back when the text is not a whole number.
 * Check-box keys go through ticked, so any text other than "1" reads as false. Saving writes only
 * the name and the four check boxes.
 */
#include "scan/ScanViewSettings.h"

#include "platform/IniValues.h"
#include "store/mdlINI.h"
#include "store/mdlLog.h"

namespace {

// def is the text ReadINI uses for an empty value, and fallback is the number an unreadable value
// becomes. For example, Pixel set to "abc" logs "LoadSetting-Pixel的值无效" and gives 200.
int readNumber(
    const QString& iniFile, const QString& key, const QString& def, int fallback, const QString& logSource)
{
    const QString text = mdlINI::ReadINI(iniFile, ScanViewSettings::kSection, key, def);
    if (const auto n = platform::ini::wholeNumber(text))
        return *n;
    mdlLog::WriteLog(QStringLiteral("LoadSetting-") + key + QStringLiteral("的值无效"), logSource);
    return fallback;
}

// Ticks are written as "1" and "0", so ticked reads them back unchanged.
QString checkText(bool ticked)
{
    return ticked ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

void ScanViewSettings::load(const QString& iniFile, const QString& logSource)
{
    ScannerName = mdlINI::ReadINI(iniFile, kSection, QStringLiteral("ScannerName"), QString());
    Pixel = readNumber(iniFile, QStringLiteral("Pixel"), QStringLiteral("200"), 200, logSource);
    Resolution = readNumber(iniFile, QStringLiteral("Resolution"), QStringLiteral("1"), 1, logSource);
    Duplex = readNumber(iniFile, QStringLiteral("Duplex"), QStringLiteral("1"), 1, logSource);
    ShowScanner
        = ticked(mdlINI::ReadINI(iniFile, kSection, QStringLiteral("ShowScanner"), QStringLiteral("1")));
    DelBlankPage
        = ticked(mdlINI::ReadINI(iniFile, kSection, QStringLiteral("DelBlankPage"), QStringLiteral("0")));
    BackClear = ticked(mdlINI::ReadINI(iniFile, kSection, QStringLiteral("BackClear"), QStringLiteral("0")));
    AutoDeskew
        = ticked(mdlINI::ReadINI(iniFile, kSection, QStringLiteral("AutoDeskew"), QStringLiteral("0")));
}

void ScanViewSettings::save(const QString& iniFile) const
{
    mdlINI::WriteINI(iniFile, kSection, QStringLiteral("ScannerName"), ScannerName);
    mdlINI::WriteINI(iniFile, kSection, QStringLiteral("ShowScanner"), checkText(ShowScanner));
    mdlINI::WriteINI(iniFile, kSection, QStringLiteral("DelBlankPage"), checkText(DelBlankPage));
    mdlINI::WriteINI(iniFile, kSection, QStringLiteral("BackClear"), checkText(BackClear));
    mdlINI::WriteINI(iniFile, kSection, QStringLiteral("AutoDeskew"), checkText(AutoDeskew));
}
