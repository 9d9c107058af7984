/*
 * Tells an image's type from the first bytes of the file. The first signature that matches wins.
 */
#include "tools/ImageType.h"

#include <QFile>

namespace brivantor {

TImageType::TImageType(const QString& ImagePath) {
    QFile file(ImagePath);
    if (file.open(QIODevice::ReadOnly))
        FType = Detect(file.read(5));
}

QString TImageType::Detect(const QByteArray& head) {
    // At least five bytes are required, though the longest signature has four.
    if (head.size() <= 4)
        return {};
    struct TSignature {
        const char* type;
        QByteArray bytes;
    };
    static const TSignature signatures[] = {
        {".jpg", QByteArray("\xFF\xD8\xFF", 3)}, {".gif", QByteArray("GIF", 3)},
        {".png", QByteArray("\x89PNG", 4)},      {".bmp", QByteArray("BM", 2)},
        {".tiff", QByteArray("II*", 3)},
    };
    for (const TSignature& signature : signatures) {
        if (head.startsWith(signature.bytes))
            return QString::fromLatin1(signature.type);
    }
    return {};
}

} // namespace brivantor
