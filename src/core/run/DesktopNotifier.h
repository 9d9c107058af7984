#pragma once

#include "run/RunHost.h"

#include <QString>

namespace brivantor {

// Shows a notice through the desktop's notification service, for the desktops that have no
// tray to show one. The desktop build talks to org.freedesktop.Notifications on the session
// bus; tests record the notices instead.
class TDesktopNotifier {
public:
    virtual ~TDesktopNotifier() = default;
    // Shows the notice for 5 seconds, replacing the last one shown. False when the desktop has
    // no notification service or it refused the notice.
    virtual bool Notify(TNoticeKind kind, const QString& title, const QString& text) = 0;
};

} // namespace brivantor
