// The start-up update check against a version file served from this machine.
#include "app/UpdateCheck.h"

#include "LocalHttpServer.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/MainForm.h"
#include "app/UpdateChecker.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// The exact question the checker asks when a newer build is found.
const QString kQuestion =
    QStringLiteral("New Version: There is a new version. Would you like to download it?");

// Local addresses never go through a proxy the machine may name.
class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        // Set for the whole process before any checker runs, so it holds for every request in this
        // file.
        qputenv("no_proxy", "127.0.0.1,localhost");
    }

    QTemporaryDir FRoot;
};

// A version-file body to serve, and whether the home page should be offered for it.
struct TVersionCase {
    QByteArray body;
    bool offered;
};

// Only a single line of digits naming a build above 1, optionally ended by one \n or \r\n, is
// offered. Leading or trailing spaces, a second line, blank lines, letters, a sign, an empty body
// or a number too large all give no offer.
TEST_F(UpdateCheck, OffersTheHomePageOnlyForOneLineNamingANewerBuild) {
    const QList<TVersionCase> cases{{"2", true},     {"2\n", true},
                                    {"2\r\n", true}, {"10", true},
                                    {"1", false},    {"0", false},
                                    {"2\n3", false}, {"2\n\n", false},
                                    {" 2", false},   {"2a", false},
                                    {"", false},     {"-5", false},
                                    {"2 ", false},   {"99999999999999999999999", false}};
    for (const TVersionCase& item : cases) {
        TLocalHttpServer server(QStringLiteral("/site/version.txt"), item.body);
        ASSERT_TRUE(server.isListening());
        TRecordingPrompt prompt(true);
        TUpdateChecker checker(prompt);
        QStringList opened;
        // Links are recorded instead of opened.
        checker.setLinkOpener([&](const QString& link) { opened << link; });
        QSignalSpy ended(&checker, &TUpdateChecker::checkEnded);
        // The home page without a closing "/" gets one before "version.txt".
        const QString home = server.url(QStringLiteral("/site"));
        // The check ends later through checkEnded, so the test waits on the spy.
        checker.CheckUpdateThreadExecute(home, FRoot.path());
        ASSERT_TRUE(ended.wait(10000)) << item.body.toStdString();

        const std::string label = "body '" + item.body.toStdString() + "'";
        EXPECT_EQ(server.requests(), QStringList{"/site/version.txt"}) << label;
        EXPECT_EQ(prompt.questions, item.offered ? QStringList{kQuestion} : QStringList()) << label;
        EXPECT_EQ(opened, item.offered ? QStringList{home} : QStringList()) << label;
        EXPECT_TRUE(prompt.messages.isEmpty()) << label;
        // The body is saved unchanged as version.txt in the given folder, even when no offer is
        // made.
        EXPECT_EQ(readTextFile(QDir(FRoot.path()).filePath(QStringLiteral("version.txt"))),
                  QString::fromUtf8(item.body))
            << label;
    }
}

// A home with no version file, an address where no server is expected, and an empty home all end
// with no question and no message.
TEST_F(UpdateCheck, FailuresEndSilently) {
    TLocalHttpServer server(QStringLiteral("/elsewhere/version.txt"), "2");
    for (const QString& home :
         {server.url(QStringLiteral("/")), QStringLiteral("http://127.0.0.1:9/"), QString()}) {
        TRecordingPrompt prompt(true);
        TUpdateChecker checker(prompt);
        QSignalSpy ended(&checker, &TUpdateChecker::checkEnded);
        checker.CheckUpdateThreadExecute(home, FRoot.path());
        // count() is tested first because the signal may already have fired before wait() is
        // called.
        EXPECT_TRUE(ended.count() == 1 || ended.wait(10000)) << home.toStdString();
        EXPECT_TRUE(prompt.questions.isEmpty()) << home.toStdString();
        EXPECT_TRUE(prompt.messages.isEmpty()) << home.toStdString();
    }
    // Only the server's root home reaches it, and it asks for /version.txt there.
    EXPECT_EQ(server.requests(), QStringList{"/version.txt"});
    // An empty home gives a bare "/version.txt".
    EXPECT_EQ(TUpdateCheck::VersionFileUrl(QString()), QStringLiteral("/version.txt"));
}

// The main window starts the check when it is first shown, only with [Options] Update on.
TEST_F(UpdateCheck, TheMainWindowAsksOnceWithTheSettingOnAndNeverWithItOff) {
    TBranding branding;
    ASSERT_TRUE(branding.Load(TBranding::BrandingFilePath(outDir())));
    for (const bool on : {true, false}) {
        QTemporaryDir root;
        TLocalHttpServer server(QStringLiteral("/version.txt"), "2");
        const QString appData = root.filePath(QStringLiteral("data/Brivantor/"));
        ASSERT_TRUE(QDir().mkpath(appData));
        // Settings.ini under data/Brivantor in the temporary root, with [Options] Update set to 1
        // or 0.
        writeTextFile(appData + QStringLiteral("Settings.ini"),
                      QStringLiteral("[Options]\nUpdate=%1\n").arg(on ? 1 : 0));
        TRecordingPrompt prompt(false);
        // The branding's links point at the local server, so the check asks it for /version.txt.
        TAppCore core(prompt, withLocalLinks(branding, server.url(QStringLiteral("/"))),
                      {outDir(), temporaryRoots(root.path()), TToolLocations::systemSearchPath()});
        TMainForm form(core, prompt, {});
        QSignalSpy ended(form.updateChecker(), &TUpdateChecker::checkEnded);
        form.show();
        if (on) {
            ASSERT_TRUE(ended.wait(10000));
            EXPECT_EQ(server.requests(), QStringList{"/version.txt"});
            EXPECT_EQ(prompt.questions, QStringList{kQuestion});
        } else {
            // With the check off there is no signal to wait for; a 300 ms wait gives a check time
            // to start before the test proves none did.
            QTest::qWait(300);
            EXPECT_FALSE(form.updateChecker()->started());
            EXPECT_TRUE(server.requests().isEmpty());
            EXPECT_TRUE(prompt.questions.isEmpty());
        }
        form.close();
    }
}

} // namespace
