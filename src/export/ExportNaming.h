#pragma once
// The export names of a batch's documents: one name per archive number, in
// list order, built by a system naming type (batch name, archive number and
// separators) or by a user-defined format of bracketed pieces (literal text,
// date and time tokens, "#" counters). No widgets: the naming page holds one
// of these, mirrors its controls into the fields and shows what check()
// refuses. Date and time come from platform::clock at the moment of a build.
//
// An export name is one file or folder name: the one file of a document, the
// start of each page file's name before its page number, or the document's
// own folder; the types ending in "页码" only add the page separator.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class ExportNaming {
public:
    // The four system naming types, as the type list shows them.
    static const QString& typeDocument(); // "文档名称"
    static const QString& typeDocumentPage(); // "文档名称 + 页码"
    static const QString& typeBatchDocument(); // "档案包名称 + 文档名称"
    static const QString& typeBatchDocumentPage(); // "档案包名称 + 文档名称 + 页码"

    // The types offered for a file mode: all four for one file per page
    // (iSaveType 0), else "文档名称" and "档案包名称 + 文档名称".
    static QStringList typeList(int iSaveType);

    // One piece of a user format, replaced: "YYYY" "MM" "DD" "hh" "mm" "ss"
    // (mm: minutes) and any piece made only of these tokens, token by token;
    // "#" to "#####" the position (from 1) padded with zeros to that width;
    // anything else stays as it is.
    static QString replacePiece(const QString& piece, int position, const QDateTime& at);
    // The names of a user format for count documents: the format is cut at
    // every "[", "]" and ","; the text before the first cut is left out and
    // the other pieces are replaced and joined. Nothing (nullopt) for a
    // format that is blank or has fewer than three pieces.
    static std::optional<QStringList> userNames(const QString& format, int count, const QDateTime& at);
    // The names of a system type; nullopt for a text that is not a type.
    static std::optional<QStringList> systemNames(const QString& type, const QString& batchName,
        const QStringList& documents, const QString& sp1, const QString& sp2);

    // ---- The naming choice (the page's fields) ---------------------------
    // 0 system naming type, 1 user-defined format; what the build follows.
    int ReNameType = 0;
    // Whether the option "用户定义命名" is ticked; what the check follows.
    bool userDefinedTicked = false;
    // The type chosen in the list ("" when none is selected).
    QString selectedType;
    // The format box's text (user formats are built from it).
    QString formatText;
    // The type's text or the format, as last chosen, typed or loaded.
    QString ReNameFormatString;
    QString ReNameSp1;
    QString ReNameSp2;
    // One file per page: the page separator is shown and must be set.
    bool pageSeparatorShown = true;
    // The archive numbers, in list order, and the open batch's name.
    QStringList documents;
    QString batchName;

    // The names of the last build; none before the first.
    std::optional<QStringList> NewDocumentNames;

    // Builds NewDocumentNames by ReNameType (any other value builds nothing)
    // with the time of now. Every build starts a new list: a build that
    // yields nothing leaves NewDocumentNames empty (nullopt). True when built.
    bool MakeNewDocumentNames();
    // The two halves of that build, each starting a new list: the names of
    // the system type `type` (nothing when it is no type), and the names of
    // the format box's text, whose trimmed form becomes ReNameFormatString.
    bool MakeSystemNames(const QString& type);
    bool MakeUserNames();
    // The check of the choice, which also builds the names: "" when it
    // passes, else the refusal text. In order: the system type, its
    // separators, the user format and its counter, the build, every name
    // and used separator a valid file name, no two names alike in any case.
    QString check();
};
