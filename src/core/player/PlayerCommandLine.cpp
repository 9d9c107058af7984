/*
 * Builds the argument line MPlayer is started with for one preview, as a single string of
 * blank-separated options. Build joins fixed slave-mode options with fragments in a set order.
 * VideoFragment covers scale, crop, rotation, deinterlacing and the audio track, SubtitleFragment
 * covers the subtitle choice and RangeFragment the start and length. After them come the window,
 * the output drivers, the aspect, the volume and the quoted file name. Every text field of the
 * options passes through DigitsOr, OutputChain or Text::Quoted before it is joined. All methods
 * are static and read only their arguments.
 */
#include "player/PlayerCommandLine.h"

#include "app/TimeHelpers.h"
#include "cmdline/CommandLineText.h"
#include "cmdline/MencoderFragments.h"
#include "settings/ConversionLists.h"
#include "sources/FileInfoItem.h"

#include <QRegularExpression>
#include <array>

namespace brivantor {

namespace {

using Text = TCommandLineText;

// Indexed by VideoAspectIndex. Row 0 keeps the source's aspect, and AspectArgument gives empty
// text for any row outside these seven.
constexpr std::array<const char*, 7> kAspects{
    "-keepaspect",    "-aspect 4/3",      "-aspect 16/9",    "-aspect 1.85/1",
    "-aspect 2.35/1", "-aspect 1.3333/1", "-aspect 1.7777/1"};

// The subtitle language list ends in "None": no code page at all.
constexpr int kNoCodePageRow = 24;

// DigitsOr puts these in when the typed subtitle numbers are not all digits, so each option still
// gets a value.
const QString kDefaultAutoScale = QStringLiteral("3");
const QString kDefaultTextScale = QStringLiteral("15");
const QString kDefaultSubtitlePosition = QStringLiteral("100");

const QLatin1Char kBlank(' ');
const QLatin1Char kColon(':');

// Lower-casing the extension makes "Movie.ASS" count too. Only these files are given as their own
// -ass-styles source.
bool isSsaFile(const QString& path) {
    const QString extension = Text::Extension(path).toLower();
    return extension == QLatin1String(".ass") || extension == QLatin1String(".ssa");
}

} // namespace

// With an empty fallback, a non-digit field leaves its slot empty. For example, CropW "12a" gives
// "crop=:480:...".
QString TPlayerCommandLine::DigitsOr(const QString& text, const QString& fallback) {
    return IsStringNumeric(text) ? text : fallback;
}

QString TPlayerCommandLine::OutputChain(const QString& chain, const QString& fallback) {
    // Static, so the pattern is compiled once. It is anchored at both ends, so only lowercase
    // names, digits and underscores joined by single commas pass. "gl,x11" is kept; "gl x11",
    // "gl,,x11" and an empty chain all give the fallback, so a setting cannot carry extra options
    // onto the line.
    static const QRegularExpression driverList(QStringLiteral("^[a-z0-9_]+(,[a-z0-9_]+)*$"));
    return driverList.match(chain).hasMatch() ? chain : fallback;
}

// The bounds check comes before at(), which would throw for a row such as -1 or 7.
QString TPlayerCommandLine::AspectArgument(int aspectIndex) {
    if (aspectIndex < 0 || aspectIndex >= static_cast<int>(kAspects.size()))
        return {};
    return QLatin1String(kAspects.at(static_cast<size_t>(aspectIndex)));
}

QString TPlayerCommandLine::CodePageName(int encodingIndex) {
    // The "None" row gives empty text, and FontSubtitleForm then leaves out -subcp altogether.
    if (encodingIndex == kNoCodePageRow)
        return {};
    return TMencoderFragments::CodePageName(encodingIndex);
}

QString TPlayerCommandLine::SubtitleFragment(const TPlayerOptions& options,
                                             const TPlayerLineContext& context) {
    const QString noSubtitles = QStringLiteral(" -noautosub ");
    const TSubtitleInfo& subtitles = options.SubtitleOptions;
    // Only MEncoder burns subtitles in, so only its preview shows them.
    if (!subtitles.EnableSubtitle || context.EncoderIndex != enMEncoder || !context.Entry)
        return noSubtitles;
    const TFileInfoItem& entry = *context.Entry;
    // An embedded track is picked by id with -sid only when the converter's subtitle switch is on
    // and a track index is chosen. Otherwise the line gets no subtitle option at all, not
    // -noautosub.
    if (entry.SelectedSubtitleType == TSubtitleType::embedded) {
        if (context.EnableSubtitles && entry.SubtitleTrackIndex >= 0)
            return QStringLiteral(" -sid ") + entry.SelectedSubtitleTrack();
        return {};
    }
    const QString file = entry.SelectedSubtitleFile();
    // A missing or unnamed file turns MPlayer's automatic subtitle loading off.
    if (file.isEmpty() || !context.SubtitleFileExists)
        return noSubtitles;
    // SSA/ASS files keep their own styling: the same file is given both as the subtitles and as
    // the style source, and the font options are skipped.
    if (subtitles.UseSSAStyle && isSsaFile(file))
        return QStringLiteral(" -ass -sub ") + Text::Quoted(file) +
               QStringLiteral(" -ass-styles ") + Text::Quoted(file);
    return FontSubtitleForm(subtitles, file);
}

// MPlayer ignores -subfont while it asks fontconfig for fonts; -nofontconfig makes it take the
// font file it is given.
QString TPlayerCommandLine::FontSubtitleForm(const TSubtitleInfo& subtitles, const QString& file) {
    const QString codePage = CodePageName(subtitles.EncodingIndex);
    const QString codePageOption =
        codePage.isEmpty() ? QString() : QStringLiteral(" -subcp ") + codePage;
    // Blur and outline are fixed at 2. The three typed numbers fall back to 3, 15 and 100 when
    // they are not all digits, and the delay is written by Text::Number.
    return QStringLiteral(" -nofontconfig -subfont-autoscale ") +
           DigitsOr(subtitles.FontAutoScale, kDefaultAutoScale) +
           QStringLiteral(" -subfont-blur 2 -subfont-outline 2 -subfont ") +
           Text::Quoted(subtitles.FontPath) + codePageOption +
           QStringLiteral(" -subfont-text-scale ") +
           DigitsOr(subtitles.TextScale, kDefaultTextScale) + QStringLiteral(" -sub ") +
           Text::Quoted(file) + codePageOption + QStringLiteral(" -subpos ") +
           DigitsOr(subtitles.SubtilePosition, kDefaultSubtitlePosition) +
           QStringLiteral(" -subdelay ") + Text::Number(subtitles.Delay);
}

// Size row 0 adds no -vf at all. Otherwise crop goes before scale in the same chain, so the scale
// applies to the cropped picture.
QString TPlayerCommandLine::VideoFragment(const TPlayerOptions& options) {
    QString result;
    if (options.VideoSizeIndex != 0) {
        const QString crop = options.Crop ? QStringLiteral("crop=") + DigitsOr(options.CropW, {}) +
                                                kColon + DigitsOr(options.CropH, {}) + kColon +
                                                DigitsOr(options.CropX, {}) + kColon +
                                                DigitsOr(options.Cropy, {}) + QLatin1Char(',')
                                          : QString();
        // With ForceAspect, height -2 asks MPlayer's scale filter to work the height out from the
        // width instead of taking the typed height.
        const QString height =
            options.ForceAspect ? QStringLiteral("-2") : DigitsOr(options.VHeight, {});
        result = QStringLiteral(" -vf ") + crop + QStringLiteral("scale=") +
                 DigitsOr(options.VWidth, {}) + kColon + height;
    }
    // RotateMode 0 means no rotation. Row n gives rotate=n-1; for example, row 2 gives rotate=1.
    if (options.RotateMode > 0)
        result += QStringLiteral(" -vf-add rotate=") + QString::number(options.RotateMode - 1);
    result += DeinterlaceFragment(options);
    // An empty stream or "-1" leaves MPlayer's default track, and a non-digit value falls back to
    // id 1.
    if (!options._AudioStream.isEmpty() && options._AudioStream != QLatin1String("-1"))
        result += QStringLiteral(" -aid ") + DigitsOr(options._AudioStream, QStringLiteral("1"));
    return result;
}

// The deinterlacer goes to the head of the filter chain, as the encoders put it.
QString TPlayerCommandLine::DeinterlaceFragment(const TPlayerOptions& options) {
    if (!options.EnableDeint)
        return {};
    QString filter =
        TConversionLists::label(TConversionLists::DeintFilters(), options.DeintMethodIndex);
    // MPlayer has no lavcdeint filter any more; libpostproc's fd is the same -1 4 2 4 -1 filter.
    if (filter == QLatin1String("lavcdeint,"))
        filter = QStringLiteral("pp=fd,");
    // List labels end in a comma for chaining. The comma is dropped because -vf-pre gets this
    // single filter, so "pp=fd," becomes "pp=fd".
    if (filter.endsWith(QLatin1Char(',')))
        filter.chop(1);
    return filter.isEmpty() ? QString() : QStringLiteral(" -vf-pre ") + filter;
}

// An end at or before the start (a source whose length is unknown) plays to the end of the file
// rather than not at all.
QString TPlayerCommandLine::RangeFragment(int startTime, int endTime) {
    // A negative start is clamped to 0, and the length is end minus start. For example, start 30
    // and end 90 give " -ss 30 -endpos 60".
    QString result = QStringLiteral(" -ss ") + QString::number(qMax(0, startTime));
    if (endTime > startTime)
        result += QStringLiteral(" -endpos ") + QString::number(endTime - startTime);
    return result;
}

QString TPlayerCommandLine::Build(const TPlayerOptions& options,
                                  const TPlayerLineContext& context) {
    const QString window = context.DisplayHandle == 0
                               ? QString()
                               : QStringLiteral(" -wid ") + QString::number(context.DisplayHandle);
    // Each fragment carries its own leading blank, so an empty fragment adds only blanks. The
    // volume is clamped to 0..100, so 150 becomes 100, and the file name comes last, quoted.
    return QStringLiteral(" -nofs -slave -noquiet -nomouseinput -identify -idx -osdlevel 1 ") +
           VideoFragment(options) + QStringLiteral(" -colorkey 0x101010 ") +
           SubtitleFragment(options, context) + QStringLiteral(" -delay ") +
           Text::Number(options.AudioDelay) + kBlank +
           RangeFragment(options.StartTime, options.EndTime) + window + QStringLiteral(" -vo ") +
           OutputChain(options.VideoOutput, QStringLiteral("gl,x11")) + QStringLiteral(" -ao ") +
           OutputChain(options.AudioOutput, QStringLiteral("null")) + QStringLiteral("  ") +
           AspectArgument(options.VideoAspectIndex) +
           QStringLiteral(" -softvol -softvol-max 300 -volstep 1  -volume ") +
           QString::number(qBound(0, options.VideoVolumeLevel, 100)) + kBlank +
           Text::Quoted(options.FileName);
}

} // namespace brivantor
