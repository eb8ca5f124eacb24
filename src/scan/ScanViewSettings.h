#pragma once
// The [ScanView] section of "data.ini": what the workspace reads when its
// host window loads and writes when it closes. Reading goes key by key in a
// fixed order and writes each default back into the file when the value is
// empty (ReadINI does that). A number key that does not hold a 16-bit whole
// number (platform::ini::wholeNumber) takes its default and is logged; the
// keys after it still load.
#include <QString>

class ScanViewSettings {
public:
    static inline const QString kSection = QStringLiteral("ScanView");

    QString ScannerName;
    int Pixel = 200; // read and kept; nothing uses it
    int Resolution = 1; // read and kept; nothing uses it
    int Duplex = 1; // becomes the program-wide ScanDuplex
    bool ShowScanner = false;
    bool DelBlankPage = false;
    bool BackClear = false;
    bool AutoDeskew = false;

    // Reads ScannerName, Pixel, Resolution, Duplex, ShowScanner,
    // DelBlankPage, BackClear, AutoDeskew in this order. logSource is the
    // source of the fallback log line.
    void load(const QString& iniFile, const QString& logSource);
    // Writes ScannerName, ShowScanner, DelBlankPage, BackClear, AutoDeskew in
    // this order; the number keys are never written.
    void save(const QString& iniFile) const;

    // A check box value: ticked only when the text is exactly "1".
    static bool ticked(const QString& text) { return text == QLatin1String("1"); }
};
