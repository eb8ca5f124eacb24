// A dialog the test did not expect, come up inside a running command, must
// end the test's wait with a failure that names it, not hang the test: the
// command's busy guard drops the window system's close requests.
#include "platform/MessagePump.h"
#include "support/CaseName.h"
#include "support/OnNextModal.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <ostream>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A dialog that keeps itself open, as a window does while its own command
// runs.
class Dialog : public QDialog {
public:
    explicit Dialog(bool keepsOpen)
        : m_keepsOpen(keepsOpen)
    {
        setWindowTitle(QStringLiteral("扫描设置"));
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (m_keepsOpen) {
            e->ignore();
            return;
        }
        QDialog::closeEvent(e);
    }

private:
    bool m_keepsOpen;
};

struct UnexpectedDialog {
    const char* description;
    bool keepsOpen;
};

void PrintTo(const UnexpectedDialog& d, std::ostream* os)
{
    *os << d.description;
}

class PendingModalsInACommand : public ::testing::TestWithParam<UnexpectedDialog> { };

TEST_P(PendingModalsInACommand, ADialogTheTestDidNotExpectIsEndedAndNamed)
{
    Dialog unexpected(GetParam().keepsOpen);
    // Should the support leave it up, the test ends it here and fails, so
    // that it does not hang until ctest's timeout either.
    bool leftUp = false;
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [&] {
        leftUp = true;
        unexpected.hide();
    });
    stuck.start(10000);
    platform::BusyGuard command;
    int result = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            testenv::onNextModal<QMessageBox>([](QMessageBox*) {}, 50ms);
            result = unexpected.exec();
        },
        "no modal QMessageBox came within 50 ms; the modal QDialog \"扫描设置\" that was up instead was "
        "closed");
    EXPECT_FALSE(leftUp) << "the dialog stayed up inside the command";
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(platform::BusyGuard::busy()) << "the command goes on after the dialog";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PendingModalsInACommand,
    ::testing::Values(
        UnexpectedDialog { "APlainDialog", false }, UnexpectedDialog { "ADialogThatKeepsItselfOpen", true }),
    testenv::rowsNamedBy(&UnexpectedDialog::description));

} // namespace
