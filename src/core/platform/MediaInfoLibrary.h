#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

// The kinds of stream MediaInfo reports on.
enum class TMediaInfoStream {
    General = 0,
    Video = 1,
    Audio = 2,
    Text = 3,
    Other = 4,
    Image = 5,
    Menu = 6
};

// The MediaInfo library, loaded once at start-up through its C interface. The entry points are
// resolved by name; one that is missing stays null and the calls that need it give empty results.
class TMediaInfoLibrary {
public:
    // Loads the library: first `programFolder`/libmediainfo.so.0, then the system's.
    bool load(const QString& programFolder);
    bool isLoaded() const { return FHandle != nullptr; }
    QString libraryPath() const { return FLibraryPath; }
    QString errorText() const { return FErrorText; }

    static TMediaInfoLibrary& instance();

    // One value of one stream of a file, e.g. (Video, 0, "Width"); empty when not known.
    QString get(const QString& filePath, TMediaInfoStream stream, int streamNumber,
                const QString& parameter) const;
    // One value of every stream of a kind, in stream order, from one opening of the file.
    QStringList getEach(const QString& filePath, TMediaInfoStream stream,
                        const QString& parameter) const;
    // Number of streams of a kind in a file.
    int streamCount(const QString& filePath, TMediaInfoStream stream) const;
    // The whole text report of a file.
    QString inform(const QString& filePath) const;

private:
    struct TEntryPoints {
        void* (*New)() = nullptr;
        void (*Delete)(void*) = nullptr;
        size_t (*Open)(void*, const wchar_t*) = nullptr;
        void (*Close)(void*) = nullptr;
        const wchar_t* (*Inform)(void*, size_t) = nullptr;
        const wchar_t* (*GetI)(void*, int, size_t, size_t, int) = nullptr;
        const wchar_t* (*Get)(void*, int, size_t, const wchar_t*, int, int) = nullptr;
        const wchar_t* (*Option)(void*, const wchar_t*, const wchar_t*) = nullptr;
        size_t (*State_Get)(void*) = nullptr;
        size_t (*Count_Get)(void*, int, size_t) = nullptr;
    };
    class THandle;

    void resolveEntryPoints();

    void* FHandle = nullptr;
    QString FLibraryPath;
    QString FErrorText;
    TEntryPoints FEntry;
};

} // namespace brivantor
