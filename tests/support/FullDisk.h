#pragma once
// A full disk, three ways: through the file-system fault seam (every flush
// fails, in this process), for real under a file-size limit (RLIMIT_FSIZE in
// a child process: writes past the limit fail with EFBIG), and for real on a
// small tmpfs filled up (in a child process with its own mount namespace:
// writes fail with ENOSPC; skipped where the machine allows no mount).
//
// A run prepares its files on a roomy disk, then the disk becomes full, then
// act runs and returns the checks that failed (a child process cannot use
// the test framework's assertions). The child's log lines stay in the test's
// application folder, on the real disk, for the test to read afterwards.
#include <QString>
#include <QStringList>

#include <functional>

namespace testenv {

enum class FullDisk { FaultSeam, FileSizeLimit, SmallTmpfs };

// Files may grow to this size under FullDisk::FileSizeLimit; the fixtures
// that must not fit are larger.
constexpr qint64 kFileSizeLimit = 16 * 1024;

struct FullDiskRun {
    bool skipped = false;
    QString skipReason;
    QStringList failures; // the checks of act that failed, or why the run broke
};

// full is the folder that lies on the full disk (the tmpfs is mounted over
// it; it must exist). prepare writes the fixture there.
FullDiskRun runOnFullDisk(FullDisk how, const QString& full, const std::function<void()>& prepare,
    const std::function<QStringList()>& act);

// The words with which the log and the boxes name the cause under how.
QString fullDiskCause(FullDisk how);

const char* fullDiskName(FullDisk how);

} // namespace testenv
