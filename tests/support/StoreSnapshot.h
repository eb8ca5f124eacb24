#pragma once
// Every file under the batch root and the backup root with its bytes, hidden
// ones too (links are not followed): two snapshots compared show that nothing
// of a batch changed, and that nothing was added there.
#include "store/mdlGlobal.h"
#include "support/TestEnv.h"

#include <QDirIterator>
#include <QMap>

namespace testenv {

inline QMap<QString, QByteArray> storeSnapshot()
{
    QMap<QString, QByteArray> out;
    for (const QString& root : { mdlGlobal::BatchRootPath, mdlGlobal::CommittedBatchRootPath }) {
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            out.insert(f, readBytes(f));
        }
    }
    return out;
}

} // namespace testenv
