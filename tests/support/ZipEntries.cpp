/*
 * Reads every entry of a zip archive with libzip into memory: its name, its compression method and
 * its uncompressed bytes. Entries whose stat fails are left out. The archive is opened read-only
 * and discarded at the end.
 */
#include "ZipEntries.h"

#include <QFile>
#include <zip.h>

namespace brivantor::test {

QList<TZipEntry> readZipEntries(const QString& path) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return {};
    QList<TZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) < 0)
            continue;
        TZipEntry entry{QString::fromUtf8(stat.name), stat.comp_method, {}};
        // The buffer gets the uncompressed size. If the entry cannot be opened, the entry is still
        // listed and its data stays that many zero bytes.
        entry.data.resize(static_cast<qsizetype>(stat.size));
        if (zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0)) {
            zip_fread(file, entry.data.data(), stat.size);
            zip_fclose(file);
        }
        entries << entry;
    }
    // zip_discard closes the archive without writing anything back to it.
    zip_discard(archive);
    return entries;
}

} // namespace brivantor::test
