// The command chains of download entries, for each kind of format.
#include "downloader/DownloadChain.h"

#include "ArgvMatch.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Builds settings with fixed tool paths and leaves Conversion unset. A slash is appended to the
// output folder, so "/out" becomes "/out/", and downloads land in "/out/Downloaded/".
TDownloadChainSettings settingsFor(const QString& output) {
    TDownloadChainSettings settings;
    settings.OutputFolder = output + QStringLiteral("/");
    settings.YoutubedlPath = QStringLiteral("/t/youtube-dl");
    settings.FFmpegPath = QStringLiteral("/t/ffmpeg");
    settings.Mp4BoxPath = QStringLiteral("/t/MP4Box");
    settings.RenamePath = QStringLiteral("/t/renametool");
    settings.TempFolder = QStringLiteral("/tmp/B");
    return settings;
}

// Formats and codes are parallel lists, one code per format. FormatIndex picks the format to
// download. The link and file name are the same for every entry.
TDownloadEntry entry(const QStringList& formats, const QStringList& codes, int index) {
    TDownloadEntry result;
    result.Link = QStringLiteral("https://site.test/watch?v=abc");
    result.FileName = QStringLiteral("Someone - Clip");
    result.Formats = formats;
    result.FormatCodes = codes;
    result.FormatIndex = index;
    return result;
}

// Writes one byte so the path exists on disk. A failed open stops only this helper; the calling
// test goes on.
void writeFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// Reduces a chain to its step labels in order, so a test can check the whole shape of the chain in
// one comparison.
QStringList labels(const TDownloadChain& chain) {
    QStringList result;
    for (const TDownloadStep& step : chain.Steps)
        result << step.Label;
    return result;
}

// Format descriptions in the upper-case, comma-joined form that the format table parser produces.
const QString kDashVideo = QStringLiteral("MP4, 1920X1080, DASH, VIDEO, 4400K");
const QString kDashAudio = QStringLiteral("M4A, AUDIO, ONLY, DASH, AUDIO, 129K");

// The second argument, 3, is the entry's number in the run: it names the rename list
// "/tmp/B/3.txt" that the last step hands to the rename tool.
TEST(DownloadChainTest, DashVideoIsFetchedWithItsAudioMuxedAndRenamed) {
    const TDownloadChain chain = TDownloadChainBuilder::Build(
        entry({kDashAudio, kDashVideo}, {"140", "137"}, 1), 3, settingsFor("/out"));
    // An error leaves no usable steps, so it is checked before any step is indexed.
    ASSERT_TRUE(chain.Error.isEmpty()) << chain.Error.toStdString();
    EXPECT_EQ(labels(chain),
              QStringList({"[Downloading]", "[Downloading]", "[Muxing]", "[Renaming]"}));
    // " {Cred} -o": the blank before the empty credentials stays. The tool is given the name.
    EXPECT_EQ(chain.Steps.at(0).CommandLine.toStdString(),
              "  -o \"/out/Downloaded/Someone - Clip.%(ext)s\" -i --no-playlist "
              "--playlist-start 1 --playlist-end 1 -f 137 -v -c -w --ffmpeg-location "
              "\"/t/ffmpeg\" -- \"https://site.test/watch?v=abc\"");
    // The audio's name closes its quotes before the extension; yt-dlp gets one argument.
    EXPECT_EQ(
        test::argv(chain.Steps.at(1).CommandLine),
        (test::TArgv{"-o", "/out/Downloaded/Someone - Clip.m4a", "-i", "--no-playlist",
                     "--playlist-start", "1", "--playlist-end", "1", "-f", "140", "-c", "-w",
                     "--ffmpeg-location", "/t/ffmpeg", "--", "https://site.test/watch?v=abc"}));
    // ffmpeg copies both streams without re-encoding into a separate "_muxed" file, so neither
    // download is written over.
    EXPECT_EQ(test::argv(chain.Steps.at(2).CommandLine),
              (test::TArgv{"-y", "-i", "/out/Downloaded/Someone - Clip.mp4", "-i",
                           "/out/Downloaded/Someone - Clip.m4a", "-c:a", "copy", "-c:v", "copy",
                           "/out/Downloaded/Someone - Clip_muxed.mp4"}));
    // The rename step's command line starts with the tool's own path, and its ProgramPath is
    // empty. Compare the MP4Box step below, which sets ProgramPath.
    EXPECT_EQ(test::argv(chain.Steps.at(3).CommandLine),
              (test::TArgv{"/t/renametool", "/tmp/B/3.txt"}));
    EXPECT_TRUE(chain.Steps.at(3).ProgramPath.isEmpty());
    // The rename list holds the companion, the video and the muxed file, all under the entry's
    // name.
    EXPECT_EQ(chain.RenameListLines, QStringList({"/out/Downloaded/Someone - Clip.m4a",
                                                  "/out/Downloaded/Someone - Clip.mp4",
                                                  "/out/Downloaded/Someone - Clip_muxed.mp4"}));
    // Only the video file is listed for checking, not the companion audio or the muxed file.
    EXPECT_EQ(chain.FilesToCheck, QStringList({"/out/Downloaded/Someone - Clip.mp4"}));
    EXPECT_TRUE(chain.AudioExpected);
    // Nothing after the first download runs when an earlier step of the entry failed.
    EXPECT_FALSE(chain.Steps.at(0).RunOnlyAfterSuccess);
    EXPECT_TRUE(chain.Steps.at(3).RunOnlyAfterSuccess);
}

