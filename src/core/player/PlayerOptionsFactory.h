#pragma once

#include "player/PlayerOptions.h"

namespace brivantor {

class TFileInfoItem;
struct ConversionSettings;
struct ProgramSettings;

// The options the preview and the trim editor start the player with, from the source-list entry
// and the current settings.
class TPlayerOptionsFactory {
public:
    // The preview: every picture choice of the conversion settings, the entry's range, delays and
    // audio track (`audioStream`, MPlayer's id).
    static TPlayerOptions ForPreview(const TFileInfoItem& entry, int fileIndex,
                                     const ConversionSettings& settings,
                                     const ProgramSettings& program, int volume,
                                     const QString& audioStream);
    // The trim editor: the entry's stored range (not the one being edited), no crop, no size
    // numbers, MPlayer's default audio track.
    static TPlayerOptions ForTrim(const TFileInfoItem& entry, int fileIndex,
                                  const ConversionSettings& settings,
                                  const ProgramSettings& program, int volume);

private:
    static TSubtitleInfo Subtitles(const TFileInfoItem& entry, const ConversionSettings& settings,
                                   const ProgramSettings& program);
};

} // namespace brivantor
