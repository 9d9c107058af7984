/*
 * Keeps the DVD page's selections consistent while a disc folder is read and the user picks a
 * title, streams and chapters. A read starts in ReadDVDBtnClick, which checks the folder, empties
 * every selector and hands the folder and MPlayer path to the reader. The reader's progress text
 * is relayed as it comes; when the reader finishes, its titles are taken over and listed, and the
 * first title is selected. Selecting a title refills the audio, subtitle and chapter selectors
 * from it and recomputes the output name, which the chapter handlers also recompute. Each state
 * change ends with `changed` so the window can redraw.
 */
#include "dvd/DVDRipperTab.h"

#include "cmdline/CommandLineText.h"
#include "dvd/DVDReader.h"
#include "log/AppLog.h"
#include "platform/UserPrompt.h"

#include <QFileInfo>

namespace brivantor {

namespace {

const QString kErrorCaption = QStringLiteral("Error");

// The folder's own name: a typed trailing "/" would otherwise leave nothing to name.
QString withoutTrailingSeparators(QString folder) {
    // The size guard keeps a lone "/" as it is instead of chopping it to nothing; "D:/DVD//"
    // becomes "D:/DVD".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

TDVDRipperTab::TDVDRipperTab(TUserPrompt& prompt, const QString& MPlayerPath, QObject* parent)
    : QObject(parent), FPrompt(prompt), FMPlayerPath(MPlayerPath), FReader(new TDVDReader(this)) {
    connect(FReader, &TDVDReader::progressText, this, &TDVDRipperTab::ReaderProgress);
    connect(FReader, &TDVDReader::finished, this, &TDVDRipperTab::ReaderFinished);
}

// The reader is a child and is deleted only later, in the QObject base destructor, so its signals
// are cut here and cannot reach the handlers of a tab whose members are already gone.
TDVDRipperTab::~TDVDRipperTab() {
    FReader->disconnect(this);
}

QString TDVDRipperTab::DefaultOutputName(const QString& DVDFolder, int titleIndex, int startIndex,
                                         int endIndex) {
    const QString folder = withoutTrailingSeparators(DVDFolder);
    // The indexes are 0-based selector positions shown 1-based: title 1 and chapters 0 to 3 give
    // "_title2_chapters1-4". An unselected index (-1) shows as 0.
    return TCommandLineText::FileName(TCommandLineText::ChangeFileExt(folder, QString())) +
           QStringLiteral("_title%1_chapters%2-%3")
               .arg(titleIndex + 1)
               .arg(startIndex + 1)
               .arg(endIndex + 1);
}

bool TDVDRipperTab::ReadDVDBtnClick() {
    if (FReading)
        return false;
    // Every refusal comes before ClearTitles, so a refused read leaves the page as it was.
    if (FDVDFolder.isEmpty() || !QFileInfo(FDVDFolder).isDir()) {
        FPrompt.message(kErrorCaption, QStringLiteral("Selected DVD folder doesn't exist."),
                        TMessageIcon::Error);
        return false;
    }
    QString refusal;
    if (!TCommandLineText::CanCarryPaths({FDVDFolder}, refusal)) {
        FPrompt.message(kErrorCaption, refusal, TMessageIcon::Error);
        return false;
    }
    // The page is emptied and redrawn before the loading panel appears, so no titles of the
    // previous folder show during the read.
    ClearTitles();
    Q_EMIT changed();
    SetReading(true);
    // If the reader cannot start, reading is switched back off and `readFinished` is not emitted.
    if (FReader->Start(FDVDFolder, FMPlayerPath))
        return true;
    SetReading(false);
    AddToLog(TAppLog::MainChannel, FReader->errorString());
    FPrompt.message(kErrorCaption, FReader->errorString(), TMessageIcon::Error);
    return false;
}

bool TDVDRipperTab::OpenDVDBtnClick(const QString& chosenFolder) {
    // An empty choice or a running read leaves the current folder untouched.
    if (chosenFolder.isEmpty() || FReading)
        return false;
    FDVDFolder = chosenFolder;
    return ReadDVDBtnClick();
}

void TDVDRipperTab::DVDFolderBrowsed(const QString& chosenFolder) {
    if (FReading)
        return;
    FDVDFolder = chosenFolder;
    // The folder is only taken, not read; the listed titles belonged to the old folder, so they
    // go.
    ClearTitles();
    Q_EMIT changed();
}

void TDVDRipperTab::StopReading() {
    FReader->Stop();
}

// The chapter selectors go with the titles: they list the chapters of a title no longer there.
void TDVDRipperTab::ClearTitles() {
    FTitles.clear();
    // FCurrentTitle points into FTitles and would dangle once the titles are cleared.
    FCurrentTitle = nullptr;
    for (TDVDSelector* selector : {&FTitlesList, &FDVDAudioTracksList, &FDVDSubtitleTracksList,
                                   &FStartChapterList, &FEndChapterList})
        selector->Clear();
    // The output name is derived from the selection that was just emptied.
    FOutputFileName.clear();
}

void TDVDRipperTab::SetReading(bool reading) {
    FReading = reading;
    Q_EMIT readingChanged(reading);
}

void TDVDRipperTab::ReaderProgress(const QString& text) {
    FLoadingText = text;
    Q_EMIT loadingTextChanged(text);
}

void TDVDRipperTab::ReaderFinished() {
    // The tab takes ownership of the titles here.
    FTitles = FReader->TakeTitles();
    for (const QString& problem : FReader->problems())
        AddToLog(TAppLog::MainChannel, problem);
    SetReading(false);
    ListTitles();
    Q_EMIT changed();
    // A read the user stopped and that found nothing is not reported as an error.
    if (FTitles.empty() && !FReader->WasStopped())
        FPrompt.message(kErrorCaption,
                        QStringLiteral("No DVD titles found in \"%1\".").arg(FDVDFolder),
                        TMessageIcon::Error);
    // Emitted after listing, so listeners already see the titles and the first selection.
    Q_EMIT readFinished();
}

void TDVDRipperTab::ListTitles() {
    if (FTitles.empty())
        return;
    // A title of "5213.500" seconds is listed as "Title 1, Duration: 01:26:53.500".
    for (std::size_t index = 0; index < FTitles.size(); ++index)
        FTitlesList.Items << QStringLiteral("Title %1, Duration: %2")
                                 .arg(index + 1)
                                 .arg(FTitles[index]->DurationFormatedStr());
    // Selecting the first title fills the stream and chapter selectors and the output name.
    TitlesListChange(0);
}

void TDVDRipperTab::TitlesListChange(int index) {
    // Out-of-range indexes, -1 included, are ignored, so FCurrentTitle always stays one of
    // FTitles.
    if (index < 0 || index >= static_cast<int>(FTitles.size()))
        return;
    FTitlesList.ItemIndex = index;
    FCurrentTitle = FTitles[index].get();
    FDVDAudioTracksList.Clear();
    for (const TAudioStream& stream : FCurrentTitle->AudioStreams)
        FDVDAudioTracksList.Items << stream.ID + QStringLiteral(", ") + stream.Name;
    // The first stream is chosen when there is one; otherwise nothing is selected.
    FDVDAudioTracksList.ItemIndex = FDVDAudioTracksList.Items.isEmpty() ? -1 : 0;
    FDVDSubtitleTracksList.Clear();
    for (const TSubtitleStream& stream : FCurrentTitle->SubtitleStreams)
        FDVDSubtitleTracksList.Items << stream.ID + QStringLiteral(", ") + stream.Name;
    FDVDSubtitleTracksList.ItemIndex = FDVDSubtitleTracksList.Items.isEmpty() ? -1 : 0;
    FStartChapterList.Clear();
    for (int chapter = 0; chapter < FCurrentTitle->Chapters.size(); ++chapter)
        FStartChapterList.Items
            << QStringLiteral("%1, %2").arg(chapter + 1).arg(FCurrentTitle->Chapters.at(chapter));
    // Both chapter selectors list the same chapters. The default range runs from the first chapter
    // to the last, covering the whole title; with no chapters, both indexes are -1.
    FEndChapterList.Items = FStartChapterList.Items;
    FStartChapterList.ItemIndex = FStartChapterList.Items.isEmpty() ? -1 : 0;
    FEndChapterList.ItemIndex = static_cast<int>(FEndChapterList.Items.size()) - 1;
    SetOutputName();
    Q_EMIT changed();
}

void TDVDRipperTab::DVDPreTitleBtnClick() {
    if (FTitlesList.ItemIndex > 0)
        TitlesListChange(FTitlesList.ItemIndex - 1);
}

void TDVDRipperTab::DVDNextTitleBtnClick() {
    // The emptiness check keeps the comparison from running against a size of -1.
    if (!FTitles.empty() && FTitlesList.ItemIndex < static_cast<int>(FTitles.size()) - 1)
        TitlesListChange(FTitlesList.ItemIndex + 1);
}

void TDVDRipperTab::DVDAudioTracksListChange(int index) {
    // IsValidIndex accepts -1, so clearing the selection is allowed.
    if (!FDVDAudioTracksList.IsValidIndex(index))
        return;
    FDVDAudioTracksList.ItemIndex = index;
    Q_EMIT changed();
}

void TDVDRipperTab::DVDSubtitleTracksListChange(int index) {
    if (!FDVDSubtitleTracksList.IsValidIndex(index))
        return;
    FDVDSubtitleTracksList.ItemIndex = index;
    Q_EMIT changed();
}

void TDVDRipperTab::StartChaperListChange(int index) {
    if (!FStartChapterList.IsValidIndex(index))
        return;
    FStartChapterList.ItemIndex = index;
    // Raising the start past the end pulls the end along, keeping start <= end: start 5 with end 3
    // sets end to 5.
    if (FEndChapterList.ItemIndex < FStartChapterList.ItemIndex)
        FEndChapterList.ItemIndex = FStartChapterList.ItemIndex;
    SetOutputName();
    Q_EMIT changed();
}

void TDVDRipperTab::EndChapterListChange(int index) {
    if (!FEndChapterList.IsValidIndex(index))
        return;
    FEndChapterList.ItemIndex = index;
    // Lowering the end below the start pulls the start down, keeping start <= end.
    if (FEndChapterList.ItemIndex < FStartChapterList.ItemIndex)
        FStartChapterList.ItemIndex = FEndChapterList.ItemIndex;
    SetOutputName();
    Q_EMIT changed();
}

void TDVDRipperTab::DisableAudioBtnClick(bool checked) {
    FDisableAudio = checked;
    // Disabling only greys out the track list; its selection is kept for when audio is enabled
    // again.
    FDVDAudioTracksList.Enabled = !checked;
    Q_EMIT changed();
}

void TDVDRipperTab::DisableSubBtnClick(bool checked) {
    FDisableSubtitle = checked;
    FDVDSubtitleTracksList.Enabled = !checked;
    Q_EMIT changed();
}

const TAudioStream* TDVDRipperTab::SelectedAudioStream() const {
    const int index = FDVDAudioTracksList.ItemIndex;
    // Bounds are checked against the current title's own streams, so index -1 or no title gives
    // null.
    if (!FCurrentTitle || index < 0 || index >= FCurrentTitle->AudioStreams.size())
        return nullptr;
    return &FCurrentTitle->AudioStreams.at(index);
}

const TSubtitleStream* TDVDRipperTab::SelectedSubtitleStream() const {
    const int index = FDVDSubtitleTracksList.ItemIndex;
    if (!FCurrentTitle || index < 0 || index >= FCurrentTitle->SubtitleStreams.size())
        return nullptr;
    return &FCurrentTitle->SubtitleStreams.at(index);
}

void TDVDRipperTab::SetOutputName() {
    // The name is rebuilt from the folder field, replacing any name the user typed.
    FOutputFileName = DefaultOutputName(FDVDFolder, FTitlesList.ItemIndex,
                                        FStartChapterList.ItemIndex, FEndChapterList.ItemIndex);
}

} // namespace brivantor
