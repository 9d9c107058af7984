/*
 * Adds media files to the source list, one at a time or in batches from chosen files, a folder, a
 * folder tree, dropped paths, list files or command-line paths. Each file is checked, made
 * absolute and probed, with a nested event loop waiting for the extractor. It is then measured and
 * turned into an item whose default tracks follow the language preferences. A batch runs inside a
 * frame (`beginFrame`/`endFrame`) that blocks a second batch, takes one snapshot of the languages
 * and gathers refusals to show once at its end. Abort, the shared stop flag, or a probe that
 * cannot start ends a batch between files.
 */
#include "sources/SourceAdder.h"

#include "app/TimeHelpers.h"
#include "log/AppLog.h"
#include "platform/ArgumentLine.h"
#include "platform/UserPrompt.h"
#include "sources/FileInfoExtractor.h"
#include "sources/FolderTreeSearch.h"
#include "sources/SourceDuration.h"
#include "sources/SourceExtensions.h"
#include "sources/SourceList.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace brivantor {

namespace {

const QString kNotCarried = QStringLiteral(
    "Not added, the name cannot be passed to the tools (it holds a double quote or a line "
    "break): ");

bool isListFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
}

// Case-insensitive and stable, so "A.mkv", "b.mkv" and "C.mkv" come out in that order, and names
// differing only in case keep the order they had.
void sortByName(QStringList& paths) {
    std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

// `stopFlag` is held by reference and shared with the caller. Until `setSettingsFile` is called,
// the language source yields default-constructed preferences.
TSourceAdder::TSourceAdder(TSourceList& list, TFileInfoExtractor& probe, TUserPrompt& prompt,
                           bool& stopFlag, QObject* parent)
    : QObject(parent), FList(list), FProbe(probe), FPrompt(prompt),
      FFileAddingStoppedByUser(stopFlag), FLanguageSource([] { return TDefaultLanguages{}; }) {}

// The settings file is read anew each time the source is called: at every frame start, and for
// each single add made outside a frame.
void TSourceAdder::setSettingsFile(const QString& settingsFile) {
    FLanguageSource = [settingsFile] { return TDefaultLanguages::FromSettingsFile(settingsFile); };
}

// Inside a frame, the snapshot taken at its start is used, so every file of one batch gets the
// same default tracks.
TDefaultLanguages TSourceAdder::currentLanguages() const {
    return FFrameLanguages ? *FFrameLanguages : FLanguageSource();
}

// Aborted and ProbeFailed are signalled but not listed: an abort needs no warning, and a probe
// failure is shown on its own through FFailure as an error.
void TSourceAdder::refuse(const QString& path, TAddOutcome outcome, const QString& message,
                          bool log) {
    if (log)
        AddToLog(0, message);
    if (outcome != TAddOutcome::Aborted && outcome != TAddOutcome::ProbeFailed)
        FRefusals.append(message);
    Q_EMIT sourceRefused(path, outcome, message);
}

// A folder whose files cannot be listed: what it holds is not taken either.
void TSourceAdder::refuseFolder(const QString& folder) {
    // Unlike `refuse`, this emits no sourceRefused; the folder only goes to the log and the
    // end-of-operation warning.
    const QString message = QStringLiteral("Cannot read folder: ") + folder;
    AddToLog(0, message);
    FRefusals.append(message);
}

// Outside a frame, problems are shown at once; inside one, they wait for `endFrame`.
TAddOutcome TSourceAdder::AddSourceFile(const QString& path) {
    const TAddOutcome outcome = probeAndAppend(path);
    if (!FAdding)
        reportProblems();
    return outcome;
}

TAddOutcome TSourceAdder::probeAndAppend(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        refuse(path, TAddOutcome::NotFound, QStringLiteral("File not found: ") + path, false);
        return TAddOutcome::NotFound;
    }
    // Absolute, so that a name beginning with "-" never reads as an option to a tool.
    const QString filePath = info.absoluteFilePath();
    // Checked on the absolute path, since that is the text the tools receive.
    if (!TArgumentLine::canCarryPath(filePath)) {
        refuse(filePath, TAddOutcome::NameNotCarried, kNotCarried + filePath, true);
        return TAddOutcome::NameNotCarried;
    }
    // Checked before probing, so an already listed file starts no tool.
    if (FList.Contains(filePath))
        return passOverListed(filePath);
    // Setting FFailure also makes `shouldStop` true, so a batch ends after this file.
    if (!FProbe.Start(filePath)) {
        FFailure = QStringLiteral("Cannot probe ") + filePath + QStringLiteral(": ") +
                   FProbe.errorString();
        refuse(filePath, TAddOutcome::ProbeFailed, FFailure, true);
        return TAddOutcome::ProbeFailed;
    }
    if (!waitForProbe()) {
        refuse(filePath, TAddOutcome::Aborted, QStringLiteral("Aborted: ") + filePath, false);
        return TAddOutcome::Aborted;
    }
    const int duration = TSourceDuration::Seconds(FProbe.DurationStr(), filePath);
    // Anything under one second is refused, so each listed source has a non-empty trim range.
    if (duration < 1) {
        refuse(filePath, TAddOutcome::ZeroDuration, QStringLiteral("Duration is zero: ") + filePath,
               true);
        return TAddOutcome::ZeroDuration;
    }
    // The list can still refuse the item here; that is handled the same as a file found already
    // listed.
    if (!appendItem(filePath, duration))
        return passOverListed(filePath);
    return TAddOutcome::Added;
}

