#pragma once

#include <QString>

namespace brivantor {

// Frame width and height of the first video stream of a file as decimal text, read with
// MediaInfo. A missing file, or MediaInfo not loaded, gives an empty text; a file without a usable
// video stream gives "600" for the width and "292" for the height.
QString GetWidth(const QString& fileName);
QString GetHeight(const QString& fileName);

} // namespace brivantor
