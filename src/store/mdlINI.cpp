/*
 * Reads and writes INI values through platform::ini and logs failures under "mdlINI". ReadINI
 * keeps at most 1023 UTF-8 bytes of a value, cut at the first NUL, and writes the default back
 * when the result is empty.
 */
#include "store/mdlINI.h"

#include "platform/PrivateProfile.h"
#include "store/mdlLog.h"

namespace mdlINI {

namespace {

const int kMaxValueBytes = 1023;

// The longest prefix of s that fits in maxBytes of UTF-8.
QString cutUtf8(const QString& s, int maxBytes)
{
    const QByteArray utf8 = s.toUtf8();
    if (utf8.size() <= maxBytes)
        return s;
    // utf8[end] is the first byte dropped; when it continues a character, that whole character is
    // dropped. For example, "aé" (bytes 61 C3 A9) with maxBytes 2 gives "a".
    int end = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(utf8.left(end));
}

} // namespace

QString ReadINI(const QString& iniFile, const QString& section, const QString& key, const QString& def)
{
    QString error;
    bool found = false;
    QString value = platform::ini::readString(iniFile, section, key, QString(), &found, &error);
    // A read error gives "" rather than def, and nothing is written.
    if (!error.isEmpty()) {
        mdlLog::WriteLog(QStringLiteral("ReadINI-") + error, QStringLiteral("mdlINI"));
        return QString();
    }
    value = cutUtf8(value, kMaxValueBytes);
    const int nul = value.indexOf(QChar(0));
    if (nul >= 0)
        value.truncate(nul);
    // A missing key and an empty value both land here, so def is stored in the file and later
    // reads find it.
    if (value.isEmpty()) {
        WriteINI(iniFile, section, key, def);
        return def;
    }
    return value;
}

void WriteINI(const QString& iniFile, const QString& section, const QString& key, const QString& value)
{
    QString error;
    if (!platform::ini::writeString(iniFile, section, key, value, &error))
        mdlLog::WriteLog(QStringLiteral("WriteINI-") + error, QStringLiteral("mdlINI"));
}

} // namespace mdlINI
