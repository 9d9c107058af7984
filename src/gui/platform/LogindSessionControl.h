#pragma once

#include "run/SessionControl.h"

#include <QDBusConnection>
#include <QString>

namespace brivantor {

// Asks systemd-logind over D-Bus: "Shutdown PC" powers off, "Restart" reboots and "Log Off"
// ends the user's session. The requests are not interactive: nobody is asked for a password,
// and a refusal comes back as an error.
class TLogindSessionControl : public TSessionControl {
public:
    static constexpr const char* Service = "org.freedesktop.login1";
    static constexpr const char* ManagerPath = "/org/freedesktop/login1";
    static constexpr const char* ManagerInterface = "org.freedesktop.login1.Manager";
    static constexpr const char* SessionInterface = "org.freedesktop.login1.Session";

    // `sessionId` is the session to end on "Log Off"; when empty, the session this process
    // belongs to is asked of logind.
    explicit TLogindSessionControl(
        const QDBusConnection& bus = QDBusConnection::systemBus(),
        const QString& sessionId = qEnvironmentVariable("XDG_SESSION_ID"));

    bool ExitSystem(TExitRequest request, QString& error) override;

private:
    bool CallManager(const QString& method, const QVariantList& arguments, QString& error);
    QString OwnSessionId(QString& error);

    QDBusConnection FBus;
    QString FSessionId;
};

} // namespace brivantor
