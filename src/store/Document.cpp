#include "store/Document.h"

#include "platform/FileSystem.h"
#include "platform/NameRule.h"
#include "platform/PathCase.h"
#include "platform/TextTrim.h"
#include "store/RoutineBoxesToLog.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include <algorithm>

namespace {

const QString kNoList = QStringLiteral("对象变量或 With 块变量未设置");
const QString kOutOfRange = QStringLiteral("下标越界");

void log(const QString& message)
{
    mdlLog::WriteLog(message, QStringLiteral("Document"));
}

} // namespace

bool Document::LoadDocument(const QString& sDocName)
{
    m_folder = mdlGlobal::GetDocumentPath(sDocName);
    m_docName = sDocName;
    const QString dataFile = mdlGlobal::GetDocumentDataFile(m_docName);
    if (dataFile.isEmpty() || !QFileInfo(dataFile).isFile()) {
        log(QStringLiteral("InitDocument-文档名【") + m_docName
            + QStringLiteral("】找不到当前文档的数据文件【Doc.dat】"));
        return false;
    }
    m_pages = QStringList();
    QFile f(dataFile);
    if (!f.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("InitDocument-") + f.errorString());
        return false;
    }
    return takeList(f.readAll());
}

bool Document::loadListed(const QString& sDocName, const QString& folder, const QByteArray& data)
{
    m_folder = folder;
    m_docName = sDocName;
    m_pages = QStringList();
    return takeList(data);
}

// The page list from the bytes of "Doc.dat" (m_pages empty, m_folder and
// m_docName bound).
bool Document::takeList(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        log(QStringLiteral("InitDocument-输入超出文件尾"));
        return false;
    }
    const QString text = platform::trimSpaces(QString::fromUtf8(bytes));
    if (text.isEmpty()) {
        log(QStringLiteral("InitDocument-文档名【") + m_docName + QStringLiteral("】 数据文件为空"));
        return false;
    }
    qsizetype b = 0;
    qsizetype e = bytes.size();
    while (b < e && bytes[b] == ' ')
        ++b;
    while (e > b && bytes[e - 1] == ' ')
        --e;
    QList<QByteArray> pieces = bytes.mid(b, e - b).split('$');
    pieces.removeLast(); // a name counts only when a "$" follows it
    // Only a page file that is a link can lead outside the folder, and only
    // such pages get the full check, so a long list opens in the time it
    // takes to read it: a long list finds its links in one listing of the
    // folder, a short one (most documents of a batch) by one status call per
    // page, which is cheaper than the listing. A page that is missing under
    // its own spelling gets the full check too.
    constexpr qsizetype kFewPages = 64;
    const bool few = pieces.size() <= kFewPages;
    const std::optional<QSet<QString>> links
        = few ? std::optional<QSet<QString>>() : platform::foldedLinkNames(m_folder);
    const auto mayLeadOutside = [&](const QString& piece) {
        const QString file = piece + QStringLiteral(".tif");
        if (few)
            return !platform::isEntryNoLink(m_folder + file);
        return !links || (!links->isEmpty() && links->contains(file.toCaseFolded()));
    };
    for (const QByteArray& raw : pieces) {
        if (std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' '; }))
            continue;
        const QString piece = QString::fromUtf8(raw);
        // A name that could lead outside the document folder, or whose bytes
        // no file name of ours could hold, is never used: the document opens
        // with its other pages.
        QString why;
        if (!platform::isReadableName(raw))
            why = QStringLiteral("页名不是有效的 UTF-8 文本");
        else if (!platform::isEntryName(piece) || mayLeadOutside(piece))
            mdlGlobal::isPageInside(m_docName, piece, &why);
        if (!why.isEmpty()) {
            log(QStringLiteral("InitDocument-文档名【") + m_docName + QStringLiteral("】跳过页【") + piece
                + QStringLiteral("】：") + why);
            continue;
        }
        m_pages->append(piece);
    }
    return true;
}

bool Document::CreateDocument(const QString& sDocName)
{
    m_docName = sDocName;
    m_folder = mdlGlobal::GetDocumentPath(sDocName);
    // A name that is not one folder of the open batch gets no folder
    // (GetDocumentPath has logged why), so the document can never be saved.
    m_pages = QStringList();
    return true;
}

