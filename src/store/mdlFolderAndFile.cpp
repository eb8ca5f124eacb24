#include "store/mdlFolderAndFile.h"

#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "platform/MessagePump.h"
#include "platform/PathCase.h"
#include "platform/Prompts.h"
#include "store/FolderTransaction.h"
#include "store/RealPath.h"
#include "store/RoutineBoxesToLog.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace mdlFolderAndFile {

namespace {

const QString kNotFound = QStringLiteral("文件未找到");
const QString kPathNotFound = QStringLiteral("路径未找到");

// A routine's own failure box; inside a caller that tells the failure
// itself, a log line under the routine's name instead.
void box(const QString& title, const QString& text, platform::Icon icon = platform::Icon::None)
{
    if (RoutineBoxesToLog::active()) {
        mdlLog::WriteLog(
            title + QStringLiteral(" Err:") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')),
            QStringLiteral("mdlFolderAndFile"));
        return;
    }
    platform::prompts().message(icon, title, text, platform::Buttons::Ok);
}

QString lines(const QString& description, const QString& a, const QString& b = QString())
{
    QString t = description + QLatin1Char('\n') + a;
    if (!b.isNull())
        t += QLatin1Char('\n') + b;
    return t;
}

QString stripSlash(QString p)
{
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString parentOf(const QString& p)
{
    const int i = p.lastIndexOf(QLatin1Char('/'));
    return i <= 0 ? QStringLiteral("/") : p.left(i);
}

QString join(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool containsCi(const QString& s, const char* what)
{
    return s.contains(QLatin1String(what), Qt::CaseInsensitive);
}

// Where a folder copy or move of target lands: the parents are created (lower
// case), an existing target keeps its spelling, a new one is lower-cased.
// False after CreateFolderTree's own box.
bool landingPath(const QString& target, QString& landing)
{
    const QString t = stripSlash(target);
    QString parent = parentOf(t) + QLatin1Char('/');
    const QString name = t.mid(t.lastIndexOf(QLatin1Char('/')) + 1);
    if (!CreateFolderTree(parent))
        return false;
    parent = stripSlash(parent);
    const QString existing = platform::findEntry(parent, name);
    landing = join(parent, existing.isEmpty() ? name.toLower() : existing);
    return true;
}

// Refuses a copy onto itself or into itself.
bool overlapping(const QString& source, const QString& landing, QString* why)
{
    const QString s = realPath(source);
    const QString t = realPath(landing);
    if (s == t) {
        *why = QStringLiteral("源文件夹与目标文件夹相同");
        return true;
    }
    if (within(t, s)) {
        *why = QStringLiteral("目标文件夹在源文件夹之内");
        return true;
    }
    return false;
}

// True (logged, and *why set when given) when folder holds an entry whose
// name is not valid UTF-8: no list showed it, so no command deletes or moves
// it unseen.
bool holdsUnseen(const QString& folder, QString* why)
{
    const QString unseen = platform::firstUnreadableEntry(folder);
    if (unseen.isEmpty())
        return false;
    const QString text = QStringLiteral("文件夹中有名称无法识别的项目：") + unseen;
    mdlLog::WriteLog(text, QStringLiteral("mdlFolderAndFile"));
    if (why)
        *why = text;
    return true;
}

bool isProtected(const QString& path)
{
    const QString p = realPath(path);
    if (path.isEmpty() || p == QLatin1String("/"))
        return true;
    const QStringList keep
        = { platform::appFolder(), mdlGlobal::BatchRootPath, mdlGlobal::CommittedBatchRootPath };
    for (const QString& k : keep) {
        if (!k.isEmpty() && within(realPath(platform::resolvePath(k)), p))
            return true;
    }
    return false;
}

// An empty folder never replaces one that holds files: a folder that a
// crash emptied must not take a batch's place.
const QString kEmptySource = QStringLiteral("源文件夹中没有文件，不能替换已有文件的目标文件夹");

// The routine's box for a failed transaction, under the name of the routine
// whose step failed; the box of an old copy that would not all go once its
// replacement stood, unless the caller takes that name to tell it itself.
bool told(const FolderTransaction::Outcome& o, const QString& title, const QString& source,
    const QString& target, QString* leftover)
{
    if (!o.leftover.isEmpty()) {
        if (leftover)
            *leftover = o.leftover;
        else
            box(title,
                lines(QStringLiteral("已替换，但旧文件夹未能全部删除（") + o.leftoverCause
                        + QStringLiteral("），剩下的部分已改名为：") + o.leftover,
                    source, target));
    }
    if (!o.ok()) {
        box(o.failed == FolderTransaction::Failed::Copy ? QStringLiteral("FolderCopy") : title,
            lines(o.error, source, target));
        return false;
    }
    platform::pumpMessages();
    return true;
}

void recoverDataFile(const QString& documentFolder)
{
    const QString bak = platform::findEntry(documentFolder, QStringLiteral("Doc.datbak"));
    if (bak.isEmpty() || !platform::findEntry(documentFolder, QStringLiteral("Doc.dat")).isEmpty())
        return;
    platform::fs::renameFile(join(documentFolder, bak), join(documentFolder, QStringLiteral("Doc.dat")));
}

void logRecovery(const QString& text)
{
    mdlLog::WriteLog(QStringLiteral("RecoverInterrupted-") + text, QStringLiteral("mdlFolderAndFile"));
}

// The temporary files of replacing writes that a crash cut short, in the
// system's own folders: only the working names of this system's writes, so
// an operator's hidden file is never taken for one.
void removePartials(const QString& folder)
{
    for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString p = join(folder, n);
        if (!platform::fs::isPartialName(n) || QFileInfo(p).isSymLink())
            continue;
        QString error;
        if (platform::fs::removeFile(p, &error))
            logRecovery(QStringLiteral("已删除未写完的文件：") + p);
        else
            logRecovery(QStringLiteral("未能删除未写完的文件：") + p + QStringLiteral(" ") + error);
    }
}

// Page files that no entry of the folder's "Doc.dat" names (a scan cut short
// before its list was saved) are kept, since one may be the only copy of a
// scanned page, and logged so that they can be found.
void reportUnlistedPages(const QString& documentFolder)
{
    QStringList listed;
    const QString data = platform::findEntry(documentFolder, QStringLiteral("Doc.dat"));
    const QFileInfo dataInfo(join(documentFolder, data));
    // Never read through a link or from anything but a regular file.
    if (!data.isEmpty() && dataInfo.isFile() && !dataInfo.isSymLink()) {
        QFile f(dataInfo.filePath());
        if (f.open(QIODevice::ReadOnly)) {
            listed = QString::fromUtf8(f.readAll()).split(QLatin1Char('$'));
            listed.removeLast();
        }
    }
    for (const QString& file : platform::listFolder(documentFolder, platform::Entries::Files)) {
        if (!file.endsWith(QLatin1String(".tif"), Qt::CaseInsensitive))
            continue;
        const QString base = file.left(file.size() - 4);
        const bool named = std::any_of(
            listed.cbegin(), listed.cend(), [&](const QString& n) { return platform::sameName(n, base); });
        if (!named)
            logRecovery(QStringLiteral("页文件不在页列表中，已保留：") + join(documentFolder, file));
    }
}

} // namespace

bool swapFolderIn(const QString& ready, const QString& old, const QString& landing, QString* error)
{
    FolderTransaction::Outcome o;
    const bool ok = FolderTransaction::swapIn(ready, old, landing, &o);
    if (error)
        *error = o.error;
    return ok;
}

bool FolderExist(const QString& path)
{
    return !path.isEmpty() && QFileInfo(platform::resolvePath(path)).isDir();
}

bool FileExist(const QString& path)
{
    return !path.isEmpty() && QFileInfo(platform::resolvePath(path)).isFile();
}

bool FileDelete(const QString& path, bool showMessage)
{
    const QString p = platform::resolvePath(path);
    QString error;
    bool ok = false;
    if (p.isEmpty() || !QFileInfo(p).isFile())
        error = kNotFound;
    else
        ok = platform::fs::removeFile(p, &error);
    if (!ok) {
        if (showMessage && !RoutineBoxesToLog::active())
            box(QStringLiteral("FileDelete"), lines(error, path));
        mdlLog::WriteLog(QStringLiteral("FileDelete Err:") + error + QStringLiteral(" FileName:") + path,
            QStringLiteral("mdlFolderAndFile"));
        return false;
    }
    platform::pumpMessages();
    return true;
}

bool DialogFileCopy(const QString& source, QString& target)
{
    const QString src = platform::resolvePath(source);
    if (src.isEmpty() || !QFileInfo(src).isFile())
        return false;
    CreateFolderTree(target);
    QString error;
    if (realPath(src) == realPath(target)) {
        error = QStringLiteral("源文件与目标文件相同");
    } else if (platform::fs::copyFile(src, target, &error)) {
        platform::pumpMessages();
        return true;
    }
    box(QStringLiteral("DialogFileCopy"), lines(error, source, target));
    return false;
}

bool FileMove(const QString& source, QString& target, bool /*showMessage*/)
{
    // Both halves report their own failures; nothing else can fail here.
    if (!DialogFileCopy(source, target))
        return false;
    return FileDelete(source, true);
}

bool RenameFile(const QString& source, const QString& target)
{
    QString t = target;
    return FileMove(source, t, true);
}

bool FolderDelete(const QString& path)
{
    QString p = path;
    if (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    p = platform::resolvePath(p);
    if (p.isEmpty() || isProtected(p) || !QFileInfo(p).isDir())
        return false;
    // A link to a folder goes as a link; what it points at stays.
    if (!QFileInfo(p).isSymLink() && holdsUnseen(p, nullptr))
        return false;
    const bool ok = platform::fs::removeTree(p);
    platform::pumpMessages();
    return ok && !QFileInfo::exists(p);
}

bool FolderCopy(const QString& source, const QString& target)
{
    const QString src = stripSlash(platform::resolvePath(source));
    QString landing;
    if (!landingPath(target, landing))
        return false;
    QString error;
    if (src.isEmpty() || !QFileInfo(src).isDir())
        error = kPathNotFound;
    else if (!overlapping(src, landing, &error) && !holdsUnseen(src, &error)) {
        if (FolderTransaction::wouldEmpty(src, landing))
            error = kEmptySource;
        else {
            FolderTransaction::Outcome o;
            FolderTransaction::copyTo(src, landing, &o);
            return told(o, QStringLiteral("FolderCopy"), source, target, nullptr);
        }
    }
    box(QStringLiteral("FolderCopy"), lines(error, source, target));
    return false;
}

namespace {

// path with its folder as it stands on disk and its own name as written; ""
// when that folder does not exist.
QString inExistingFolder(const QString& path)
{
    const QString p = stripSlash(path);
    const QString folder = platform::resolvePath(parentOf(p));
    return folder.isEmpty() ? QString() : join(folder, p.mid(p.lastIndexOf(QLatin1Char('/')) + 1));
}

// A source already moved whose rest would not go: that rest goes now.
bool resumeGoneSource(const QString& source, const QString& target, QString* leftover, bool* handled)
{
    const QString src = inExistingFolder(source);
    const QString landing = platform::resolvePath(stripSlash(target));
    FolderTransaction::Outcome o;
    *handled = !src.isEmpty() && !landing.isEmpty() && FolderTransaction::resume(src, landing, &o);
    return *handled && told(o, QStringLiteral("FolderMove"), source, target, leftover);
}

} // namespace

bool FolderMove(const QString& source, const QString& target, QString* leftover)
{
    const QString title = QStringLiteral("FolderMove");
    const QString src = stripSlash(platform::resolvePath(source));
    if (src.isEmpty() || !QFileInfo(src).isDir()) {
        bool handled = false;
        const bool ok = resumeGoneSource(source, target, leftover, &handled);
        if (!handled)
            box(title, lines(kPathNotFound, source, target));
        return ok;
    }
    QString landing;
    if (!landingPath(target, landing))
        return false;
    // A move that copied before: its copy stands, so only the rest of the
    // source goes.
    FolderTransaction::Outcome o;
    if (FolderTransaction::resume(src, landing, &o))
        return told(o, title, source, target, leftover);
    QString error;
    if (overlapping(src, landing, &error) || holdsUnseen(src, &error)) {
        box(title, lines(error, source, target));
        return false;
    }
    if (FolderTransaction::wouldEmpty(src, landing)) {
        box(title, lines(kEmptySource, source, target));
        return false;
    }
    FolderTransaction::move(src, landing, &o);
    return told(o, title, source, target, leftover);
}

bool CreateFolderTree(QString& path)
{
    const bool fileLike = containsCi(path, ".jpg") || containsCi(path, ".tif") || containsCi(path, ".pdf")
        || containsCi(path, ".dat");
    const QString resolved = platform::resolvePath(path);
    const QFileInfo fi(resolved);
    if ((!fileLike && fi.isDir()) || (fileLike && fi.isFile())) {
        path = resolved;
        return true;
    }
    if (!path.contains(QLatin1Char('/')))
        return true;
    if (!path.startsWith(QLatin1Char('/'))) {
        box(QStringLiteral("提醒"), QStringLiteral("创建文件夹失败： ") + kPathNotFound,
            platform::Icon::Critical);
        return false;
    }
    const bool trailing = path.endsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const bool wholeHasDat = containsCi(path, ".dat");
    QString built = QStringLiteral("/");
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool last = i == parts.size() - 1;
        if (last && !trailing
            && (containsCi(part, ".tif") || containsCi(part, ".jpg") || containsCi(part, ".pdf")
                || wholeHasDat)) {
            // A file name: never created; it keeps its case unless a file of
            // that name already stands there.
            const QString existing = platform::findEntry(built, part);
            path = join(built, existing.isEmpty() ? part : existing);
            return true;
        }
        const QString existing = platform::findEntry(built, part);
        QString next = join(built, existing.isEmpty() ? part.toLower() : existing);
        if (!QFileInfo(next).isDir()) {
            QString error;
            if (!platform::fs::makeDir(next, &error)) {
                box(QStringLiteral("提醒"), QStringLiteral("创建文件夹失败： ") + error,
                    platform::Icon::Critical);
                return false;
            }
        }
        built = next;
    }
    path = trailing && built != QLatin1String("/") ? built + QLatin1Char('/') : built;
    return true;
}

bool IsWithinFolder(const QString& path, const QString& folder)
{
    return within(realPathOfAny(path), realPathOfAny(folder));
}

int GetPathType(QString& path)
{
    path = path.trimmed();
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return -1;
    const QFileInfo fi(platform::resolvePath(path));
    if (fi.isFile())
        return 1;
    if (fi.isDir())
        return 2;
    return -1;
}

QString GetPathHead(const QString& text, const QString& separator)
{
    if (separator.isEmpty())
        return QString();
    const int i = text.lastIndexOf(separator, -1, Qt::CaseInsensitive);
    return i < 0 ? QString() : text.left(i + separator.size());
}

QString AddBackslash(const QString& text)
{
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

QString GetFileBaseName(const QString& path, bool* ok)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (ok)
        *ok = dot >= 0;
    return dot < 0 ? QString() : name.left(dot);
}

QString GetFileExtension(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.mid(dot + 1);
}

QString BrowseForFolder(const QString& title)
{
    QString chosen = platform::prompts().browseForFolder(title);
    const int nul = chosen.indexOf(QChar(0));
    if (nul >= 0)
        chosen.truncate(nul);
    return chosen;
}

void recoverInterrupted(const QStringList& roots)
{
    removePartials(platform::appFolder());
    FolderTransaction::recover(roots);
    for (const QString& r : roots) {
        const QString root = platform::resolvePath(r);
        if (root.isEmpty() || !QFileInfo(root).isDir())
            continue;
        removePartials(root);
        for (const QString& batch :
            QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
            const QString batchFolder = join(root, batch);
            removePartials(batchFolder);
            for (const QString& doc :
                QDir(batchFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
                const QString documentFolder = join(batchFolder, doc);
                recoverDataFile(documentFolder);
                removePartials(documentFolder);
                reportUnlistedPages(documentFolder);
            }
        }
    }
}

} // namespace mdlFolderAndFile