TEST(DownloadChainTest, CompanionComesFromTheEntrysOwnFormats) {
    struct TCase {
        QStringList formats;
        QStringList codes;
        int video;
        QString code;
        QString extension;
    };
    // Each case gives the formats, their codes, the video's index, and the companion code and
    // extension expected. In the third case, "a2" wins over "a3" because "M4A" does not match the
    // video's "MP4" container.
    const QList<TCase> cases = {
        // The site's own codes win.
        {{kDashAudio, kDashVideo}, {"140", "137"}, 1, "140", ".m4a"},
        {{"WEBM, AUDIO, ONLY, DASH", "WEBM, 640X360, DASH, VIDEO"},
         {"171", "243"},
         1,
         "171",
         ".ogg"},
        // A local DASH manifest: the last audio-only format of the same container.
        {{"M4A, AUDIO, ONLY, DASH, AUDIO,, 69K", "MP4, AUDIO, ONLY, X", "M4A, AUDIO, ONLY, Y",
          "MP4, 320X240, DASH, VIDEO,, 159K"},
         {"a1", "a2", "a3", "0"},
         3,
         "a2",
         ".audio.mp4"},
        {{"WEBM, AUDIO, ONLY, DASH, AUDIO,, 64K", "WEBM, 320X240, DASH, VIDEO,, 200K"},
         {"1", "0"},
         1,
         "1",
         ".audio.webm"},
        // No audio of the same container: the last audio-only one.
        {{"M4A, AUDIO, ONLY, DASH", "OGG, AUDIO, ONLY", "MP4, 320X240, DASH, VIDEO"},
         {"1", "2", "0"},
         2,
         "2",
         ".ogg"},
        // HLS: a video-only format without "DASH".
        {{"MP4, AUDIO, ONLY, [EN], AUDIO_1", "MP4, 320X240, 75K,, VIDEO, ONLY"},
         {"group_aud-audio_1", "75"},
         1,
         "group_aud-audio_1",
         ".audio.mp4"},
    };
    for (const TCase& testCase : cases) {
        // CompanionAudio looks only at the given lists. The video index says which entry is the
        // video that needs audio.
        const auto audio =
            TDownloadChainBuilder::CompanionAudio(testCase.formats, testCase.codes, testCase.video);
        // The expected code is printed so a failing case can be found among the others.
        ASSERT_TRUE(audio.has_value()) << testCase.code.toStdString();
        EXPECT_EQ(audio->Code, testCase.code);
        EXPECT_EQ(audio->Extension, testCase.extension);
    }
    // A list with nothing but the video has no companion.
    EXPECT_FALSE(TDownloadChainBuilder::CompanionAudio({kDashVideo}, {"137"}, 0).has_value());
}

TEST(DownloadChainTest, SplitVideoWithoutAnyAudioSkipsTheCompanionSteps) {
    // With no audio format at all, the chain is just the download, and a Note is left instead of
    // an error.
    const TDownloadChain chain =
        TDownloadChainBuilder::Build(entry({kDashVideo}, {"137"}, 0), 0, settingsFor("/out"));
    EXPECT_EQ(labels(chain), QStringList({"[Downloading]"}));
    EXPECT_FALSE(chain.AudioExpected);
    EXPECT_FALSE(chain.Note.isEmpty());
}

