#pragma once

#include <QString>

namespace brivantor {

// Facts about the machine written to the log at start-up and used for defaults.
class TSystemInfo {
public:
    static QString operatingSystemName();
    static QString processorName();
    static int logicalProcessorCount();
};

} // namespace brivantor
