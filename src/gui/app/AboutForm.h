/*
 * Declares the About dialog, which shows values from its own copy of the global values and signals
 * when it is closed.
 */
#pragma once

#include "app/GlobalVars.h"

#include <QDialog>

class QLabel;

namespace brivantor {

// The "About" box: title, version, copyright and the home page.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    TAboutForm(const QString& applicationTitle, const TGlobalVars& globalVars,
               QWidget* parent = nullptr);

    QString versionText() const;
    QString copyrightText() const;

Q_SIGNALS:
    void closedBox();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void HomepageBtnClick();
    void OkBtnClick();

    // A copy, so the text stays valid however long the caller's values live.
    TGlobalVars FGlobalVars;
    QLabel* FVersionLabel = nullptr;
    QLabel* FCopyrightLabel = nullptr;
};

} // namespace brivantor
