/*
 * Sends each notice as one blocking Notify call to the desktop notification service. The icon and
 * the urgency hint are chosen by whether the notice is an error. The id the service returns is
 * stored and passed back as the replace id on the next call, so each notice replaces the previous
 * one. Every failure returns false and leaves a readable reason in FErrorText.
 */
#include "platform/FreedesktopNotifier.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace brivantor {

namespace {

// The urgency hint of org.freedesktop.Notifications: 1 normal, 2 critical.
constexpr uchar NormalUrgency = 1;
constexpr uchar CriticalUrgency = 2;

} // namespace

TFreedesktopNotifier::TFreedesktopNotifier(const QString& applicationName,
                                           const QDBusConnection& bus)
    : FBus(bus), FApplicationName(applicationName) {}

bool TFreedesktopNotifier::Notify(TNoticeKind kind, const QString& title, const QString& text) {
    if (!FBus.isConnected()) {
        FErrorText = QStringLiteral("no connection to the session bus");
        return false;
    }
    const bool error = kind == TNoticeKind::Error;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(Service), QLatin1String(Path),
                                       QLatin1String(Interface), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("urgency"),
                             QVariant::fromValue<uchar>(error ? CriticalUrgency : NormalUrgency)}};
    // Argument order is app name, id to replace, icon, summary, body, actions (none), hints,
    // timeout. While FLastId is 0, the service is asked for a new notice.
    call.setArguments(
        {FApplicationName, FLastId,
         error ? QStringLiteral("dialog-error") : QStringLiteral("dialog-information"), title, text,
         QStringList(), hints, ExpireMilliseconds});
    // Waits at most CallTimeoutMilliseconds. Anything but a method reply, such as an error or a
    // timeout, counts as failure; the message text is used when present, otherwise the error name.
    const QDBusMessage reply = FBus.call(call, QDBus::Block, CallTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        FErrorText = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return false;
    }
    // A reply without arguments keeps the previous id.
    if (!reply.arguments().isEmpty())
        FLastId = reply.arguments().constFirst().toUInt();
    return true;
}

} // namespace brivantor
