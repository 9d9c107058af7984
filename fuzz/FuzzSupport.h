#pragma once

// What the libFuzzer harnesses share: a Qt application for the core's objects, a scratch folder
// for the files a harness writes, and the check that turns a broken property into a crash that
// libFuzzer keeps as an artefact.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace brivantor::fuzz {

// Prints the property and the details, then aborts.
[[noreturn]] void fail(const char* property, const QString& details);

inline void require(bool holds, const char* property) {
    if (!holds)
        fail(property, QString());
}

// `details` is a text, or a function making it: a harness checks millions of times and describes
// only what failed.
template <typename Details> void require(bool holds, const char* property, Details&& details) {
    if (holds)
        return;
    if constexpr (std::is_invocable_v<Details>)
        fail(property, details());
    else
        fail(property, details);
}

// The list as one text with every item in brackets, for failure details.
QString describe(const QStringList& items);

// A folder of this process, removed when it ends; each harness rewrites its own file names in it.
const QString& scratchFolder();
// Writes `bytes` to `name` in the scratch folder and returns the path.
QString writeScratchFile(const QString& name, const QByteArray& bytes);

// The lines of a captured console output as the probe receives them: cut at "\n", a "\r"
// before it dropped, decoded as UTF-8.
QStringList consoleLines(const QByteArray& output);

// Empties the log pages the core writes to, so a long run does not keep every message.
void forgetLog();

QByteArray bytesOf(const std::uint8_t* data, std::size_t size);

} // namespace brivantor::fuzz
