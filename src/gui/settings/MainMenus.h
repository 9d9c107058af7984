#pragma once

class QMenu;

namespace brivantor {

// The main menu's drop-downs, handed to the panels so each adds its own entries.
struct TMainMenus {
    QMenu* file = nullptr;
    QMenu* edit = nullptr;
    QMenu* tools = nullptr;
    QMenu* help = nullptr;
};

} // namespace brivantor
