#pragma once
// The [Commit] section of "data.ini": the export settings that the export
// wizard loads into its pages when it is made, that the export run follows,
// and that are written back only after a successful export. Reading goes key
// by key in a fixed order and writes each default back into the file when
// the value is empty (ReadINI does that).
#include <QString>

#include <functional>

class CommitSettings {
public:
    static inline const QString kSection = QStringLiteral("Commit");

    int SaveFileType = 0; // 0 TIF, 1 JPG, 2 PDF
    int SaveType = 0; // 0 one file per page, 1 one multi-page file per document
    int CompressionType = 0; // 0 compressed, 1 not compressed
    int CompressionRatios = 0; // 0 "一般", 1 "中", 2 "高"
    int ReNameType = 0; // 0 a system naming type, 1 the operator's format
    QString ReNameFormat; // the naming type's text, or the operator's format
    QString ReNameSp1 = QStringLiteral("-"); // after the batch name
    QString ReNameSp2 = QStringLiteral("-"); // before the page number
    int SubFolderType = 0; // 0 no folder per document, 1 one folder per document
    QString SavePath; // the output folder, with a final "/"; "" when none is saved
    bool IsCreateBatchName = false; // the documents go into a folder named after the batch

    // The keys of one wizard page, in reading order: SaveFileType; SaveType,
    // CompressionType, CompressionRatios; ReNameType, ReNameFormat,
    // ReNameSp1, ReNameSp2; SubFolderType, SavePath, IsCreateBatchName.
    enum class Group { Format, FileMode, Naming, Folder };

    // Reads the eleven keys in the order above, each with its default, and
    // tells groupRead (when given) as soon as a group's keys are read, so a
    // page can take its values before the next group is read. Each value is
    // checked as it is read: a number key that holds no whole number, or an
    // IsCreateBatchName that is neither "True", "False" nor a number, stops
    // the loading there with std::runtime_error
    // "LoadCommitSetting-" + key + "的值无效：" + the text; the keys after it
    // are not read (so not written either).
    void load(const QString& iniFile, const std::function<void(Group)>& groupRead = {});
    // Writes the eleven keys in the order SaveFileType, SaveType,
    // CompressionType, CompressionRatios, ReNameType, ReNameFormat,
    // ReNameSp1, ReNameSp2, SavePath, IsCreateBatchName ("True" or "False"),
    // SubFolderType; numbers in decimal.
    void save(const QString& iniFile) const;

    // One file per page (SaveType 0), else one file per document.
    bool IsPageFile() const { return SaveType == 0; }
    // The folder the documents are exported into: SavePath, or the folder
    // named after the batch inside it when IsCreateBatchName.
    QString exportFolder(const QString& batchName) const;
};
