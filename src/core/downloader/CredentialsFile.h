#pragma once

#include "downloader/LinkType.h"

#include <QString>

namespace brivantor {

// Hands credentials to the download tool without putting them on a command line: a config file
// readable by its owner only (0600) in the temporary folder, holding "--username" and
// "--password", passed with "--config-locations". The file goes when this object goes, so it
// lives exactly as long as the queries or downloads that read it. Its name carries the process
// id, so a start after a crash or a kill removes the files whose writer is gone
// (`TPrivateFolder::RemoveOrphans`).
class TCredentialsFile {
public:
    TCredentialsFile() = default;
    ~TCredentialsFile();
    TCredentialsFile(const TCredentialsFile&) = delete;
    TCredentialsFile& operator=(const TCredentialsFile&) = delete;

    // Writes the file for `pass` when both its fields are set; otherwise does nothing and the
    // path stays empty. False, with `errorText`, when the file cannot be written, or when
    // `tempFolder` is no longer this user's private folder (`TPrivateFolder::Verify`).
    bool Write(const QString& tempFolder, const TUserPass& pass, QString& errorText);
    // Deletes the file now.
    void Remove();
    QString path() const { return FPath; }
    // The query fragment naming the file, empty without one.
    QString Fragment() const;

    // A value quoted for the tool's config reader (shell words).
    static QString ShellQuoted(const QString& value);

    static constexpr const char* FileKind = "credentials";
    static constexpr const char* FileSuffix = ".conf";

private:
    QString FPath;
};

} // namespace brivantor
