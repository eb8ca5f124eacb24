#pragma once
// One temporary application folder per fuzz process, with an open batch.
#include "store/mdlGlobal.h"

#include <QDir>
#include <QTemporaryDir>

namespace fuzzfolder {

// The open batch's folder; made on first use.
inline const QString& batch()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        mdlGlobal::InitGlobalVariable(dir.path());
        const QString b = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        QDir().mkpath(b);
        mdlGlobal::CurrentBatchPath = b;
        return b;
    }();
    return path;
}

} // namespace fuzzfolder
