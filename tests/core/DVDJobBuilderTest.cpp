// The rip jobs "Add to DVD jobs list" builds: their lines as the tools receive them (split into
// arguments), their steps, names and refusals. Nothing is run here; DVDRipRunTest runs them.
#include "DVDJobFixture.h"
#include "dvd/DVDIdentifyParser.h"
#include "dvd/DVDJob.h"
#include "log/AppLog.h"
#include "platform/ArgumentLine.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// Copies into std::string so that gtest prints each text when a comparison fails.
std::vector<std::string> toStd(const QStringList& list) {
    std::vector<std::string> result;
    for (const QString& text : list)
        result.push_back(text.toStdString());
    return result;
}

// Splits a line the way the tool receives it. A line that cannot be split fails the test and then
// compares as an empty list.
std::vector<std::string> arguments(const QString& line) {
    const std::optional<QStringList> split = TArgumentLine::split(line);
    EXPECT_TRUE(split.has_value()) << line.toStdString();
    return toStd(split.value_or(QStringList()));
}

// Expected arguments written as one space-separated literal; runs of spaces give no empty words. A
// path that may hold spaces is appended as its own list item instead.
QStringList words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The argument that follows `option` in `line`.
QString valueOf(const QString& line, const QString& option) {
    // An unsplittable line, an absent option or an option that ends the line all give an empty
    // string, the last of these through value().
    const QStringList all = TArgumentLine::split(line).value_or(QStringList());
    const qsizetype at = all.indexOf(option);
    return at < 0 ? QString() : all.value(at + 1);
}

// Walks the indexes of CMDs and reads Infos and ProcessTypes at the same index, so each step pairs
// a command's label with its tool kind written as a number.
std::vector<std::string> stepsOf(const TDVDJob& job) {
    std::vector<std::string> steps;
    for (qsizetype index = 0; index < job.CMDs.size(); ++index)
        steps.push_back(job.Infos.at(index).toStdString() + " / " +
                        std::to_string(static_cast<int>(job.ProcessTypes.at(index))));
    return steps;
}

class DVDJobBuilderTest : public TDVDJobFixture {
protected:
    void SetUp() override {
        TDVDJobFixture::SetUp();
        // Cleared after the fixture's setup, so the log holds only the lines written by this
        // test's own adds.
        TAppLog::instance().clearPage(TLogPage::DVDCMDLog);
    }
    QString disc() const { return choices.DiscFolder; }
};

TEST_F(DVDJobBuilderTest, SinglePassLineRipsTheTitleWithTheChosenTracks) {
    choices.TitlePosition = 1;
    choices.TitleText = QStringLiteral("Title 2, Duration: 00:00:03.000");
    // With subtitles disabled the line gets -nosub instead of a -sid choice, as the two-pass
    // test's -sid 0 shows.
    choices.DisableSubtitle = true;
    const TDVDJob* job = add();
    ASSERT_NE(job, nullptr) << prompt.messages.join(QLatin1Char('\n')).toStdString();
    const QString out = outPath(QStringLiteral("movie.avi"));
    ASSERT_EQ(job->CMDs.size(), 1);
    // Video bitrate 1024 with Xvid, MP3 at 128 in stereo at 44100 Hz and the AVI container all
    // come from the fixture's settings; the disc path is appended as its own item because it may
    // hold spaces.
    EXPECT_EQ(
        arguments(job->CMDs.at(0)),
        toStd(words("-mc 0 -aid 128 -vf-add scale -ovc xvid -xvidencopts "
                    "bitrate=1024:threads=4 -of avi -nosub -srate 44100 -oac mp3lame "
                    "-lameopts cbr:br=128: -channels 2 -o") +
              QStringList{out, QStringLiteral("dvd://2"), QStringLiteral("-dvd-device"), disc()}));
    // A single-pass AVI rip is one step: one tool path, one label and one list index, and the AVI
    // itself is the file the output test checks.
    EXPECT_EQ(job->EncoderPaths, QStringList{core->tools().FMencoderPath});
    EXPECT_EQ(job->Infos, QStringList{QStringLiteral("Encoding")});
    EXPECT_EQ(job->FilesToCheck, QStringList{out});
    EXPECT_EQ(job->FilePaths, QStringList{disc()});
    EXPECT_EQ(job->ListItemIndexes, QList<int>{0});
    EXPECT_EQ(job->Caption,
              QLatin1Char('"') + disc() +
                  QStringLiteral("\" Title 2, Duration: 00:00:03.000 to \"movie.avi\""));
    // Each command is logged as one line of the DVD log, after a bracketed prefix.
    EXPECT_EQ(TAppLog::instance().page(TLogPage::DVDCMDLog).size(), 1);
    EXPECT_TRUE(TAppLog::instance()
                    .page(TLogPage::DVDCMDLog)
                    .constFirst()
                    .endsWith(QStringLiteral("] Single pass command: ") + job->CMDs.at(0)));
}

