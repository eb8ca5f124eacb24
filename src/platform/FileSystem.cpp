#include "platform/FileSystem.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

namespace platform::fs {

namespace {

struct Faults {
    std::array<int, 5> calls{};
    std::multimap<int, std::pair<int, QString>> pending; // op -> (absolute call number, description)
    std::array<std::optional<QString>, 5> always;
};

Faults& faults()
{
    static Faults f;
    return f;
}

int index(Op op)
{
    return static_cast<int>(op);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString errnoText(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

std::filesystem::path native(const QString& p)
{
    return std::filesystem::path(p.toStdString());
}

} // namespace

bool faultDue(Op op, QString* error)
{
    Faults& f = faults();
    const int i = index(op);
    const int n = ++f.calls[i];
    if (f.always[i]) {
        setError(error, *f.always[i]);
        return true;
    }
    auto range = f.pending.equal_range(i);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.first == n) {
            setError(error, it->second.second);
            f.pending.erase(it);
            return true;
        }
    }
    return false;
}

void injectFault(Op op, int nthCall, const QString& description)
{
    Faults& f = faults();
    f.pending.emplace(index(op), std::make_pair(f.calls[index(op)] + nthCall, description));
}

void failAlways(Op op, const QString& description)
{
    faults().always[index(op)] = description;
}

void clearFaults()
{
    faults() = Faults{};
}

int callCount(Op op)
{
    return faults().calls[index(op)];
}

bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error)
{
    if (faultDue(Op::Write, error))
        return false;
    const QFileInfo fi(path);
    const QString tmp = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".part");
    {
        QFile f(tmp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            setError(error, f.errorString());
            return false;
        }
        if (f.write(data) != data.size() || !f.flush()) {
            setError(error, f.errorString());
            f.close();
            QFile::remove(tmp);
            return false;
        }
        f.close();
    }
    std::error_code ec;
    std::filesystem::rename(native(tmp), native(path), ec);
    if (ec) {
        setError(error, QString::fromStdString(ec.message()));
        QFile::remove(tmp);
        return false;
    }
    return true;
}

bool appendFile(const QString& path, const QByteArray& data, QString* error)
{
    if (faultDue(Op::Write, error))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        setError(error, f.errorString());
        return false;
    }
    if (f.write(data) != data.size()) {
        setError(error, f.errorString());
        return false;
    }
    return true;
}

bool renameFile(const QString& from, const QString& to, QString* error)
{
    if (faultDue(Op::Rename, error))
        return false;
    std::error_code ec;
    std::filesystem::rename(native(from), native(to), ec);
    if (ec) {
        setError(error, QString::fromStdString(ec.message()));
        return false;
    }
    return true;
}

bool copyFile(const QString& from, const QString& to, QString* error)
{
    if (faultDue(Op::Copy, error))
        return false;
    QFile src(from);
    if (!src.open(QIODevice::ReadOnly)) {
        setError(error, src.errorString());
        return false;
    }
    const QFileInfo fi(to);
    const QString tmp = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".part");
    QFile dst(tmp);
    if (!dst.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(error, dst.errorString());
        return false;
    }
    QByteArray buf;
    while (!(buf = src.read(1 << 20)).isEmpty()) {
        if (dst.write(buf) != buf.size()) {
            setError(error, dst.errorString());
            dst.close();
            QFile::remove(tmp);
            return false;
        }
    }
    dst.close();
    std::error_code ec;
    std::filesystem::rename(native(tmp), native(to), ec);
    if (ec) {
        setError(error, QString::fromStdString(ec.message()));
        QFile::remove(tmp);
        return false;
    }
    return true;
}

bool removeFile(const QString& path, QString* error)
{
    if (faultDue(Op::Remove, error))
        return false;
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(native(path), ec);
    if (ec || !std::filesystem::exists(st)) {
        setError(error, errnoText(ENOENT));
        return false;
    }
    if (std::filesystem::is_directory(st)) {
        setError(error, errnoText(EISDIR));
        return false;
    }
    if (!std::filesystem::remove(native(path), ec)) {
        setError(error, ec ? QString::fromStdString(ec.message()) : errnoText(ENOENT));
        return false;
    }
    return true;
}

bool removeTree(const QString& path, QString* error)
{
    if (faultDue(Op::Remove, error))
        return false;
    std::error_code ec;
    std::filesystem::remove_all(native(path), ec);
    if (ec) {
        setError(error, QString::fromStdString(ec.message()));
        return false;
    }
    return true;
}

bool makeDir(const QString& path, QString* error)
{
    if (faultDue(Op::MakeDir, error))
        return false;
    std::error_code ec;
    if (std::filesystem::is_directory(native(path), ec))
        return true;
    std::filesystem::create_directory(native(path), ec);
    if (ec) {
        setError(error, QString::fromStdString(ec.message()));
        return false;
    }
    return true;
}

} // namespace platform::fs
