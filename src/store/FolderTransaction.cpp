#include "store/FolderTransaction.h"

#include "platform/FileSystem.h"
#include "platform/MessagePump.h"
#include "platform/PathCase.h"
#include "store/RealPath.h"
#include "store/mdlLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>

namespace mdlFolderAndFile {

namespace {

using Outcome = FolderTransaction::Outcome;
using Failed = FolderTransaction::Failed;
// Relative path -> size (-1 a folder, -2 a link).
using Manifest = std::map<QString, qint64>;

const QString kNewSuffix = QStringLiteral(".copying");
const QString kOldSuffix = QStringLiteral(".replaced");
const QString kMovedSuffix = QStringLiteral(".moved");
const QString kMovedNote = QStringLiteral(".moved-to");
const QString kLeftoverMark = QStringLiteral("（未能删除的旧副本");

void logSwap(const QString& text)
{
    mdlLog::WriteLog(QStringLiteral("FolderSwap-") + text, QStringLiteral("mdlFolderAndFile"));
}

void logMove(const QString& text)
{
    mdlLog::WriteLog(QStringLiteral("FolderMove-") + text, QStringLiteral("mdlFolderAndFile"));
}

void logRecovery(const QString& text)
{
    mdlLog::WriteLog(QStringLiteral("RecoverInterrupted-") + text, QStringLiteral("mdlFolderAndFile"));
}

QString parentOf(const QString& p)
{
    const int i = p.lastIndexOf(QLatin1Char('/'));
    return i <= 0 ? QStringLiteral("/") : p.left(i);
}

QString nameOf(const QString& p)
{
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString join(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString hiddenBeside(const QString& path, const QString& suffix)
{
    return join(parentOf(path), QLatin1Char('.') + nameOf(path) + suffix);
}

// The first of base + suffix(1), base + suffix(2), ... that is free.
QString freeName(const QString& folder, const std::function<QString(int)>& name)
{
    for (int k = 1;; ++k) {
        const QString p = join(folder, name(k));
        if (!QFileInfo::exists(p) && !QFileInfo(p).isSymLink())
            return p;
    }
}

QString leftoverName(const QString& landing)
{
    const QString n = nameOf(landing);
    return freeName(parentOf(landing), [&](int k) {
        return n + kLeftoverMark + (k == 1 ? QString() : QLatin1Char(' ') + QString::number(k))
            + QStringLiteral("）");
    });
}

QString movedName(const QString& source)
{
    const QString n = QLatin1Char('.') + nameOf(source) + kMovedSuffix;
    return freeName(
        parentOf(source), [&](int k) { return k == 1 ? n : n + QLatin1Char('-') + QString::number(k); });
}

bool isDir(const QString& p)
{
    const QFileInfo fi(p);
    return fi.isDir() && !fi.isSymLink();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The note and its working file belong to the source only: never copied,
// never in a manifest.
bool isNoteEntry(const QString& name)
{
    return name == kMovedNote || name == platform::fs::partialName(kMovedNote);
}

// A link is copied as a link (whatever it points at), so nothing is ever
// read through one.
bool copyTree(const QString& from, const QString& to, QString* error, bool top = true)
{
    if (!platform::fs::makeDir(to, error))
        return false;
    for (const QString& name : entries(from)) {
        if (top && isNoteEntry(name))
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

void manifestOf(const QString& folder, const QString& prefix, Manifest& out)
{
    for (const QString& name : entries(folder)) {
        if (prefix.isEmpty() && isNoteEntry(name))
            continue;
        const QFileInfo fi(join(folder, name));
        if (fi.isSymLink()) {
            out[prefix + name] = -2;
        } else if (fi.isDir()) {
            out[prefix + name] = -1;
            manifestOf(fi.filePath(), prefix + name + QLatin1Char('/'), out);
        } else {
            out[prefix + name] = fi.size();
        }
    }
}

Manifest manifestOf(const QString& folder)
{
    Manifest m;
    manifestOf(folder, QString(), m);
    return m;
}

// True when every entry of part stands in whole with the same size.
bool isPartOf(const Manifest& part, const Manifest& whole)
{
    return std::all_of(part.cbegin(), part.cend(), [&](const auto& e) {
        const auto it = whole.find(e.first);
        return it != whole.cend() && it->second == e.second;
    });
}

bool holdsAFile(const QString& folder)
{
    const Manifest m = manifestOf(folder);
    return std::any_of(m.cbegin(), m.cend(), [](const auto& e) { return e.second != -1; });
}

// --- The note ---------------------------------------------------------------

struct MoveNote {
    QString landing;
    bool copying = false; // the copy was being built
    bool ready = false; // the copy was checked (acted on only with its manifest)
    bool hasManifest = false;
    Manifest manifest;
};

QByteArray noteText(const QString& landing, const Manifest* manifest)
{
    QByteArray text = landing.toUtf8();
    if (!manifest)
        return text + "\ncopying";
    text += "\nready";
    for (const auto& [path, size] : *manifest)
        text += '\n' + QByteArray::number(size) + ' ' + path.toUtf8().toPercentEncoding();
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
    const QList<QByteArray> lines = f.read(64 * 1024 * 1024).split('\n');
    note->landing = QString::fromUtf8(lines.value(0));
    note->copying = lines.value(1) == "copying";
    note->ready = lines.value(1) == "ready";
    note->hasManifest = note->ready;
    for (qsizetype i = 2; note->ready && i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype space = line.indexOf(' ');
        bool ok = false;
        const qint64 size = line.left(space).toLongLong(&ok);
        if (space < 0 || !ok) {
            note->hasManifest = false;
            break;
        }
        note->manifest[QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(space + 1)))] = size;
    }
    return !note->landing.isEmpty();
}

bool writeNote(const QString& folder, const QString& landing, const Manifest* manifest, QString* error)
{
    return platform::fs::writeFileAtomic(join(folder, kMovedNote), noteText(landing, manifest), error);
}

// Withdraws the note of a move that will not go on: the source stands alone
// again. Only then may its unfinished copy go.
void withdrawNote(const QString& folder)
{
    QString why;
    if (!platform::fs::removeFile(join(folder, kMovedNote), &why))
        logMove(QStringLiteral("未能删除移动记录：") + folder + QLatin1Char(' ') + why);
}

// The copy that a ready note names matches the move's own manifest, and the
// source holds nothing that is not in it: only then is a note acted on.
bool copyMatches(const MoveNote& note, const QString& copy)
{
    return note.hasManifest && isDir(copy) && manifestOf(copy) == note.manifest;
}

// --- Swaps ------------------------------------------------------------------

// The old copy set aside, once its replacement stands: deleted, and what will
// not go renamed to a visible name that says what it is.
void dropOldCopy(const QString& aside, const QString& landing, Outcome* outcome)
{
    QString why;
    if (platform::fs::removeTree(aside, &why))
        return;
    const QString visible = leftoverName(landing);
    QString renameWhy;
    const bool renamed = platform::fs::renameFile(aside, visible, &renameWhy);
    outcome->leftover = renamed ? visible : aside;
    outcome->leftoverCause = why;
    logSwap(QStringLiteral("旧文件夹未能全部删除，剩下的部分已改名为：") + outcome->leftover
        + QLatin1Char(' ') + why + (renamed ? QString() : QLatin1Char(' ') + renameWhy));
}

// Builds a copy of source in fresh (a stale one goes first); a failed copy
// removes what it built.
bool buildCopy(const QString& source, const QString& fresh, QString* error)
{
    if (QFileInfo::exists(fresh) && !platform::fs::removeTree(fresh, error))
        return false;
    if (copyTree(source, fresh, error))
        return true;
    platform::fs::removeTree(fresh);
    return false;
}

bool fail(Outcome* outcome, Failed how, const QString& why)
{
    outcome->failed = how;
    outcome->error = why;
    return false;
}

// --- Moves ------------------------------------------------------------------

// Deletes a source set aside: everything but its note first, so a delete
// cut short still says where the copy went; then the note and the folder.
bool removeMovedRest(const QString& aside, QString* error)
{
    bool ok = true;
    for (const QString& name : entries(aside)) {
        if (name == kMovedNote)
            continue;
        const QString p = join(aside, name);
        QString why;
        if (!(isDir(p) ? platform::fs::removeTree(p, &why) : platform::fs::removeFile(p, &why)) && ok) {
            *error = why;
            ok = false;
        }
    }
    return ok && platform::fs::removeTree(aside, error);
}

// Steps 5 and 6: the source leaves its list at once, then its rest goes.
bool deleteSource(const QString& source, Outcome* outcome)
{
    const QString aside = movedName(source);
    QString why;
    if (!platform::fs::renameFile(source, aside, &why))
        return fail(outcome, Failed::Move, why);
    if (!removeMovedRest(aside, &why))
        return fail(outcome, Failed::Move, why + QLatin1Char(' ') + aside);
    platform::pumpMessages();
    return true;
}

// Steps 4 to 6 of a move whose checked copy stands in fresh or at landing.
bool finishMove(const QString& source, const QString& landing, const MoveNote& note, Outcome* outcome)
{
    const QString fresh = hiddenBeside(landing, kNewSuffix);
    if (copyMatches(note, fresh) && !FolderTransaction::swapIn(fresh, landing, landing, outcome))
        return false;
    return deleteSource(source, outcome);
}

// The landing a note names, as it stands on disk, when it is a batch folder
// of one of the roots (resolved likewise) and does not overlap the source.
bool validLanding(const MoveNote& note, const QString& folder, const QStringList& roots, QString* landing)
{
    *landing = realPathOfAny(note.landing);
    const QString parent = parentOf(*landing);
    const bool inRoot = std::any_of(roots.cbegin(), roots.cend(),
        [&](const QString& r) { return !r.isEmpty() && realPathOfAny(r) == parent; });
    const QString self = realPath(folder);
    return inRoot && !within(*landing, self) && !within(self, *landing);
}

// The rest of a source set aside after its copy stood.
void recoverMovedRest(const QString& aside, const QString& original, const QStringList& roots)
{
    MoveNote note;
    QString landing;
    QString why;
    if (!readNote(aside, &note) || !validLanding(note, aside, roots, &landing)) {
        // Its note goes last: without it, only the empty folder was left.
        if (entries(aside).isEmpty() && platform::fs::removeTree(aside, &why))
            logRecovery(QStringLiteral("已删除已移走的源文件夹：") + aside);
        else
            logRecovery(QStringLiteral("已移走的源文件夹没有有效的移动记录，未处理：") + aside);
        return;
    }
    if (copyMatches(note, landing)) {
        if (removeMovedRest(aside, &why))
            logRecovery(QStringLiteral("已删除已移走的源文件夹：") + aside);
        else
            logRecovery(QStringLiteral("未能删除已移走的源文件夹：") + aside + QLatin1Char(' ') + why);
        return;
    }
    if (note.hasManifest && manifestOf(aside) == note.manifest && !QFileInfo::exists(original)
        && platform::fs::renameFile(aside, original, &why)) {
        withdrawNote(original);
        logRecovery(QStringLiteral("移动的目标与记录不符，源文件夹已恢复：") + original);
        return;
    }
    logRecovery(QStringLiteral("移动的目标与记录不符，已移走的源文件夹已保留：") + aside);
}

// A source with a note of a move that no longer runs.
void recoverMove(const QString& folder, const QStringList& roots)
{
    MoveNote note;
    if (!readNote(folder, &note))
        return;
    QString landing;
    if (!validLanding(note, folder, roots, &landing)) {
        logRecovery(QStringLiteral("移动记录的目标无效，未处理：") + folder);
        return;
    }
    if (note.copying) {
        withdrawNote(folder);
        logRecovery(QStringLiteral("未完成的移动已撤消：") + folder);
        return;
    }
    const bool copyStands
        = copyMatches(note, hiddenBeside(landing, kNewSuffix)) || copyMatches(note, landing);
    if (!copyStands || !isPartOf(manifestOf(folder), note.manifest)) {
        withdrawNote(folder);
        logRecovery(QStringLiteral("移动的目标与记录不符，源文件夹已保留：") + folder);
        return;
    }
    Outcome outcome;
    if (finishMove(folder, landing, note, &outcome))
        logRecovery(QStringLiteral("未完成的移动已完成：") + landing);
    else
        logRecovery(QStringLiteral("未能完成移动：") + folder + QLatin1Char(' ') + outcome.error);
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
        const QString aside = join(folder, n);
        if (QFileInfo::exists(original)) {
            Outcome outcome;
            dropOldCopy(aside, original, &outcome);
        } else if (!platform::fs::renameFile(aside, original)) {
            logRecovery(QStringLiteral("未能恢复：") + original);
        }
    }
    for (const QString& n : names) {
        const auto m = swapName.match(n);
        if (m.hasMatch() && m.captured(2) == kNewSuffix)
            platform::fs::removeTree(join(folder, n));
    }
}

QStringList realFolders(const QString& root, QDir::Filters extra)
{
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | extra);
}

} // namespace

bool FolderTransaction::swapIn(
    const QString& ready, const QString& old, const QString& landing, Outcome* outcome)
{
    QString why;
    if (!QFileInfo::exists(old) && !QFileInfo(old).isSymLink()) {
        if (!platform::fs::renameFile(ready, landing, &why))
            return fail(outcome, Failed::Move, why);
        return true;
    }
    auto refuse = [&](const QString& cause) {
        logSwap(QStringLiteral("未能替换旧文件夹：") + old + QLatin1Char(' ') + cause);
        return fail(outcome, Failed::Move, cause);
    };
    const QString aside = hiddenBeside(old, kOldSuffix);
    if (QFileInfo::exists(aside) && !platform::fs::removeTree(aside, &why))
        return refuse(why);
    if (!platform::fs::renameFile(old, aside, &why))
        return refuse(why);
    if (!platform::fs::renameFile(ready, landing, &why)) {
        if (!platform::fs::renameFile(aside, old))
            logSwap(QStringLiteral("未能恢复旧文件夹：") + old);
        return refuse(why);
    }
    dropOldCopy(aside, landing, outcome);
    return true;
}

bool FolderTransaction::copyTo(const QString& source, const QString& landing, Outcome* outcome)
{
    const QString fresh = hiddenBeside(landing, kNewSuffix);
    QString why;
    if (!buildCopy(source, fresh, &why))
        return fail(outcome, Failed::Copy, why);
    if (!swapIn(fresh, landing, landing, outcome)) {
        platform::fs::removeTree(fresh);
        outcome->failed = Failed::Copy;
        return false;
    }
    return true;
}

bool FolderTransaction::move(const QString& source, const QString& landing, Outcome* outcome)
{
    if (platform::fs::sameMount(source, parentOf(landing)))
        return swapIn(source, landing, landing, outcome);
    const QString target = realPathOfAny(landing);
    QString why;
    if (!writeNote(source, target, nullptr, &why))
        return fail(outcome, Failed::Move, why);
    const QString fresh = hiddenBeside(landing, kNewSuffix);
    if (!buildCopy(source, fresh, &why)) {
        withdrawNote(source);
        return fail(outcome, Failed::Copy, why);
    }
    MoveNote note;
    note.manifest = manifestOf(source);
    note.hasManifest = note.ready = true;
    bool ready = manifestOf(fresh) == note.manifest;
    if (!ready)
        why = QStringLiteral("复制的文件与源文件不一致");
    // Without the ready note a retry or the next start could not tell a
    // checked copy from a half-built one, so the source is kept.
    ready = ready && writeNote(source, target, &note.manifest, &why);
    if (!ready) {
        withdrawNote(source);
        platform::fs::removeTree(fresh);
        return fail(outcome, Failed::Move, why);
    }
    if (!swapIn(fresh, landing, landing, outcome)) {
        withdrawNote(source);
        platform::fs::removeTree(fresh);
        return false;
    }
    platform::pumpMessages();
    return deleteSource(source, outcome);
}

bool FolderTransaction::resume(const QString& source, const QString& landing, Outcome* outcome)
{
    const QString target = realPathOfAny(landing);
    MoveNote note;
    if (isDir(source)) {
        if (!readNote(source, &note) || !note.ready || realPathOfAny(note.landing) != target
            || !isPartOf(manifestOf(source), note.manifest)
            || !(copyMatches(note, hiddenBeside(landing, kNewSuffix)) || copyMatches(note, landing)))
            return false;
        finishMove(source, landing, note, outcome);
        return true;
    }
    // A source already set aside whose rest would not go.
    static const QRegularExpression rest(QStringLiteral("^\\.(.+)\\.moved(-[0-9]+)?$"));
    bool found = false;
    for (const QString& n : realFolders(parentOf(source), QDir::Hidden)) {
        const auto m = rest.match(n);
        const QString aside = join(parentOf(source), n);
        if (!m.hasMatch() || !platform::sameName(m.captured(1), nameOf(source)) || !readNote(aside, &note)
            || realPathOfAny(note.landing) != target || !copyMatches(note, landing))
            continue;
        found = true;
        QString why;
        if (!removeMovedRest(aside, &why) && outcome->ok())
            fail(outcome, Failed::Move, why + QLatin1Char(' ') + aside);
    }
    return found;
}

bool FolderTransaction::wouldEmpty(const QString& source, const QString& landing)
{
    return isDir(landing) && !holdsAFile(source) && holdsAFile(landing);
}

void FolderTransaction::recover(const QStringList& roots)
{
    static const QRegularExpression rest(QStringLiteral("^\\.(.+)\\.moved(-[0-9]+)?$"));
    QStringList real;
    for (const QString& r : roots) {
        const QString root = platform::resolvePath(r);
        if (!root.isEmpty() && QFileInfo(root).isDir())
            real << root;
    }
    // Moves first: a finished move's copy may still wait beside its target
    // under the hidden name that the swaps below would clear.
    for (const QString& root : real) {
        for (const QString& n : realFolders(root, QDir::Hidden)) {
            const auto m = rest.match(n);
            if (m.hasMatch())
                recoverMovedRest(join(root, n), join(root, m.captured(1)), roots);
            else if (!n.startsWith(QLatin1Char('.')))
                recoverMove(join(root, n), roots);
        }
    }
    for (const QString& root : real) {
        recoverSwaps(root);
        for (const QString& batch : realFolders(root, {}))
            recoverSwaps(join(root, batch));
    }
}

} // namespace mdlFolderAndFile
