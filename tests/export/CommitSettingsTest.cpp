/*
 * Tests CommitSettings: loading the eleven [Commit] keys from an ini file, saving them back, and
 * choosing the export folder and page-file mode. Loading reads the keys in a fixed order. It
 * reports each finished group through a callback and stops with a std::runtime_error at the first
 * value it cannot take. Loading also writes a key's default when the key is absent. Each test
 * works on a fresh ini under a testenv::TestEnv: rows seed keys with mdlINI::WriteINI, and
 * savedKeys reads them back without writing, so a test can see which keys the loading itself
 * stored.
 */
#include "export/CommitSettings.h"

#include "platform/PrivateProfile.h"
#include "store/mdlINI.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <QMap>

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Group = CommitSettings::Group;

// The order in which a load that reaches its end tells the groups; the successful rows expect all
// four of them.
const std::vector<Group> kEveryGroup = { Group::Format, Group::FileMode, Group::Naming, Group::Folder };

// The eleven keys as the file holds them, in reading order ("key=value", or
// "key missing"), read without writing anything.
QStringList savedKeys(const QString& ini)
{
    QStringList out;
    for (const char* key : { "SaveFileType", "SaveType", "CompressionType", "CompressionRatios", "ReNameType",
             "ReNameFormat", "ReNameSp1", "ReNameSp2", "SubFolderType", "SavePath", "IsCreateBatchName" }) {
        // found tells an absent key apart from one saved as empty, so "ReNameFormat=" and
        // "ReNameFormat missing" stay distinct.
        bool found = false;
        const QString value = platform::ini::readString(
            ini, CommitSettings::kSection, QString::fromLatin1(key), QString(), &found);
        out << QString::fromLatin1(key) + (found ? QLatin1Char('=') + value : QStringLiteral(" missing"));
    }
    return out;
}

// One loading row. saved is iterated in QMap key order, which is alphabetical, so the rows rely on
// the ini being read by key rather than by write order.
struct LoadCase {
    const char* what;
    QMap<QString, QString> saved;
    // What the loading gives: the values in reading order, or the failure text.
    QStringList values;
    QString failure;
    std::vector<Group> told; // the groups told before the loading ended
};

class CommitSettingsLoad : public ::testing::TestWithParam<LoadCase> { };

