#pragma once

#include "run/DesktopNotifier.h"

#include <QDBusConnection>
#include <QString>

namespace brivantor {

// Shows notices through org.freedesktop.Notifications on the session bus: the service most
// desktops run, with or without a tray. Each notice replaces the one shown before it.
class TFreedesktopNotifier : public TDesktopNotifier {
public:
    static constexpr const char* Service = "org.freedesktop.Notifications";
    static constexpr const char* Path = "/org/freedesktop/Notifications";
    static constexpr const char* Interface = "org.freedesktop.Notifications";
    static constexpr int ExpireMilliseconds = 5000;
    // How long a call may keep the window waiting for the service.
    static constexpr int CallTimeoutMilliseconds = 3000;

    explicit TFreedesktopNotifier(const QString& applicationName,
                                  const QDBusConnection& bus = QDBusConnection::sessionBus());

    bool Notify(TNoticeKind kind, const QString& title, const QString& text) override;
    // The error of the last notice that did not reach the service.
    QString errorText() const { return FErrorText; }

private:
    QDBusConnection FBus;
    QString FApplicationName;
    uint FLastId = 0;
    QString FErrorText;
};

} // namespace brivantor
