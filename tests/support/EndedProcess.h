#pragma once

#include <QtGlobal>

namespace brivantor::test {

// The id of a process that ran and has ended: no process holds it now.
qint64 endedProcessId();

} // namespace brivantor::test
