// The batch work window's toolbar: which buttons the batch, its rows and the
// page on screen enable.
#include "FrmScanMainFixture.h"

namespace {

using namespace frmscanmaintest;

// One row of the table. It says whether a batch folder exists, how many documents go into it,
// whether ScanDocument is pressed once after opening, and which keys must be enabled. Every
// checked key that is not in enabled must be disabled.
struct ToolbarCase {
    const char* description;
    bool batchOpen;
    int documents;
    bool releaseScanButton;
    std::vector<const char*> enabled;
};

// Lets gtest print a case by its description rather than by its raw bytes.
void PrintTo(const ToolbarCase& c, std::ostream* os)
{
    *os << c.description;
}

class FrmScanMainToolbarTest : public FrmScanMainTest, public ::testing::WithParamInterface<ToolbarCase> { };

TEST_P(FrmScanMainToolbarTest, EnablesTheButtonsForTheBatch)
{
    const ToolbarCase& c = GetParam();
    QString path;
    // When batchOpen is false the path stays empty, so open() gets an empty path; this is the "no
    // batch" row.
    if (c.batchOpen) {
        path = makeBatch(QStringLiteral("b1"));
        // The documents are named D0, D1 and so on.
        for (int i = 0; i < c.documents; ++i)
            makeDocument(path, QStringLiteral("D%1").arg(i), 2);
    }
    auto w = open(path);
    // One press toggles ScanDocument off. The checks below then expect the button unchecked and no
    // scan profile shown, and the tables expect DeleteBatch enabled only in those rows.
    if (c.releaseScanButton)
        press(*w, "ScanDocument");
    for (const char* k :
        { "ScanDocument", "ImageProcess", "CommitBatch", "DeleteBatch", "ImportDocument", "DeleteDocument",
            "AppendPageFromFile", "InsertPageFromFile", "MovePage", "DeletePage", "Exit" }) {
        // The keys are C strings, so they are matched by content with qstrcmp; comparing pointers
        // could miss equal literals stored at different addresses.
        const bool want = std::find_if(c.enabled.begin(), c.enabled.end(), [&](const char* e) {
            return qstrcmp(e, k) == 0;
        }) != c.enabled.end();
        EXPECT_EQ(button(*w, k)->isEnabled(), want) << c.description << ": " << k;
    }
    EXPECT_EQ(button(*w, "ScanDocument")->isChecked(), !c.releaseScanButton);
    EXPECT_EQ(workspace(*w)->ShowScanProfile(), !c.releaseScanButton);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrmScanMainToolbarTest,
    ::testing::Values(ToolbarCase { "no batch", false, 0, false, { "Exit" } },
        ToolbarCase { "empty batch", true, 0, false, { "ScanDocument", "ImportDocument", "Exit" } },
        ToolbarCase { "empty batch, panel hidden", true, 0, true,
            { "ScanDocument", "ImportDocument", "DeleteBatch", "Exit" } },
        ToolbarCase { "documents", true, 2, false,
            { "ScanDocument", "ImageProcess", "CommitBatch", "ImportDocument", "DeleteDocument",
                "AppendPageFromFile", "InsertPageFromFile", "MovePage", "DeletePage", "Exit" } },
        ToolbarCase { "documents, panel hidden", true, 2, true,
            { "ScanDocument", "ImageProcess", "CommitBatch", "DeleteBatch", "ImportDocument",
                "DeleteDocument", "AppendPageFromFile", "InsertPageFromFile", "MovePage", "DeletePage",
                "Exit" } }),
    [](const auto& info) {
        // gtest names allow only letters, digits and underscores, so spaces and commas are
        // stripped. For example, "documents, panel hidden" becomes "documentspanelhidden".
        QString n = QString::fromUtf8(info.param.description);
        n.remove(QLatin1Char(' ')).remove(QLatin1Char(','));
        return n.toStdString();
    });

} // namespace
