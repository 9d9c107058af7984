#pragma once

#include <QIcon>

namespace brivantor {

// The four state images of the progress list, in the order of their indexes: running, waiting,
// finished, stopped.
class TStateImages {
public:
    static QIcon icon(int index);
};

} // namespace brivantor
