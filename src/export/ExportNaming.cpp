/*
 * Builds and checks export names. The static helpers do the pure work: systemNames joins batch
 * name, separators and archive numbers by type, and userNames cuts a format into pieces that
 * replacePiece turns into counters, date text or themselves. The Make methods store a build's
 * result in NewDocumentNames, choosing the path by ReNameType. check validates the page's fields,
 * builds, and then tests each name for file-name validity and case-insensitive uniqueness. Its
 * early tests follow userDefinedTicked while the build follows ReNameType.
 */
#include "export/ExportNaming.h"

#include "platform/Clock.h"
#include "platform/NameRule.h"
#include "platform/TextTrim.h"

namespace {

using platform::trimSpaces;

bool isBlank(const QString& s)
{
    return trimSpaces(s).isEmpty();
}

// The value of one date or time token; "" for a text that is none.
QString dateToken(QStringView token, const QDateTime& at)
{
    // Zero-padded to two digits, so minute 7 gives "07"; the year is padded to four.
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (token == u"YYYY")
        return QStringLiteral("%1").arg(at.date().year(), 4, 10, QLatin1Char('0'));
    if (token == u"MM")
        return two(at.date().month());
    if (token == u"DD")
        return two(at.date().day());
    if (token == u"hh")
        return two(at.time().hour());
    if (token == u"mm")
        return two(at.time().minute());
    if (token == u"ss")
        return two(at.time().second());
    // Tokens are case-sensitive: "MM" is the month and "mm" the minute, and "yyyy" is no token.
    return {};
}

// A piece made only of date and time tokens, replaced token by token; ""
// when the piece holds anything else. Each token starts with its own
// letter, so reading from the left decides every step.
QString dateTokens(const QString& piece, const QDateTime& at)
{
    QString out;
    qsizetype i = 0;
    while (i < piece.size()) {
        // A 'Y' starts the only four-letter token; any other letter is read as a two-letter token.
        // mid near the end gives a shorter view, which matches no token. Example: "hhmmss" at
        // 9:07:05 reads "hh", "mm", "ss" and gives "090705".
        const qsizetype len = piece[i] == QLatin1Char('Y') ? 4 : 2;
        const QString value = dateToken(QStringView(piece).mid(i, len), at);
        // One non-token discards the whole piece: in "YYYY-MM" the second step reads "-M", so the
        // piece stays literal.
        if (value.isEmpty())
            return {};
        out += value;
        i += len;
    }
    return out;
}

const QString kNoType = QStringLiteral("请选择一种[系统常规命名]类型!");
const QString kNoSp1 = QStringLiteral("请设置[档案包名称]与[文档名称]的分割符!");
const QString kNoSp2 = QStringLiteral("请设置[文档名称]与[页码]的分割符!");
const QString kNoFormat = QStringLiteral("选择[用户定义命名方式]时，命名格式不能为空!");
const QString kNoCounter = QStringLiteral(
    "选择［用户定义命名方式］时，当文档数大于1时，系统为了防止文档重名，因此一定需要流水号!");
const QString kBadName = QStringLiteral("命名格式出错![生成的文档名不是合法的文件名。]");
const QString kSameName
    = QStringLiteral("命名格式出错![系统根据用户定义的命名格式生成文档名时,出现相同文档名。]");

} // namespace

const QString& ExportNaming::typeDocument()
{
    static const QString t = QStringLiteral("文档名称");
    return t;
}

const QString& ExportNaming::typeDocumentPage()
{
    static const QString t = QStringLiteral("文档名称 + 页码");
    return t;
}

const QString& ExportNaming::typeBatchDocument()
{
    static const QString t = QStringLiteral("档案包名称 + 文档名称");
    return t;
}

const QString& ExportNaming::typeBatchDocumentPage()
{
    static const QString t = QStringLiteral("档案包名称 + 文档名称 + 页码");
    return t;
}

QStringList ExportNaming::typeList(int iSaveType)
{
    if (iSaveType == 0)
        return { typeDocument(), typeDocumentPage(), typeBatchDocument(), typeBatchDocumentPage() };
    return { typeDocument(), typeBatchDocument() };
}

QString ExportNaming::replacePiece(const QString& piece, int position, const QDateTime& at)
{
    // A piece of one to five '#' becomes the zero-padded position: position 7 with "###" gives
    // "007". The width is a minimum, so position 1234 with "##" gives "1234". Six '#' fall through
    // and, being no date token, stay literal.
    if (!piece.isEmpty() && piece.size() <= 5 && piece.count(QLatin1Char('#')) == piece.size())
        return QStringLiteral("%1").arg(position, int(piece.size()), 10, QLatin1Char('0'));
    const QString dates = dateTokens(piece, at);
    return dates.isEmpty() ? piece : dates;
}