TEST(DownloadChainTest, AudioOnlyEntries) {
    // The conversion settings are attached only to the m4a entry. The webm entry below uses plain
    // settings and gets no "[Converting]" step.
    ConversionSettings conversion;
    conversion.OutputFolder = QStringLiteral("/out");
    TDownloadChainSettings settings = settingsFor("/out");
    settings.Conversion = &conversion;
    const TDownloadChain m4a =
        TDownloadChainBuilder::Build(entry({kDashAudio}, {"140"}, 0), 0, settings);
    EXPECT_EQ(labels(m4a), QStringList({"[Downloading]", "[Converting]", "[Remuxing]"}));
    // MP4Box reads and writes the same path, so the remuxed file keeps the downloaded name.
    EXPECT_EQ(test::argv(m4a.Steps.at(2).CommandLine),
              (test::TArgv{"-add", "/out/Downloaded/Someone - Clip.m4a", "-new",
                           "/out/Downloaded/Someone - Clip.m4a"}));
    EXPECT_EQ(m4a.Steps.at(2).ProgramPath, QStringLiteral("/t/MP4Box"));

    const TDownloadChain webm = TDownloadChainBuilder::Build(
        entry({"WEBM, AUDIO, ONLY, DASH, AUDIO, 52K"}, {"249"}, 0), 0, settingsFor("/out"));
    EXPECT_EQ(labels(webm), QStringList({"[Downloading]", "[Extracting audio]"}));
    // The webm audio is extracted with ffmpeg to an Ogg file next to it. Both the webm and the ogg
    // are then listed for checking.
    EXPECT_EQ(test::argv(webm.Steps.at(1).CommandLine),
              (test::TArgv{"-y", "-i", "/out/Downloaded/Someone - Clip.webm", "-vn", "-f", "ogg",
                           "/out/Downloaded/Someone - Clip.ogg"}));
    EXPECT_EQ(webm.FilesToCheck, QStringList({"/out/Downloaded/Someone - Clip.webm",
                                              "/out/Downloaded/Someone - Clip.ogg"}));
}

TEST(DownloadChainTest, SubtitleAndCredentials) {
    TDownloadEntry withSubtitle = entry({"MP4, UNKNOWN"}, {"0"}, 0);
    withSubtitle.Subtitle = QStringLiteral("FR");
    TDownloadChainSettings settings = settingsFor("/out");
    // The credentials string starts with a blank and is placed before "-o", so its arguments open
    // the command.
    settings.Credentials = QStringLiteral(" --config-locations \"/tmp/B/c.conf\"");
    const TDownloadChain chain = TDownloadChainBuilder::Build(withSubtitle, 0, settings);
    test::TArgv opening = test::argv(chain.Steps.at(0).CommandLine);
    // Only the first three arguments are kept: the two from the credentials and the "-o" that
    // follows them.
    opening.resize(3);
    EXPECT_EQ(opening, (test::TArgv{"--config-locations", "/tmp/B/c.conf", "-o"}));
    EXPECT_TRUE(test::hasArgs(chain.Steps.at(0).CommandLine,
                              {"-f", "0", "--write-sub", "--sub-lang", "fr", "-v", "-c", "-w"}));
}

TEST(DownloadChainTest, UnsafeValuesGetNoCommands) {
    // A blank, a double quote and a tab each make the link unusable: Build returns no steps and
    // sets an error.
    const QStringList links = {"http://x.test/a --exec=touch", "http://x.test/\"a",
                               "http://x.test/a\tb"};
    for (const QString& link : links) {
        TDownloadEntry hostile = entry({"MP4, UNKNOWN"}, {"0"}, 0);
        hostile.Link = link;
        const TDownloadChain chain = TDownloadChainBuilder::Build(hostile, 0, settingsFor("/out"));
        EXPECT_TRUE(chain.Steps.isEmpty()) << link.toStdString();
        EXPECT_FALSE(chain.Error.isEmpty());
    }
    // Values read from the tool's output: codes, languages, names and containers.
    for (const QString& code : {"-x", "b\t--exec\ttouch${IFS}f\tx-1:", "a\nb", "\"a\"", "a\rb"})
        EXPECT_FALSE(
            TDownloadChainBuilder::Build(entry({"MP4, UNKNOWN"}, {code}, 0), 0, settingsFor("/o"))
                .Error.isEmpty())
            << code.toStdString();
    // A tab, a leading dash, a blank or a line break in a language each give an error.
    for (const QString& language : {"en\t--exec\tx", "-en", "e n", "en\n"}) {
        TDownloadEntry subtitled = entry({"MP4, UNKNOWN"}, {"0"}, 0);
        subtitled.Subtitle = language;
        EXPECT_FALSE(TDownloadChainBuilder::Build(subtitled, 0, settingsFor("/o")).Error.isEmpty())
            << language.toStdString();
    }
    // Quotes, path parts such as "../" or "..", and a tab in the file name each give an error.
    for (const QString& name : {"A \"B\"", "../../etc/x", "a\tb", ".."}) {
        TDownloadEntry named = entry({"MP4, UNKNOWN"}, {"0"}, 0);
        named.FileName = name;
        EXPECT_FALSE(TDownloadChainBuilder::Build(named, 0, settingsFor("/o")).Error.isEmpty())
            << name.toStdString();
    }
    // A container with a path part in it cannot form an extension, so the whole entry is refused.
    EXPECT_FALSE(
        TDownloadChainBuilder::Build(entry({"MP4/../X, UNKNOWN"}, {"0"}, 0), 0, settingsFor("/o"))
            .Error.isEmpty());
    // A companion whose container cannot end a file name is not fetched; the video still is.
    const TDownloadChain companion = TDownloadChainBuilder::Build(
        entry({"M4A\t-X, AUDIO, ONLY", "MP4, 320X240, DASH, VIDEO"}, {"1", "0"}, 1), 0,
        settingsFor("/o"));
    // Only the video is downloaded; the Note records the skipped companion.
    EXPECT_EQ(labels(companion), QStringList({"[Downloading]"}));
    EXPECT_FALSE(companion.Note.isEmpty());
}

