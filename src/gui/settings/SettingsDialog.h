#pragma once

#include <QDialog>

namespace brivantor {

// A window the conversion panel opens for its settings. However it is closed, `closing` stores
// what the window edits and `closed` tells the panel; a window whose `closing` refuses stays open.
class TSettingsDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    void done(int result) override;

Q_SIGNALS:
    void closed();

protected:
    // False keeps the window open.
    virtual bool closing() = 0;
};

} // namespace brivantor
