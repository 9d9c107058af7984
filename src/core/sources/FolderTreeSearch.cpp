#include "sources/FolderTreeSearch.h"

#include "sources/SourceExtensions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <dirent.h>

namespace brivantor {

namespace {

// Permission bits and access(2) may allow what listing then refuses (root without its override
// capabilities, a security module, a file system that says no), and a refused listing reads as
// an empty folder: only opening the folder tells.
bool canList(const QString& folder) {
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (listing == nullptr)
        return false;
    ::closedir(listing);
    return true;
}

} // namespace

bool TFolderTreeSearch::Run(const QString& root) {
    QStringList pending{root};
    QSet<QString> visited;
    while (!pending.isEmpty()) {
        if (!FHandlers.keepGoing())
            return false;
        const QString folder = pending.takeLast();
        const QFileInfo folderInfo(folder);
        const QString canonical = folderInfo.canonicalFilePath();
        if (canonical.isEmpty() || visited.contains(canonical)) {
            if (canonical.isEmpty())
                FHandlers.unreadable(folder);
            continue;
        }
        visited.insert(canonical);
        if (!folderInfo.isDir() || !folderInfo.isExecutable() || !canList(folder)) {
            FHandlers.unreadable(folder);
            continue;
        }
        const QDir dir(folder);
        const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
        const QFileInfoList files =
            dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, order);
        for (const QFileInfo& file : files) {
            if (!FHandlers.keepGoing())
                return false;
            if (TSourceExtensions::matches(file.fileName()))
                FHandlers.found(file.absoluteFilePath());
        }
        const QFileInfoList folders =
            dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, order);
        // Last pushed is searched first, so the subfolders go on the stack in reverse.
        for (auto it = folders.crbegin(); it != folders.crend(); ++it)
            pending.append(it->absoluteFilePath());
    }
    return true;
}

} // namespace brivantor
