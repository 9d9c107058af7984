#pragma once

#include "dvd/DVDSelector.h"
#include "dvd/DVDTitle.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace brivantor {

class TDVDReader;
class TUserPrompt;

// The state of the DVD tab's "DVD" page without its widgets: the disc folder, the titles read
// from it (`FTitles`, owned) and the selected one (`FCurrentTitle`, always one of `FTitles` or
// none), the title, audio, subtitle and chapter selectors, the two Disable switches and the
// output name, with the rules that tie them together. Reading runs through `TDVDReader`;
// while it runs, `Reading()` is true and the page shows the loading text.
//
// Every change is announced by `changed`; a window redraws the selectors from here and forwards
// the user's choices to the handlers.
class TDVDRipperTab : public QObject {
    Q_OBJECT
public:
    TDVDRipperTab(TUserPrompt& prompt, const QString& MPlayerPath, QObject* parent = nullptr);
    ~TDVDRipperTab() override;

    // "Disc Folder:" and "Output File:" as typed.
    QString DVDFolder() const { return FDVDFolder; }
    void SetDVDFolder(const QString& folder) { FDVDFolder = folder; }
    QString OutputFileName() const { return FOutputFileName; }
    void SetOutputFileName(const QString& name) { FOutputFileName = name; }

    const TDVDSelector& TitlesList() const { return FTitlesList; }
    const TDVDSelector& DVDAudioTracksList() const { return FDVDAudioTracksList; }
    const TDVDSelector& DVDSubtitleTracksList() const { return FDVDSubtitleTracksList; }
    const TDVDSelector& StartChapterList() const { return FStartChapterList; }
    const TDVDSelector& EndChapterList() const { return FEndChapterList; }
    bool DisableAudio() const { return FDisableAudio; }
    bool DisableSubtitle() const { return FDisableSubtitle; }
    const std::vector<std::unique_ptr<TTitle>>& Titles() const { return FTitles; }
    const TTitle* CurrentTitle() const { return FCurrentTitle; }

    bool Reading() const { return FReading; }
    QString LoadingText() const { return FLoadingText; }

    // "Read": checks the folder, empties the page and starts reading it; returns at once. False
    // when the folder was refused (the user was told), a read runs already, or MPlayer could
    // not be started (the user was told); then `readFinished` does not follow.
    bool ReadDVDBtnClick();
    // "Open DVD" after its folder dialog: the chosen folder is read.
    bool OpenDVDBtnClick(const QString& chosenFolder);
    // The folder field's own browse button: the folder is taken and the page emptied.
    void DVDFolderBrowsed(const QString& chosenFolder);
    // Ends a read; the titles described until then are listed.
    void StopReading();

    void TitlesListChange(int index);
    void DVDPreTitleBtnClick();
    void DVDNextTitleBtnClick();
    void DVDAudioTracksListChange(int index);
    void DVDSubtitleTracksListChange(int index);
    void StartChaperListChange(int index);
    void EndChapterListChange(int index);
    void DisableAudioBtnClick(bool checked);
    void DisableSubBtnClick(bool checked);

    // The chosen audio and subtitle streams of the current title; null when there is none.
    const TAudioStream* SelectedAudioStream() const;
    const TSubtitleStream* SelectedSubtitleStream() const;

    // The default output name: the disc folder's name without extension, the title and the
    // chapter range as the selectors show them ("FILM_title2_chapters1-4").
    static QString DefaultOutputName(const QString& DVDFolder, int titleIndex, int startIndex,
                                     int endIndex);

Q_SIGNALS:
    void changed();
    // Reading began (true) or ended (false): the window shows or hides the loading panel and
    // disables or enables itself.
    void readingChanged(bool reading);
    void loadingTextChanged(const QString& text);
    // A read ended and its titles are listed.
    void readFinished();

private:
    void ClearTitles();
    void ReaderProgress(const QString& text);
    void ReaderFinished();
    void ListTitles();
    void SetOutputName();
    void SetReading(bool reading);

    TUserPrompt& FPrompt;
    QString FMPlayerPath;
    TDVDReader* FReader;
    QString FDVDFolder;
    QString FOutputFileName;
    std::vector<std::unique_ptr<TTitle>> FTitles;
    const TTitle* FCurrentTitle = nullptr;
    TDVDSelector FTitlesList;
    TDVDSelector FDVDAudioTracksList;
    TDVDSelector FDVDSubtitleTracksList;
    TDVDSelector FStartChapterList;
    TDVDSelector FEndChapterList;
    bool FDisableAudio = false;
    bool FDisableSubtitle = false;
    bool FReading = false;
    QString FLoadingText;
};

} // namespace brivantor
