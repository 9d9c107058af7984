#pragma once

#include <QString>

namespace brivantor {

// What the post-encode actions "Shutdown PC", "Restart" and "Log Off" ask of the system.
enum class TExitRequest { PowerOff, Reboot, LogOff };

// Asks the system to power off, reboot or end the user's session. The desktop build talks to
// the login manager; tests record the request instead.
class TSessionControl {
public:
    virtual ~TSessionControl() = default;
    // False, with `error` telling why, when the request could not be made or was refused.
    virtual bool ExitSystem(TExitRequest request, QString& error) = 0;

    static QString RequestName(TExitRequest request);
};

} // namespace brivantor
