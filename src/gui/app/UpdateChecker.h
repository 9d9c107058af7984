#pragma once

#include <QObject>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace brivantor {

class TUserPrompt;

// Downloads the published version file once, through the system proxy, keeps a copy in the
// application data folder and offers the home page when it names a newer build. Network
// errors, missing files and unexpected contents end it without a word.
class TUpdateChecker : public QObject {
    Q_OBJECT
public:
    using TLinkOpener = std::function<void(const QString& link)>;

    TUpdateChecker(TUserPrompt& prompt, QObject* parent = nullptr);

    void setLinkOpener(TLinkOpener opener) { FOpenLink = std::move(opener); }
    // Starts the download and returns at once; the result arrives as an event.
    void CheckUpdateThreadExecute(const QString& homePageLink, const QString& appDataFolder);
    bool started() const { return FStarted; }

Q_SIGNALS:
    // The check has ended, whatever its outcome.
    void checkEnded();

private:
    void UpdateCheckerDone(QNetworkReply* reply);

    TUserPrompt& FPrompt;
    QNetworkAccessManager* FNetwork = nullptr;
    TLinkOpener FOpenLink;
    QString FHomePageLink;
    QString FAppDataFolder;
    bool FStarted = false;
};

} // namespace brivantor
