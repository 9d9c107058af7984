/*
 * Locates, reads and descrambles the branding file, then reads its SYSTEM section into the title
 * and the global values. Load reads each line as Latin-1, strips the line ends, restores plain
 * text with DescrambleLine and stops at the first damaged line. ParsePlainLines then reads the
 * plain lines as INI text. ScrambleLine is the inverse of DescrambleLine for Latin-1 text.
 */
#include "app/Branding.h"

#include "app/BrandingKey.h"
#include "app/IniText.h"

#include <QFile>

namespace brivantor {

QString TBranding::BrandingFilePath(const QString& programFolder) {
    QString folder = programFolder;
    // A separator is added only when missing, so C:/app and C:/app/ give the same path.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QLatin1String(FileName);
}

std::optional<QString> TBranding::DescrambleLine(const QString& line) {
    // Each pair of hex digits becomes one character; an odd trailing digit is ignored, and an
    // empty line gives empty text.
    const qsizetype pairCount = line.size() / 2;
    QString plain;
    plain.reserve(pairCount);
    // The key position restarts on every line, so each line descrambles on its own.
    std::size_t keyPosition = 0;
    for (qsizetype k = 0; k < pairCount; ++k) {
        bool ok = false;
        const uint value = line.mid(2 * k, 2).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        plain += QChar(static_cast<char16_t>(value ^ kBrandingKey[keyPosition]));
        keyPosition = (keyPosition + 1) % kBrandingKey.size();
    }
    return plain;
}

QString TBranding::ScrambleLine(const QString& line) {
    // Characters outside Latin-1 do not survive toLatin1. Each remaining byte becomes two
    // upper-case hex digits, so three characters give six.
    const QByteArray latin = line.toLatin1();
    QString scrambled;
    std::size_t keyPosition = 0;
    for (const char character : latin) {
        const uint value = static_cast<unsigned char>(character) ^ kBrandingKey[keyPosition];
        scrambled += QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
        keyPosition = (keyPosition + 1) % kBrandingKey.size();
    }
    return scrambled;
}

bool TBranding::Load(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        FErrorText = QStringLiteral("Cannot read the branding file %1: %2")
                         .arg(filePath, file.errorString());
        return false;
    }
    QStringList plainLines;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        QString line = QString::fromLatin1(file.readLine());
        // Line-end characters of either kind are chopped, however many there are, before
        // descrambling.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const std::optional<QString> plain = DescrambleLine(line);
        if (!plain) {
            FErrorText =
                QStringLiteral("The branding file %1 is damaged: line %2 holds a pair that "
                               "is not hexadecimal.")
                    .arg(filePath)
                    .arg(lineNumber);
            return false;
        }
        plainLines << *plain;
    }
    // An empty file gives no lines and still loads. Section and key lookups ignore case, so a
    // [system] header also supplies the values.
    return ParsePlainLines(plainLines);
}

bool TBranding::ParsePlainLines(const QStringList& plainLines) {
    TIniText ini;
    ini.parse(plainLines);
    const QString section = QStringLiteral("SYSTEM");
    auto value = [&](const char* key) { return ini.value(section, QLatin1String(key)); };
    FName = value("Name");
    FGlobalVars.Version = value("Version");
    FGlobalVars.CopyRight = value("Copyright");
    FGlobalVars.SkinName = value("Skin");
    FGlobalVars.HelpContectLink = value("HelpContectLink");
    FGlobalVars.HelpHowTosTutorialVideosLink = value("HelpHowTosTutorialVideosLink");
    FGlobalVars.HelpHomePageLink = value("HelpHomePageLink");
    FGlobalVars.HelpMoreFreeToolsLink = value("HelpMoreFreeToolsLink");
    FGlobalVars.HelpCheckForUpdatesLink = value("HelpCheckForUpdatesLink");
    FGlobalVars.HelpSupportLink = value("HelpSupportLink");
    // ParsePlainLines always reports success; only Load's read and hex checks can fail.
    return true;
}

} // namespace brivantor
