/*
 * Helpers that lay out an export batch on disk for the export tests. openBatch must run first,
 * because the other helpers go through the globals it sets: CurrentBatchPath for documents and
 * IniFilePath for the [Commit] keys. makeDocument saves a small image per page and writes a
 * document data file that lists the page names. files flattens a folder tree for comparing export
 * output.
 */
#pragma once
// An open batch "b1" under a test's application folder, with documents of
// small 1-bit pages, and the [Commit] settings the wizard reads.
#include "imaging/ImageControl.h"
#include "imaging/TestPages.h"
#include "store/mdlGlobal.h"
#include "store/mdlINI.h"
#include "store/mdlImageProcess.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

namespace exporttest {

inline void openBatch(const testenv::TestEnv& env)
{
    mdlGlobal::InitGlobalVariable(env.appFolder());
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + "/b1";
    QDir().mkpath(mdlGlobal::CurrentBatchPath);
}

inline void makeDocument(const QString& id, int pages)
{
    QDir().mkpath(mdlGlobal::CurrentBatchPath + QLatin1Char('/') + id);
    QString list;
    for (int k = 1; k <= pages; ++k) {
        testpages::Canvas c(120, 80);
        // The box moves 10 pixels right per page, so no two pages of a document are the same
        // image.
        c.box(10 * k, 10, 20, 30);
        imaging::ImageControl img;
        img.assignHandle(c.toPix(1, 100));
        const QString name = QStringLiteral("P%1").arg(k);
        // ASSERT_TRUE in a void helper returns from makeDocument only; the calling test goes on,
        // so callers may need to check for fatal failures.
        ASSERT_TRUE(mdlImageProcess::SaveImageEx(img, mdlGlobal::GetPagePath(id, name), true, false));
        // Each page name is followed by '$', so two pages give "P1$P2$".
        list += name + QLatin1Char('$');
    }
    testenv::writeBytes(mdlGlobal::GetDocumentDataFile(id), list.toUtf8());
}

inline void writeCommit(const QMap<QString, QString>& values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        mdlINI::WriteINI(mdlGlobal::IniFilePath, QStringLiteral("Commit"), it.key(), it.value());
}

inline QString readCommit(const QString& key)
{
    return mdlINI::ReadINI(mdlGlobal::IniFilePath, QStringLiteral("Commit"), key, QStringLiteral("<none>"));
}

// Every file under folder, sorted, as relative paths ("d/1.tif").
inline QStringList files(const QString& folder)
{
    QStringList out;
    QDir dir(folder);
    for (const QString& e :
        dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        // Folders are entered recursively and their files prefixed with the folder name. Entries
        // come in name order with hidden ones included.
        if (QFileInfo(dir.filePath(e)).isDir())
            for (const QString& inner : files(dir.filePath(e)))
                out << e + QLatin1Char('/') + inner;
        else
            out << e;
    }
    return out;
}

} // namespace exporttest
