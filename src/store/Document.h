#pragma once
// A document's page list: the ordered page names kept in its "Doc.dat", each
// followed by "$" (UTF-8, no separators). The class never creates, changes
// or deletes a page file; that is the caller's work. Positions are 1-based.
// Paths come from the batch open (mdlGlobal::CurrentBatchPath) at the moment
// a member runs. Every member catches its own failures, logs one line with
// the source "Document" and returns its failure value.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class Document {
public:
    // Binds the object to document sDocName of the open batch and reads its
    // "Doc.dat". False when the file is missing (the list stays as it was),
    // empty or holds only blanks (the list is then empty).
    bool LoadDocument(const QString& sDocName);
    // LoadDocument for a caller that has found the document folder itself
    // (folder: the document's folder inside the open batch, with a trailing
    // "/", as GetDocumentPath gives it) and read its "Doc.dat" (data): the
    // list is taken from data by the same rules, with the same log lines.
    bool loadListed(const QString& sDocName, const QString& folder, const QByteArray& data);
    // Binds the object to sDocName with an empty list; touches no file.
    bool CreateDocument(const QString& sDocName);
    // Writes the list to "Doc.dat": the old file stays and is kept beside it
    // as "Doc.datbak" (a second name of it, or a copy), the new one is
    // written through a temporary file renamed over "Doc.dat", then the
    // backup removed; "Doc.dat" is on disk at every moment. True only when the new file stands; when the
    // backup had to be moved back, false (logged "SaveDocument-<cause>"). Its failures are only logged: the
    // caller's command tells the operator.
    bool SaveDocument();
    // The bytes SaveDocument writes for the list as it stands; empty for an
    // empty list or none.
    QByteArray listBytes() const;
    // The name at iPageIndex; "" outside 1..PageCount.
    QString GetPage(int iPageIndex) const;
    // A negative iInsertTo appends; 1..PageCount inserts before that
    // position; anything else (0 included) fails.
    bool AddPage(const QString& sPageName, int iInsertTo = 0);
    // Moves page iSourcePageNum before iInsertBefore (iInsertBefore =
    // iSourcePageNum + 1 swaps the page with the next one); both must lie in
    // 1..PageCount.
    bool MovePage(int iSourcePageNum, int iInsertBefore);
    bool RemovePage(int iPageIndex);
    // Removes every entry equal to sPageName: "True", or "False" on failure.
    QString RemovePageForName(const QString& sPageName);
    // The number of entries. A document neither created nor loaded has no
    // list: 0, and *ok (when given) false.
    int PageCount(bool* ok = nullptr) const;
    // The archive number given to LoadDocument or CreateDocument, as given.
    QString DocName() const { return m_docName; }

private:
    bool takeList(const QByteArray& bytes);
    bool insertAt(const QString& name, int before);
    bool removeAt(int index);

    QString m_docName;
    QString m_folder;
    std::optional<QStringList> m_pages;
};
