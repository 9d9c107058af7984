#include "InspectCommand.h"

#include "DownloaderSetup.h"
#include "downloader/DownloadList.h"
#include "tools/ImageResizer.h"

#include <QFileInfo>

namespace brivantor {

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

int usage() {
    TDownloaderSetup::PrintError(
        QStringLiteral("usage: brivantor-cli inspect [--user U --password-stdin] URL"));
    return ExitUsage;
}

QString linkTypeName(TLinkType type) {
    return type == TLinkType::soundcloud ? QStringLiteral("soundcloud") : QStringLiteral("general");
}

QString thumbnailLine(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QStringLiteral("Thumbnail: none");
    const auto [width, height] = TImageResizer::JpegSize(path);
    return QStringLiteral("Thumbnail: %1 (%2x%3, %4 bytes)")
        .arg(path)
        .arg(width)
        .arg(height)
        .arg(QFileInfo(path).size());
}

void printItem(const TDownloadItem& item) {
    using Setup = TDownloaderSetup;
    Setup::PrintOut(QStringLiteral("Link: ") + item.Link);
    Setup::PrintOut(QStringLiteral("Type: ") + linkTypeName(item.LinkType));
    Setup::PrintOut(QStringLiteral("File name: ") + item.OutputFileName);
    for (int index = 0; index < item.Formats.size(); ++index)
        Setup::PrintOut(QStringLiteral("Format %1: code %2, %3 (extension %4)")
                            .arg(index)
                            .arg(item.FormatIntegers.value(index), item.Formats.at(index),
                                 item.OutputExtensions.value(index)));
    Setup::PrintOut(QStringLiteral("Preselected format: %1").arg(item.FormatIndex));
    for (int index = 0; index < item.Subtitles.size(); ++index)
        Setup::PrintOut(QStringLiteral("Subtitle %1: %2").arg(index).arg(item.Subtitles.at(index)));
    Setup::PrintOut(thumbnailLine(item.ImagePath));
}

} // namespace

int runInspectCommand(const QStringList& arguments, const QString& programFolder,
                      const TBranding& branding) {
    QStringList rest = arguments;
    TDownloaderSetup setup(programFolder, branding);
    TUserPass credentials;
    if (!TDownloaderSetup::TakeCredentials(rest, credentials) || rest.size() != 1 ||
        rest.first().startsWith(QLatin1Char('-')))
        return usage();
    setup.setCredentials(credentials);
    if (!setup.Create())
        return ExitFailed;
    TDownloadList list;
    setup.SetUp(list);
    if (!list.AddDownloadLink(rest.first().trimmed())) {
        for (const QString& line : setup.MainLogText())
            TDownloaderSetup::PrintError(line);
        return ExitFailed;
    }
    printItem(list.items().first());
    return 0;
}

} // namespace brivantor
