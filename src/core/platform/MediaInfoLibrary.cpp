/*
 * Loads the MediaInfo shared library at run time with dlopen and reaches its C functions through
 * pointers looked up by name. `load` must succeed first; until then every entry point is null and
 * each query returns empty or zero. Each query opens the file again through a THandle, which
 * creates an instance, opens the path, and closes and deletes the instance when the query returns,
 * so no file stays open between calls. Strings cross the interface as wide characters in both
 * directions.
 */
#include "platform/MediaInfoLibrary.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <string>

namespace brivantor {

namespace {

constexpr const char* kLibraryName = "libmediainfo.so.0";

std::wstring wide(const QString& text) {
    return text.toStdWString();
}

QString fromWide(const wchar_t* text) {
    return text ? QString::fromWCharArray(text) : QString();
}

// A name the library lacks leaves the target null, which each query method checks before calling
// it.
template <typename T> void resolve(void* handle, const char* name, T& target) {
    target = reinterpret_cast<T>(dlsym(handle, name));
}

} // namespace

// One opened file, closed and freed when it goes out of scope.
class TMediaInfoLibrary::THandle {
public:
    THandle(const TEntryPoints& entry, const QString& filePath) : FEntry(entry) {
        if (!FEntry.New || !FEntry.Open)
            return;
        FInstance = FEntry.New();
        // Open gives nonzero on success; after a failed open the instance is still kept so the
        // destructor frees it, while get() returns null.
        FOpened = FInstance && FEntry.Open(FInstance, wide(filePath).c_str()) != 0;
    }
    ~THandle() {
        if (FInstance && FEntry.Close)
            FEntry.Close(FInstance);
        if (FInstance && FEntry.Delete)
            FEntry.Delete(FInstance);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    void* get() const { return FOpened ? FInstance : nullptr; }

private:
    const TEntryPoints& FEntry;
    void* FInstance = nullptr;
    bool FOpened = false;
};

TMediaInfoLibrary& TMediaInfoLibrary::instance() {
    static TMediaInfoLibrary library;
    return library;
}

bool TMediaInfoLibrary::load(const QString& programFolder) {
    // A call after a successful load keeps the first library and its path.
    if (FHandle)
        return true;
    const QString besideProgram = QDir(programFolder).filePath(QLatin1String(kLibraryName));
    for (const QString& candidate : {besideProgram, QString::fromLatin1(kLibraryName)}) {
        // The copy beside the program is tried only when that file exists; the bare name lets
        // dlopen search the system's library paths.
        if (candidate == besideProgram && !QFile::exists(candidate))
            continue;
        FHandle = dlopen(candidate.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (FHandle) {
            FLibraryPath = candidate;
            resolveEntryPoints();
            return true;
        }
        // Each failed attempt overwrites the text, so when both fail it holds the error of the
        // system lookup.
        FErrorText = QString::fromLocal8Bit(dlerror());
    }
    return false;
}

void TMediaInfoLibrary::resolveEntryPoints() {
    resolve(FHandle, "MediaInfo_New", FEntry.New);
    resolve(FHandle, "MediaInfo_Delete", FEntry.Delete);
    resolve(FHandle, "MediaInfo_Open", FEntry.Open);
    resolve(FHandle, "MediaInfo_Close", FEntry.Close);
    resolve(FHandle, "MediaInfo_Inform", FEntry.Inform);
    resolve(FHandle, "MediaInfo_GetI", FEntry.GetI);
    resolve(FHandle, "MediaInfo_Get", FEntry.Get);
    resolve(FHandle, "MediaInfo_Option", FEntry.Option);
    resolve(FHandle, "MediaInfo_State_Get", FEntry.State_Get);
    resolve(FHandle, "MediaInfo_Count_Get", FEntry.Count_Get);
}

QString TMediaInfoLibrary::get(const QString& filePath, TMediaInfoStream stream, int streamNumber,
                               const QString& parameter) const {
    if (!FEntry.Get)
        return {};
    THandle handle(FEntry, filePath);
    if (!handle.get())
        return {};
    // Info_Text (1) is the value, Info_Name (0) is where the parameter is searched.
    return fromWide(FEntry.Get(handle.get(), static_cast<int>(stream), streamNumber,
                               wide(parameter).c_str(), 1, 0));
}

QStringList TMediaInfoLibrary::getEach(const QString& filePath, TMediaInfoStream stream,
                                       const QString& parameter) const {
    if (!FEntry.Get || !FEntry.Count_Get)
        return {};
    THandle handle(FEntry, filePath);
    if (!handle.get())
        return {};
    const int kind = static_cast<int>(stream);
    // A stream number of size_t(-1) asks Count_Get for the number of streams of this kind rather
    // than a count within one stream.
    const size_t count = FEntry.Count_Get(handle.get(), kind, static_cast<size_t>(-1));
    QStringList values;
    for (size_t number = 0; number < count; ++number)
        values << fromWide(FEntry.Get(handle.get(), kind, number, wide(parameter).c_str(), 1, 0));
    return values;
}

int TMediaInfoLibrary::streamCount(const QString& filePath, TMediaInfoStream stream) const {
    if (!FEntry.Count_Get)
        return 0;
    THandle handle(FEntry, filePath);
    if (!handle.get())
        return 0;
    return static_cast<int>(
        FEntry.Count_Get(handle.get(), static_cast<int>(stream), static_cast<size_t>(-1)));
}

QString TMediaInfoLibrary::inform(const QString& filePath) const {
    if (!FEntry.Inform)
        return {};
    THandle handle(FEntry, filePath);
    if (!handle.get())
        return {};
    // fromWide copies the report into a QString before the handle's destructor closes and deletes
    // the instance.
    return fromWide(FEntry.Inform(handle.get(), 0));
}

} // namespace brivantor
