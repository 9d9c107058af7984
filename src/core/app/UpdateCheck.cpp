/*
 * Decides from the downloaded version file whether a newer build exists and, if so, asks the user
 * whether to download it. bodyLines splits the text, OffersNewerVersion judges it, and
 * UpdateCheckerDoneStream prompts only on a positive answer.
 */
#include "app/UpdateCheck.h"

#include "app/TimeHelpers.h"
#include "platform/UserPrompt.h"

#include <QStringList>

namespace brivantor {

namespace {

// Lines as a text list loads them: "\n" or "\r\n" ends a line, and a final line ending does
// not start another line.
QStringList bodyLines(const QByteArray& body) {
    if (body.isEmpty())
        return {};
    QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'));
    // "42\r\n" splits into "42\r" and "", so the empty tail is dropped and the "\r" chopped,
    // leaving the one line "42".
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

} // namespace

QString TUpdateCheck::VersionFileUrl(const QString& homePageLink) {
    QString url = homePageLink;
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url + QLatin1String(VersionFileName);
}

bool TUpdateCheck::OffersNewerVersion(const QByteArray& body) {
    const QStringList lines = bodyLines(body);
    if (lines.size() != 1 || !IsStringNumeric(lines.first()))
        return false;
    bool ok = false;
    // toLongLong fails on digit strings beyond its range, so an overlong number counts as no
    // offer. With BuildNumber 1, "2" is newer and "1" is not.
    const qlonglong published = lines.first().toLongLong(&ok);
    return ok && published > BuildNumber;
}

bool TUpdateCheck::UpdateCheckerDoneStream(const QByteArray& body, TUserPrompt& prompt) {
    if (!OffersNewerVersion(body))
        return false;
    return prompt.question(
        QStringLiteral("New Version"),
        QStringLiteral("There is a new version. Would you like to download it?"));
}

} // namespace brivantor
