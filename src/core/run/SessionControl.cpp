/*
 * Maps each exit request to the short phrase that names it, such as "restart" for Reboot; any
 * value outside the enum yields empty text.
 */
#include "run/SessionControl.h"

namespace brivantor {

QString TSessionControl::RequestName(TExitRequest request) {
    switch (request) {
    case TExitRequest::PowerOff:
        return QStringLiteral("power off");
    case TExitRequest::Reboot:
        return QStringLiteral("restart");
    case TExitRequest::LogOff:
        return QStringLiteral("log off");
    }
    return {};
}

} // namespace brivantor