TAddOutcome TSourceAdder::passOverListed(const QString& filePath) {
    AddToLog(0, QStringLiteral("Already in the list: ") + filePath);
    return TAddOutcome::AlreadyListed;
}

// The extractor empties its lists at its next start, so everything is copied now, while they still
// belong to this file.
bool TSourceAdder::appendItem(const QString& filePath, int duration) {
    auto item = std::make_unique<TFileInfoItem>();
    item->StartPosition = 0;
    // The trim range starts as the whole file.
    item->EndPosition = duration;
    item->SubtitleFiles = FProbe.SubtitleFiles();
    item->SubtitleTracks = FProbe.SubtitleTracks();
    item->SubtitleTrackIndexes = FProbe.SubtitleTrackIndexes();
    item->AudioTracks = FProbe.AudioStreams();
    item->AudioIDs = FProbe.AudioIndexes();
    item->AudioMencoderIDs = FProbe.AudioMencoderIndexes();
    item->AudioExtensions = FProbe.AudioExtensions();
    // When subtitle files lie beside the source, the first one is preselected and the subtitle
    // type becomes subfile; otherwise no file is chosen and embedded stays.
    item->SubtitleIndex = item->SubtitleFiles.isEmpty() ? -1 : 0;
    item->SelectedSubtitleType =
        item->SubtitleFiles.isEmpty() ? TSubtitleType::embedded : TSubtitleType::subfile;
    item->SubtitleDelay = 0;
    item->AudioDelay = 0;
    const TDefaultLanguages languages = currentLanguages();
    item->SubtitleTrackIndex =
        TDefaultLanguages::SelectDefaultTrack(item->SubtitleTracks, languages.subtitle);
    item->AudioIndex = TDefaultLanguages::SelectDefaultTrack(item->AudioTracks, languages.audio);
    item->ConstDuration = duration;
    item->FilePath = filePath;
    const QFileInfo file(filePath);
    item->FileDate.CreateDate = file.lastModified();
    item->FileDate.ModifiedDate =
        file.fileTime(QFileDevice::FileModificationTime).toUTC().toLocalTime();
    item->FFMmpegVideoID = FProbe.FFmpegVideoID();
    item->MEncoderVideoID = FProbe.MEncoderVideoID();
    item->VideoPixelFormat = FProbe.VideoPixelFormat();
    item->InputFormat = FProbe.InputFormat();
    item->VideoAspect = FProbe.VideoAspect();
    // The probe's own duration text is shown when it has one; otherwise the whole seconds are
    // formatted.
    const QString durationText =
        FProbe.DurationStr().isEmpty() ? IntegerToTime(duration) : FProbe.DurationStr();
    if (!FList.Append(std::move(item), durationText))
        return false;
    // The new item is the last one in the list, so its index is count - 1.
    Q_EMIT sourceAdded(FList.count() - 1);
    return true;
}