TEST_F(DVDJobBuilderTest, TwoPassLinesDiscardTheFirstAndNameTheTracksInTheSecond) {
    settings.TwoPass = true;
    const TDVDJob* job = add();
    ASSERT_NE(job, nullptr);
    // Both passes name the same pass log in the app data folder.
    const QString log = core->folders().FAppDataFolder + QStringLiteral("dvd.log");
    const QStringList tail{QStringLiteral("dvd://1"), QStringLiteral("-dvd-device"), disc()};
    ASSERT_EQ(job->CMDs.size(), 2);
    // The first pass has no -aid and no audio options, carries pass=1:turbo, and writes its video
    // to /dev/null.
    EXPECT_EQ(arguments(job->CMDs.at(0)),
              toStd(words("-mc 0 -vf-add scale -ovc xvid -xvidencopts "
                          "bitrate=1024:threads=4:pass=1:turbo -of avi -passlogfile") +
                    QStringList{log} + words("-nosound -o /dev/null") + tail));
    // The second pass carries the audio track, the subtitle id -sid 0, pass=2 and the real output
    // path.
    EXPECT_EQ(arguments(job->CMDs.at(1)),
              toStd(words("-mc 0 -aid 128 -vf-add scale -ovc xvid -xvidencopts "
                          "bitrate=1024:threads=4:pass=2 -of avi -srate 44100 -oac mp3lame "
                          "-lameopts cbr:br=128: -channels 2 -sid 0 -passlogfile") +
                    QStringList{log, QStringLiteral("-o"), outPath(QStringLiteral("movie.avi"))} +
                    tail));
    EXPECT_EQ(job->Infos,
              (QStringList{QStringLiteral("First pass"), QStringLiteral("Second pass")}));
    const QStringList logLines = TAppLog::instance().page(TLogPage::DVDCMDLog);
    ASSERT_EQ(logLines.size(), 2);
    // The commands begin with a space, so the logged text has two spaces after the colon.
    EXPECT_TRUE(logLines.at(0).contains(QStringLiteral("] 1st pass command:  -mc 0")));
    EXPECT_TRUE(logLines.at(1).contains(QStringLiteral("] 2nd pass command:  -mc 0")));
}

// Chapters are numbered from 1; a range that runs to the end of the title has no end position,
// which MEncoder would wait for at the end of the title for ever.
TEST_F(DVDJobBuilderTest, ChaptersLimitTheRipAndNameItsLength) {
    // start and end are zero-based chapter indexes, with -1 meaning no range; duration is the
    // job's length in whole seconds.
    struct TCase {
        int start;
        int end;
        QStringList options;
        int duration;
    };
    // The fixture's title has chapter starts at 0, 1 and 2 s and lasts 3 s. Range 0-0 is chapter 1
    // with -endpos 1. Range 1-2 starts at chapter 2 and runs to the title's end, so it has no
    // -endpos and lasts 3 - 1 = 2 s. Range 0-2 covers the whole title and gets no options at all.
    const QList<TCase> cases{
        {0, 2, {}, 3},
        {-1, -1, {}, 3},
        {0, 0, words("-chapter 1 -endpos 1"), 1},
        {1, 1, words("-chapter 2 -endpos 1"), 1},
        {0, 1, words("-chapter 1 -endpos 2"), 2},
        {1, 2, words("-chapter 2"), 2},
        {2, 2, words("-chapter 3"), 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
        // Earlier jobs are cleared so that each case's job is built as the only one in the list.
        jobs.clear();
        choices.StartChapter = c.start;
        choices.EndChapter = c.end;
        const TDVDJob* job = add();
        ASSERT_NE(job, nullptr);
        const QStringList all = TArgumentLine::split(job->CMDs.at(0)).value_or(QStringList());
        // The chapter options are placed before -mc, so the slice up to -mc holds exactly them and
        // is empty when nothing is cut.
        EXPECT_EQ(toStd(all.mid(0, all.indexOf(QStringLiteral("-mc")))), toStd(c.options));
        EXPECT_EQ(job->Duration, c.duration);
    }
    // The end position is the next chapter's start minus this one's: 60.5 - 0 = 60.5 s, written
    // without trailing zeros.
    title.Chapters = {QStringLiteral("00:00:00.000"), QStringLiteral("00:01:00.500")};
    title.DurationStr = QStringLiteral("100.250");
    choices.StartChapter = 0;
    choices.EndChapter = 0;
    jobs.clear();
    const TDVDJob* job = add();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->CMDs.at(0).startsWith(QStringLiteral(" -chapter 1 -endpos 60.5 -mc 0")));
}

