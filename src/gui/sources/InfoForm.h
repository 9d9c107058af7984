#pragma once

#include "sources/MediaInfoReport.h"

#include <QDialog>

class QTreeWidget;

namespace brivantor {

class TUserPrompt;

// "Properties": MediaInfo's report of one source as a two-column table ("Field", "Value"), which
// "Save" writes to a text file exactly as MediaInfo gave it.
class TInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(TUserPrompt& prompt, QWidget* parent = nullptr);

    // Fills the window from the report of the file at `path`; empty when there is none.
    void FillFileInfo(const QString& path);
    // The raw report lines.
    const QStringList& InfoList() const { return FReport.lines(); }
    const TMediaInfoReport& report() const { return FReport; }
    QTreeWidget* infos() const { return FInfos; }

    // Writes the report to `path`; a failure is told to the user.
    bool SaveReport(const QString& path);

Q_SIGNALS:
    // The window was closed and emptied.
    void closedForm();

protected:
    void done(int result) override;

private:
    void SaveBtnClick();
    void FormClose();

    TUserPrompt& FPrompt;
    TMediaInfoReport FReport;
    QTreeWidget* FInfos = nullptr;
};

} // namespace brivantor
