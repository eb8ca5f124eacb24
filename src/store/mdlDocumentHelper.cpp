#include "store/mdlDocumentHelper.h"

#include "platform/Clock.h"
#include "platform/PathCase.h"

#include <QDir>
#include <QSet>

namespace mdlDocumentHelper {

namespace {
// 32 bits: a run never runs out of names.
quint32 g_counter = 0;
} // namespace

QString CreatePageName()
{
    const QString stamp = platform::clock::now().toString(QStringLiteral("MMddHHmmss"));
    const QString name
        = QLatin1Char('P') + stamp + QStringLiteral("%1").arg(g_counter, 3, 10, QLatin1Char('0'));
    ++g_counter;
    return name;
}

QString CreatePageName(const QString& documentFolder)
{
    // Base names (up to the first ".") of every entry, folded.
    QSet<QString> taken;
    const QString folder = platform::resolvePath(documentFolder);
    for (const QString& e :
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        taken.insert(e.section(QLatin1Char('.'), 0, 0).toCaseFolded());
    QString name;
    do {
        name = CreatePageName();
    } while (taken.contains(name.toCaseFolded()));
    return name;
}

void SetPageNameCounter(quint32 next)
{
    g_counter = next;
}

} // namespace mdlDocumentHelper