// Runs the event loop until both tools have ended; false when the user aborted meanwhile.
bool TSourceAdder::waitForProbe() {
    // FProbeRunning lets `Abort` know there is a probe to stop; FProbeAborted is cleared so an
    // earlier abort does not count against this file.
    FProbeRunning = true;
    FProbeAborted = false;
    if (FProbe.IsBusy()) {
        QEventLoop loop;
        connect(&FProbe, &TFileInfoExtractor::done, &loop, &QEventLoop::quit);
        // Checked again after connecting, so the loop is entered only while a later `done` can
        // still quit it.
        if (FProbe.IsBusy())
            loop.exec();
    }
    FProbeRunning = false;
    return !FProbeAborted;
}

// `Stop` still lets `done` follow, which quits the wait loop; `waitForProbe` then returns false
// and the file counts as Aborted.
void TSourceAdder::Abort() {
    if (FTreeSearching)
        FTreeAborted = true;
    else if (FAdding)
        FFileAddingStoppedByUser = true;
    if (FProbeRunning) {
        FProbeAborted = true;
        FProbe.Stop();
    }
}

// Refuses while a frame is open, so a batch started from events processed during another batch is
// dropped. Otherwise it clears the stop state and earlier problems and snapshots the languages.
bool TSourceAdder::beginFrame(const QString& statusText) {
    if (FAdding)
        return false;
    FAdding = true;
    FFileAddingStoppedByUser = false;
    FTreeAborted = false;
    FFailure.clear();
    FRefusals.clear();
    FFrameLanguages = FLanguageSource();
    Q_EMIT addingStarted(statusText);
    return true;
}

void TSourceAdder::endFrame() {
    if (FAdding) {
        FTreeSearching = false;
        Q_EMIT addingFinished();
        FFileAddingStoppedByUser = false;
        FFrameLanguages.reset();
        FAdding = false;
    }
    // Runs even without an open frame, so problems gathered outside one are not held back.
    reportProblems();
}

// What went wrong with the last operation, told to the user once at its end.
void TSourceAdder::reportProblems() {
    reportRefusals();
    if (!FFailure.isEmpty()) {
        FPrompt.message(QStringLiteral("Error"), FFailure, TMessageIcon::Error);
        FFailure.clear();
    }
}

void TSourceAdder::reportRefusals() {
    if (FRefusals.isEmpty())
        return;
    // If RefusalsNamed is 10, thirteen refusals show ten names followed by "...and 3 more.".
    QStringList lines = FRefusals.mid(0, RefusalsNamed);
    if (FRefusals.size() > RefusalsNamed)
        lines << QStringLiteral("...and %1 more.").arg(FRefusals.size() - RefusalsNamed);
    FRefusals.clear();
    FPrompt.notice(QStringLiteral("Warning"),
                   QStringLiteral("These files were not added:\n") + lines.join(QLatin1Char('\n')),
                   TMessageIcon::Warning);
}

bool TSourceAdder::shouldStop() const {
    return FFileAddingStoppedByUser || FTreeAborted || !FFailure.isEmpty();
}

void TSourceAdder::addCandidates(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!addCandidate(path))
            break;
    }
}

// Events are processed so the window and `Abort` can act between files. The stop test runs both
// before and after the add, so an abort or failure during this file ends the loop.
bool TSourceAdder::addCandidate(const QString& path) {
    QCoreApplication::processEvents();
    if (shouldStop())
        return false;
    Q_EMIT addingFile(QFileInfo(path).fileName());
    AddSourceFile(path);
    return !shouldStop();
}

void TSourceAdder::AddFiles(const QStringList& files) {
    if (files.isEmpty() || !beginFrame(addFileStatus()))
        return;
    addCandidates(files);
    // The next open dialog starts in the folder of the last chosen file.
    FLastOpenedDir = QFileInfo(files.last()).absolutePath();
    endFrame();
}