// A caught runtime_error turns into failure text, and told records every group the callback heard
// before the load ended.
TEST_P(CommitSettingsLoad, ReadsTheKeysInOrderAndStopsAtABadValue)
{
    testenv::TestEnv env;
    const QString ini = env.path(QStringLiteral("data.ini"));
    for (auto it = GetParam().saved.begin(); it != GetParam().saved.end(); ++it)
        mdlINI::WriteINI(ini, CommitSettings::kSection, it.key(), it.value());
    CommitSettings s;
    std::vector<Group> told;
    QString failure;
    try {
        s.load(ini, [&](Group g) { told.push_back(g); });
    } catch (const std::runtime_error& e) {
        failure = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(failure, GetParam().failure);
    EXPECT_EQ(told, GetParam().told);
    // A load that threw has set only part of the fields, so only its message and groups are
    // compared.
    if (!GetParam().failure.isEmpty())
        return;
    // The flag is spelled "True" or "False", the same words the file holds.
    EXPECT_EQ(QStringList({ QString::number(s.SaveFileType), QString::number(s.SaveType),
                  QString::number(s.CompressionType), QString::number(s.CompressionRatios),
                  QString::number(s.ReNameType), s.ReNameFormat, s.ReNameSp1, s.ReNameSp2,
                  QString::number(s.SubFolderType), s.SavePath, s.IsCreateBatchName ? "True" : "False" }),
        GetParam().values);
}

// Same order as savedKeys. Both separators default to "-", the texts to empty, the numbers to 0
// and the flag to False.
const QStringList kDefaults = { "0", "0", "0", "0", "0", "", "-", "-", "0", "", "False" };

// The told lists show where each group ends. A bad SaveFileType tells nothing, and a bad SaveType
// or CompressionRatios tells only Format, so the compression keys belong to FileMode. A bad
// ReNameType tells Format and FileMode, and a bad SubFolderType or IsCreateBatchName tells three
// groups. Worked numbers: " 2 " is trimmed to 2, "2.5" rounds to 2 and "0.5" to 0. 40000 is past
// the 16-bit range and fails, as do "1e0" and "1x". The flag takes "true" or "-1", not "yes".
// Values such as 7 or 3 are stored without a range check.
INSTANTIATE_TEST_SUITE_P(Sections, CommitSettingsLoad,
    ::testing::Values(LoadCase { "no saved settings", {}, kDefaults, {}, kEveryGroup },
        LoadCase { "every key saved",
            { { "SaveFileType", "2" }, { "SaveType", "1" }, { "CompressionType", "1" },
                { "CompressionRatios", "2" }, { "ReNameType", "1" }, { "ReNameFormat", "[合同][####]" },
                { "ReNameSp1", "_" }, { "ReNameSp2", "." }, { "SubFolderType", "1" }, { "SavePath", "/out/" },
                { "IsCreateBatchName", "True" } },
            { "2", "1", "1", "2", "1", "[合同][####]", "_", ".", "1", "/out/", "True" }, {}, kEveryGroup },
        LoadCase { "numbers with blanks and halves rounded to even",
            { { "SaveFileType", " 2 " }, { "CompressionRatios", "2.5" }, { "SubFolderType", "0.5" } },
            { "2", "0", "0", "2", "0", "", "-", "-", "0", "", "False" }, {}, kEveryGroup },
        LoadCase { "a flag in small letters", { { "IsCreateBatchName", "true" } },
            { "0", "0", "0", "0", "0", "", "-", "-", "0", "", "True" }, {}, kEveryGroup },
        LoadCase { "a flag as a number", { { "IsCreateBatchName", "-1" } },
            { "0", "0", "0", "0", "0", "", "-", "-", "0", "", "True" }, {}, kEveryGroup },
        LoadCase { "values no page takes are still read",
            { { "SaveFileType", "7" }, { "SubFolderType", "3" } },
            { "7", "0", "0", "0", "0", "", "-", "-", "3", "", "False" }, {}, kEveryGroup },
        LoadCase { "a format that is no number", { { "SaveFileType", "abc" } }, {},
            QStringLiteral("LoadCommitSetting-SaveFileType的值无效：abc"), {} },
        LoadCase { "a file mode that is no number", { { "SaveType", "x" } }, {},
            QStringLiteral("LoadCommitSetting-SaveType的值无效：x"), { Group::Format } },
        LoadCase { "a naming type that is no number", { { "ReNameType", "1x" } }, {},
            QStringLiteral("LoadCommitSetting-ReNameType的值无效：1x"), { Group::Format, Group::FileMode } },
        LoadCase { "a folder type beyond sixteen bits", { { "SubFolderType", "40000" } }, {},
            QStringLiteral("LoadCommitSetting-SubFolderType的值无效：40000"),
            { Group::Format, Group::FileMode, Group::Naming } },
        LoadCase { "a ratio written with an exponent", { { "CompressionRatios", "1e0" } }, {},
            QStringLiteral("LoadCommitSetting-CompressionRatios的值无效：1e0"), { Group::Format } },
        LoadCase { "a batch folder flag that is neither word nor number", { { "IsCreateBatchName", "yes" } },
            {}, QStringLiteral("LoadCommitSetting-IsCreateBatchName的值无效：yes"),
            { Group::Format, Group::FileMode, Group::Naming } }),
    testenv::rowsNamedBy(&LoadCase::what));

// An empty file gets all eleven keys written. ReNameFormat and SavePath are present with empty
// values rather than missing.
TEST(CommitSettings, TheFirstLoadingWritesEveryKeyWithItsDefault)
{
    testenv::TestEnv env;
    const QString ini = env.path(QStringLiteral("data.ini"));
    CommitSettings().load(ini);
    EXPECT_EQ(savedKeys(ini),
        QStringList({ "SaveFileType=0", "SaveType=0", "CompressionType=0", "CompressionRatios=0",
            "ReNameType=0", "ReNameFormat=", "ReNameSp1=-", "ReNameSp2=-", "SubFolderType=0",
            "SavePath=", "IsCreateBatchName=False" }));
}

// Keys are written one by one as they are read. The two keys before the bad CompressionType got
// their defaults, and CompressionRatios after it was never written.
TEST(CommitSettings, ABadValueLeavesTheKeysAfterItUnread)
{
    testenv::TestEnv env;
    const QString ini = env.path(QStringLiteral("data.ini"));
    mdlINI::WriteINI(ini, CommitSettings::kSection, QStringLiteral("CompressionType"), QStringLiteral("x"));
    EXPECT_THROW(CommitSettings().load(ini), std::runtime_error);
    EXPECT_EQ(savedKeys(ini).mid(0, 4),
        QStringList({ "SaveFileType=0", "SaveType=0", "CompressionType=x", "CompressionRatios missing" }));
}

// save writes CRLF lines under [Commit] with SavePath and IsCreateBatchName placed before
// SubFolderType, unlike the reading order. Loading still reads each key back to its value.
TEST(CommitSettings, SavesTheElevenKeysInTheirOrderAndReadsThemBack)
{
    testenv::TestEnv env;
    const QString ini = env.path(QStringLiteral("data.ini"));
    CommitSettings s;
    s.SaveFileType = 1;
    s.SaveType = 0;
    s.CompressionType = 1;
    s.CompressionRatios = 2;
    s.ReNameType = 1;
    s.ReNameFormat = QStringLiteral("[X][YYYYMMDD][###]");
    s.ReNameSp1 = QStringLiteral("_");
    s.ReNameSp2 = QStringLiteral("+");
    s.SubFolderType = 1;
    s.SavePath = QStringLiteral("/data/out/");
    s.IsCreateBatchName = true;
    s.save(ini);
    EXPECT_EQ(testenv::readBytes(ini),
        QByteArray("[Commit]\r\nSaveFileType=1\r\nSaveType=0\r\nCompressionType=1\r\nCompressionRatios=2\r\n"
                   "ReNameType=1\r\nReNameFormat=[X][YYYYMMDD][###]\r\nReNameSp1=_\r\nReNameSp2=+\r\n"
                   "SavePath=/data/out/\r\nIsCreateBatchName=True\r\nSubFolderType=1\r\n"));
    CommitSettings back;
    back.load(ini);
    EXPECT_EQ(back.SaveFileType, 1);
    EXPECT_EQ(back.CompressionType, 1);
    EXPECT_EQ(back.CompressionRatios, 2);
    EXPECT_EQ(back.ReNameType, 1);
    EXPECT_EQ(back.ReNameFormat, s.ReNameFormat);
    EXPECT_EQ(back.ReNameSp1, s.ReNameSp1);
    EXPECT_EQ(back.ReNameSp2, s.ReNameSp2);
    EXPECT_EQ(back.SubFolderType, 1);
    EXPECT_EQ(back.SavePath, s.SavePath);
    EXPECT_TRUE(back.IsCreateBatchName);
}

struct FolderCase {
    const char* what;
    int saveType;
    bool batchFolder;
    bool pageFiles;
    const char* folder;
};

class CommitSettingsExport : public ::testing::TestWithParam<FolderCase> { };

// With SavePath "/out/", exportFolder("b1") gives "/out/b1/" only when the batch flag is set. Only
// SaveType 0 counts as page files; 1 and 4 do not.
TEST_P(CommitSettingsExport, GoesIntoTheOutputFolderOrTheBatchFolderInIt)
{
    CommitSettings s;
    s.SavePath = QStringLiteral("/out/");
    s.SaveType = GetParam().saveType;
    s.IsCreateBatchName = GetParam().batchFolder;
    EXPECT_EQ(s.exportFolder(QStringLiteral("b1")), QString::fromUtf8(GetParam().folder));
    EXPECT_EQ(s.IsPageFile(), GetParam().pageFiles);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CommitSettingsExport,
    ::testing::Values(FolderCase { "page files into the output folder", 0, false, true, "/out/" },
        FolderCase { "one file per document into the batch folder", 1, true, false, "/out/b1/" },
        FolderCase { "any other file mode is one file per document", 4, false, false, "/out/" }),
    testenv::rowsNamedBy(&FolderCase::what));

} // namespace
