#pragma once

#include <QString>

namespace brivantor {

// What a link leads to: a page with video (`general`) or an audio site whose downloads are
// extracted to the format code's audio format (`soundcloud`; nothing classes a link so yet).
enum class TLinkType { general, soundcloud };

// Credentials for sites that need a login. Kept in memory only: never saved, logged or shown.
struct TUserPass {
    QString UserName;
    QString Password;

    bool isSet() const { return !UserName.isEmpty() && !Password.isEmpty(); }
};

} // namespace brivantor
