/*
 * Sends one GET for the version file, and the manager's finished signal hands the reply to
 * UpdateCheckerDone. checkEnded is emitted on every path, including when the URL cannot be used at
 * all.
 */
#include "app/UpdateChecker.h"

#include "app/UpdateCheck.h"
#include "platform/ShellActions.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace brivantor {

namespace {

constexpr int TransferTimeoutMs = 30000;

} // namespace

TUpdateChecker::TUpdateChecker(TUserPrompt& prompt, QObject* parent)
    : QObject(parent), FPrompt(prompt), FNetwork(new QNetworkAccessManager(this)),
      FOpenLink([](const QString& link) { TShellActions::OpenLink(link); }) {
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    connect(FNetwork, &QNetworkAccessManager::finished, this, &TUpdateChecker::UpdateCheckerDone);
}

void TUpdateChecker::CheckUpdateThreadExecute(const QString& homePageLink,
                                              const QString& appDataFolder) {
    // A second call is ignored, even after the first check ended, because FStarted is never
    // cleared.
    if (FStarted)
        return;
    FStarted = true;
    FHomePageLink = homePageLink;
    FAppDataFolder = appDataFolder;
    const QUrl url(TUpdateCheck::VersionFileUrl(homePageLink));
    // A relative or invalid URL cannot be fetched, so the check ends at once without a request.
    if (!url.isValid() || url.isRelative()) {
        Q_EMIT checkEnded();
        return;
    }
    QNetworkRequest request(url);
    // A stalled transfer is aborted after 30 seconds and then reaches UpdateCheckerDone as an
    // error reply.
    request.setTransferTimeout(TransferTimeoutMs);
    FNetwork->get(request);
}

void TUpdateChecker::UpdateCheckerDone(QNetworkReply* reply) {
    // The reply is deleted later rather than at once, because the manager's finished signal is
    // still being delivered.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        Q_EMIT checkEnded();
        return;
    }
    const QByteArray body = reply->readAll();
    // QSaveFile writes to a temporary file and replaces the copy only on commit, so a failed write
    // leaves the earlier copy whole.
    QSaveFile copy(QDir(FAppDataFolder).filePath(QLatin1String(TUpdateCheck::VersionFileName)));
    if (copy.open(QIODevice::WriteOnly)) {
        copy.write(body);
        copy.commit();
    }
    // The opener defaults to the shell's link opening; setLinkOpener can replace it.
    if (TUpdateCheck::UpdateCheckerDoneStream(body, FPrompt))
        FOpenLink(FHomePageLink);
    Q_EMIT checkEnded();
}

} // namespace brivantor
