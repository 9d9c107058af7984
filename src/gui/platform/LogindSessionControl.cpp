/*
 * Turns an exit request into one call on the logind manager object over the given bus. Power-off
 * and reboot pass false as the interactive flag. Log-off terminates a session whose id comes from
 * the constructor or, when that is empty, is looked up from this process's PID and the session
 * object's Id property. Each failure returns false and fills `error`.
 */
#include "platform/LogindSessionControl.h"

#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariant>
#include <unistd.h>

namespace brivantor {

TLogindSessionControl::TLogindSessionControl(const QDBusConnection& bus, const QString& sessionId)
    : FBus(bus), FSessionId(sessionId) {}

bool TLogindSessionControl::ExitSystem(TExitRequest request, QString& error) {
    if (!FBus.isConnected()) {
        error = QStringLiteral("no connection to the system bus");
        return false;
    }
    switch (request) {
    case TExitRequest::PowerOff:
        return CallManager(QStringLiteral("PowerOff"), {false}, error);
    case TExitRequest::Reboot:
        return CallManager(QStringLiteral("Reboot"), {false}, error);
    case TExitRequest::LogOff: {
        // When the constructor's id is empty, OwnSessionId looks it up. If that yields nothing, it
        // has already written the reason into `error`.
        const QString session = FSessionId.isEmpty() ? OwnSessionId(error) : FSessionId;
        if (session.isEmpty())
            return false;
        return CallManager(QStringLiteral("TerminateSession"), {session}, error);
    }
    }
    // Reached only with a value outside the enum.
    return false;
}

bool TLogindSessionControl::CallManager(const QString& method, const QVariantList& arguments,
                                        QString& error) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(Service), QLatin1String(ManagerPath),
                                       QLatin1String(ManagerInterface), method);
    call.setArguments(arguments);
    // Blocks until logind answers. Only an error message counts as failure; its text is used when
    // present, otherwise the error name.
    const QDBusMessage reply = FBus.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return false;
    }
    return true;
}

// The session of this process, as logind knows it.
QString TLogindSessionControl::OwnSessionId(QString& error) {
    QDBusInterface manager(QLatin1String(Service), QLatin1String(ManagerPath),
                           QLatin1String(ManagerInterface), FBus);
    // logind looks up sessions by a 32-bit unsigned PID, so getpid() is cast to uint.
    const QDBusReply<QDBusObjectPath> path =
        manager.call(QStringLiteral("GetSessionByPID"), static_cast<uint>(::getpid()));
    if (!path.isValid()) {
        error = path.error().message();
        return {};
    }
    // The reply is the session's object path. Reading its Id property there gives the id
    // TerminateSession expects.
    QDBusInterface session(QLatin1String(Service), path.value().path(),
                           QLatin1String(SessionInterface), FBus);
    const QString id = session.property("Id").toString();
    if (id.isEmpty())
        error = QStringLiteral("the session of this program is unknown");
    return id;
}

} // namespace brivantor