TEST_F(DVDJobBuilderTest, AnEndChapterBeforeTheStartIsRefused) {
    choices.StartChapter = 2;
    choices.EndChapter = 1;
    EXPECT_EQ(add(), nullptr);
    EXPECT_EQ(prompt.messages,
              QStringList{QStringLiteral("The end chapter cannot come before the start chapter.")});
}

// The test disc's captured title 1 as a hostile disc would print it: a language of ": " and
// chapter starts that do not rise. The id stays one number after "-aid"; a range whose end does
// not lie after its start is refused instead of losing its end position.
TEST_F(DVDJobBuilderTest, HostileDiscTextsGiveSingleIdsAndRangesWithAnEnd) {
    // These asserts make sure the replacements below find their targets, so the test cannot pass
    // on unchanged text.
    QString text = readTextFile(testDataFile(QStringLiteral("dvd/identify-title1.txt")));
    ASSERT_TRUE(text.contains(QStringLiteral("language: en aid: 128.")));
    ASSERT_TRUE(text.contains(QStringLiteral("CHAPTERS: 00:00:00.000,00:00:01.000,00:00:02.000,")));
    // A language of ": " now sits right before "aid:"; the id taken into the line must still be
    // 128 on its own.
    text.replace(QStringLiteral("language: en aid: 128."),
                 QStringLiteral("language: :  aid: 128."));
    // Chapter 2 now starts at 2 s and chapter 3 at 1 s, so the starts fall.
    text.replace(QStringLiteral("CHAPTERS: 00:00:00.000,00:00:01.000,00:00:02.000,"),
                 QStringLiteral("CHAPTERS: 00:00:00.000,00:00:02.000,00:00:01.000,"));
    title = TTitle();
    // A fresh title is parsed as position 1, so nothing set by the fixture is left in it.
    ParseDVDTitleInfo(text.split(QLatin1Char('\n')), 1, title);
    const TDVDJob* whole = add();
    ASSERT_NE(whole, nullptr) << prompt.messages.join(QLatin1Char('\n')).toStdString();
    const std::vector<std::string> plain = arguments(whole->CMDs.at(0));
    EXPECT_EQ(valueOf(whole->CMDs.at(0), QStringLiteral("-aid")), QStringLiteral("128"));

    // Chapter 1 runs from 0 to 2 s; chapter 2 from 2 s back to 1 s.
    choices.StartChapter = 0;
    choices.EndChapter = 0;
    const TDVDJob* first = add();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(valueOf(first->CMDs.at(0), QStringLiteral("-endpos")), QStringLiteral("2"));
    // The range adds exactly four arguments, -chapter 1 -endpos 2, to the whole-title line.
    EXPECT_EQ(arguments(first->CMDs.at(0)).size(), plain.size() + 4);
    choices.StartChapter = 1;
    choices.EndChapter = 1;
    // Chapter 2 would run from 2 s back to 1 s, a length that is not positive, so the add is
    // refused instead of dropping the -endpos.
    EXPECT_EQ(add(), nullptr);
    EXPECT_EQ(prompt.messages.value(prompt.messages.size() - 1),
              QStringLiteral("The disc gives the chosen chapters no length: their start times "
                             "cannot be read or do not rise."));
    // A start time that cannot be read refuses the range too, even for chapter 1, whose own start
    // is fine.
    title.Chapters[1] = QStringLiteral("00:00:nan");
    choices.StartChapter = 0;
    choices.EndChapter = 0;
    EXPECT_EQ(add(), nullptr);

    // An id that is not a number never reaches the line.
    title.Chapters[1] = QStringLiteral("00:00:01.000");
    // Ids that read as a word or as an option are refused by name; the audio id is checked first.
    title.AudioStreams[0].ID = QStringLiteral("aid");
    title.SubtitleStreams[0].ID = QStringLiteral("-vf");
    EXPECT_EQ(add(), nullptr);
    EXPECT_EQ(prompt.messages.value(prompt.messages.size() - 1),
              QStringLiteral("The disc gives the audio track the id \"aid\", which is not a "
                             "number."));
    // With audio disabled the audio id is no longer checked, so the subtitle id's refusal is the
    // one that shows.
    choices.DisableAudio = true;
    EXPECT_EQ(add(), nullptr);
    EXPECT_EQ(prompt.messages.value(prompt.messages.size() - 1),
              QStringLiteral("The disc gives the subtitle track the id \"-vf\", which is not a "
                             "number."));
}

