/*
 * Tests ExportNaming, which builds export file names for a batch's documents. System types join
 * the batch name, the archive numbers and two separators. A bracketed user format turns each piece
 * into date or time digits, a zero-padded counter or literal text. check() refuses in a fixed
 * order, first the choices made on the page and then the names it builds into NewDocumentNames.
 * The time comes from kAt, passed directly to the pure helpers or fixed on platform::clock for
 * check().
 */
#include "export/ExportNaming.h"

#include "platform/Clock.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// Every field has distinct digits, so each token's output shows which field it used: YYYY gives
// 2008, MM 12, hh 10, mm 20.
const QDateTime kAt(QDate(2008, 12, 31), QTime(10, 20, 30));

// Zero-padded archive numbers: docs(3) is A01, A02, A03.
QStringList docs(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

// ---- System naming types ---------------------------------------------------------

struct SystemCase {
    const char* name;
    QString type;
    QString sp1, sp2;
    QStringList expected;
};

class SystemNames : public ::testing::TestWithParam<SystemCase> { };

// The batch "b1" and the documents A01 and A02 are the same for every row; only the type and the
// separators vary.
TEST_P(SystemNames, JoinBatchArchiveNumberAndSeparators)
{
    const SystemCase& c = GetParam();
    const auto names = ExportNaming::systemNames(
        c.type, QStringLiteral("b1"), { QStringLiteral("A01"), QStringLiteral("A02") }, c.sp1, c.sp2);
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, c.expected);
}

// Document types use no separator. Batch types put sp1 between the batch name and the document.
// Page types end each name with sp2. Separators of any length are used whole.
INSTANTIATE_TEST_SUITE_P(Types, SystemNames,
    ::testing::Values(SystemCase { "Document", ExportNaming::typeDocument(), "_", "=", { "A01", "A02" } },
        SystemCase { "DocumentPage", ExportNaming::typeDocumentPage(), "_", "=", { "A01=", "A02=" } },
        SystemCase { "BatchDocument", ExportNaming::typeBatchDocument(), "_", "=", { "b1_A01", "b1_A02" } },
        SystemCase {
            "BatchDocumentPage", ExportNaming::typeBatchDocumentPage(), "_", "=", { "b1_A01=", "b1_A02=" } },
        SystemCase { "LongSeparators", ExportNaming::typeBatchDocumentPage(), "--", "__",
            { "b1--A01__", "b1--A02__" } }),
    testenv::rowsNamedBy(&SystemCase::name));

// An unknown or empty type gives nullopt rather than an empty list.
TEST(SystemNames, UnknownTypeBuildsNothing)
{
    EXPECT_FALSE(ExportNaming::systemNames(QStringLiteral("合同"), "b", { "A" }, "-", "-").has_value());
    EXPECT_FALSE(ExportNaming::systemNames(QString(), "b", { "A" }, "-", "-").has_value());
}

// Mode 0, page files, offers the four types; every other mode (1 and 5 shown) offers only the two
// without a page number.
TEST(TypeList, OffersFourTypesForPageFilesAndTwoOtherwise)
{
    EXPECT_EQ(ExportNaming::typeList(0),
        QStringList(
            { "文档名称", "文档名称 + 页码", "档案包名称 + 文档名称", "档案包名称 + 文档名称 + 页码" }));
    EXPECT_EQ(ExportNaming::typeList(1), QStringList({ "文档名称", "档案包名称 + 文档名称" }));
    EXPECT_EQ(ExportNaming::typeList(5), ExportNaming::typeList(1));
}

// ---- Pieces of a user format -----------------------------------------------------

struct PieceCase {
    const char* name;
    QString piece;
    int position;
    QString expected;
};

class UserPiece : public ::testing::TestWithParam<PieceCase> { };

// replacePiece(piece, position, time) maps one bracket's text. The position is the document's
// 1-based counter value.
TEST_P(UserPiece, IsReplacedByTheTokenTable)
{
    const PieceCase& c = GetParam();
    EXPECT_EQ(ExportNaming::replacePiece(c.piece, c.position, kAt), c.expected);
}

