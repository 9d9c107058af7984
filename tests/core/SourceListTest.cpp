// The source list's bookkeeping and the per-source choices, without running any tool.
#include "sources/SourceList.h"

#include "RecordingPrompt.h"
#include "SourceMediaFixture.h"
#include "sources/DefaultLanguages.h"
#include "sources/FileInfoItem.h"
#include "sources/MediaInfoReport.h"
#include "sources/SourceDuration.h"
#include "sources/SourceExtensions.h"
#include "sources/TrackSelectors.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QPersistentModelIndex>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// A list of sources named a.mkv, b.mkv, ... in that order.
void fill(TSourceList& list, int count) {
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<TFileInfoItem>();
        item->FilePath = QStringLiteral("/media/%1.mkv").arg(QChar(u'a' + i));
        item->EndPosition = item->ConstDuration = 60 + i;
        list.Append(std::move(item), QStringLiteral("00:01:0%1").arg(i));
    }
}

QString order(const TSourceList& list) {
    QString names;
    for (int row = 0; row < list.count(); ++row)
        names += list.data(list.index(row, TSourceList::FileNameColumn)).toString().at(0);
    return names;
}

struct TMoveCase {
    bool up;
    QList<int> selected;
    const char* order;
    QList<int> selectedAfter;
};

} // namespace

TEST(SourceListTest, UpAndDownFollowTheWalkOverTheSelectedRows) {
    const TMoveCase cases[] = {
        {true, {0, 1}, "bacde", {0, 1}}, // the second moves above the first; the first stays
        {true, {2}, "acbde", {1}},        {true, {0}, "abcde", {0}},
        {true, {1, 3}, "badce", {0, 2}},  {true, {0, 1, 2, 3, 4}, "bcdea", {0, 1, 2, 3, 4}},
        {false, {4}, "abcde", {4}}, // the last row stays
        {false, {3, 4}, "abced", {3, 4}}, {false, {0, 2}, "badce", {1, 3}},
        {false, {}, "abcde", {}},
    };
    for (const TMoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.up ? "up " : "down ") + c.order);
        TSourceList list;
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        fill(list, 5);
        const QList<int> after = c.up ? list.MoveUp(c.selected) : list.MoveDown(c.selected);
        EXPECT_EQ(order(list), QString::fromLatin1(c.order));
        EXPECT_EQ(after, c.selectedAfter);
    }
}

TEST(SourceListTest, ItemsAndRowsStayTogetherThroughMovesAndRemovals) {
    TSourceList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    fill(list, 6);
    const QPersistentModelIndex c = list.index(2, 0);
    list.MoveUp({2});
    EXPECT_EQ(c.row(), 1);
    list.Remove({0, 4, 3, 4, 17, -1});
    EXPECT_EQ(order(list), QStringLiteral("cbf"));
    for (int row = 0; row < list.count(); ++row) {
        const QString name = list.data(list.index(row, 0)).toString();
        EXPECT_EQ(list.item(row)->FilePath, QStringLiteral("/media/") + name);
        EXPECT_EQ(list.durationText(row),
                  QStringLiteral("00:01:0%1").arg(list.item(row)->ConstDuration - 60));
    }
    EXPECT_EQ(c.row(), 0);
    list.Remove({0, 1, 2});
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(c.isValid());
}