TEST_F(DVDJobBuilderTest, StepsOfEachChainInOrder) {
    // The process kinds as numbers, in the same form stepsOf writes them.
    const auto m = static_cast<int>(TDVDProcessType::dvdmencoder);
    const auto f = static_cast<int>(TDVDProcessType::dvdffmpeg);
    const auto x = static_cast<int>(TDVDProcessType::dvdmp4box);
    const auto r = static_cast<int>(TDVDProcessType::dvdrenametool);
    const auto step = [](const char* label, int kind) {
        return std::string(label) + " / " + std::to_string(kind);
    };
    struct TCase {
        const char* name;
        int container;
        int audio;
        bool twoPass;
        bool disableAudio;
        std::vector<std::string> steps;
    };
    // Ogg Vorbis adds an FFmpeg re-encode and a rename after MEncoder. MP4 adds audio extraction,
    // raw video extraction and an MP4Box mux. Two passes replace the single encode ahead of those
    // steps, and a rip without audio drops the audio extraction.
    const QList<TCase> cases{
        {"avi", ctAVI, acMp3, false, false, {step("Encoding", m)}},
        {"avi ogg",
         ctAVI,
         acOggVorbis,
         false,
         false,
         {step("Encoding", m), step("Encoding", f), step("Renaming", r)}},
        {"mp4",
         ctMP4,
         acMp3,
         false,
         false,
         {step("Encoding", m), step("Extracting audio", f), step("Extracting video", m),
          step("Muxing", x)}},
        {"mp4 ogg two pass",
         ctMP4,
         acOggVorbis,
         true,
         false,
         {step("First pass", m), step("Second pass", m), step("Encoding", f), step("Renaming", r),
          step("Extracting audio", f), step("Extracting video", m), step("Muxing", x)}},
        {"mp4 without audio",
         ctMP4,
         acMp3,
         false,
         true,
         {step("Encoding", m), step("Extracting video", m), step("Muxing", x)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        jobs.clear();
        settings.ContainerIndex = c.container;
        settings.AudioCodecIndex = c.audio;
        settings.TwoPass = c.twoPass;
        choices.DisableAudio = c.disableAudio;
        const TDVDJob* job = add();
        ASSERT_NE(job, nullptr) << prompt.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stepsOf(*job), c.steps);
        // Each step has its own list index and tool path, so both lists grow with CMDs.
        EXPECT_EQ(job->ListItemIndexes.size(), job->CMDs.size());
        EXPECT_EQ(job->EncoderPaths.size(), job->CMDs.size());
    }
}

TEST_F(DVDJobBuilderTest, Mp4ChainMuxesTheRipAndCleansUpAfterIt) {
    settings.ContainerIndex = ctMP4;
    const TDVDJob* job = add();
    ASSERT_NE(job, nullptr);
    const QString out = outPath(QStringLiteral("movie.avi"));
    // The extracted streams take the AVI's base name plus an underscore and are written beside it.
    const QString video = outPath(QStringLiteral("movie_.h263"));
    const QString audio = outPath(QStringLiteral("movie_.mp3"));
    const QString muxed = outPath(QStringLiteral("movie.mp4"));
    // FFmpeg copies the audio out of the AVI into an MP4 wrapper, MEncoder copies the video out as
    // a raw stream, and MP4Box joins both into a new file.
    EXPECT_EQ(arguments(job->CMDs.at(1)),
              toStd(QStringList{"-y", "-i", out, "-vn", "-c:a", "copy", "-f", "mp4", audio}));
    EXPECT_EQ(arguments(job->CMDs.at(2)),
              toStd(QStringList{"-of", "rawvideo", "-ovc", "copy", "-nosound", out, "-o", video}));
    EXPECT_EQ(arguments(job->CMDs.at(3)),
              toStd(QStringList{"-add", video, "-add", audio, "-new", muxed}));
    // The first path, MEncoder's, is checked in the single-pass test; the later steps use FFmpeg,
    // MEncoder and MP4Box in that order.
    EXPECT_EQ(job->EncoderPaths.mid(1),
              (QStringList{core->tools().FFFMpegPath, core->tools().FMencoderPath,
                           core->tools().FMp4BoxPath}));
    // Only the muxed MP4 is checked. The extracted streams, the output folder with a trailing
    // slash and the AVI are all listed as temporary files.
    EXPECT_EQ(job->FilesToCheck, QStringList{muxed});
    EXPECT_EQ(job->TempFiles,
              (QStringList{video, audio, path(QStringLiteral("Out")) + QLatin1Char('/'), out}));
    EXPECT_EQ(job->OutputFiles, (QStringList{out, out, out}));
    EXPECT_TRUE(job->Caption.endsWith(QStringLiteral(" to \"movie.mp4\"")));

    // Without an audio stream the mux joins the video alone.
    choices.DisableAudio = true;
    settings.AudioCodecIndex = acMp3;
    // movie.avi is already the output of the first job in the list, so this add gets the _1 names.
    const TDVDJob* silent = add();
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(arguments(silent->CMDs.constLast()),
              toStd(QStringList{"-add", outPath(QStringLiteral("movie_1_.h263")), "-new",
                                outPath(QStringLiteral("movie_1.mp4"))}));
    // -nosound in the encode leaves the AVI silent, which is why the chain has no audio extraction
    // step.
    EXPECT_TRUE(silent->CMDs.at(0).contains(QStringLiteral(" -nosound ")));
}

// Every Ogg job renames through a list of its own: with one list for all, each job read the
// last job's names and the first kept its PCM audio.
TEST_F(DVDJobBuilderTest, EveryOggJobHasItsOwnRenamingList) {
    settings.AudioCodecIndex = acOggVorbis;
    // The bitrate text reaches FFmpeg with a k appended: 96 becomes -ab 96k.
    settings.AudioBitrate = QStringLiteral("96");
    const TDVDJob* first = add();
    const TDVDJob* second = add();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->RenameListFile, second->RenameListFile);
    for (const TDVDJob* job : {first, second}) {
        const QString out = job->OutputFile;
        // The re-encode writes beside the AVI: the four characters of ".avi" are dropped and
        // "_temp.avi" is appended, so movie.avi becomes movie_temp.avi.
        const QString copy = out.left(out.size() - 4) + QStringLiteral("_temp.avi");
        EXPECT_EQ(arguments(job->CMDs.at(1)),
                  toStd(QStringList{"-y", "-i", out, "-c:v", "copy", "-c:a", "libvorbis", "-ab",
                                    "96k", copy}));
        // The rename step's line starts with the rename tool's own path, and its tool path entry
        // is empty.
        EXPECT_EQ(arguments(job->CMDs.at(2)),
                  toStd(QStringList{core->tools().FDVDRenamePath, job->RenameListFile}));
        EXPECT_EQ(job->EncoderPaths.at(2), QString());
        // The list text is the output, then the re-encoded copy, with each line ending in a
        // newline.
        EXPECT_EQ(job->RenameListText, out + QLatin1Char('\n') + copy + QLatin1Char('\n'));
        EXPECT_TRUE(job->TempFiles.contains(job->RenameListFile));
        // The list file sits in the temp folder and is among the job's temporary files.
        EXPECT_EQ(QFileInfo(job->RenameListFile).absolutePath(),
                  QDir(core->folders().FTempFolder).absolutePath());
        // For the Ogg chain MEncoder writes PCM audio, which FFmpeg then re-encodes; the doubled
        // spaces are part of the line.
        EXPECT_TRUE(job->CMDs.at(0).contains(QStringLiteral(" -oac  pcm  -channels 2 ")));
    }
}

