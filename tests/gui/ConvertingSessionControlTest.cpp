/*
 * Starts a private dbus-daemon for each test. Through serve, TStandInManager is registered at the
 * login1 object path and TStandInSession at a session path, both answering from FThread.
 * TLogindSessionControl is built on a separate named connection, so each ExitSystem call crosses
 * the bus while the test thread blocks. The manager records each request as text in TRequests, and
 * the test drains that list and compares it with the requests each exit choice should produce.
 * With refuse set, every power-off, reboot or session-termination request is still recorded and
 * then answered with a NotAllowed error.
 */
#include "TestSupport.h"
#include "platform/LogindSessionControl.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace brivantor;

namespace {

// What the stand-in login manager was asked, from the thread it answers in.
class TRequests {
public:
    void add(const QString& request) {
        const QMutexLocker lock(&FMutex);
        FList << request;
    }
    QStringList take() {
        const QMutexLocker lock(&FMutex);
        return std::exchange(FList, {});
    }

private:
    QMutex FMutex;
    QStringList FList;
};

// Stands in for systemd-logind's manager: records each request instead of carrying it out.
class TStandInManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    TStandInManager(TRequests& requests, bool refuse) : FRequests(requests), FRefuse(refuse) {}

public Q_SLOTS:
    void PowerOff(bool interactive) { record(QStringLiteral("PowerOff ") + flag(interactive)); }
    void Reboot(bool interactive) { record(QStringLiteral("Reboot ") + flag(interactive)); }
    void TerminateSession(const QString& id) { record(QStringLiteral("TerminateSession ") + id); }
    // A pid equal to this process is recorded as "self", because the control under test runs in
    // the test's own process. Any pid is answered with the c7 session path.
    QDBusObjectPath GetSessionByPID(uint pid) {
        FRequests.add(QStringLiteral("GetSessionByPID ") + (pid == static_cast<uint>(::getpid())
                                                                ? QStringLiteral("self")
                                                                : QString::number(pid)));
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/c7"));
    }

private:
    static QString flag(bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    }
    // Recording comes before refusing, so a refused request still shows in the list.
    // sendErrorReply, from QDBusContext, makes the caller receive the error instead of the normal
    // empty reply.
    void record(const QString& request) {
        FRequests.add(request);
        if (FRefuse)
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NotAllowed"),
                           QStringLiteral("Access denied"));
    }

    TRequests& FRequests;
    bool FRefuse;
};

// Exported with ExportAllProperties at the path GetSessionByPID returns, so a caller reading Id
// there gets c7. The LogOff case without a session id expects TerminateSession c7.
class TStandInSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(QString Id READ id)
public:
    QString id() const { return QStringLiteral("c7"); }
};

// A private message bus with the stand-in login manager on it, answering from a thread of its
// own while the test's calls block.
class ConvertingSessionControl : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        FDaemon.setProgram(QStringLiteral("dbus-daemon"));
        FDaemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                              QStringLiteral("--print-address=1")});
        FDaemon.start();
        ASSERT_TRUE(FDaemon.waitForStarted(10000)) << "dbus-daemon is needed";
        ASSERT_TRUE(FDaemon.waitForReadyRead(10000));
        FAddress = QString::fromUtf8(FDaemon.readLine()).trimmed();
        ASSERT_FALSE(FAddress.isEmpty());
        FThread.start();
    }

    // Same order as the notification fixture: connections first, then the thread, then the two
    // objects, which live in that thread. Either pointer may still be null if serve was never
    // called.
    void TearDown() override {
        if (FDaemon.state() == QProcess::NotRunning)
            return;
        QDBusConnection::disconnectFromBus(QStringLiteral("login-stand-in"));
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        FThread.quit();
        FThread.wait();
        delete FManager;
        delete FSession;
        FDaemon.kill();
        FDaemon.waitForFinished();
    }

    void serve(bool refuse) {
        QDBusConnection service =
            QDBusConnection::connectToBus(FAddress, QStringLiteral("login-stand-in"));
        ASSERT_TRUE(service.isConnected());
        FManager = new TStandInManager(FRequests, refuse);
        FSession = new TStandInSession;
        // Both objects move to FThread so calls are answered while the test thread is blocked in
        // ExitSystem.
        FManager->moveToThread(&FThread);
        FSession->moveToThread(&FThread);
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/login1"), FManager,
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/login1/session/c7"),
                                           FSession, QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));
    }

    QDBusConnection program() {
        return QDBusConnection::connectToBus(FAddress, QStringLiteral("program"));
    }

    QProcess FDaemon;
    QString FAddress;
    QThread FThread;
    TRequests FRequests;
    TStandInManager* FManager = nullptr;
    TStandInSession* FSession = nullptr;
};

TEST_F(ConvertingSessionControl, EachLabelAsksLogindForWhatItSays) {
    serve(false);
    struct TCase {
        TExitRequest request;
        QString sessionId;
        QStringList expected;
    };
    // PowerOff and Reboot are expected with interactive false. LogOff with an id terminates that
    // session directly.
    const std::vector<TCase> cases{
        {TExitRequest::PowerOff, QString(), {QStringLiteral("PowerOff false")}},
        {TExitRequest::Reboot, QString(), {QStringLiteral("Reboot false")}},
        {TExitRequest::LogOff, QStringLiteral("c2"), {QStringLiteral("TerminateSession c2")}},
        // Without a session id, the session of this process is asked of logind.
        {TExitRequest::LogOff,
         QString(),
         {QStringLiteral("GetSessionByPID self"), QStringLiteral("TerminateSession c7")}},
    };
    // Each case builds a fresh control on the same named connection. take empties the list, so
    // each expectation sees only its own case's requests.
    for (const TCase& test : cases) {
        TLogindSessionControl control(program(), test.sessionId);
        QString error;
        EXPECT_TRUE(control.ExitSystem(test.request, error)) << error.toStdString();
        EXPECT_EQ(FRequests.take(), test.expected);
    }
}

TEST_F(ConvertingSessionControl, RefusalsAndMissingBusAreErrors) {
    serve(true);
    TLogindSessionControl control(program(), QStringLiteral("c2"));
    QString error;
    EXPECT_FALSE(control.ExitSystem(TExitRequest::PowerOff, error));
    // The error text is the message passed to sendErrorReply, handed through unchanged.
    EXPECT_EQ(error, QStringLiteral("Access denied"));
    // The refused request still reached the manager exactly once.
    EXPECT_EQ(FRequests.take(), QStringList(QStringLiteral("PowerOff false")));

    // On this unconnected bus only a non-empty error is required, not a fixed wording.
    TLogindSessionControl unconnected(QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere")));
    error.clear();
    EXPECT_FALSE(unconnected.ExitSystem(TExitRequest::Reboot, error));
    EXPECT_FALSE(error.isEmpty());
    // Removes the named connection, which otherwise stays registered for the process.
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

} // namespace

#include "ConvertingSessionControlTest.moc"