// Upper-case YYYY MM DD and lower-case hh mm ss are replaced, even in runs such as YYYYMMDDhhmmss.
// Anything else in the piece keeps it literal: yyyy, YY and "YYYY-MM" stay text. One to five '#'
// zero-pad the position to that width, so "###" with 7 gives "007". A longer number is not cut, so
// "##" with 123 gives "123". Six '#' or '#' mixed with text stay text.
INSTANTIATE_TEST_SUITE_P(Tokens, UserPiece,
    ::testing::Values(PieceCase { "Year", "YYYY", 1, "2008" }, PieceCase { "Month", "MM", 1, "12" },
        PieceCase { "Day", "DD", 1, "31" }, PieceCase { "Hour", "hh", 1, "10" },
        PieceCase { "MinutesAreMinutes", "mm", 1, "20" }, PieceCase { "Second", "ss", 1, "30" },
        PieceCase { "DateRun", "YYYYMMDD", 1, "20081231" }, PieceCase { "TimeRun", "hhmmss", 1, "102030" },
        PieceCase { "MixedRun", "YYYYMMDDhhmmss", 1, "20081231102030" },
        PieceCase { "LowerYearIsText", "yyyy", 1, "yyyy" },
        PieceCase { "DashedDateIsText", "YYYY-MM", 1, "YYYY-MM" },
        PieceCase { "ShortYearIsText", "YY", 1, "YY" }, PieceCase { "Literal", "合同", 1, "合同" },
        PieceCase { "Empty", "", 1, "" }, PieceCase { "Counter1", "#", 7, "7" },
        PieceCase { "Counter2", "##", 7, "07" }, PieceCase { "Counter3", "###", 7, "007" },
        PieceCase { "Counter4", "####", 12, "0012" }, PieceCase { "Counter5", "#####", 12, "00012" },
        PieceCase { "CounterLongerThanWidth", "##", 123, "123" },
        PieceCase { "SixHashesAreText", "######", 1, "######" },
        PieceCase { "HashWithTextIsText", "#A", 1, "#A" }),
    testenv::rowsNamedBy(&PieceCase::name));

// ---- Whole user formats ----------------------------------------------------------

struct FormatCase {
    const char* name;
    QString format;
    int count;
    QStringList expectedFirstAndLast; // empty: builds nothing
};

class UserFormat : public ::testing::TestWithParam<FormatCase> { };

// Only the first and last names are compared, which keeps the 10000-document row short; the size
// check covers the rest.
TEST_P(UserFormat, BuildsOneNamePerDocument)
{
    const FormatCase& c = GetParam();
    const auto names = ExportNaming::userNames(c.format, c.count, kAt);
    if (c.expectedFirstAndLast.isEmpty()) {
        EXPECT_FALSE(names.has_value());
        return;
    }
    ASSERT_TRUE(names.has_value());
    ASSERT_EQ(names->size(), c.count);
    EXPECT_EQ(names->first(), c.expectedFirstAndLast.first());
    EXPECT_EQ(names->last(), c.expectedFirstAndLast.last());
}

// Text before the first '[' is dropped, while text between pieces is kept: "[X]-[#]" gives "X-1".
// A comma also cuts pieces: "[ABC],####" gives ABC0001. Surrounding blanks are trimmed. "ABC",
// "A]B" and a blank format build nothing. "[####]" pads 1 to 0001 but writes 10000 in full.
INSTANTIATE_TEST_SUITE_P(Formats, UserFormat,
    ::testing::Values(FormatCase { "HelpExample", "[合同][YYYYMMDD][####]", 12,
                          { "合同200812310001", "合同200812310012" } },
        FormatCase {
            "TokenPieces", "[合同][YYYY][MM][DD][####]", 12, { "合同200812310001", "合同200812310012" } },
        FormatCase { "TimePieces", "[hh][mm][ss][#]", 2, { "1020301", "1020302" } },
        FormatCase { "CounterOnly", "[#]", 2, { "1", "2" } },
        FormatCase { "CounterOutgrowsWidth", "[####]", 10000, { "0001", "10000" } },
        FormatCase { "TextBeforeFirstBracketDropped", "X[#]", 2, { "1", "2" } },
        FormatCase { "TextBetweenPiecesKept", "[X]-[#]", 2, { "X-1", "X-2" } },
        FormatCase { "CommaCutsToo", "[ABC],####", 2, { "ABC0001", "ABC0002" } },
        FormatCase { "BlanksAroundTrimmed", "  [A][#]  ", 1, { "A1", "A1" } },
        FormatCase { "OnePieceBuildsNothing", "ABC", 1, {} },
        FormatCase { "TwoPiecesBuildNothing", "A]B", 1, {} },
        FormatCase { "BlankBuildsNothing", "   ", 1, {} }),
    testenv::rowsNamedBy(&FormatCase::name));

// ---- The check, in its order -----------------------------------------------------

struct CheckCase {
    const char* name;
    bool user;
    QString type; // system: the selected type and the format text it set
    QString format; // user: the format box
    QString sp1, sp2;
    bool pageFile;
    QStringList documents;
    QString refusal; // "" passes
    QList<int> pageCounts = {}; // of the documents, for the page numbers of page files
};

