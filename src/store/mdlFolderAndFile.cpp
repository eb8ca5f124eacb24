#include "store/mdlFolderAndFile.h"

#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "platform/MessagePump.h"
#include "platform/PathCase.h"
#include "platform/Prompts.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <sys/stat.h>

namespace mdlFolderAndFile {

namespace {

const QString kNotFound = QStringLiteral("文件未找到");
const QString kPathNotFound = QStringLiteral("路径未找到");
// Hidden names of the two halves of a folder swap, and of the note a move
// leaves in a source it has copied and is deleting.
const QString kNewSuffix = QStringLiteral(".copying");
const QString kOldSuffix = QStringLiteral(".replaced");
const QString kMovedNote = QStringLiteral(".moved-to");

void box(const QString& title, const QString& text)
{
    platform::prompts().message(platform::Icon::None, title, text, platform::Buttons::Ok);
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

// The real location of an existing path (symbolic links followed), else the
// cleaned path.
QString realPath(const QString& p)
{
    const QString c = QFileInfo(p).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(p) : c;
}

// True when inner is outer or lies inside it.
bool within(const QString& inner, const QString& outer)
{
    if (outer == QLatin1String("/"))
        return true;
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

bool containsCi(const QString& s, const char* what)
{
    return s.contains(QLatin1String(what), Qt::CaseInsensitive);
}

bool sameDevice(const QString& a, const QString& b)
{
    struct stat sa { };
    struct stat sb { };
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0
        || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A link is copied as a link (whatever it points at, inside the tree or
// not), so nothing is ever read through one. The note of a move under way
// belongs to its source only and is never copied.
bool copyTree(const QString& from, const QString& to, QString* error, bool top = true)
{
    if (!platform::fs::makeDir(to, error))
        return false;
    for (const QString& name : entries(from)) {
        if (top && name == kMovedNote)
            continue;
        const QString a = join(from, name);
        const QString b = join(to, name);
        const QFileInfo fi(a);
        bool ok = false;
        if (fi.isSymLink())
            ok = platform::fs::copyLink(a, b, error);
        else if (fi.isDir())
            ok = copyTree(a, b, error, false);
        else
            ok = platform::fs::copyFile(a, b, error);
        if (!ok)
            return false;
    }
    return true;
}

// Relative path -> size (-1 for a folder, -2 for a link) of everything under
// folder.
void manifest(const QString& folder, const QString& prefix, std::map<QString, qint64>& out)
{
    for (const QString& name : entries(folder)) {
        if (prefix.isEmpty() && name == kMovedNote)
            continue;
        const QFileInfo fi(join(folder, name));
        if (fi.isSymLink()) {
            out[prefix + name] = -2;
        } else if (fi.isDir()) {
            out[prefix + name] = -1;
            manifest(fi.filePath(), prefix + name + QLatin1Char('/'), out);
        } else {
            out[prefix + name] = fi.size();
        }
    }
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

// The name of the hidden folder in which a copy of landing is built.
QString freshName(const QString& landing)
{
    const QString name = landing.mid(landing.lastIndexOf(QLatin1Char('/')) + 1);
    return join(parentOf(landing), QLatin1Char('.') + name + kNewSuffix);
}

// Builds a copy of source in the hidden folder fresh (a stale one goes
// first); a failed copy removes what it built.
bool buildCopy(const QString& source, const QString& fresh, QString* error)
{
    if (QFileInfo::exists(fresh) && !platform::fs::removeTree(fresh, error))
        return false;
    if (copyTree(source, fresh, error))
        return true;
    platform::fs::removeTree(fresh);
    return false;
}

// Copies source to landing through a hidden folder beside it.
bool copyBeside(const QString& source, const QString& landing, QString* error)
{
    const QString fresh = freshName(landing);
    if (!buildCopy(source, fresh, error))
        return false;
    if (!swapFolderIn(fresh, landing, landing, error)) {
        platform::fs::removeTree(fresh);
        return false;
    }
    return true;
}

// The note a cross-file-system move keeps in its source: the target's path,
// followed by a line "copying" while the copy is being built. A note without
// that line says the copy was checked complete, so the source may go.
struct MoveNote {
    QString landing;
    bool building = false;
};

QByteArray noteText(const QString& landing, bool building)
{
    QByteArray text = landing.toUtf8();
    if (building)
        text += "\ncopying";
    return text;
}

bool readNote(const QString& folder, MoveNote* note)
{
    const QFileInfo fi(join(folder, kMovedNote));
    if (!fi.isFile() || fi.isSymLink())
        return false;
    QFile f(fi.filePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QStringList parts = QString::fromUtf8(f.read(64 * 1024)).split(QLatin1Char('\n'));
    note->landing = parts.value(0);
    note->building = parts.value(1) == QLatin1String("copying");
    return !note->landing.isEmpty();
}

// Withdraws the note of a move that will not go on: the source stands alone
// again. Only then may its unfinished copy go.
void withdrawNote(const QString& folder)
{
    QString why;
    if (!platform::fs::removeFile(join(folder, kMovedNote), &why))
        mdlLog::WriteLog(QStringLiteral("FolderMove-未能删除移动记录：") + folder + QLatin1Char(' ') + why,
            QStringLiteral("mdlFolderAndFile"));
}

// Deletes a source whose copy stands: everything but the note first, the
// note and the folder last, so a delete cut short still says where the copy
// went. error gets the cause of the first removal that failed.
bool deleteMovedSource(const QString& source, QString* error)
{
    bool ok = true;
    for (const QString& name : entries(source)) {
        if (name == kMovedNote)
            continue;
        const QString p = join(source, name);
        const QFileInfo fi(p);
        QString why;
        if (!(fi.isDir() && !fi.isSymLink() ? platform::fs::removeTree(p, &why)
                                            : platform::fs::removeFile(p, &why))) {
            if (ok)
                *error = why;
            ok = false;
        }
    }
    if (ok)
        ok = platform::fs::removeTree(source, error);
    platform::pumpMessages();
    return ok;
}

// The last step of a move whose copy stands: the source goes. A source that
// will not go is told, since both copies are then on disk.
bool finishMove(const QString& src, const QString& source, const QString& target)
{
    QString error;
    if (deleteMovedSource(src, &error))
        return true;
    box(QStringLiteral("FolderMove"), lines(error, source, target));
    return false;
}

// A move to another file system. The note goes into the source first, so a
// crash at any later step is finished or undone at the next start; the copy
// is built beside the target and checked (file list and sizes) before it is
// swapped in, and only then is the source deleted.
bool moveAcross(const QString& src, const QString& landing, const QString& source, const QString& target)
{
    const QString note = join(src, kMovedNote);
    QString error;
    if (!platform::fs::writeFileAtomic(note, noteText(landing, true), &error)) {
        box(QStringLiteral("FolderMove"), lines(error, source, target));
        return false;
    }
    const QString fresh = freshName(landing);
    if (!buildCopy(src, fresh, &error)) {
        withdrawNote(src);
        box(QStringLiteral("FolderCopy"), lines(error, source, target));
        return false;
    }
    std::map<QString, qint64> a;
    std::map<QString, qint64> b;
    manifest(src, QString(), a);
    manifest(fresh, QString(), b);
    if (a != b)
        error = QStringLiteral("复制的文件与源文件不一致");
    // Without the finished note a retry or the next start could not tell a
    // checked copy from a half-built one, so the source is kept.
    const bool ready = a == b && platform::fs::writeFileAtomic(note, noteText(landing, false), &error)
        && swapFolderIn(fresh, landing, landing, &error);
    if (!ready) {
        withdrawNote(src);
        platform::fs::removeTree(fresh);
        box(QStringLiteral("FolderMove"), lines(error, source, target));
        return false;
    }
    platform::pumpMessages();
    return finishMove(src, source, target);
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

void logRecovery(const QString& text)
{
    mdlLog::WriteLog(QStringLiteral("RecoverInterrupted-") + text, QStringLiteral("mdlFolderAndFile"));
}

void recoverSwaps(const QString& folder)
{
    static const QRegularExpression swapName(QStringLiteral("^\\.(.+)(\\.copying|\\.replaced)$"));
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    // Old copies first: one whose replacement never arrived comes back.
    for (const QString& n : names) {
        const auto m = swapName.match(n);
        if (!m.hasMatch() || m.captured(2) != kOldSuffix)
            continue;
        const QString original = join(folder, m.captured(1));
        QString error;
        if (QFileInfo::exists(original)) {
            if (!platform::fs::removeTree(join(folder, n), &error))
                logRecovery(QStringLiteral("未能删除旧副本：") + join(folder, n) + QLatin1Char(' ') + error);
        } else if (!platform::fs::renameFile(join(folder, n), original)) {
            mdlLog::WriteLog(QStringLiteral("RecoverInterrupted-未能恢复：") + original,
                QStringLiteral("mdlFolderAndFile"));
        }
    }
    for (const QString& n : names) {
        const auto m = swapName.match(n);
        if (m.hasMatch() && m.captured(2) == kNewSuffix)
            platform::fs::removeTree(join(folder, n));
    }
}

// A cross-file-system move cut short, read from the note in its source: one
// whose copy was still being built is undone (the source stays, the
// half-built copy goes with the swaps), one whose checked copy was ready is
// finished (the copy swapped in where it had not been yet, then the rest of
// the source deleted), so the batch stands whole in exactly one place. A
// note whose target lies outside the roots is left alone and logged.
void recoverMove(const QString& folder, const QStringList& roots)
{
    MoveNote note;
    if (!readNote(folder, &note))
        return;
    const QString landing = realPath(note.landing);
    const bool inRoots = std::any_of(roots.cbegin(), roots.cend(), [&](const QString& r) {
        const QString root = realPath(platform::resolvePath(r));
        return !r.isEmpty() && landing != root && within(landing, root);
    });
    if (!inRoots || within(landing, realPath(folder)) || within(realPath(folder), landing)) {
        logRecovery(QStringLiteral("移动记录的目标无效，未处理：") + folder);
        return;
    }
    if (note.building) {
        withdrawNote(folder);
        logRecovery(QStringLiteral("未完成的移动已撤消：") + folder);
        return;
    }
    const QString fresh = freshName(landing);
    QString error;
    if (QFileInfo(fresh).isDir() && !swapFolderIn(fresh, landing, landing, &error)) {
        withdrawNote(folder);
        logRecovery(QStringLiteral("未完成的移动已撤消：") + folder + QLatin1Char(' ') + error);
        return;
    }
    if (!QFileInfo(landing).isDir()) {
        withdrawNote(folder);
        logRecovery(QStringLiteral("移动的目标不在，源文件夹已保留：") + folder);
        return;
    }
    if (deleteMovedSource(folder, &error))
        logRecovery(QStringLiteral("未完成的移动已完成：") + landing);
    else
        logRecovery(QStringLiteral("未能删除已移动的源文件夹：") + folder + QLatin1Char(' ') + error);
}

void recoverDataFile(const QString& documentFolder)
{
    const QString bak = platform::findEntry(documentFolder, QStringLiteral("Doc.datbak"));
    if (bak.isEmpty() || !platform::findEntry(documentFolder, QStringLiteral("Doc.dat")).isEmpty())
        return;
    platform::fs::renameFile(join(documentFolder, bak), join(documentFolder, QStringLiteral("Doc.dat")));
}

// Hidden partial files of writes that a crash cut short: never a complete
// file, so they go.
void removePartials(const QString& folder)
{
    for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!platform::fs::isPartialName(n))
            continue;
        const QString p = join(folder, n);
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

// True when every folder of the tree (links are not followed) has its
// owner's write and search bits, so that everything in it can be removed;
// decided from the mode, since root ignores access rights. *error names the
// first folder that has not.
bool removableTree(const QString& folder, QString* error)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return true;
    if ((st.st_mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR)) {
        *error = platform::fs::describeError(EACCES) + QStringLiteral("：") + folder;
        return false;
    }
    for (const QString& name : entries(folder)) {
        if (!removableTree(join(folder, name), error))
            return false;
    }
    return true;
}

void logSwap(const QString& text)
{
    mdlLog::WriteLog(QStringLiteral("FolderSwap-") + text, QStringLiteral("mdlFolderAndFile"));
}

} // namespace

bool swapFolderIn(const QString& ready, const QString& old, const QString& landing, QString* error)
{
    if (!QFileInfo::exists(old))
        return platform::fs::renameFile(ready, landing, error);
    auto refuse = [&](const QString& why) {
        logSwap(QStringLiteral("未能替换旧文件夹：") + old + QLatin1Char(' ') + why);
        if (error)
            *error = why;
        return false;
    };
    QString why;
    if (!removableTree(old, &why))
        return refuse(why);
    const QString parent = parentOf(old);
    const QString aside = join(parent, QLatin1Char('.') + old.mid(parent.size() + 1) + kOldSuffix);
    if (QFileInfo::exists(aside) && !platform::fs::removeTree(aside, &why))
        return refuse(why);
    if (!platform::fs::renameFile(old, aside, &why))
        return refuse(why);
    if (!platform::fs::renameFile(ready, landing, &why)) {
        if (!platform::fs::renameFile(aside, old))
            logSwap(QStringLiteral("未能恢复旧文件夹：") + old);
        return refuse(why);
    }
    if (platform::fs::removeTree(aside, &why))
        return true;
    // The old copy will not go: it must not stay hidden while the swap is
    // reported done, so the new copy goes back out and the old one returns.
    if (!platform::fs::renameFile(landing, ready) || !platform::fs::renameFile(aside, old))
        logSwap(QStringLiteral("未能恢复旧文件夹：") + old);
    return refuse(why);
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
        if (showMessage)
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
    bool ok = false;
    if (src.isEmpty() || !QFileInfo(src).isDir())
        error = kPathNotFound;
    else if (!overlapping(src, landing, &error) && !holdsUnseen(src, &error))
        ok = copyBeside(src, landing, &error);
    if (!ok) {
        box(QStringLiteral("FolderCopy"), lines(error, source, target));
        return false;
    }
    platform::pumpMessages();
    return true;
}

bool FolderMove(const QString& source, const QString& target)
{
    const QString src = stripSlash(platform::resolvePath(source));
    if (src.isEmpty() || !QFileInfo(src).isDir()) {
        box(QStringLiteral("FolderMove"), lines(kPathNotFound, source, target));
        return false;
    }
    QString landing;
    if (!landingPath(target, landing))
        return false;
    // A move that copied but could not delete all of its source: the copy
    // stands, so only the rest of the source goes.
    MoveNote note;
    if (readNote(src, &note) && !note.building && QFileInfo(landing).isDir()
        && platform::sameName(note.landing, landing))
        return finishMove(src, source, target);
    QString error;
    if (overlapping(src, landing, &error) || holdsUnseen(src, &error)) {
        box(QStringLiteral("FolderMove"), lines(error, source, target));
        return false;
    }
    if (sameDevice(src, parentOf(landing))) {
        if (!swapFolderIn(src, landing, landing, &error)) {
            box(QStringLiteral("FolderMove"), lines(error, source, target));
            return false;
        }
        platform::pumpMessages();
        return true;
    }
    return moveAcross(src, landing, source, target);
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
        platform::prompts().message(platform::Icon::Critical, QStringLiteral("提醒"),
            QStringLiteral("创建文件夹失败： ") + kPathNotFound, platform::Buttons::Ok);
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
                platform::prompts().message(platform::Icon::Critical, QStringLiteral("提醒"),
                    QStringLiteral("创建文件夹失败： ") + error, platform::Buttons::Ok);
                return false;
            }
        }
        built = next;
    }
    path = trailing && built != QLatin1String("/") ? built + QLatin1Char('/') : built;
    return true;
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
    // Moves first: a finished move's copy may still wait beside its target
    // under the hidden name that the swaps below would clear.
    for (const QString& r : roots) {
        const QString root = platform::resolvePath(r);
        if (root.isEmpty() || !QFileInfo(root).isDir())
            continue;
        for (const QString& batch : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            recoverMove(join(root, batch), roots);
    }
    for (const QString& r : roots) {
        const QString root = platform::resolvePath(r);
        if (root.isEmpty() || !QFileInfo(root).isDir())
            continue;
        recoverSwaps(root);
        removePartials(root);
        for (const QString& batch : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString batchFolder = join(root, batch);
            recoverSwaps(batchFolder);
            removePartials(batchFolder);
            for (const QString& doc : QDir(batchFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                const QString documentFolder = join(batchFolder, doc);
                recoverDataFile(documentFolder);
                removePartials(documentFolder);
                reportUnlistedPages(documentFolder);
            }
        }
    }
}

} // namespace mdlFolderAndFile
