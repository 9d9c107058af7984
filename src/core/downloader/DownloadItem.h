#pragma once

#include "downloader/LinkType.h"

#include <QString>
#include <QStringList>

namespace brivantor {

// One entry of the download list: what the link inspection found and what the user chose.
struct TDownloadItem {
    QString Link;
    QStringList Formats;        // upper-cased descriptions
    int FormatIndex = -1;       // the chosen format
    QStringList FormatIntegers; // the format code of each description
    QStringList OutputExtensions;
    int OutputExtensionIndex = 0;
    QStringList Subtitles; // entry 0 is "Do not download subtitles"
    int SubIndex = -1;
    QString ImagePath; // the thumbnail, may be empty
    QString OutputFileName;
    TLinkType LinkType = TLinkType::general;

    // The chosen subtitle language, empty for none.
    QString Subtitle() const { return SubIndex > 0 ? Subtitles.value(SubIndex) : QString(); }
};

} // namespace brivantor
