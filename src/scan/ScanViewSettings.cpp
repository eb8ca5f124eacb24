#include "scan/ScanViewSettings.h"

#include "store/mdlINI.h"
#include "store/mdlLog.h"

#include <QRegularExpression>

#include <cfenv>
#include <cmath>

namespace {

int readNumber(
    const QString& iniFile, const QString& key, const QString& def, int fallback, const QString& logSource)
{
    const QString text = mdlINI::ReadINI(iniFile, ScanViewSettings::kSection, key, def);
    if (const auto n = ScanViewSettings::wholeNumber(text))
        return *n;
    mdlLog::WriteLog(QStringLiteral("LoadSetting-") + key + QStringLiteral("的值无效"), logSource);
    return fallback;
}

QString checkText(bool ticked)
{
    return ticked ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

std::optional<int> ScanViewSettings::wholeNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST); // half to even
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<int>(r);
}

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