// The clock stays fixed for each whole test, so names built from the time repeat; TearDown unsets
// it so later tests see real time.
class NamingCheck : public ::testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override { platform::clock::setFixed(kAt); }
    void TearDown() override { platform::clock::unset(); }
};

// Both the type number and the ticked option are set, and ReNameFormatString holds the format or
// the chosen type, as the page would set them.
TEST_P(NamingCheck, RefusesInOrder)
{
    const CheckCase& c = GetParam();
    ExportNaming n;
    n.ReNameType = c.user ? 1 : 0;
    n.userDefinedTicked = c.user;
    n.selectedType = c.type;
    n.formatText = c.format;
    n.ReNameFormatString = c.user ? c.format : c.type;
    n.ReNameSp1 = c.sp1;
    n.ReNameSp2 = c.sp2;
    n.pageSeparatorShown = c.pageFile;
    n.documents = c.documents;
    n.batchName = QStringLiteral("b1");
    n.pageCounts = c.pageCounts;
    EXPECT_EQ(n.check(), c.refusal);
    // Refusals starting with the shared prefix of kBadName and kSame come after the build, so
    // their rows still hold one name per document.
    EXPECT_EQ(n.NewDocumentNames.has_value() && n.NewDocumentNames->size() == c.documents.size(),
        c.refusal.isEmpty() || c.refusal.startsWith(QStringLiteral("命名格式出错")))
        << "names are built exactly when the check got past its choice tests";
}

const QString kNoType = QStringLiteral("请选择一种[系统常规命名]类型!");
const QString kNoSp1 = QStringLiteral("请设置[档案包名称]与[文档名称]的分割符!");
const QString kNoSp2 = QStringLiteral("请设置[文档名称]与[页码]的分割符!");
const QString kNoFormat = QStringLiteral("选择[用户定义命名方式]时，命名格式不能为空!");
const QString kNoCounter = QStringLiteral(
    "选择［用户定义命名方式］时，当文档数大于1时，系统为了防止文档重名，因此一定需要流水号!");
const QString kBadName = QStringLiteral("命名格式出错![生成的文档名不是合法的文件名。]");
const QString kSame
    = QStringLiteral("命名格式出错![系统根据用户定义的命名格式生成文档名时,出现相同文档名。]");

// Text of n Chinese characters, three bytes each as the file system stores them.
QString wide(int n)
{
    return QString(n, QChar(0x6587));
}

