#pragma once

#include <QString>

namespace brivantor {

// How subtitles are drawn while previewing. Number fields are texts as typed; only digits reach
// MPlayer's line (anything else gives the default).
struct TSubtitleInfo {
    bool UseSSAStyle = false;
    bool EnableSubtitle = false;
    int EncodingIndex = 0;
    QString FontPath;
    QString FontAutoScale;
    QString TextScale;
    QString SubtilePosition;
    double Delay = 0;
};

// Everything one start of the player needs. Size and crop fields are texts as typed: digits
// reach the line, anything else leaves the field empty, which MPlayer reads as the source's own
// value.
struct TPlayerOptions {
    QString FileName;
    int FileIndex = -1;
    QString VWidth;
    QString VHeight;
    int VideoSizeIndex = 0;
    int VideoAspectIndex = 0;
    bool ForceAspect = false;
    int VideoVolumeLevel = 20;
    bool EnableDeint = false;
    int DeintMethodIndex = 0;
    bool Crop = false;
    QString CropW;
    QString CropH;
    QString CropX;
    QString Cropy;
    double AudioDelay = 0;
    QString _AudioStream;
    TSubtitleInfo SubtitleOptions;
    int StartTime = 0;
    int EndTime = 0;
    int RotateMode = 0;
    // MPlayer's video and audio output chains. "gl" draws into the window it is given, scales to
    // it, keeps the aspect and redraws a paused frame; "x11" is the fallback. "null" shows
    // nothing (headless runs). The audio chain ends in "null" so that a machine without a sound
    // device still plays, and its status lines still carry a position.
    QString VideoOutput = QStringLiteral("gl,x11");
    QString AudioOutput = QStringLiteral("pulse,alsa,null");
};

} // namespace brivantor
