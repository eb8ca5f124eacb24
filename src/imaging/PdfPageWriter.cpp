#include "imaging/PdfPageWriter.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace imaging {

namespace {

// The first objects of every file this writer makes.
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kInfo = 3;
constexpr int kFirstPageObject = 4;

// Whitespace as PDF counts it.
bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

struct Object {
    QByteArray dict; // the object's text before its stream (or all of it)
    qint64 streamAt = -1; // where the stream data starts; -1 without one
    qint64 streamLength = 0;
};

// A PDF read through its cross-reference table.
struct Parsed {
    std::map<int, Object> objects;
    int info = 0;
    std::vector<int> pages; // page objects in order
    std::set<int> treeNodes; // catalogue and page-tree nodes
};

const QRegularExpression& referencePattern()
{
    static const QRegularExpression re(QStringLiteral("(\\d+)\\s+(\\d+)\\s+R\\b"));
    return re;
}

// The number of the object named by key ("/Pages 3 0 R"); 0 when absent.
int referenceOf(const QByteArray& dict, const char* key)
{
    const qint64 at = dict.indexOf(key);
    if (at < 0)
        return 0;
    static const QRegularExpression ref(QStringLiteral("^\\s+(\\d+)\\s+\\d+\\s+R\\b"));
    const auto m = ref.match(QString::fromLatin1(dict.mid(at + qint64(qstrlen(key)), 40)));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QList<int> referencesIn(const QByteArray& text)
{
    QList<int> out;
    auto it = referencePattern().globalMatch(QString::fromLatin1(text));
    while (it.hasNext())
        out << it.next().captured(1).toInt();
    return out;
}

bool isType(const QByteArray& dict, const char* type)
{
    static const QRegularExpression re(QStringLiteral("/Type\\s*/(\\w+)"));
    const auto m = re.match(QString::fromLatin1(dict));
    return m.hasMatch() && m.captured(1) == QLatin1String(type);
}

// The integer after key ("/Length 59"); the number object it names when it
// is a reference; -1 when there is none.
qint64 lengthOf(const QByteArray& dict, const std::map<int, Object>& objects)
{
    static const QRegularExpression re(QStringLiteral("/Length\\s+(\\d+)(\\s+\\d+\\s+R\\b)?"));
    const auto m = re.match(QString::fromLatin1(dict));
    if (!m.hasMatch())
        return -1;
    bool ok = false;
    if (m.captured(2).isEmpty()) {
        const qint64 n = m.captured(1).toLongLong(&ok);
        return ok ? n : -1;
    }
    auto it = objects.find(m.captured(1).toInt());
    if (it == objects.end())
        return -1;
    const qint64 n = it->second.dict.trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

bool readXref(const QByteArray& d, qint64 at, std::map<int, qint64>* offsets, QByteArray* trailer)
{
    if (!d.mid(at, 4).startsWith("xref"))
        return false;
    qint64 p = at + 4;
    auto token = [&](QByteArray* out) {
        while (p < d.size() && isSpace(d[p]))
            ++p;
        const qint64 s = p;
        while (p < d.size() && !isSpace(d[p]))
            ++p;
        *out = d.mid(s, p - s);
        return p > s;
    };
    QByteArray t;
    for (;;) {
        const qint64 mark = p;
        if (!token(&t))
            return false;
        if (t == "trailer") {
            const qint64 end = d.indexOf("startxref", p);
            *trailer = d.mid(p, end < 0 ? -1 : end - p);
            return true;
        }
        bool ok1 = false, ok2 = false;
        const int first = t.toInt(&ok1);
        QByteArray c;
        if (!token(&c))
            return false;
        const int count = c.toInt(&ok2);
        if (!ok1 || !ok2 || first < 0 || count < 0 || count > 10000000
            || qint64(first) + count > std::numeric_limits<int>::max())
            return false;
        for (int i = 0; i < count; ++i) {
            QByteArray off, gen, kind;
            if (!token(&off) || !token(&gen) || !token(&kind))
                return false;
            bool ok = false;
            const qint64 o = off.toLongLong(&ok);
            if (!ok)
                return false;
            if (kind == "n" && first + i > 0)
                (*offsets)[first + i] = o;
        }
        if (p == mark)
            return false;
    }
}

// Where the stream of the object whose text after its header is body
// starts: the first "stream" that follows the end of the object's
// dictionary (">>" and white space); -1 without one. A "stream" in a string
// or the "endstream" of an object is no stream keyword.
qsizetype streamKeyword(QByteArrayView body)
{
    for (qsizetype at = body.indexOf("stream"); at >= 0; at = body.indexOf("stream", at + 1)) {
        qsizetype before = at;
        while (before > 0 && isSpace(body[before - 1]))
            --before;
        if (before >= 2 && body[before - 1] == '>' && body[before - 2] == '>')
            return at;
    }
    return -1;
}

// Every object is read from its span alone: from its offset to the next
// object's, or to the cross-reference table, before which every object of
// these layouts lies. Nothing is read past the span, so neither an offset
// nor a length in the file can reach outside the data.
bool parseObjects(const QByteArray& d, const std::map<int, qint64>& offsets, qint64 xrefAt, Parsed* out)
{
    std::vector<qint64> starts;
    starts.reserve(offsets.size() + 1);
    for (const auto& [n, o] : offsets) {
        if (o <= 0 || o >= xrefAt)
            return false;
        starts.push_back(o);
    }
    starts.push_back(xrefAt);
    std::sort(starts.begin(), starts.end());
    static const QRegularExpression header(QStringLiteral("^\\s*(\\d+)\\s+(\\d+)\\s+obj"));
    // Stream lengths may name number objects: the objects are read first.
    std::map<int, qint64> ends;
    for (const auto& [n, o] : offsets) {
        // o < xrefAt, the last start: there is always a next one.
        const qint64 end = *std::upper_bound(starts.begin(), starts.end(), o);
        const QByteArray head = d.mid(o, std::min<qint64>(40, end - o));
        const auto m = header.match(QString::fromLatin1(head));
        if (!m.hasMatch() || m.captured(1).toInt() != n)
            return false;
        const qint64 bodyAt = o + m.capturedEnd(0);
        const QByteArrayView body = QByteArrayView(d).sliced(bodyAt, end - bodyAt);
        ends[n] = end;
        Object obj;
        const qsizetype streamKey = streamKeyword(body);
        if (streamKey >= 0) {
            obj.dict = body.first(streamKey).toByteArray();
            qint64 s = bodyAt + streamKey + 6;
            if (s < end && d[s] == '\r')
                ++s;
            if (s < end && d[s] == '\n')
                ++s;
            obj.streamAt = s;
        } else {
            // An object without its "endobj" (Leptonica leaves it off the
            // page tree) ends where the next one starts.
            const qsizetype close = body.lastIndexOf("endobj");
            obj.dict = body.first(close >= 0 ? close : body.size()).toByteArray();
        }
        out->objects[n] = obj;
    }
    for (auto& [n, obj] : out->objects) {
        if (obj.streamAt < 0)
            continue;
        obj.streamLength = lengthOf(obj.dict, out->objects);
        if (obj.streamLength < 0 || obj.streamLength > ends[n] - obj.streamAt)
            return false;
    }
    return true;
}

// The page objects under a page-tree node, in order.
bool collectPages(Parsed* p, int node, int depth)
{
    auto it = p->objects.find(node);
    if (it == p->objects.end() || depth > 32 || p->treeNodes.count(node))
        return false;
    const QByteArray& dict = it->second.dict;
    if (isType(dict, "Page")) {
        p->pages.push_back(node);
        return true;
    }
    if (!isType(dict, "Pages"))
        return false;
    p->treeNodes.insert(node);
    const qint64 kids = dict.indexOf("/Kids");
    const qint64 open = kids < 0 ? -1 : dict.indexOf('[', kids);
    const qint64 close = open < 0 ? -1 : dict.indexOf(']', open);
    if (close < 0)
        return false;
    for (int kid : referencesIn(dict.mid(open + 1, close - open - 1))) {
        if (!collectPages(p, kid, depth + 1))
            return false;
    }
    return true;
}

bool parse(const QByteArray& d, Parsed* out)
{
    if (!d.startsWith("%PDF-"))
        return false;
    const qint64 sx = d.lastIndexOf("startxref");
    if (sx < 0)
        return false;
    bool ok = false;
    const qint64 xrefAt = d.mid(sx + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xrefAt <= 0 || xrefAt >= sx)
        return false;
    std::map<int, qint64> offsets;
    QByteArray trailer;
    if (!readXref(d, xrefAt, &offsets, &trailer) || !parseObjects(d, offsets, xrefAt, out))
        return false;
    const int root = referenceOf(trailer, "/Root");
    out->info = referenceOf(trailer, "/Info");
    auto catalog = out->objects.find(root);
    if (catalog == out->objects.end() || !isType(catalog->second.dict, "Catalog"))
        return false;
    out->treeNodes.insert(root);
    if (!collectPages(out, referenceOf(catalog->second.dict, "/Pages"), 0) || out->pages.empty())
        return false;
    // Information that is a page or a page-tree node is none.
    if (out->treeNodes.count(out->info)
        || std::find(out->pages.begin(), out->pages.end(), out->info) != out->pages.end())
        out->info = 0;
    return true;
}

QByteArray renumbered(const QByteArray& text, const std::map<int, int>& numbers)
{
    QString s = QString::fromLatin1(text);
    QString out;
    qsizetype last = 0;
    auto it = referencePattern().globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        auto to = numbers.find(m.captured(1).toInt());
        if (to == numbers.end())
            continue;
        out += QStringView(s).mid(last, m.capturedStart(0) - last);
        out += QString::number(to->second) + QStringLiteral(" 0 R");
        last = m.capturedEnd(0);
    }
    out += QStringView(s).mid(last);
    return out.toLatin1();
}

QByteArray objectHeader(int number)
{
    return QByteArray::number(number) + " 0 obj\n";
}

} // namespace

PdfPageWriter::PdfPageWriter(Sink sink)
    : m_sink(std::move(sink))
{
    m_offsets.assign(kFirstPageObject, 0);
}

bool PdfPageWriter::put(const QByteArray& bytes, QString* error)
{
    if (m_failed)
        return false;
    if (!m_sink(bytes, error)) {
        m_failed = true;
        return false;
    }
    m_written += bytes.size();
    return true;
}

bool PdfPageWriter::fail(const QString& why, QString* error)
{
    m_failed = true;
    if (error)
        *error = why;
    return false;
}

bool PdfPageWriter::add(const QByteArray& pdf, QString* error)
{
    if (m_failed)
        return fail(QStringLiteral("PDF 文件已写坏"), error);
    Parsed p;
    if (!parse(pdf, &p))
        return fail(QStringLiteral("无法读取 PDF 页"), error);
    // New numbers for every object the pages reach, in the order reached;
    // the page-tree nodes become the one page tree.
    std::map<int, int> numbers;
    for (int node : p.treeNodes)
        numbers[node] = kPageTree;
    // What names the document information names the one of the file made.
    if (p.info > 0)
        numbers[p.info] = kInfo;
    std::vector<int> order;
    std::vector<int> todo(p.pages.rbegin(), p.pages.rend());
    int next = int(m_offsets.size());
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        if (numbers.count(n))
            continue;
        auto it = p.objects.find(n);
        if (it == p.objects.end())
            return fail(QStringLiteral("PDF 页缺少对象 %1").arg(n), error);
        numbers[n] = next++;
        order.push_back(n);
        const QList<int> refs = referencesIn(it->second.dict);
        for (auto r = refs.rbegin(); r != refs.rend(); ++r)
            todo.push_back(*r);
    }
    if (m_info.isEmpty() && p.objects.count(p.info))
        m_info = p.objects[p.info].dict.trimmed();