// The tool is handed names that neither exist nor are written by an earlier entry of the run:
// the final file, the companion, the muxed file and the extracted audio.
TEST(DownloadChainTest, NamesAreUniqueOnDiskAndInTheRun) {
    QTemporaryDir folder;
    const QString downloaded = folder.filePath(QStringLiteral("Downloaded/"));
    // The "Downloaded" subfolder must exist before files can be written into it.
    QDir().mkpath(downloaded);
    // An earlier audio-only download of the same clip, and a file under the video's name.
    for (const QString& name : {"Someone - Clip.m4a", "Someone - Clip.mp4"})
        writeFile(downloaded + name);
    // Both "Clip.m4a" and "Clip.mp4" exist, so every name of this entry gets the "_1" suffix.
    // NaturalFile still holds the plain name.
    const TDownloadChain first = TDownloadChainBuilder::Build(
        entry({kDashAudio, kDashVideo}, {"140", "137"}, 1), 0, settingsFor(folder.path()));
    ASSERT_TRUE(first.Error.isEmpty()) << first.Error.toStdString();
    EXPECT_EQ(first.NaturalFile, downloaded + "Someone - Clip.mp4");
    EXPECT_EQ(first.FinalFile, downloaded + "Someone - Clip_1.mp4");
    EXPECT_TRUE(test::hasArgs(first.Steps.at(0).CommandLine,
                              {"-o", (downloaded + "Someone - Clip_1.%(ext)s").toStdString()}));
    EXPECT_EQ(first.RenameListLines,
              QStringList({downloaded + "Someone - Clip_1.m4a", downloaded + "Someone - Clip_1.mp4",
                           downloaded + "Someone - Clip_1_muxed.mp4"}));

    // The same clip again in the same run takes none of the first entry's names.
    const TDownloadChain second =
        TDownloadChainBuilder::Build(entry({kDashAudio, kDashVideo}, {"140", "137"}, 1), 1,
                                     settingsFor(folder.path()), first.UsedFiles);
    EXPECT_EQ(second.FinalFile, downloaded + "Someone - Clip_2.mp4");
    for (const QString& file : second.UsedFiles)
        EXPECT_FALSE(first.UsedFiles.contains(file)) << file.toStdString();
    EXPECT_EQ(second.RenameListLines.at(0), downloaded + "Someone - Clip_2.m4a");

    // yt-dlp reads "%" in its output template as the start of a field.
    TDownloadEntry percent = entry({"MP4, UNKNOWN"}, {"0"}, 0);
    // "50% - %(id)s" becomes "50%% - %%(id)s" in the template. Only the template's own ".%(ext)s"
    // keeps a single sign.
    percent.FileName = QStringLiteral("50% - %(id)s");
    EXPECT_TRUE(test::hasArgs(TDownloadChainBuilder::Build(percent, 0, settingsFor(folder.path()))
                                  .Steps.at(0)
                                  .CommandLine,
                              {"-o", (downloaded + "50%% - %%(id)s.%(ext)s").toStdString()}));
}

// The converted file goes straight into the conversion's output folder, not "Downloaded". Its
// extension comes from the container, so ".webm" becomes ".mp4".
TEST(DownloadChainTest, ConvertedDownloadNeverOverwrites) {
    QTemporaryDir folder;
    ConversionSettings conversion;
    conversion.OutputFolder = folder.path();
    conversion.ContainerIndex = ctMP4;
    QFile existing(folder.filePath(QStringLiteral("Someone - Clip.mp4")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // An empty file is enough to take the plain name.
    existing.close();
    const QString source = folder.filePath(QStringLiteral("Downloaded/Someone - Clip.webm"));
    // The existing "Clip.mp4" pushes the output to "_1". With "_1" passed as already used, the
    // next call takes "_2".
    EXPECT_EQ(TDownloadChainBuilder::ConvertedOutput(conversion, source, {}),
              folder.filePath(QStringLiteral("Someone - Clip_1.mp4")));
    EXPECT_EQ(TDownloadChainBuilder::ConvertedOutput(
                  conversion, source, {folder.filePath(QStringLiteral("Someone - Clip_1.mp4"))}),
              folder.filePath(QStringLiteral("Someone - Clip_2.mp4")));
}

} // namespace
