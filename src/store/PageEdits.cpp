#include "store/PageEdits.h"

#include "platform/ListingScope.h"
#include "platform/PathCase.h"
#include "store/Document.h"
#include "store/mdlDocumentHelper.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"

#include <QFile>
#include <QSet>

#include <algorithm>

using imaging::ImageControl;

namespace {

using Result = PageEdits::Result;
using Step = PageEdits::Step;

Result failure(Step step, const QString& error, const char* edit)
{
    mdlLog::WriteLog(QStringLiteral("PageEdits-") + QLatin1String(edit) + QLatin1Char('-') + error,
        QStringLiteral("PageEdits"));
    Result r;
    r.failed = step;
    r.error = error;
    return r;
}

Result done(int page)
{
    Result r;
    r.page = page;
    return r;
}

QStringList pagesOf(const Document& doc)
{
    QStringList l;
    const int n = doc.PageCount();
    l.reserve(n);
    for (int i = 1; i <= n; ++i)
        l << doc.GetPage(i);
    return l;
}

// The list as "Doc.dat" holds it now; nullopt when it cannot be read. An
// existing empty file is an empty list.
std::optional<QStringList> listOnDisk(const QString& docName)
{
    Document check;
    if (check.LoadDocument(docName))
        return pagesOf(check);
    if (mdlFolderAndFile::FileExist(mdlGlobal::GetDocumentDataFile(docName)) && check.PageCount() == 0)
        return QStringList();
    return std::nullopt;
}

// Whether "Doc.dat" holds the list as doc has it: its bytes are the ones
// the save wrote.
bool holdsList(const Document& doc)
{
    QFile f(mdlGlobal::GetDocumentDataFile(doc.DocName()));
    return f.open(QIODevice::ReadOnly) && f.readAll() == doc.listBytes();
}

QString pagePath(const Document& doc, const QString& name)
{
    return mdlGlobal::GetPagePath(doc.DocName(), name);
}

// A long document is edited page after page: its folder keeps its listing
// from one edit to the next, so each new page name is looked up in the kept
// names rather than in a fresh listing of the whole folder.
void keepListingOf(const Document& doc)
{
    platform::listing::keepBetweenScopes(platform::resolvePath(mdlGlobal::GetDocumentPath(doc.DocName())));
}

void deleteFiles(const QStringList& files)
{
    for (const QString& f : files) {
        if (mdlFolderAndFile::FileExist(f))
            mdlFolderAndFile::FileDelete(f, false);
    }
}

} // namespace

Result PageEdits::commit(
    Document& doc, const Document& before, const QStringList& newFiles, const QStringList& replacedFiles)
{
    const QStringList wanted = pagesOf(doc);
    const bool saved = doc.SaveDocument();
    if (!saved || !holdsList(doc)) {
        doc = before;
        const std::optional<QStringList> now = listOnDisk(doc.DocName());
        if (!now || *now != pagesOf(before))
            doc.SaveDocument();
        deleteFiles(newFiles);
        return failure(Step::Save,
            saved ? QStringLiteral("数据文件与页列表不符") : QStringLiteral("保存数据文件失败"), "commit");
    }
    // The few replaced files are looked for in the list, rather than the
    // whole list folded into a set.
    QStringList gone;
    for (const QString& f : replacedFiles) {
        // A page name may hold dots of its own: only the ".tif" goes.
        const QString base = mdlFolderAndFile::GetFileBaseName(f);
        const bool named = std::any_of(wanted.cbegin(), wanted.cend(),
            [&base](const QString& n) { return n.compare(base, Qt::CaseInsensitive) == 0; });
        if (!named)
            gone << f;
    }
    deleteFiles(gone);
    return done(-1);
}

Result PageEdits::movePage(Document& doc, int source, int insertBefore)
{
    const Document before = doc;
    if (!doc.MovePage(source, insertBefore))
        return failure(Step::List, QStringLiteral("移动页失败"), "movePage");
    Result r = commit(doc, before, {}, {});
    if (r.ok())
        r.page = insertBefore > source + 1 ? insertBefore - 1 : insertBefore;
    return r;
}

Result PageEdits::removePage(Document& doc, int index)
{
    const Document before = doc;
    const QString path = pagePath(doc, doc.GetPage(index));
    if (!doc.RemovePage(index))
        return failure(Step::List, QStringLiteral("删除页失败"), "removePage");
    Result r = commit(doc, before, {}, { path });
    if (r.ok())
        r.page = index;
    return r;
}