TEST(SourceListTest, ColumnsShowNameDurationAndDelays) {
    TSourceList list;
    fill(list, 1);
    EXPECT_EQ(list.headerData(0, Qt::Horizontal).toString(), QStringLiteral("File Name"));
    EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Duration"));
    EXPECT_EQ(list.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Audio Delay"));
    EXPECT_EQ(list.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Subtitle Delay"));
    EXPECT_EQ(list.data(list.index(0, 1)).toString(), QStringLiteral("00:01:00"));
    EXPECT_EQ(list.data(list.index(0, 2)).toString(), QStringLiteral("0"));
    EXPECT_EQ(list.data(list.index(0, 3)).toString(), QStringLiteral("0"));
    list.item(0)->AudioDelay = -1.5L;
    list.ItemChanged(0);
    EXPECT_EQ(list.data(list.index(0, 2)).toString(), QStringLiteral("-1.5"));
}

TEST(SourceListTest, AFileIsListedOnce) {
    QTemporaryDir folder;
    const QString file = writeTextFile(folder.filePath(QStringLiteral("a.mkv")), QString());
    ASSERT_TRUE(QFile::link(file, folder.filePath(QStringLiteral("link.mkv"))));
    const auto append = [](TSourceList& list, const QString& path) {
        auto item = std::make_unique<TFileInfoItem>();
        item->FilePath = path;
        return list.Append(std::move(item), QStringLiteral("00:00:01"));
    };
    TSourceList list;
    fill(list, 2);
    EXPECT_TRUE(append(list, file));
    for (const QString& same : {file, folder.filePath(QStringLiteral("link.mkv")),
                                folder.filePath(QStringLiteral("x/../a.mkv")),
                                QStringLiteral("/media/b.mkv"), QStringLiteral("/media//a.mkv")}) {
        EXPECT_TRUE(list.Contains(same)) << same.toStdString();
        EXPECT_FALSE(append(list, same)) << same.toStdString();
    }
    EXPECT_EQ(list.count(), 3);
    EXPECT_FALSE(list.Contains(QStringLiteral("/media/c.mkv")));

    list.Remove({0, 2});
    EXPECT_FALSE(list.Contains(file));
    EXPECT_TRUE(append(list, folder.filePath(QStringLiteral("link.mkv"))));
    EXPECT_TRUE(list.Contains(QStringLiteral("/media/b.mkv")));
    list.Clear();
    EXPECT_TRUE(append(list, QStringLiteral("/media/b.mkv")));
}

TEST(SourceListTest, RemoveAllAsksFirst) {
    TSourceList list;
    fill(list, 3);
    TRecordingPrompt no(false);
    EXPECT_FALSE(list.RemoveAll(no));
    EXPECT_EQ(list.count(), 3);
    TRecordingPrompt yes;
    EXPECT_TRUE(list.RemoveAll(yes));
    EXPECT_EQ(list.count(), 0);
    const QStringList asked{QStringLiteral("Remove All: Remove all from file list?")};
    EXPECT_EQ(no.questions, asked);
    EXPECT_EQ(yes.questions, asked);
}

TEST(SourceListTest, ReversedSelectionTakesEveryOtherRow) {
    EXPECT_EQ(TSourceList::ReversedSelection({1, 3}, 5), (QList<int>{0, 2, 4}));
    EXPECT_EQ(TSourceList::ReversedSelection({}, 3), (QList<int>{0, 1, 2}));
    EXPECT_EQ(TSourceList::ReversedSelection({0, 1, 2}, 3), QList<int>{});
}

TEST(DefaultLanguagesTest, FirstLanguageOfTheSettingThatAnyTrackHoldsWins) {
    const QStringList engGer{QStringLiteral("ENG, AAC (LC)"), QStringLiteral("GER, AAC (LC)")};
    const QStringList freGer{QStringLiteral("FRE, AC3"), QStringLiteral("GER, AC3")};
    const QStringList freEng{QStringLiteral("FRE, AC3"), QStringLiteral("ENG, AAC (LC)")};
    EXPECT_EQ(TDefaultLanguages::SelectDefaultTrack({}, QStringLiteral("english")), -1);
    EXPECT_EQ(TDefaultLanguages::SelectDefaultTrack(engGer, QStringLiteral("german;ger")), 1);
    EXPECT_EQ(TDefaultLanguages::SelectDefaultTrack(engGer, QStringLiteral("english;eng;en")), 0);
    EXPECT_EQ(TDefaultLanguages::SelectDefaultTrack(freEng, QStringLiteral("english;eng;en")), 1);
    EXPECT_EQ(TDefaultLanguages::SelectDefaultTrack(freGer, QStringLiteral("english;eng;en")), 0);
    EXPECT_EQ(TDefaultLanguages::SelectDefaultTrack(engGer, QStringLiteral("ger;eng")), 1);
    // The setting is split at ";" only: " ger" keeps its blank and matches nothing.
    EXPECT_EQ(TDefaultLanguages::SelectDefaultTrack(engGer, QStringLiteral("spa; ger")), 0);
}

TEST(DefaultLanguagesTest, ReadFromTheOptionsSectionOfTheSettingsFile) {
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("none.ini"));
    EXPECT_EQ(TDefaultLanguages::FromSettingsFile(missing).audio, QStringLiteral("english;eng;en"));
    EXPECT_EQ(TDefaultLanguages::FromSettingsFile(missing).subtitle,
              QStringLiteral("english;eng;en"));
    const QString settings = writeTextFile(folder.filePath(QStringLiteral("Settings.ini")),
                                           QStringLiteral("[Options]\nDefAud=german;ger\n"
                                                          "defsub=french;fre\n"));
    const TDefaultLanguages languages = TDefaultLanguages::FromSettingsFile(settings);
    EXPECT_EQ(languages.audio, QStringLiteral("german;ger"));
    EXPECT_EQ(languages.subtitle, QStringLiteral("french;fre"));
}

TEST(TrackSelectorsTest, SelectorsShowTheSourceAndWriteChoicesBack) {
    TFileInfoItem item;
    item.AudioTracks = {QStringLiteral("ENG, AAC (LC)"), QStringLiteral("FRE, AC3")};
    item.AudioIDs = {1, 2};
    item.AudioIndex = 1;
    item.SubtitleTracks = {QStringLiteral("ENG, SUBTITLE (SRT)")};
    item.SubtitleTrackIndex = 0;
    item.SubtitleFiles = {QStringLiteral("/m/a.srt"), QStringLiteral("/m/a.sub")};
    item.SubtitleIndex = 0;
    item.SelectedSubtitleType = TSubtitleType::subfile;

    const TSelectorContent audio = TTrackSelectors::AudioSelector(item);
    EXPECT_EQ(audio.items,
              (QStringList{QStringLiteral("1. ENG, AAC (LC)"), QStringLiteral("2. FRE, AC3")}));
    EXPECT_EQ(audio.index, 1);
    EXPECT_EQ(TTrackSelectors::SubtitleKind(item), QStringLiteral("Subtitle Files"));
    EXPECT_EQ(TTrackSelectors::SubtitleSelector(item, QStringLiteral("Subtitle Files")).items,
              item.SubtitleFiles);

    TTrackSelectors::SubtitleSelectorChanged(item, QStringLiteral("Subtitle Files"), 1, false);
    EXPECT_EQ(item.SelectedSubtitleFile(), QStringLiteral("/m/a.sub"));
    const TSelectorContent embedded =
        TTrackSelectors::KindSelectorChanged(item, QStringLiteral("Embedded"));
    EXPECT_EQ(item.SelectedSubtitleType, TSubtitleType::embedded);
    EXPECT_EQ(embedded.items, item.SubtitleTracks);
    EXPECT_EQ(embedded.index, 0);
    TTrackSelectors::SubtitleSelectorChanged(item, QStringLiteral("Embedded"), -1, true);
    EXPECT_EQ(item.SubtitleTrackIndex, -1);
    EXPECT_EQ(item.SubtitleIndex, 1);

    TTrackSelectors::AudioSelectorChanged(item, 0, true);
    EXPECT_EQ(item.SelectedAudio(), QStringLiteral("1"));
    TTrackSelectors::AudioSelectorChanged(item, 0, false);
    EXPECT_EQ(item.AudioIndex, -1);
}

TEST(FileInfoItemTest, ASourceWithoutAudioFallsBackToDefaults) {
    TFileInfoItem item;
    EXPECT_EQ(item.SelectedAudio(), QStringLiteral("1"));
    EXPECT_EQ(item.SelectedMEncoderAudio(), QStringLiteral("1"));
    EXPECT_EQ(item.SelectedAudioExt(), QStringLiteral(".wav"));
    EXPECT_EQ(item.SelectedSubtitleFile(), QString());
    EXPECT_EQ(item.SelectedSubtitleTrack(), QString());
    // MPlayer listed fewer audio ids than FFmpeg: the later track has no MPlayer id.
    item.AudioIDs = {1, 2};
    item.AudioMencoderIDs = {0};
    item.AudioExtensions = {QStringLiteral(".m4a"), QStringLiteral(".ac3")};
    item.AudioIndex = 1;
    EXPECT_EQ(item.SelectedAudio(), QStringLiteral("2"));
    EXPECT_EQ(item.SelectedMEncoderAudio(), QStringLiteral("1"));
    EXPECT_EQ(item.SelectedAudioExt(), QStringLiteral(".ac3"));
    const QJsonObject json = item.toJson();
    for (const char* key : {"FFMmpegVideoID", "MEncoderVideoID", "SubtitleFiles", "SubtitleIndex",
                            "SubtitleTracks", "SubtitleTrackIndex", "SubtitleTrackIndexes",
                            "SelectedSubtitleType", "AudioTracks", "AudioIndex", "AudioIDs",
                            "AudioMencoderIDs", "AudioExtensions", "ConstDuration", "FilePath"})
        EXPECT_TRUE(json.contains(QLatin1String(key))) << key;
}

TEST(MediaInfoReportTest, LinesSplitAtTheFirstColonKeepingTheirBlanks) {
    const QString format = QStringLiteral("Format") + QString(35, QLatin1Char(' '));
    const QList<TReportRow> rows = TMediaInfoReport::SplitLines(
        {QStringLiteral("Video"), format + QStringLiteral(": AVC"), QString(),
         QStringLiteral("Duration                                 : 01:02:03.000")});
    const QList<TReportRow> expected{{QStringLiteral("Video"), QString()},
                                     {format, QStringLiteral(" AVC")},
                                     {QStringLiteral("Duration                                 "),
                                      QStringLiteral(" 01:02:03.000")}};
    EXPECT_EQ(rows, expected);
}

TEST(MediaInfoReportTest, SaveWritesTheReportAsMediaInfoGaveIt) {
    const QString text =
        QStringLiteral("General\nComplete name : /m/é a.mkv\n\nVideo\nFormat : AVC\n\n");
    const TMediaInfoReport report = TMediaInfoReport::FromText(text);
    EXPECT_EQ(report.rows().size(), 4);
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("BrivantorFileInfo.txt"));
    ASSERT_TRUE(report.Save(saved));
    EXPECT_EQ(readTextFile(saved), text);
    QString error;
    EXPECT_FALSE(report.Save(folder.filePath(QStringLiteral("no/such/folder/x.txt")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(TMediaInfoReport::FromFile(folder.filePath(QStringLiteral("gone.mkv"))).isEmpty());
}

TEST(SourceDurationTest, MediaInfoMillisecondsRoundDownToWholeSeconds) {
    const std::pair<const char*, int> cases[] = {
        {"2960", 2}, {"999", 0}, {"1000", 1},        {"2000.000000", 2},
        {"", 0},     {"abc", 0}, {"3000 / 3000", 3}, {"-5", 0},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(TSourceDuration::MillisecondsToSeconds(QString::fromLatin1(text)), seconds)
            << text;
}

TEST(SourceExtensionsTest, TwentyNineExtensionsInAnyLetterCase) {
    EXPECT_EQ(TSourceExtensions::list().size(), 29);
    EXPECT_TRUE(TSourceExtensions::matches(QStringLiteral("/m/Clip.MKV")));
    EXPECT_TRUE(TSourceExtensions::matches(QStringLiteral("/m/a.b.opus")));
    EXPECT_FALSE(TSourceExtensions::matches(QStringLiteral("/m/list.txt")));
    EXPECT_FALSE(TSourceExtensions::matches(QStringLiteral("/m/clips")));
    EXPECT_FALSE(TSourceExtensions::matches(QStringLiteral("/m/a.avs")));
}