std::optional<QStringList> ExportNaming::userNames(const QString& format, int count, const QDateTime& at)
{
    QString cut = trimSpaces(format);
    if (cut.isEmpty())
        return std::nullopt;
    // Brackets and commas all become cut points, and empty pieces join as nothing. "[hh][##]"
    // becomes ",hh,,##," and splits into "", "hh", "", "##", "". For the third document at hour 9
    // this gives "0903".
    cut.replace(QLatin1Char('['), QLatin1Char(',')).replace(QLatin1Char(']'), QLatin1Char(','));
    const QStringList pieces = cut.split(QLatin1Char(','));
    // A format with no bracket or comma is one piece, and "[x" gives two; both build nothing.
    if (pieces.size() < 3)
        return std::nullopt;
    QStringList names;
    // A count of 0 yields an empty list, not nullopt. Every name uses the same moment, so only
    // counters differ between documents.
    for (int k = 1; k <= count; ++k) {
        QString name;
        for (qsizetype i = 1; i < pieces.size(); ++i)
            name += replacePiece(pieces[i], k, at);
        names << name;
    }
    return names;
}

std::optional<QStringList> ExportNaming::systemNames(const QString& type, const QString& batchName,
    const QStringList& documents, const QString& sp1, const QString& sp2)
{
    // The archive numbers are returned unchanged; both separators go unused.
    if (type == typeDocument())
        return documents;
    const bool withBatch = type == typeBatchDocument() || type == typeBatchDocumentPage();
    const bool withPage = type == typeDocumentPage() || type == typeBatchDocumentPage();
    if (!withBatch && !withPage)
        return std::nullopt;
    QStringList names;
    for (const QString& d : documents)
        names << (withBatch ? batchName + sp1 : QString()) + d + (withPage ? sp2 : QString());
    return names;
}

bool ExportNaming::MakeNewDocumentNames()
{
    // Resetting first means an unknown ReNameType leaves nullopt rather than the previous list.
    NewDocumentNames.reset();
    if (ReNameType == 0)
        return MakeSystemNames(selectedType);
    if (ReNameType == 1)
        return MakeUserNames();
    return false;
}

bool ExportNaming::MakeSystemNames(const QString& type)
{
    NewDocumentNames = systemNames(type, batchName, documents, ReNameSp1, ReNameSp2);
    return NewDocumentNames.has_value();
}

bool ExportNaming::MakeUserNames()
{
    // ReNameFormatString takes the trimmed format even when the build that follows fails.
    ReNameFormatString = trimSpaces(formatText);
    NewDocumentNames = userNames(formatText, int(documents.size()), platform::clock::now());
    return NewDocumentNames.has_value();
}

QString ExportNaming::check()
{
    // The choice of branch follows the tick, not ReNameType.
    if (!userDefinedTicked) {
        if (isBlank(ReNameFormatString))
            return kNoType;
        const bool withBatch
            = ReNameFormatString == typeBatchDocumentPage() || ReNameFormatString == typeBatchDocument();
        if (withBatch && isBlank(ReNameSp1))
            return kNoSp1;
        // The page separator is required whenever it is shown, whatever type is chosen.
        if (pageSeparatorShown && isBlank(ReNameSp2))
            return kNoSp2;
    } else {
        // Only an empty format is caught here; one of spaces passes and, when ReNameType is 1,
        // fails at the build with the same text.
        if (ReNameFormatString.isEmpty())
            return kNoFormat;
        // Only an exact bracketed counter counts: "[######]" contains none of these and is refused
        // for two or more documents.
        static const QStringList counters = { QStringLiteral("[#]"), QStringLiteral("[##]"),
            QStringLiteral("[###]"), QStringLiteral("[####]"), QStringLiteral("[#####]") };
        bool counted = false;
        for (const QString& c : counters)
            counted = counted || ReNameFormatString.contains(c);
        if (documents.size() >= 2 && !counted)
            return kNoCounter;
    }
    if (!MakeNewDocumentNames())
        return userDefinedTicked ? kNoFormat : kNoType;

    // Only the separators that the names carry become part of file names.
    if (ReNameType == 0) {
        const bool usesSp1 = selectedType == typeBatchDocument() || selectedType == typeBatchDocumentPage();
        const bool usesSp2 = selectedType == typeDocumentPage() || selectedType == typeBatchDocumentPage();
        if ((usesSp1 && !platform::isValidName(ReNameSp1)) || (usesSp2 && !platform::isValidName(ReNameSp2)))
            return kBadName;
    }
    for (const QString& name : *NewDocumentNames) {
        if (!platform::isValidName(name))
            return kBadName;
    }
    // Names become files and folders found without regard to case.
    const QStringList& names = *NewDocumentNames;
    // Each pair is compared once without regard to case, so "A1" and "a1" collide.
    for (qsizetype i = 0; i < names.size(); ++i) {
        for (qsizetype j = i + 1; j < names.size(); ++j) {
            if (names[i].compare(names[j], Qt::CaseInsensitive) == 0)
                return kSameName;
        }
    }
    // An empty text means the choice passed and NewDocumentNames holds the built names.
    return {};
}