TEST_F(DVDJobBuilderTest, OutputNamesAreUniqueAgainstDiskAndListedJobs) {
    struct TCase {
        const char* name;
        int container;
        QStringList existing; // files in the output folder before the adds
        QStringList typed;    // the names typed for the jobs added one after another
        QStringList expected; // the file each job ends in
    };
    // A name is made unique against files already in the folder and against the outputs of jobs
    // already listed. The counter starts at _1 and goes before the extension, after any dots the
    // name holds. A typed extension is replaced by the container's.
    const QList<TCase> cases{
        {"same name twice", ctAVI, {}, {"movie", "movie"}, {"movie.avi", "movie_1.avi"}},
        {"name on disk", ctAVI, {"movie.avi"}, {"movie"}, {"movie_1.avi"}},
        {"dots kept",
         ctAVI,
         {},
         {"The.Movie.2010", "The.Movie.2010"},
         {"The.Movie.2010.avi", "The.Movie.2010_1.avi"}},
        {"typed extension replaced", ctMKV, {}, {"movie.avi"}, {"movie.mkv"}},
        {"mp4 on disk", ctMP4, {"movie.mp4"}, {"movie", "movie"}, {"movie_1.mp4", "movie_2.mp4"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        jobs.clear();
        // The folder is emptied and made again so that files from an earlier case do not push the
        // numbers up.
        QDir(path(QStringLiteral("Out"))).removeRecursively();
        QDir().mkpath(path(QStringLiteral("Out")));
        for (const QString& file : c.existing)
            writeTextFile(outPath(file), QStringLiteral("x"));
        settings.ContainerIndex = c.container;
        QStringList made;
        for (const QString& typed : c.typed) {
            choices.OutputName = typed;
            const TDVDJob* job = add();
            ASSERT_NE(job, nullptr);
            // FilesToCheck's first entry is the final output, so for MP4 this is the muxed file
            // rather than the AVI.
            made << QFileInfo(job->FilesToCheck.value(0)).fileName();
        }
        EXPECT_EQ(toStd(made), toStd(c.expected));
    }
}

// A typed name is a file name in the output folder: a quote would end the path on MEncoder's
// line and add options, a folder part would write elsewhere.
TEST_F(DVDJobBuilderTest, TypedNamesThatLeaveTheFolderOrAddOptionsAreRefused) {
    struct TCase {
        const char* typed;
        const char* said; // what the message names
    };
    // A double quote is refused by name; any slash, and a bare "..", is refused as naming a
    // folder.
    const QList<TCase> cases{
        {"movie\" -of mpeg \"x", "double quote"}, {"../movie", "names a folder"},
        {"sub/movie", "names a folder"},          {"..", "names a folder"},
        {"/tmp/movie", "names a folder"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        prompt.messages.clear();
        choices.OutputName = QString::fromUtf8(c.typed);
        EXPECT_EQ(add(), nullptr);
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_TRUE(prompt.messages.constFirst().contains(QLatin1String(c.said)))
            << prompt.messages.constFirst().toStdString();
        // Each refusal uses the "Error" caption, and no job is added.
        EXPECT_EQ(prompt.captions.constLast(), QStringLiteral("Error"));
    }
    EXPECT_TRUE(jobs.empty());
}

TEST_F(DVDJobBuilderTest, AMissingOutputFolderIsCreated) {
    settings.OutputFolder = path(QStringLiteral("New/Deeper"));
    const TDVDJob* job = add();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("New/Deeper"))).isDir());
    EXPECT_EQ(job->OutputFile, path(QStringLiteral("New/Deeper/movie.avi")));
}

