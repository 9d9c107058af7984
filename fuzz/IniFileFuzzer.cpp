// INI files: a parsed text written out parses to the same sections, keys and values (and the
// written text is a fixed point); a value written through a settings file reads back unchanged
// after a save, and so do integers and booleans.
//
// Input: an INI file as it may lie on disk; a value to write comes from its last bytes.
#include "FuzzSupport.h"
#include "app/IniText.h"
#include "settings/SettingsFile.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace brivantor;
using brivantor::fuzz::describe;
using brivantor::fuzz::require;

namespace {

// Every section with its keys and values, in the order the text holds them.
QStringList contentOf(const TIniText& text) {
    QStringList content;
    for (const QString& section : text.sections()) {
        content << QLatin1Char('[') + section + QLatin1Char(']');
        for (const QString& key : text.keys(section))
            content << key + QLatin1Char('=') + text.value(section, key);
    }
    return content;
}

void checkRewrite(const QStringList& lines) {
    TIniText first;
    first.parse(lines);
    const QStringList written = first.lines();
    TIniText second;
    second.parse(written);
    require(contentOf(second) == contentOf(first), "a written INI text parses to the same values",
            [&] {
                return describe(contentOf(first)) + QStringLiteral("\n--- after writing:\n") +
                       describe(contentOf(second));
            });
    require(second.lines() == written, "writing a parsed INI text again changes nothing", [&] {
        return describe(written) + QStringLiteral("\n--- then:\n") + describe(second.lines());
    });
}

// The sections and keys the program stores, so the names stay the ones code uses.
const QStringList kSections{QStringLiteral("Options"), QStringLiteral("Main"),
                            QStringLiteral("Effects")};
const QStringList kKeys{QStringLiteral("Out"), QStringLiteral("LastDir"),
                        QStringLiteral("CustomVideo"), QStringLiteral("VBitrate")};

void checkWriteRead(const QString& path, FuzzedDataProvider& provider) {
    const QString section = kSections[provider.ConsumeIntegralInRange<int>(0, 2)];
    const QString key = kKeys[provider.ConsumeIntegralInRange<int>(0, 3)];
    const int number = provider.ConsumeIntegral<int>();
    const bool flag = provider.ConsumeBool();
    const std::string valueBytes = provider.ConsumeRandomLengthString(64);
    QString value = QString::fromUtf8(valueBytes.data(), static_cast<qsizetype>(valueBytes.size()));
    // Line breaks cannot stand in a value line; they are written as blanks by design.
    value.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));

    TSettingsFile file(path);
    file.writeString(section, key, value);
    file.writeInteger(section, QStringLiteral("Number"), number);
    file.writeBool(section, QStringLiteral("Switch"), flag);
    require(file.save(), "a settings file can be saved", [&] { return file.errorText(); });
    const TSettingsFile again(path);
    const QString read = again.readString(section, key, QStringLiteral("<missing>"));
    require(read == value, "a value written reads back unchanged", [&] {
        return QLatin1Char('[') + value + QStringLiteral("] read as [") + read + QLatin1Char(']');
    });
    require(again.readInteger(section, QStringLiteral("Number"), number ^ 1) == number,
            "an integer written reads back", [&] { return QString::number(number); });
    require(again.readBool(section, QStringLiteral("Switch"), !flag) == flag,
            "a boolean written reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = fuzz::writeScratchFile(QStringLiteral("Settings.ini"), bytes);
    const TSettingsFile file(path);
    checkRewrite(file.text().lines());
    checkRewrite(fuzz::consoleLines(bytes));
    FuzzedDataProvider provider(data, size);
    checkWriteRead(path, provider);
    return 0;
}