namespace {

bool sameFile(const QString& a, const QString& b)
{
    struct stat sa { };
    struct stat sb { };
    return ::lstat(QFile::encodeName(a).constData(), &sa) == 0
        && ::lstat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

} // namespace

bool Document::SaveDocument()
{
    // The list tells its own failures in its log lines and its result; the
    // move routines it calls add no box of their own to the caller's.
    mdlFolderAndFile::RoutineBoxesToLog logOnly;
    if (m_folder.isEmpty()) {
        log(QStringLiteral("InitDocument-文档名【") + m_docName + QStringLiteral("】文档路径不存在"));
        return false;
    }
    if (!m_pages) {
        log(QStringLiteral("SaveDocument-") + kNoList);
        return false;
    }
    const QString dataFile = mdlGlobal::GetDocumentDataFile(m_docName);
    if (dataFile.isEmpty()) {
        log(QStringLiteral("SaveDocument-没有打开的档案包"));
        return false;
    }
    // A read-only list is kept as it is, as a read-only page file is: it is
    // never set aside and replaced by a writable one (decided from the mode,
    // since root ignores access rights).
    const QFileInfo current(dataFile);
    if (current.isFile() && !current.permissions().testFlag(QFileDevice::WriteOwner)) {
        log(QStringLiteral("SaveDocument-文件只读，拒绝写入：") + dataFile);
        return false;
    }
    // The backup is our own file beside the data file, spelt as we made it:
    // its tests look at that one path and never search the folder.
    const QString backup = dataFile + QStringLiteral("bak");
    const auto isFile = [](const QString& path) { return QFileInfo(path).isFile(); };
    // Puts the old list back when the new one does not stand.
    auto restore = [&](const QString& cause) {
        // A rename in the folder needs no room on a full disk, where a copy
        // back could fail too.
        // A backup that is a second name of the list still standing (the
        // write failed before its rename) goes; a rename over its own file
        // would change nothing.
        if (isFile(backup) && isFile(dataFile) && sameFile(backup, dataFile))
            platform::fs::removeFile(backup);
        else if (isFile(backup) && !platform::fs::renameFile(backup, dataFile))
            mdlFolderAndFile::RenameFile(backup, dataFile);
        log(QStringLiteral("SaveDocument-") + cause);
        return false;
    };
    // "Doc.dat" stays on disk at every moment: the old list is kept beside
    // it as a second name of the same file (a copy where the file system
    // has no such names), and the new list is written beside and renamed
    // over "Doc.dat".
    if (isFile(dataFile)) {
        QString why;
        if ((QFileInfo::exists(backup) || QFileInfo(backup).isSymLink())
            && !platform::fs::removeFile(backup, &why))
            log(QStringLiteral("SaveDocument-") + why);
        // Without a backup the save is still safe: the new list replaces
        // the old one whole or not at all.
        if (!platform::fs::linkFile(dataFile, backup) && !platform::fs::copyFile(dataFile, backup, &why))
            log(QStringLiteral("SaveDocument-未能保留旧的页列表：") + why);
    }
    QString error;
    if (!platform::fs::writeFileAtomic(dataFile, listBytes(), &error))
        return restore(error);
    if (!isFile(dataFile))
        return restore(QStringLiteral("数据文件未写入"));
    if (isFile(backup))
        mdlFolderAndFile::FileDelete(backup, false);
    return true;
}

QByteArray Document::listBytes() const
{
    // Each name followed by "$", encoded in one pass. The load trims the
    // blanks at the start of the file, so a first name that begins with one
    // goes behind an empty entry, which the load skips: what loaded is what
    // the next load reads.
    if (!m_pages || m_pages->isEmpty())
        return QByteArray();
    QByteArray bytes = (m_pages->join(QLatin1Char('$')) + QLatin1Char('$')).toUtf8();
    if (bytes.startsWith(' '))
        bytes.prepend('$');
    return bytes;
}

QString Document::GetPage(int iPageIndex) const
{
    if (!m_pages) {
        log(QStringLiteral("GetPage-") + kNoList);
        return QString();
    }
    if (iPageIndex < 1 || iPageIndex > m_pages->size())
        return QString();
    return m_pages->at(iPageIndex - 1);
}

bool Document::insertAt(const QString& name, int before)
{
    if (before < 0) {
        m_pages->append(name);
        return true;
    }
    if (before < 1 || before > m_pages->size())
        return false;
    m_pages->insert(before - 1, name);
    return true;
}

bool Document::removeAt(int index)
{
    if (index < 1 || index > m_pages->size())
        return false;
    m_pages->removeAt(index - 1);
    return true;
}

bool Document::AddPage(const QString& sPageName, int iInsertTo)
{
    if (!m_pages) {
        log(QStringLiteral("AddPage-") + kNoList);
        return false;
    }
    if (!insertAt(sPageName, iInsertTo)) {
        log(QStringLiteral("AddPage-") + kOutOfRange);
        return false;
    }
    return true;
}

bool Document::MovePage(int iSourcePageNum, int iInsertBefore)
{
    if (!m_pages) {
        log(QStringLiteral("MovePage-") + kNoList);
        return false;
    }
    int s = iSourcePageNum;
    int b = iInsertBefore;
    if (b == s + 1)
        std::swap(s, b);
    const int n = m_pages->size();
    if (s < 1 || s > n || b < 1 || b > n) {
        log(QStringLiteral("MovePage-") + kOutOfRange);
        return false;
    }
    const QString name = m_pages->at(s - 1);
    if (!insertAt(name, b)) {
        log(QStringLiteral("MovePage-插入页失败"));
        return false;
    }
    if (!removeAt(b < s ? s + 1 : s)) {
        log(QStringLiteral("MovePage-插入成功，但删除原来页时出错"));
        return false;
    }
    return true;
}

bool Document::RemovePage(int iPageIndex)
{
    if (!m_pages) {
        log(QStringLiteral("RemovePage-") + kNoList);
        return false;
    }
    if (!removeAt(iPageIndex)) {
        log(QStringLiteral("RemovePage-") + kOutOfRange);
        return false;
    }
    return true;
}

QString Document::RemovePageForName(const QString& sPageName)
{
    if (!m_pages) {
        log(QStringLiteral("RemovePageForName-") + kNoList);
        return QStringLiteral("False");
    }
    m_pages->removeAll(sPageName);
    return QStringLiteral("True");
}

int Document::PageCount(bool* ok) const
{
    if (ok)
        *ok = m_pages.has_value();
    return m_pages ? static_cast<int>(m_pages->size()) : 0;
}
