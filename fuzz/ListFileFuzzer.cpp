// List files: the converter's source lists and the renaming tools' lists. Paths written in any
// form a list file comes in (UTF-8 with or without a byte-order mark, "\n" or "\r\n", a last line
// break or none) read back exactly, through the source list's reader and through the renaming
// tools' reader; and whatever a file holds, the readers give no empty path and no line break.
//
// Input: the paths, one a line; the form comes from its last byte. Also read as a file as it
// stands.
#include "FuzzSupport.h"
#include "renametool/ListFile.h"
#include "sources/SourceAdder.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace brivantor;
using brivantor::fuzz::describe;
using brivantor::fuzz::require;

namespace {

struct TForm {
    bool byteOrderMark;
    bool carriageReturns;
    bool lastLineBreak;
};

// Paths a list can hold: not empty, no line break and no NUL. A path beginning with the
// byte-order mark's character could not be told from a marked file.
QStringList pathsOf(const std::string& bytes) {
    QStringList paths;
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (QString path : text.split(QLatin1Char('\n'))) {
        path.remove(QLatin1Char('\r')).remove(QChar());
        while (path.startsWith(QChar(0xFEFF)))
            path.remove(0, 1);
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

QByteArray listText(const QStringList& paths, const TForm& form) {
    QByteArray text = form.byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const QByteArray lineEnd = form.carriageReturns ? "\r\n" : "\n";
    for (qsizetype i = 0; i < paths.size(); ++i) {
        text += paths[i].toUtf8();
        if (i + 1 < paths.size() || form.lastLineBreak)
            text += lineEnd;
    }
    return text;
}

QStringList fromStd(const std::vector<std::filesystem::path>& paths) {
    QStringList result;
    for (const std::filesystem::path& path : paths)
        result << QString::fromStdString(path.string());
    return result;
}

void checkWrittenPaths(const QStringList& paths, const TForm& form) {
    const QString file = fuzz::writeScratchFile(QStringLiteral("list.txt"), listText(paths, form));
    const QStringList sources = TSourceAdder::ReadListFile(file);
    require(sources == paths, "the source list reads back the paths written",
            [&] { return describe(paths) + QStringLiteral("\n--- read:\n") + describe(sources); });
    if (paths.isEmpty())
        return;
    TListFile list;
    const bool loaded = list.Load(file.toStdString(), static_cast<std::size_t>(paths.size()));
    require(loaded, "the renaming tools read the paths written",
            [&] { return QString::fromStdString(list.errorText()); });
    require(fromStd(list.paths()) == paths, "the renaming tools read back the paths written", [&] {
        return describe(paths) + QStringLiteral("\n--- read:\n") + describe(fromStd(list.paths()));
    });
}

void checkFileAsItStands(const QByteArray& bytes) {
    const QString file = fuzz::writeScratchFile(QStringLiteral("list.txt"), bytes);
    const QStringList sources = TSourceAdder::ReadListFile(file);
    for (const QString& path : sources)
        require(!path.isEmpty() && !path.contains(QLatin1Char('\n')),
                "a listed source is a non-empty path without a line break",
                [&] { return describe(sources); });
    // The two counts a list ended with a line break or without one holds.
    TListFile list;
    const auto breaks = static_cast<std::size_t>(bytes.count('\n'));
    if (!list.Load(file.toStdString(), breaks) && !list.Load(file.toStdString(), breaks + 1))
        return;
    for (const std::filesystem::path& path : list.paths()) {
        const std::string text = path.string();
        require(!text.empty() && text.find('\n') == std::string::npos &&
                    text.find('\0') == std::string::npos,
                "a renaming path is non-empty, without a line break or NUL",
                [&] { return describe(fromStd(list.paths())); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const TForm form{provider.ConsumeBool(), provider.ConsumeBool(), provider.ConsumeBool()};
    const std::string rest = provider.ConsumeRemainingBytesAsString();
    checkWrittenPaths(pathsOf(rest), form);
    checkFileAsItStands(fuzz::bytesOf(data, size));
    return 0;
}
