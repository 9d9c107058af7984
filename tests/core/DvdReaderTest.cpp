// The DVD reader with the real MPlayer on the test disc: the count, one description per title,
// the progress texts, a folder without a disc, a stop, and an MPlayer that cannot start.
#include "dvd/DVDReader.h"

#include "DvdFixture.h"
#include "TestSupport.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Looks mplayer up on PATH. An empty result is flagged but still returned, so the test carries on
// to its own assertions.
QString mplayer() {
    const QString path = test::toolOnPath(QStringLiteral("mplayer"));
    EXPECT_FALSE(path.isEmpty()) << "MPlayer is not installed";
    return path;
}

// What readFolder saw: whether Start accepted the folder, whether finished arrived, every progress
// text in order, and the titles taken from the reader at the end.
struct TRead {
    bool started = false;
    bool finished = false;
    QStringList progress;
    std::vector<std::unique_ptr<TTitle>> titles;
};

// Reads `folder` to its end; `onProgress` may act on each progress text (stop the reader).
TRead readFolder(TDVDReader& reader, const QString& folder,
                 const std::function<void(const QString&)>& onProgress = {}) {
    TRead read;
    QEventLoop loop;
    // Both connections use the loop as their context, so they are cut when the loop is destroyed
    // on return. A later readFolder on the same reader then records only into its own TRead.
    QObject::connect(&reader, &TDVDReader::progressText, &loop, [&](const QString& text) {
        read.progress << text;
        if (onProgress)
            onProgress(text);
    });
    QObject::connect(&reader, &TDVDReader::finished, &loop, [&] {
        read.finished = true;
        loop.quit();
    });
    read.started = reader.Start(folder, mplayer());
    if (read.started) {
        // A 60-second guard ends the loop if finished never comes; the check below then fails
        // because finished stays false.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A started read must end with finished, and a refused one must never emit it.
    EXPECT_EQ(read.finished, read.started);
    EXPECT_FALSE(reader.IsReading());
    // TakeTitles moves the titles out as unique_ptrs, so the TRead owns them after the reader's
    // read is over.
    read.titles = reader.TakeTitles();
    return read;
}

QStringList audioIds(const TTitle& title) {
    QStringList ids;
    for (const TAudioStream& stream : title.AudioStreams)
        ids << stream.ID;
    return ids;
}

TEST(DvdReaderTest, ReadsEveryTitleOfTheDiscWhereverItLies) {
    QTemporaryDir folder;
    // The disc copy sits under a name with an accent, spaces and parentheses, which the read has
    // to carry through to MPlayer.
    const QString disc = test::copyDvdFolder(folder.filePath(QStringLiteral("Mé Disc (2010)")));
    // The same disc is read once by its own folder and once by its VIDEO_TS folder. Both must give
    // the same progress and titles.
    for (const QString& device : {disc, disc + QStringLiteral("/VIDEO_TS")}) {
        SCOPED_TRACE(device.toStdString());
        TDVDReader reader;
        const TRead read = readFolder(reader, device);
        ASSERT_TRUE(read.started) << reader.errorString().toStdString();
        // One count step, then one description step per title, numbered n/3.
        EXPECT_EQ(read.progress, (QStringList{QStringLiteral("Reading title count"),
                                              QStringLiteral("Reading title 1/3"),
                                              QStringLiteral("Reading title 2/3"),
                                              QStringLiteral("Reading title 3/3")}));
        EXPECT_TRUE(reader.problems().isEmpty()) << reader.problems().join('\n').toStdString();
        ASSERT_EQ(read.titles.size(), 3u);
        EXPECT_EQ(read.titles[0]->DurationInt(), test::TDvdFacts::Title1Seconds);
        EXPECT_EQ(audioIds(*read.titles[0]),
                  (QStringList{QStringLiteral("128"), QStringLiteral("129")}));
        EXPECT_EQ(read.titles[0]->SubtitleStreams.size(), 1);
        EXPECT_EQ(read.titles[0]->Chapters.size(), 3);
        EXPECT_EQ(read.titles[1]->DurationInt(), test::TDvdFacts::Title2Seconds);
        EXPECT_EQ(audioIds(*read.titles[1]), QStringList{QStringLiteral("0")});
        EXPECT_EQ(read.titles[2]->DurationInt(), test::TDvdFacts::Title3Seconds);
        EXPECT_TRUE(read.titles[2]->AudioStreams.isEmpty());
    }
}

TEST(DvdReaderTest, AFolderWithoutADiscHasNoTitles) {
    QTemporaryDir folder;
    TDVDReader reader;
    const TRead read =
        readFolder(reader, test::makeNotDvdFolder(folder.filePath(QStringLiteral("Holiday"))));
    // The read starts and finishes normally; the count of 0 means no description step follows.
    ASSERT_TRUE(read.started);
    EXPECT_EQ(reader.TitleCount(), 0);
    EXPECT_TRUE(read.titles.empty());
    EXPECT_EQ(read.progress, QStringList{QStringLiteral("Reading title count")});
}

// Stopped while title 2 is being described: title 1 stays, no later title is read.
TEST(DvdReaderTest, AStopKeepsTheTitlesReadBeforeIt) {
    // Stopping during title 2's description keeps title 1; stopping during the count keeps none.
    for (const QString& stopAt :
         {QStringLiteral("Reading title 2/3"), QStringLiteral("Reading title count")}) {
        SCOPED_TRACE(stopAt.toStdString());
        TDVDReader reader;
        // Stop is called from inside the progressText handler, while the reader is emitting.
        const TRead read = readFolder(reader, test::dvdFolder(), [&](const QString& text) {
            if (text == stopAt)
                reader.Stop();
        });
        ASSERT_TRUE(read.started);
        EXPECT_TRUE(reader.WasStopped());
        // No progress text arrives after the one that triggered the stop.
        EXPECT_EQ(read.progress.last(), stopAt);
        EXPECT_EQ(read.titles.size(), stopAt.endsWith(QStringLiteral("2/3")) ? 1u : 0u);
    }
}

TEST(DvdReaderTest, AnMPlayerThatCannotStartIsSaidAndNothingRuns) {
    QTemporaryDir folder;
    TDVDReader reader;
    bool finished = false;
    // Connected without a context object, so the lambda stays connected for the reader's whole
    // life.
    QObject::connect(&reader, &TDVDReader::finished, [&] { finished = true; });
    // The mplayer path names a file that does not exist in the fresh temporary folder. Start
    // refuses at once with an error text, nothing is left reading and finished is never emitted.
    EXPECT_FALSE(reader.Start(test::dvdFolder(), folder.filePath(QStringLiteral("mplayer"))));
    EXPECT_FALSE(reader.errorString().isEmpty());
    EXPECT_FALSE(reader.IsReading());
    EXPECT_FALSE(finished);
}

} // namespace