TEST_F(DVDJobBuilderTest, RefusedChoicesSayWhyInTheirOrder) {
    using TChange = std::function<void(ConversionSettings&, TDVDJobChoices&)>;
    struct TCase {
        const char* name;
        TChange change;
        QString caption;
        QString message;
    };
    // Each case changes one thing from the same start; the one prompt it causes shows which check
    // refused the add.
    const QList<TCase> cases{
        {"video copy", [](auto& s, auto&) { s.VideoCodecIndex = vcDirectCopy; }, "Error",
         "Select a video codec."},
        {"no video", [](auto& s, auto&) { s.VideoCodecIndex = vcNone; }, "Error",
         "Select a video codec."},
        {"no audio", [](auto& s, auto&) { s.AudioCodecIndex = acNone; }, "Error",
         "Select an audio codec."},
        {"speex", [](auto& s, auto&) { s.AudioCodecIndex = acSpeex; }, "Error",
         "Mencoder does not support encoding audio with Speex codec!"},
        {"opus", [](auto& s, auto&) { s.AudioCodecIndex = acOpus; }, "Error",
         "Mencoder does not support encoding audio with Opus codec!"},
        {"prores", [](auto& s, auto&) { s.VideoCodecIndex = vcProRes; }, "Error",
         "Mencoder does not support encoding video with ProRes codec!"},
        {"x265", [](auto& s, auto&) { s.VideoCodecIndex = vcX265; }, "Error",
         "Mencoder does not support encoding video with x265 codec!"},
        {"aac", [](auto& s, auto&) { s.AudioCodecIndex = acAAC; }, "Error",
         "Mencoder does not support encoding audio with AAC codec!"},
        {"pcm in mpeg",
         [](auto& s, auto&) { s.ContainerIndex = ctMPEG, s.AudioCodecIndex = acWAV; }, "Error",
         "Mencoder does not support WAV audio in the MPEG container!"},
        {"audio in 3gp", [](auto& s, auto&) { s.ContainerIndex = ct3GP; }, "Error",
         "Mencoder does not support audio in the 3GP container!"},
        {"video bitrate", [](auto& s, auto&) { s.VideoBitrate = QStringLiteral("1,000"); }, "Error",
         "Please enter a valid video bitrate value!"},
        {"audio bitrate", [](auto& s, auto&) { s.AudioBitrate = QStringLiteral("x"); }, "Error",
         "Please enter a valid audio bitrate value!"},
        {"crf with two passes",
         [](auto& s, auto&) {
             s.VideoCodecIndex = vcH264;
             // CRF clashes with two passes only when the advanced x264 options are on, and this
             // refusal comes as a warning.
             s.X264Advanced = s.X264UseCRF = s.TwoPass = true;
         },
         "Warning", "CRF is incompatible with two pass!"},
        {"vp8 in avi", [](auto& s, auto&) { s.VideoCodecIndex = vcVP8; }, "Error",
         "VP8 video codec works with only OggVorbis as audio codec and Webm as container."},
        {"no title", [](auto&, auto& c) { c.Title = nullptr; }, "Error", "Please select a title."},
        {"no name", [](auto&, auto& c) { c.OutputName = QStringLiteral("  "); }, "Error",
         "Please enter a valid output file name."},
    };
    // Taken once, so each case starts from the fixture's state rather than from the previous
    // case's change.
    const ConversionSettings fresh = settings;
    const TDVDJobChoices page = choices;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings = fresh;
        choices = page;
        prompt.captions.clear();
        prompt.messages.clear();
        c.change(settings, choices);
        EXPECT_EQ(add(), nullptr);
        // Exactly one caption and one message per case: the first failed check ends the add.
        EXPECT_EQ(prompt.captions, QStringList{c.caption});
        EXPECT_EQ(prompt.messages, QStringList{c.message});
    }
    EXPECT_TRUE(jobs.empty());
}