// Choice checks come first, in order: a blank type, then sp1 for batch types, where a lone blank
// counts as missing, then sp2 whenever page files are shown. User formats refuse an empty, blank
// or one-piece format. They also require a counter for more than one document, and a counter after
// a comma does not count. Built names are then refused for characters such as '/', '?', ':' or a
// control character, for a device name like CON, or for a too-long result. Worked example: with 9
// pages the wide(83) page names pass, and page 10's extra digit is refused. Names differing only
// in case clash.
INSTANTIATE_TEST_SUITE_P(Choices, NamingCheck,
    ::testing::Values(CheckCase { "NoTypeChosen", false, "", "", "-", "-", true, docs(2), kNoType },
        CheckCase { "BlankType", false, "  ", "", "-", "-", true, docs(2), kNoType },
        CheckCase { "BatchTypeWithoutBatchSeparator", false, ExportNaming::typeBatchDocument(), "", " ", "",
            true, docs(2), kNoSp1 },
        CheckCase { "PageSeparatorMissingForAnyType", false, ExportNaming::typeDocument(), "", "-", "", true,
            docs(2), kNoSp2 },
        CheckCase { "PageSeparatorNotAskedForOneFile", false, ExportNaming::typeDocument(), "", "", "", false,
            docs(2), "" },
        CheckCase { "SavedTypeNotOffered", false, "", "", "-", "-", false, docs(1), kNoType },
        CheckCase {
            "BatchDocument", false, ExportNaming::typeBatchDocument(), "", "_", "-", true, docs(2), "" },
        CheckCase { "SeparatorNotAFileName", false, ExportNaming::typeBatchDocument(), "", "/", "-", true,
            docs(2), kBadName },
        CheckCase { "PageSeparatorNotAFileName", false, ExportNaming::typeDocumentPage(), "", "-", "?", true,
            docs(2), kBadName },
        CheckCase { "ArchiveNumbersDifferingInCase", false, ExportNaming::typeDocument(), "", "-", "-", true,
            { "a1", "A1" }, kSame },
        CheckCase { "EmptyFormat", true, "", "", "-", "-", true, docs(2), kNoFormat },
        CheckCase { "BlankFormatBuildsNothing", true, "", "   ", "-", "-", true, docs(1), kNoFormat },
        CheckCase { "NoCounterForTwo", true, "", "[ABC][YYYY]", "-", "-", true, docs(2), kNoCounter },
        CheckCase { "CommaCounterIsNoCounter", true, "", "[ABC],####", "-", "-", true, docs(2), kNoCounter },
        CheckCase { "NoCounterForOne", true, "", "[ABC]", "-", "-", true, docs(1), "" },
        CheckCase { "TooFewPieces", true, "", "ABC", "-", "-", true, docs(1), kNoFormat },
        CheckCase { "FormatMakesBadName", true, "", "[A:][#]", "-", "-", true, docs(2), kBadName },
        CheckCase { "FormatMakesDeviceName", true, "", "[CON]", "-", "-", true, docs(1), kBadName },
        CheckCase { "HelpExample", true, "", "[合同][YYYYMMDD][####]", "-", "-", true, docs(3), "" },
        CheckCase { "CounterAmongDateTokens", true, "", "[A][#][YYYY]", "-", "-", true, docs(2), "" },
        CheckCase { "LineFeedPieceOfAFormat", true, "", "[X][#][\n]", "-", "-", true, docs(2), kBadName },
        CheckCase { "LineFeedBeforeTheFirstPiece", true, "", "\n[X][#]", "-", "-", true, docs(2), kBadName },
        CheckCase { "PageSeparatorEndingInALineFeed", false, ExportNaming::typeDocumentPage(), "", "-", "-\n",
            true, docs(2), kBadName },
        CheckCase { "PageSeparatorEndingInATab", false, ExportNaming::typeBatchDocumentPage(), "", "-", "-\t",
            true, docs(2), kBadName },
        CheckCase { "BatchSeparatorEndingInACarriageReturn", false, ExportNaming::typeBatchDocument(), "",
            "-\r", "-", false, docs(2), kBadName },
        CheckCase { "ArchiveNumberEndingInALineFeed", false, ExportNaming::typeDocument(), "", "-", "-",
            false, { "A01\n", "A02" }, kBadName },
        CheckCase { "NameOf270BytesAndACounter", true, "", "[" + wide(90) + "][#]", "-", "-", false, docs(1),
            kBadName },
        CheckCase { "OneFileOf254Bytes", true, "", "[" + wide(83) + "][#]", "-", "-", false, docs(1), "" },
        CheckCase { "PageFilesOf255BytesUpToTheLastPage", false, ExportNaming::typeDocumentPage(), "", "-",
            "-", true, { wide(83), "A" }, "", { 9, 3 } },
        CheckCase { "PageFilesPastTheLimitByThePageNumber", false, ExportNaming::typeDocumentPage(), "", "-",
            "-", true, { wide(83), "A" }, kBadName, { 10, 3 } }),
    testenv::rowsNamedBy(&CheckCase::name));

// check() reads the clock on each call and builds a fresh list each time.
TEST(NamingCheckBuild, EachBuildStartsANewListWithTheTimeOfTheCheck)
{
    ExportNaming n;
    n.ReNameType = 1;
    n.userDefinedTicked = true;
    n.formatText = QStringLiteral(" [T][hhmmss][#] ");
    n.ReNameFormatString = n.formatText;
    n.documents = docs(2);
    platform::clock::setFixed(kAt);
    ASSERT_EQ(n.check(), QString());
    EXPECT_EQ(*n.NewDocumentNames, QStringList({ "T1020301", "T1020302" }));
    // The trimmed format is written back to ReNameFormatString.
    EXPECT_EQ(n.ReNameFormatString, QStringLiteral("[T][hhmmss][#]")) << "the build keeps the trimmed format";
    // 61000 moves the fixed clock from 10:20:30 to 10:21:31, which the next names show as 102131.
    platform::clock::advance(61000);
    ASSERT_EQ(n.check(), QString());
    EXPECT_EQ(*n.NewDocumentNames, QStringList({ "T1021311", "T1021312" }));

    n.formatText = QStringLiteral("ABC");
    n.ReNameFormatString = n.formatText;
    n.documents = docs(1);
    EXPECT_EQ(n.check(), kNoFormat);
    // A failed build clears NewDocumentNames instead of leaving the list from the previous call.
    EXPECT_FALSE(n.NewDocumentNames.has_value()) << "a build that yields nothing keeps no earlier list";
    platform::clock::unset();
}

} // namespace
