// Profile files (*.pdo): load -> save -> load gives an equal profile, and the profile written
// from that is the same file again.
//
// Input: a profile file as it may lie on disk.
#include "FuzzSupport.h"
#include "settings/Profile.h"
#include "settings/SettingsFile.h"

#include <QFile>

using namespace brivantor;
using brivantor::fuzz::require;

namespace {

// Lists every field of the profile, with the free-text ones in square brackets so that an empty
// value or one with blanks at its ends can be seen when a failure is printed.
QString describe(const TProfile& profile) {
    return QStringLiteral("VCodec=%1 VBitrate=[%2] VideoSize=[%3] Width=[%4] Height=[%5] FPS=[%6] "
                          "VAR=%7 ACodec=%8 ABitrate=[%9]")
               .arg(profile.VCodec)
               .arg(profile.VBitrate, profile.VideoSize, profile.Width, profile.Height, profile.FPS)
               .arg(profile.VAR)
               .arg(profile.ACodec)
               .arg(profile.ABitrate) +
           QStringLiteral(" ASR=%1 AChan=%2 Encoder=%3 Container=%4 CustomAudio=[%5] "
                          "CustomVideo=[%6]")
               .arg(profile.ASR)
               .arg(profile.AChan)
               .arg(profile.Encoder)
               .arg(profile.Container)
               .arg(profile.CustomAudio, profile.CustomVideo);
}

// Loads a profile from the settings file at `path`; the file object lives only for this read.
TProfile readProfile(const QString& path) {
    TProfile profile;
    profile.Read(TSettingsFile(path));
    return profile;
}

QByteArray saveProfile(const TProfile& profile, const QString& path) {
    // The old copy is removed first, so the bytes read back come only from what this profile
    // writes and not from a file an earlier input left behind.
    QFile::remove(path);
    TSettingsFile file(path);
    profile.Write(file);
    // A failed save ends the run with the settings file's own error text.
    require(file.save(), "a profile can be saved", [&] { return file.errorText(); });
    QFile saved(path);
    saved.open(QIODevice::ReadOnly);
    return saved.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The fuzzer's bytes go to disk unchanged, so the profile is read the way a file on disk would
    // be.
    const QString source =
        fuzz::writeScratchFile(QStringLiteral("[User] fuzzed.pdo"), fuzz::bytesOf(data, size));
    const TProfile loaded = readProfile(source);
    const QString copy = fuzz::scratchFolder() + QStringLiteral("/[User] copy.pdo");
    const QByteArray saved = saveProfile(loaded, copy);
    const TProfile again = readProfile(copy);
    // First round trip: the profile read back from the saved copy must equal the one loaded from
    // the fuzzed file, field by field.
    require(again == loaded, "a profile survives a save", [&] {
        return describe(loaded) + QStringLiteral("\n--- after the save:\n") + describe(again);
    });
    // Second round trip: writing the re-read profile must give byte for byte the file the first
    // save wrote, so a save reaches a fixed point after one load.
    require(saveProfile(again, copy) == saved, "saving a loaded profile again gives the same file",
            [&] { return QString::fromUtf8(saved); });
    return 0;
}
