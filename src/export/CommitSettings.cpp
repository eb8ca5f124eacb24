/*
 * Reads and writes the Commit section through mdlINI, one key at a time. load uses a local Reader
 * that fetches each key's text with its default and converts it through platform::ini. Reader
 * throws through badValue at the first bad value and calls the group callback after each group.
 * save writes every field back as text, and exportFolder derives the export target from SavePath.
 */
#include "export/CommitSettings.h"

#include "platform/IniValues.h"
#include "store/mdlINI.h"

#include <stdexcept>

namespace {

// Being noreturn lets number and flag dereference the optional only on the path where a value
// exists.
[[noreturn]] void badValue(const QString& key, const QString& value)
{
    throw std::runtime_error(
        (QStringLiteral("LoadCommitSetting-") + key + QStringLiteral("的值无效：") + value).toStdString());
}

class Reader {
public:
    explicit Reader(const QString& iniFile)
        : m_file(iniFile)
    {
    }
    // Key and default are Latin-1 literals; the default goes to ReadINI together with the key.
    QString text(const char* key, const char* def) const
    {
        return mdlINI::ReadINI(
            m_file, CommitSettings::kSection, QString::fromLatin1(key), QString::fromLatin1(def));
    }
    int number(const char* key, const char* def) const
    {
        const QString t = text(key, def);
        const auto n = platform::ini::wholeNumber(t);
        if (!n)
            badValue(QString::fromLatin1(key), t);
        return *n;
    }
    bool flag(const char* key, const char* def) const
    {
        const QString t = text(key, def);
        const auto b = platform::ini::boolean(t);
        if (!b)
            badValue(QString::fromLatin1(key), t);
        return *b;
    }

private:
    QString m_file;
};

} // namespace

void CommitSettings::load(const QString& iniFile, const std::function<void(Group)>& groupRead)
{
    const Reader read(iniFile);
    // Calling an empty std::function throws std::bad_function_call, so the callback is only called
    // when one was given.
    const auto done = [&](Group g) {
        if (groupRead)
            groupRead(g);
    };
    // The reads and the done calls are interleaved so each page's callback runs before the next
    // group's keys are read.
    SaveFileType = read.number("SaveFileType", "0");
    done(Group::Format);
    SaveType = read.number("SaveType", "0");
    CompressionType = read.number("CompressionType", "0");
    CompressionRatios = read.number("CompressionRatios", "0");
    done(Group::FileMode);
    ReNameType = read.number("ReNameType", "0");
    ReNameFormat = read.text("ReNameFormat", "");
    ReNameSp1 = read.text("ReNameSp1", "-");
    ReNameSp2 = read.text("ReNameSp2", "-");
    done(Group::Naming);
    SubFolderType = read.number("SubFolderType", "0");
    SavePath = read.text("SavePath", "");
    IsCreateBatchName = read.flag("IsCreateBatchName", "False");
    done(Group::Folder);
}

void CommitSettings::save(const QString& iniFile) const
{
    const auto write = [&](const char* key, const QString& value) {
        mdlINI::WriteINI(iniFile, kSection, QString::fromLatin1(key), value);
    };
    write("SaveFileType", QString::number(SaveFileType));
    write("SaveType", QString::number(SaveType));
    write("CompressionType", QString::number(CompressionType));
    write("CompressionRatios", QString::number(CompressionRatios));
    write("ReNameType", QString::number(ReNameType));
    write("ReNameFormat", ReNameFormat);
    write("ReNameSp1", ReNameSp1);
    write("ReNameSp2", ReNameSp2);
    write("SavePath", SavePath);
    write("IsCreateBatchName", IsCreateBatchName ? QStringLiteral("True") : QStringLiteral("False"));
    // SubFolderType is written last though read before SavePath; keys are found by name, so the
    // write order does not affect reading.
    write("SubFolderType", QString::number(SubFolderType));
}

QString CommitSettings::exportFolder(const QString& batchName) const
{
    // SavePath already ends in "/", so only the batch name and a final "/" are added: "/out/" with
    // batch "B1" gives "/out/B1/".
    return IsCreateBatchName ? SavePath + batchName + QLatin1Char('/') : SavePath;
}
