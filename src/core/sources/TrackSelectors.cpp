/*
 * Fills the converter tab's audio and subtitle selectors from a TFileInfoItem and writes the
 * user's picks back into it. A stored index out of range shows as -1. A subtitle kind that is
 * neither of the two known captions shows nothing and changes nothing.
 */
#include "sources/TrackSelectors.h"

#include "sources/FileInfoItem.h"

namespace brivantor {

namespace {

int selectable(int index, qsizetype count) {
    // A stored index outside the items, for example 3 with two tracks, shows as no selection.
    return index >= 0 && index < count ? index : -1;
}

} // namespace

TSelectorContent TTrackSelectors::AudioSelector(const TFileInfoItem& item) {
    TSelectorContent content;
    for (qsizetype track = 0; track < item.AudioTracks.size(); ++track) {
        const QString id =
            track < item.AudioIDs.size() ? QString::number(item.AudioIDs.at(track)) : QString();
        // An ID of 1 with the label "eng" shows as "1. eng".
        content.items.append(id + QStringLiteral(". ") + item.AudioTracks.at(track));
    }
    content.index = selectable(item.AudioIndex, content.items.size());
    return content;
}

QString TTrackSelectors::SubtitleKind(const TFileInfoItem& item) {
    return item.SelectedSubtitleType == TSubtitleType::subfile ? subtitleFilesKind()
                                                               : embeddedKind();
}

TSelectorContent TTrackSelectors::SubtitleSelector(const TFileInfoItem& item, const QString& kind) {
    TSelectorContent content;
    if (kind == embeddedKind()) {
        content.items = item.SubtitleTracks;
        content.index = selectable(item.SubtitleTrackIndex, content.items.size());
    } else if (kind == subtitleFilesKind()) {
        content.items = item.SubtitleFiles;
        content.index = selectable(item.SubtitleIndex, content.items.size());
    }
    return content;
}

TSelectorContent TTrackSelectors::KindSelectorChanged(TFileInfoItem& item, const QString& kind) {
    if (kind == embeddedKind())
        item.SelectedSubtitleType = TSubtitleType::embedded;
    else if (kind == subtitleFilesKind())
        item.SelectedSubtitleType = TSubtitleType::subfile;
    // An unknown kind leaves the type as it was and returns empty content with index -1.
    return SubtitleSelector(item, kind);
}

void TTrackSelectors::AudioSelectorChanged(TFileInfoItem& item, int itemIndex,
                                           bool hasItemsOrText) {
    // With neither items nor text, any reported index is replaced by -1, meaning no audio.
    item.AudioIndex = hasItemsOrText ? itemIndex : -1;
}

void TTrackSelectors::SubtitleSelectorChanged(TFileInfoItem& item, const QString& kind,
                                              int itemIndex, bool selectorEmpty) {
    // An empty selector stores -1 whatever index it reports. The kind decides whether the embedded
    // track index or the subtitle file index is written.
    const int index = selectorEmpty ? -1 : itemIndex;
    if (kind == embeddedKind())
        item.SubtitleTrackIndex = index;
    else if (kind == subtitleFilesKind())
        item.SubtitleIndex = index;
}

} // namespace brivantor
