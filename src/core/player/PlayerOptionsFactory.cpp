/*
 * Turns a source-list entry and the conversion and program settings into the TPlayerOptions a
 * player run starts with. ForPreview copies every picture choice, including the size numbers and
 * crop, the chosen audio stream and the SSA-style switch. ForTrim copies the size, aspect,
 * deinterlace and rotate rows but leaves the size numbers, crop, audio stream and SSA style at
 * their defaults. Both share Subtitles, which takes the font, scales, position and code page from
 * the program settings and the delay from the entry. Neither touches the output chains, so both
 * keep the option defaults.
 */
#include "player/PlayerOptionsFactory.h"

#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"
#include "sources/FileInfoItem.h"

namespace brivantor {

// Both windows take the font file from the font list: the fonts folder + name + ".ttf" path of
// the trim editor names no file on this system.
TSubtitleInfo TPlayerOptionsFactory::Subtitles(const TFileInfoItem& entry,
                                               const ConversionSettings& settings,
                                               const ProgramSettings& program) {
    TSubtitleInfo subtitles;
    subtitles.EnableSubtitle = settings.EnableSubtitles;
    subtitles.EncodingIndex = program.SubtitleCodePageIndex;
    subtitles.FontPath = program.fontFilePath();
    // Integer settings are turned into text so they pass the same digits check as typed fields.
    subtitles.FontAutoScale = QString::number(program.SubtitleAutoScale);
    subtitles.TextScale = program.SubtitleDefaultScale;
    subtitles.SubtilePosition = QString::number(program.SubtitlePosition);
    // Cast to double to fit the options' field; this is the entry's stored delay, not any value
    // tuned in the preview.
    subtitles.Delay = static_cast<double>(entry.SubtitleDelay);
    return subtitles;
}

TPlayerOptions TPlayerOptionsFactory::ForPreview(const TFileInfoItem& entry, int fileIndex,
                                                 const ConversionSettings& settings,
                                                 const ProgramSettings& program, int volume,
                                                 const QString& audioStream) {
    TPlayerOptions options;
    options.FileName = entry.FilePath;
    options.FileIndex = fileIndex;
    options.VideoSizeIndex = settings.VideoSizeIndex;
    options.VideoAspectIndex = settings.VideoAspectIndex;
    options.VWidth = settings.VWidth;
    options.VHeight = settings.VHeight;
    options.ForceAspect = settings.ForceAspect;
    options.VideoVolumeLevel = volume;
    options.EnableDeint = settings.EnableDeint;
    options.DeintMethodIndex = settings.DeintMethodIndex;
    options.AudioDelay = static_cast<double>(entry.AudioDelay);
    options.StartTime = entry.StartPosition;
    options.EndTime = entry.EndPosition;
    options.Crop = settings.Crop;
    options.CropW = settings.CropW;
    options.CropH = settings.CropH;
    options.CropX = settings.CropX;
    options.Cropy = settings.CropY;
    options.RotateMode = settings.RotateMode;
    // MPlayer's id as text; empty or "-1" later adds no -aid.
    options._AudioStream = audioStream;
    options.SubtitleOptions = Subtitles(entry, settings, program);
    // Only the preview keeps SSA styling. In ForTrim, UseSSAStyle stays false, so ASS files go
    // through the font options there.
    options.SubtitleOptions.UseSSAStyle = program.KeepSSAStyles;
    return options;
}

TPlayerOptions TPlayerOptionsFactory::ForTrim(const TFileInfoItem& entry, int fileIndex,
                                              const ConversionSettings& settings,
                                              const ProgramSettings& program, int volume) {
    TPlayerOptions options;
    options.FileName = entry.FilePath;
    options.FileIndex = fileIndex;
    options.VideoSizeIndex = settings.VideoSizeIndex;
    options.VideoAspectIndex = settings.VideoAspectIndex;
    options.VideoVolumeLevel = volume;
    options.EnableDeint = settings.EnableDeint;
    options.DeintMethodIndex = settings.DeintMethodIndex;
    options.AudioDelay = static_cast<double>(entry.AudioDelay);
    options.StartTime = entry.StartPosition;
    options.EndTime = entry.EndPosition;
    options.RotateMode = settings.RotateMode;
    options.SubtitleOptions = Subtitles(entry, settings, program);
    return options;
}

} // namespace brivantor
