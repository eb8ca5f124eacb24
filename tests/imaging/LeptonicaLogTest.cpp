// Leptonica's messages go to the logging category "tessaroll.leptonica",
// one line each, never to stderr or the operator's log.
#include "imaging/LeptonicaLog.h"

#include <leptonica/allheaders.h>

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace {

struct Caught {
    QString category;
    QtMsgType type;
    QString text;
};

std::vector<Caught>* g_caught = nullptr;

void catchMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_caught)
        g_caught->push_back({ QString::fromUtf8(context.category ? context.category : ""), type, text });
}

TEST(LeptonicaLog, AnErrorIsOneWarningLineOfItsCategory)
{
    imaging::initLeptonica();
    imaging::initLeptonica(); // once per process, however often called
    std::vector<Caught> caught;
    g_caught = &caught;
    const QtMessageHandler before = qInstallMessageHandler(catchMessage);
    Pix* none = pixClipRectangle(nullptr, nullptr, nullptr);
    qInstallMessageHandler(before);
    g_caught = nullptr;
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0].category, QStringLiteral("tessaroll.leptonica"));
    EXPECT_EQ(caught[0].type, QtWarningMsg);
    EXPECT_TRUE(caught[0].text.contains(QStringLiteral("pixClipRectangle"))) << caught[0].text.toStdString();
    EXPECT_FALSE(caught[0].text.endsWith(QLatin1Char('\n'))) << "one line, its line end dropped";
}

TEST(LeptonicaLog, MessagesBelowErrorsAreNotGiven)
{
    imaging::initLeptonica();
    // Setting the severity gives back the one that stood.
    EXPECT_EQ(setMsgSeverity(L_SEVERITY_ERROR), L_SEVERITY_ERROR);
}

} // namespace
