#pragma once

#include <QWidget>

namespace brivantor {

class TAppCore;
class TUserPrompt;
struct TMainMenus;

// The converter tab's source list with its buttons and per-file track selectors.
class TSourcePanel : public QWidget {
    Q_OBJECT
public:
    TSourcePanel(TAppCore& core, TUserPrompt& prompt, QWidget* parent = nullptr);

    void populateMenus(const TMainMenus& menus);
    // Adds the sources named in a list file given on the program's command line.
    void AddListFile(const QString& listFile);

private:
    TAppCore& FCore;
    TUserPrompt& FPrompt;
};

} // namespace brivantor
