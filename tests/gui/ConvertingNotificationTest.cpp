/*
 * Starts a private dbus-daemon for each test. When a test calls serve, TStandInNotifications is
 * registered on that bus under the notification service name and answers from FThread.
 * TFreedesktopNotifier is built on a second named connection to the same bus, so each Notify
 * travels over the bus and is handled in the other thread while the test's thread waits. Every
 * call received is flattened into one pipe-joined string in TNotices, which the test drains and
 * compares. Without serve, or on an address that leads nowhere, Notify must fail and leave an
 * error text.
 */
#include "platform/FreedesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QVariantMap>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// What the stand-in notification service was asked, from the thread it answers in.
class TNotices {
public:
    void add(const QString& notice) {
        const QMutexLocker lock(&FMutex);
        FList << notice;
    }
    // Swaps the list for an empty one under the lock, so each take returns only the calls that
    // arrived since the previous take.
    QStringList take() {
        const QMutexLocker lock(&FMutex);
        return std::exchange(FList, {});
    }

private:
    QMutex FMutex;
    QStringList FList;
};

// Stands in for the desktop's notification service: records each notice and numbers it.
class TStandInNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit TStandInNotifications(TNotices& notices) : FNotices(notices) {}

public Q_SLOTS:
    // Exported through ExportAllSlots. The recorded fields, in order, are: application, replaces
    // id, icon, summary, body, actions joined by commas, the urgency hint as an unsigned number (0
    // when absent), and timeout.
    uint Notify(const QString& application, uint replaces, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        FNotices.add(QStringList({application, QString::number(replaces), icon, summary, body,
                                  actions.join(QLatin1Char(',')),
                                  QString::number(hints.value(QStringLiteral("urgency")).toUInt()),
                                  QString::number(timeout)})
                         .join(QLatin1Char('|')));
        // Pre-increment, so the first reply is 41 and the next 42. The second expected notice
        // carries 41 as its replaces id, which shows the notifier sent back the id it received.
        return ++FLastId;
    }

private:
    TNotices& FNotices;
    uint FLastId = 40;
};

// A private session bus, with the stand-in service on it when a test asks for one.
class ConvertingNotification : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        FDaemon.setProgram(QStringLiteral("dbus-daemon"));
        // --nofork keeps the daemon as this child process, so kill in TearDown ends it.
        // --print-address=1 writes the bus address to standard output as one line.
        FDaemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                              QStringLiteral("--print-address=1")});
        FDaemon.start();
        ASSERT_TRUE(FDaemon.waitForStarted(10000)) << "dbus-daemon is needed";
        // Waits for the address line before readLine, since the daemon prints it only once it is
        // listening.
        ASSERT_TRUE(FDaemon.waitForReadyRead(10000));
        FAddress = QString::fromUtf8(FDaemon.readLine()).trimmed();
        ASSERT_FALSE(FAddress.isEmpty());
        FThread.start();
    }

    void TearDown() override {
        // A skipped SetUp never started the daemon, so there is nothing to undo.
        if (FDaemon.state() == QProcess::NotRunning)
            return;
        // Both named connections are closed before the thread stops, and the thread is stopped
        // before FService is deleted, because the object lives in that thread. FService is still
        // null when serve was never called.
        QDBusConnection::disconnectFromBus(QStringLiteral("notifications-stand-in"));
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        FThread.quit();
        FThread.wait();
        delete FService;
        FDaemon.kill();
        FDaemon.waitForFinished();
    }

    void serve() {
        QDBusConnection service =
            QDBusConnection::connectToBus(FAddress, QStringLiteral("notifications-stand-in"));
        ASSERT_TRUE(service.isConnected());
        FService = new TStandInNotifications(FNotices);
        // Calls are delivered in FThread's event loop, because the test's own thread is blocked
        // inside the notifier's call and could not answer them itself.
        FService->moveToThread(&FThread);
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                           FService, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    // connectToBus with a name already in use returns that open connection, so repeated calls
    // share one "program" connection.
    QDBusConnection program() {
        return QDBusConnection::connectToBus(FAddress, QStringLiteral("program"));
    }

    QProcess FDaemon;
    QString FAddress;
    QThread FThread;
    TNotices FNotices;
    TStandInNotifications* FService = nullptr;
};

TEST_F(ConvertingNotification, NoticesReachTheServiceAndReplaceEachOther) {
    serve();
    TFreedesktopNotifier notifier(QStringLiteral("Brivantor"), program());
    EXPECT_TRUE(notifier.Notify(TNoticeKind::Information, QStringLiteral("Brivantor"),
                                QStringLiteral("Brivantor finished converting your files.")))
        << notifier.errorText().toStdString();
    EXPECT_TRUE(notifier.Notify(TNoticeKind::Error, QStringLiteral("Brivantor"),
                                QStringLiteral("Brivantor failed to convert 2 files. Please "
                                               "check logs.")));
    // Information goes out with urgency 1 and Error with urgency 2. Both use icon names matching
    // their kind, no actions, and a 5000 timeout.
    EXPECT_EQ(FNotices.take(),
              QStringList({"Brivantor|0|dialog-information|Brivantor|Brivantor finished "
                           "converting your files.||1|5000",
                           "Brivantor|41|dialog-error|Brivantor|Brivantor failed to convert 2 "
                           "files. Please check logs.||2|5000"}));
}

TEST_F(ConvertingNotification, NoServiceOrNoBusIsAFailure) {
    // The bus is running but nobody owns the service name, so the call fails with a D-Bus error
    // text.
    TFreedesktopNotifier withoutService(QStringLiteral("Brivantor"), program());
    EXPECT_FALSE(withoutService.Notify(TNoticeKind::Information, QStringLiteral("Brivantor"),
                                       QStringLiteral("done")));
    EXPECT_FALSE(withoutService.errorText().isEmpty());

    // An address with nothing behind it yields a disconnected connection. For this case Notify
    // must give the fixed text checked below.
    TFreedesktopNotifier unconnected(
        QStringLiteral("Brivantor"),
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                      QStringLiteral("nowhere")));
    EXPECT_FALSE(
        unconnected.Notify(TNoticeKind::Error, QStringLiteral("Brivantor"), QStringLiteral("x")));
    EXPECT_EQ(unconnected.errorText(), QStringLiteral("no connection to the session bus"));
    // Removes the named connection, which otherwise stays registered for the rest of the process.
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

} // namespace

#include "ConvertingNotificationTest.moc"