Result PageEdits::splitPage(
    Document& doc, int index, const ImageControl& page, int pieces, bool bands, ImageControl& work)
{
    // One listing of the document folder serves the names of every piece.
    platform::ListingScope listing;
    keepListingOf(doc);
    const Document before = doc;
    if (pieces < 1) {
        Result r = commit(doc, before, {}, {});
        if (r.ok())
            r.page = index;
        return r;
    }
    const QString oldName = doc.GetPage(index);
    if (oldName.isEmpty())
        return failure(Step::List, QStringLiteral("页码不存在"), "splitPage");
    if (!page.hasImage())
        return failure(Step::Image, QStringLiteral("没有要分割的图像"), "splitPage");
    const QString folder = mdlGlobal::GetDocumentPath(doc.DocName());
    QStringList names;
    QStringList files;
    for (int i = 1; i <= pieces; ++i) {
        const QString name = mdlDocumentHelper::CreatePageName(folder);
        const QString file = pagePath(doc, name);
        const bool saved = bands
            ? mdlImageProcess::SplitImageH(work, page.copyHandle(), i, pieces, file, true)
            : mdlImageProcess::SplitImageV(work, page.copyHandle(), i, pieces, file, true);
        if (!saved) {
            deleteFiles(files << file);
            return failure(Step::Write, QStringLiteral("保存第%1块失败").arg(i), "splitPage");
        }
        names << name;
        files << file;
    }
    bool listed = doc.RemovePage(index);
    for (int i = 0; listed && i < names.size(); ++i) {
        const int at = index + i;
        listed = doc.AddPage(names[i], at > doc.PageCount() ? -1 : at);
    }
    if (!listed) {
        doc = before;
        deleteFiles(files);
        return failure(Step::List, QStringLiteral("分割页后更新页列表失败"), "splitPage");
    }
    Result r = commit(doc, before, files, { pagePath(before, oldName) });
    if (r.ok())
        r.page = index;
    return r;
}

Result PageEdits::mergePage(Document& doc, int index, const ImageControl& page, int neighbour, bool upDown,
    ImageControl& second, ImageControl& merge)
{
    // The merged page's name comes from the listing the edit keeps.
    platform::ListingScope listing;
    keepListingOf(doc);
    const Document before = doc;
    const int other = index + (neighbour < 0 ? -1 : 1);
    const int earlier = std::min(index, other);
    const QString pageName = doc.GetPage(index);
    const QString otherName = doc.GetPage(other);
    if (pageName.isEmpty() || otherName.isEmpty())
        return failure(Step::List, QStringLiteral("页码不存在"), "mergePage");
    // Both pages are in hand before anything is written.
    ImageControl first;
    second.load(QString());
    second.clearPicture();
    second.setPageNumber(1);
    second.load(pagePath(doc, otherName));
    if (!page.hasImage() || second.lastError() != 0 || !second.hasImage()) {
        const QString why
            = second.lastError() != 0 ? second.lastErrorText() : QStringLiteral("没有要合并的图像");
        second.load(QString());
        return failure(Step::Image, why, "mergePage");
    }
    if (neighbour < 0) {
        first.assignHandle(second.copyHandle());
        second.assignHandle(page.copyHandle());
    } else {
        first.assignHandle(page.copyHandle());
    }
    const bool merged = upDown ? mdlImageProcess::MergeImageForTowPage_UpDown(first, second, merge)
                               : mdlImageProcess::MergeImageForTowPage_LeftRigth(first, second, merge);
    second.load(QString());
    second.clearPicture();
    if (!merged)
        return failure(Step::Image, QStringLiteral("合并失败"), "mergePage");
    const QString name = mdlDocumentHelper::CreatePageName(mdlGlobal::GetDocumentPath(doc.DocName()));
    const QString file = pagePath(doc, name);
    if (!mdlImageProcess::SaveImageEx2(first, file, true, false)) {
        deleteFiles({ file });
        return failure(Step::Write, first.lastErrorText(), "mergePage");
    }
    const bool listed = doc.RemovePage(earlier + 1) && doc.RemovePage(earlier)
        && doc.AddPage(name, earlier > doc.PageCount() ? -1 : earlier);
    if (!listed) {
        doc = before;
        deleteFiles({ file });
        return failure(Step::List, QStringLiteral("合并页后更新页列表失败"), "mergePage");
    }
    Result r = commit(doc, before, { file }, { pagePath(before, pageName), pagePath(before, otherName) });
    if (r.ok())
        r.page = earlier;
    return r;
}

Result PageEdits::insertPages(Document& doc, ImageControl& work, ImageControl& second,
    const QString& sourceFile, int position, bool allPages)
{
    platform::ListingScope listing;
    keepListingOf(doc);
    const Document before = doc;
    int at = position;
    const bool inserted = allPages
        ? mdlDocumentHelper::InsertAllPageToDocument(work, second, sourceFile, doc, position)
        : mdlDocumentHelper::InsertPageToDocument(work, sourceFile, doc, at, 1);
    // The new pages are the entries the list did not hold before.
    QSet<QString> old;
    for (const QString& n : pagesOf(before))
        old.insert(n);
    QStringList added;
    for (const QString& n : pagesOf(doc)) {
        if (!old.contains(n))
            added << pagePath(doc, n);
    }
    if (!inserted) {
        // A file that fails part-way adds nothing: "Doc.dat" was not written,
        // so the list goes back to what it holds and the new files go.
        doc = before;
        deleteFiles(added);
        return failure(Step::Write, QStringLiteral("插入页失败"), "insertPages");
    }
    Result r = commit(doc, before, added, {});
    if (!r.ok())
        return r;
    r.page = position < 0 ? doc.PageCount() - int(added.size()) + 1 : position;
    return r;
}