    QByteArray chunk;
    if (m_written == 0)
        chunk = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    for (int n : order) {
        const Object& obj = p.objects[n];
        m_offsets.push_back(m_written + chunk.size());
        chunk += objectHeader(numbers[n]);
        chunk += renumbered(obj.dict.trimmed(), numbers);
        chunk += '\n';
        if (obj.streamAt >= 0) {
            chunk += "stream\n";
            chunk += QByteArrayView(pdf.constData() + obj.streamAt, obj.streamLength);
            chunk += "\nendstream\n";
        }
        chunk += "endobj\n";
    }
    for (int page : p.pages)
        m_pages.push_back(numbers[page]);
    return put(chunk, error);
}

bool PdfPageWriter::finish(QString* error)
{
    if (m_failed || m_pages.empty())
        return fail(QStringLiteral("没有页"), error);
    QByteArray tail;
    m_offsets[kCatalog] = m_written;
    tail += objectHeader(kCatalog) + "<<\n/Type /Catalog\n/Pages 2 0 R\n>>\nendobj\n";
    m_offsets[kPageTree] = m_written + tail.size();
    tail += objectHeader(kPageTree) + "<<\n/Type /Pages\n/Kids [";
    for (size_t i = 0; i < m_pages.size(); ++i)
        tail += (i % 10 == 0 ? "\n" : " ") + QByteArray::number(m_pages[i]) + " 0 R";
    tail += " ]\n/Count " + QByteArray::number(qsizetype(m_pages.size())) + "\n>>\nendobj\n";
    m_offsets[kInfo] = m_written + tail.size();
    tail += objectHeader(kInfo) + (m_info.isEmpty() ? QByteArray("<<\n>>") : m_info) + "\nendobj\n";
    const qint64 xref = m_written + tail.size();
    tail += "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size())) + "\n0000000000 65535 f \n";
    for (size_t n = 1; n < m_offsets.size(); ++n)
        tail += QByteArray::number(m_offsets[n]).rightJustified(10, '0') + " 00000 n \n";
    tail += "trailer\n<<\n/Size " + QByteArray::number(qsizetype(m_offsets.size()))
        + "\n/Root 1 0 R\n/Info 3 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return put(tail, error);
}

QByteArray PdfPageWriter::rewrite(const QByteArray& pdf, QString* error)
{
    QByteArray out;
    PdfPageWriter writer([&out](const QByteArray& bytes, QString*) {
        out += bytes;
        return true;
    });
    if (!writer.add(pdf, error) || !writer.finish(error))
        return {};
    return out;
}

int PdfPageWriter::countPages(const QByteArray& pdf)
{
    Parsed p;
    return parse(pdf, &p) ? int(p.pages.size()) : -1;
}

} // namespace imaging
