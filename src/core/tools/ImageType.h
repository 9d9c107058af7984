#pragma once

#include <QString>

namespace brivantor {

// The real format of an image file, told by its first bytes whatever its name says: ".jpg",
// ".gif", ".png", ".bmp", ".tiff" (little-endian only), or empty for anything else, a file
// shorter than five bytes or a missing file.
class TImageType {
public:
    explicit TImageType(const QString& ImagePath);
    QString ImageType() const { return FType; }

    static QString Detect(const QByteArray& head);

private:
    QString FType;
};

} // namespace brivantor