TEST_F(DVDJobBuilderTest, AudioIn3gpIsTakenWhenTheRipHasNoAudio) {
    // 3GP refuses audio, but it takes a rip whose audio is disabled.
    settings.ContainerIndex = ct3GP;
    choices.DisableAudio = true;
    ASSERT_NE(add(), nullptr) << prompt.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(jobs.back()->CMDs.at(0).contains(QStringLiteral(" -nosound ")));
    EXPECT_FALSE(jobs.back()->WithAudio);
}

// VP8 asks one question about two passes. The add then clears TwoPass in the settings themselves
// and builds a single Encoding step.
TEST_F(DVDJobBuilderTest, TwoPassVp8AsksAndGoesOnWithOnePass) {
    settings.VideoCodecIndex = vcVP8;
    settings.AudioCodecIndex = acOggVorbis;
    settings.ContainerIndex = ctWEBM;
    settings.TwoPass = true;
    const TDVDJob* job = add();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(prompt.questions.size(), 1);
    EXPECT_FALSE(settings.TwoPass);
    EXPECT_EQ(job->Infos.constFirst(), QStringLiteral("Encoding"));
    // The WEBM output is tested like every other.
    EXPECT_EQ(job->FilesToCheck, QStringList{outPath(QStringLiteral("movie.webm"))});
}

// CRF counts only with the advanced x264 options on, as in the converter, and x264 reads a
// point; Matroska needs the headers out of band.
TEST_F(DVDJobBuilderTest, X264LinesFollowTheConvertersRules) {
    struct TCase {
        const char* name;
        bool advanced;
        int container;
        const char* expected; // the x264 options argument
    };
    // The comma in "20,5" reaches x264 as a point. CRF replaces the bitrate only with the advanced
    // options on, and Matroska appends global_header.
    const QList<TCase> cases{
        {"crf", true, ctAVI, "crf=20.5"},
        {"crf needs the advanced options", false, ctAVI, "bitrate=1024"},
        {"matroska", false, ctMKV, "bitrate=1024"},
    };
    settings.VideoCodecIndex = vcH264;
    settings.X264UseCRF = true;
    settings.X264CRF = QStringLiteral("20,5");
    settings.X264ProfileIndex = 2;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        jobs.clear();
        settings.X264Advanced = c.advanced;
        settings.ContainerIndex = c.container;
        const TDVDJob* job = add();
        ASSERT_NE(job, nullptr);
        // The tail for each case is ":profile=main" with the advanced options (profile index 2),
        // then ":threads=4", then ":global_header" for Matroska; the advanced AVI case thus
        // expects "crf=20.5:profile=main:threads=4".
        const QString second =
            (c.advanced ? QStringLiteral(":profile=main") : QString()) +
            QStringLiteral(":threads=4") +
            (c.container == ctMKV ? QStringLiteral(":global_header") : QString());
        EXPECT_EQ(valueOf(job->CMDs.at(0), QStringLiteral("-x264encopts")),
                  QString::fromLatin1(c.expected) + second);
    }
    // Without the advanced options CRF and two passes do not clash.
    jobs.clear();
    settings.X264Advanced = false;
    // Without the advanced options the CRF setting is not used, so two passes are taken even
    // though X264UseCRF is still true.
    settings.TwoPass = true;
    settings.ContainerIndex = ctAVI;
    EXPECT_NE(add(), nullptr);
}

