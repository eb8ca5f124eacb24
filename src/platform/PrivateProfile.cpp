/*
 * Reads and writes INI files while keeping every byte of the file as it was. load splits the file
 * into Line records (text plus its own line end) and sets a leading BOM aside. parse classifies
 * one line on demand, and findSection, sectionEnd and findKey locate lines by comparing names
 * without regard to case. writeString edits the line vector in place, then joins the BOM and each
 * line with its stored end before writing atomically; readString only looks. Each call loads the
 * file again, so nothing is cached between calls.
 */
#include "platform/PrivateProfile.h"

#include "platform/FileSystem.h"
#include "platform/PathCase.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace platform::ini {

namespace {

// The UTF-8 byte order mark, kept in Profile.bom and written back in front of the lines.
const QByteArray kBom("\xEF\xBB\xBF");

struct Line {
    QByteArray text; // without its line end
    // Joining text and end for each line gives back the file's bytes exactly.
    QByteArray end; // "\r\n", "\n", "\r" or "" for a last line without one
};

enum class Kind { Other, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    QString name; // section name or key
    QString value; // key value, trimmed and unquoted
    // Set only for a Key; writeString keeps everything up to and including this byte.
    int eq = -1; // byte offset of "=" in the line
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimBlanks(const QByteArray& s)
{
    int b = 0;
    int e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

Parsed parse(const QByteArray& raw)
{
    Parsed p;
    const QByteArray t = trimBlanks(raw);
    if (t.isEmpty() || t.startsWith(';'))
        return p;
    if (t.startsWith('[')) {
        // Without a "]" the rest of the line is the name: "[Main" gives "Main".
        int close = t.indexOf(']');
        if (close < 0)
            close = t.size();
        p.kind = Kind::Section;
        p.name = QString::fromUtf8(trimBlanks(t.mid(1, close - 1)));
        return p;
    }
    // Searched in the untrimmed line so that eq is an offset into the stored text; a line without
    // "=" stays Other, is kept on write and never matches.
    const int eq = raw.indexOf('=');
    if (eq < 0)
        return p;
    p.kind = Kind::Key;
    p.eq = eq;
    p.name = QString::fromUtf8(trimBlanks(raw.left(eq)));
    QByteArray v = trimBlanks(raw.mid(eq + 1));
    // A pair is removed only when both ends hold the same quote: 'a' gives a, while "a' stays as
    // read.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    p.value = QString::fromUtf8(v);
    return p;
}

std::vector<Line> splitLines(const QByteArray& data)
{
    std::vector<Line> lines;
    int start = 0;
    const int n = data.size();
    // A final line end adds no empty line: "a\n" gives the single line {"a", "\n"}.
    while (start < n) {
        int i = start;
        while (i < n && data[i] != '\n' && data[i] != '\r')
            ++i;
        Line l;
        l.text = data.mid(start, i - start);
        if (i < n) {
            // CR LF is one end, while a lone CR or LF each ends a line: "a\r\rb" gives "a", "" and
            // "b", the last with no end.
            const int len = (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') ? 2 : 1;
            l.end = data.mid(i, len);
            i += len;
        }
        lines.push_back(l);
        start = i;
    }
    return lines;
}

struct Profile {
    QByteArray bom;
    std::vector<Line> lines;
};

// Reads the file; a missing file is an empty profile.
bool load(const QString& path, Profile& out, QString* error)
{
    QFileInfo fi(path);
    if (!fi.exists())
        return true;
    QFile f(path);
    // A folder or other non-file at the path gets its own message rather than an open error.
    if (!fi.isFile() || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = fi.isFile() ? f.errorString() : QStringLiteral("Not a file: ") + path;
        return false;
    }
    QByteArray data = f.readAll();
    if (data.startsWith(kBom)) {
        out.bom = kBom;
        data.remove(0, kBom.size());
    }
    out.lines = splitLines(data);
    return true;
}

// Index of the first section header named section, or -1.
int findSection(const std::vector<Line>& lines, const QString& section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const Parsed p = parse(lines[i].text);
        if (p.kind == Kind::Section && sameName(p.name, section))
            return static_cast<int>(i);
    }
    return -1;
}

// One past the last line of the section that starts at header.
int sectionEnd(const std::vector<Line>& lines, int header)
{
    size_t i = header + 1;
    // The section runs until the next header of any name, so a later duplicate header starts its
    // own section that findSection never reaches.
    while (i < lines.size() && parse(lines[i].text).kind != Kind::Section)
        ++i;
    return static_cast<int>(i);
}

int findKey(const std::vector<Line>& lines, int header, const QString& key)
{
    const int end = sectionEnd(lines, header);
    for (int i = header + 1; i < end; ++i) {
        const Parsed p = parse(lines[i].text);
        if (p.kind == Kind::Key && sameName(p.name, key))
            return i;
    }
    return -1;
}

QByteArray lineEnd(const std::vector<Line>& lines)
{
    // The first line end the file uses is the one given to new lines.
    for (const Line& l : lines) {
        if (!l.end.isEmpty())
            return l.end;
    }
    return QByteArrayLiteral("\r\n");
}

// Text as it may stand on one line of the file: cut at its first NUL (the
// private-profile functions take C strings), each CR and LF a blank, so no
// value can end its line and add sections or keys of its own.
QByteArray oneLine(const QString& text)
{
    QString t = text;
    const int nul = t.indexOf(QChar(0));
    if (nul >= 0)
        t.truncate(nul);
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.toUtf8();
}

} // namespace

QString readString(const QString& file, const QString& section, const QString& key, const QString& def,
    bool* found, QString* error)
{
    if (found)
        *found = false;
    Profile prof;
    if (!load(resolvePath(file), prof, error))
        return QString();
    const int header = findSection(prof.lines, section);
    if (header < 0)
        return def;
    const int k = findKey(prof.lines, header, key);
    if (k < 0)
        return def;
    if (found)
        *found = true;
    return parse(prof.lines[k].text).value;
}

bool writeString(const QString& file, const QString& sectionName, const QString& keyName,
    const QString& valueText, QString* error)
{
    // Cleaned before any lookup, so the section and key matched are the ones that would be
    // written.
    const QString section = QString::fromUtf8(oneLine(sectionName));
    const QString key = QString::fromUtf8(oneLine(keyName));
    const QString value = QString::fromUtf8(oneLine(valueText));
    const QString path = resolvePath(file);
    Profile prof;
    if (!load(path, prof, error))
        return false;
    std::vector<Line>& lines = prof.lines;
    const QByteArray eol = lineEnd(lines);
    const QByteArray keyLine = key.toUtf8() + '=' + value.toUtf8();
    const int header = findSection(lines, section);
    if (header < 0) {
        // A last line without an end gets one first; otherwise the new header would join it on one
        // line.
        if (!lines.empty() && lines.back().end.isEmpty())
            lines.back().end = eol;
        lines.push_back({ '[' + section.toUtf8() + ']', eol });
        lines.push_back({ keyLine, eol });
    } else if (const int k = findKey(lines, header, key); k >= 0) {
        const Parsed p = parse(lines[k].text);
        // Only the bytes after "=" change: "Key = \"old\"" written with new becomes "Key =new",
        // the key's spelling and the blanks before "=" kept.
        lines[k].text = lines[k].text.left(p.eq + 1) + value.toUtf8();
    } else {
        // After the last line of the section that is not blank.
        int at = sectionEnd(lines, header);
        // Trailing blank lines stay after the new key; when the section holds only blanks, the key
        // goes right after its header.
        while (at - 1 > header && trimBlanks(lines[at - 1].text).isEmpty())
            --at;
        // The line before the insertion point can be the file's last line without an end; it needs
        // one so the new key starts its own line.
        if (lines[at - 1].end.isEmpty())
            lines[at - 1].end = eol;
        lines.insert(lines.begin() + at, Line { keyLine, eol });
    }
    QByteArray out = prof.bom;
    for (const Line& l : lines)
        out += l.text + l.end;
    return fs::writeFileAtomic(path, out, error);
}

} // namespace platform::ini
