#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

class TFileInfoItem;

// What one selector shows: its items and the selected one (-1 for none).
struct TSelectorContent {
    QStringList items;
    int index = -1;
};

// The converter tab's per-source selectors: the audio track, the subtitle kind ("Embedded" or
// "Subtitle Files") and the subtitle track or file. Filling them from the selected source and
// writing the user's choice back into it.
class TTrackSelectors {
public:
    static QString embeddedKind() { return QStringLiteral("Embedded"); }
    static QString subtitleFilesKind() { return QStringLiteral("Subtitle Files"); }

    // One item per audio track, "<FFmpeg index>. <label>", with the chosen track selected.
    static TSelectorContent AudioSelector(const TFileInfoItem& item);
    // The kind the source uses now.
    static QString SubtitleKind(const TFileInfoItem& item);
    // The subtitle items of one kind with the source's choice of that kind selected.
    static TSelectorContent SubtitleSelector(const TFileInfoItem& item, const QString& kind);

    // The user picked another kind: the source now uses it; returns what the subtitle selector
    // shows for it.
    static TSelectorContent KindSelectorChanged(TFileInfoItem& item, const QString& kind);
    // The user picked an audio item; `itemIndex` is -1 for none. A selector without items and
    // without text means no audio.
    static void AudioSelectorChanged(TFileInfoItem& item, int itemIndex, bool hasItemsOrText);
    // The user picked a subtitle item of the shown kind; an empty selector means none.
    static void SubtitleSelectorChanged(TFileInfoItem& item, const QString& kind, int itemIndex,
                                        bool selectorEmpty);
};

} // namespace brivantor