TEST_F(DVDJobBuilderTest, VideoAndAudioRowsKeepThisPlatformsMapping) {
    struct TCase {
        const char* name;
        int video;
        int audio;
        const char* videoOptions;
        const char* audioPart; // from "-oac" on, up to "-o"
    };
    // Each audio part is the slice from -oac up to, but not including, -o. Ogg Vorbis gets PCM
    // here, for its re-encode step.
    const QList<TCase> cases{
        {"mpeg1 mp2", vcMpeg1, acMp2, "vcodec=mpeg1video:vbitrate=1024:threads=4",
         "-oac twolame -twolameopts br=128: -channels 2"},
        {"mpeg2 wav", vcMpeg2, acWAV, "vcodec=mpeg2video:vbitrate=1024:vstrict=0:threads=4",
         "-oac pcm"},
        {"mpeg4 flac", vcMpeg4, acFlac, "vcodec=mpeg4:vbitrate=1024:threads=4",
         "-oac lavc -lavcopts acodec=flac"},
        {"flv mp3", vcFLV, acMp3, "vcodec=flv:vbitrate=1024:threads=4",
         "-oac mp3lame -lameopts cbr:br=128: -channels 2"},
        {"wmv wmav2", vcWMV, acWmav2, "vcodec=wmv2:vbitrate=1024:threads=4",
         "-oac lavc -lavcopts acodec=wmav2:abitrate=128: -channels 2"},
        {"huffyuv ogg", vcHuffyuv, acOggVorbis, "vcodec=ffvhuff:threads=4", "-oac pcm -channels 2"},
    };
    // Matroska is used for every row, so only the codec rows change between cases.
    settings.ContainerIndex = ctMKV;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        jobs.clear();
        settings.VideoCodecIndex = c.video;
        settings.AudioCodecIndex = c.audio;
        const TDVDJob* job = add();
        ASSERT_NE(job, nullptr) << prompt.messages.join(QLatin1Char('\n')).toStdString();
        const QStringList all = TArgumentLine::split(job->CMDs.at(0)).value_or(QStringList());
        EXPECT_EQ(valueOf(job->CMDs.at(0), QStringLiteral("-lavcopts")),
                  QString::fromLatin1(c.videoOptions));
        const qsizetype oac = all.indexOf(QStringLiteral("-oac"));
        // Slices the arguments from -oac up to the -o that names the output.
        EXPECT_EQ(toStd(all.mid(oac, all.indexOf(QStringLiteral("-o")) - oac)),
                  toStd(words(c.audioPart)));
    }
}

TEST_F(DVDJobBuilderTest, FiltersCropScaleRotateAndDeinterlace) {
    settings.Crop = true;
    settings.CropW = QStringLiteral("701");
    settings.CropH = QStringLiteral("560");
    settings.CropX = QStringLiteral("8");
    settings.CropY = QStringLiteral("4");
    settings.RotateMode = 2;
    settings.EnableDeint = true;
    settings.DeintMethodIndex = 8;
    // The odd crop width 701 becomes 700 in the line, and the plain scale filter follows the crop.
    // Rotate mode 2 appears as rotate=1, and deinterlace method 8 appears as pp=fd.
    ASSERT_NE(add(), nullptr);
    // Xvid needs even sizes at the original size.
    EXPECT_TRUE(jobs.back()->CMDs.at(0).contains(
        QStringLiteral(" -vf crop=700:560:8:4 -vf-add scale -vf-add rotate=1 -vf-add pp=fd, ")));
    // With size row 14 and forced aspect, the crop keeps its width of 701 and joins the scale in a
    // single -vf, giving scale=640:-2 in the expected line.
    settings.VideoSizeListChange(14);
    settings.ForceAspect = true;
    settings.EnableDeint = false;
    settings.RotateMode = 0;
    ASSERT_NE(add(), nullptr);
    EXPECT_TRUE(jobs.back()->CMDs.at(0).contains(
        QStringLiteral(" -vf crop=701:560:8:4,scale=640:-2 -ovc ")));
}

} // namespace
