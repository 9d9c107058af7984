#pragma once

#include <QList>
#include <QString>

namespace brivantor {

// One TrueType font file of the system and its descriptive name.
struct TFontInfoPair {
    QString FontFilePath;
    QString FontName;

    bool operator==(const TFontInfoPair&) const = default;
};

using TFontInfoList = QList<TFontInfoPair>;

} // namespace brivantor