// Only the folder's own files are taken, not its subfolders. They are sorted because the iterator
// gives no order, and a stop while listing returns nothing.
QStringList TSourceAdder::gatherFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        refuseFolder(folder);
        return {};
    }
    QStringList candidates;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        QCoreApplication::processEvents();
        if (shouldStop())
            return {};
        const QString path = entries.next();
        if (TSourceExtensions::matches(path))
            candidates.append(path);
    }
    sortByName(candidates);
    return candidates;
}

void TSourceAdder::AddFolder(const QString& folder) {
    if (folder.isEmpty() || !beginFrame(addOtherStatus()))
        return;
    addCandidates(gatherFolder(folder));
    FLastOpenedDir = folder;
    endFrame();
}

void TSourceAdder::AddFolderTree(const QString& folder) {
    if (folder.isEmpty() || !beginFrame(addOtherStatus()))
        return;
    FTreeSearching = true;
    TFolderTreeSearch search({
        [this] {
            QCoreApplication::processEvents();
            return !shouldStop();
        },
        [this](const QString& path) {
            Q_EMIT addingFile(QFileInfo(path).fileName());
            AddSourceFile(path);
        },
        [this](const QString& unreadable) { refuseFolder(unreadable); },
    });
    // The result is not needed: an early end already shows in the stop flags.
    search.Run(folder);
    FTreeSearching = false;
    FLastOpenedDir = folder;
    endFrame();
}

void TSourceAdder::AddDroppedPaths(const QStringList& paths) {
    // A drop during a batch is ignored entirely, not queued.
    if (paths.isEmpty() || FAdding)
        return;
    QStringList candidates;
    QStringList others;
    for (const QString& path : paths) {
        const bool source = TSourceExtensions::matches(path) && !QFileInfo(path).isDir();
        (source ? candidates : others).append(path);
    }
    FLastOpenedDir = QFileInfo(paths.last()).absolutePath();
    // A frame opens only when some path is a source. Refusals of the other paths then wait for the
    // frame's end; without one they are shown at once.
    const bool framed = !candidates.isEmpty() && beginFrame(addOtherStatus());
    for (const QString& path : others) {
        const QString reason = QFileInfo(path).isDir() ? QStringLiteral("Folder, not a file: ")
                                                       : QStringLiteral("Not a source file: ");
        refuse(path, TAddOutcome::NotASource, reason + path, false);
    }
    if (!framed) {
        reportProblems();
        return;
    }
    addCandidates(candidates);
    endFrame();
}

void TSourceAdder::AddListFile(const QString& listFile) {
    if (!QFileInfo(listFile).isFile() || !beginFrame(addOtherStatus()))
        return;
    addCandidates(listedPaths(listFile));
    endFrame();
}

// Each ".txt" path is replaced by the paths listed in it, and all of them are added in one frame.
void TSourceAdder::AddCommandLinePaths(const QStringList& paths) {
    if (paths.isEmpty() || !beginFrame(addOtherStatus()))
        return;
    QStringList candidates;
    for (const QString& path : paths)
        candidates.append(isListFile(path) ? listedPaths(path) : QStringList{path});
    addCandidates(candidates);
    endFrame();
}

// Whether the list can be read is known only by opening it: permission bits say nothing of root's
// rights, access control lists or a file taken away meanwhile.
QStringList TSourceAdder::listedPaths(const QString& listFile) {
    // The file closes at the end of the if statement; `ReadListFile` opens it again on its own.
    if (QFile file(listFile); !file.open(QIODevice::ReadOnly)) {
        refuse(listFile, TAddOutcome::ListUnreadable,
               QStringLiteral("Cannot read list file: ") + listFile, true);
        return {};
    }
    return ReadListFile(listFile);
}

// Returns nothing when the file cannot be opened, with no refusal; `listedPaths` is the caller
// that reports that case.
QStringList TSourceAdder::ReadListFile(const QString& listFile) {
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // Editors on other systems save UTF-8 lists with a byte-order mark; it is no part of the
    // first path.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // If the bytes are not valid UTF-8, the whole text is decoded as Latin-1 instead, which maps
    // every byte to a character.
    QString text = decoder(bytes);
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    QStringList lines;
    // Splitting on LF and dropping one trailing CR reads both LF and CRLF lists. Blank lines are
    // skipped, but spaces are kept as part of a path.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

} // namespace brivantor
