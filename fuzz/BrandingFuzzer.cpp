// The branding file: a plain branding text scrambled line by line as brandtool writes it loads
// back to the values the plain text holds, every Latin-1 line descrambles to itself, and a
// damaged file is refused with a reason.
//
// Input: the plain branding text (Latin-1), also tried as a scrambled file as it stands.
#include "FuzzSupport.h"
#include "app/Branding.h"
#include "app/IniText.h"

using namespace brivantor;
using brivantor::fuzz::describe;
using brivantor::fuzz::require;

namespace {

// The lines brandtool reads from a plain text, without their line ends.
QStringList plainLines(const QByteArray& bytes) {
    QStringList lines;
    for (QString line : QString::fromLatin1(bytes).split(QLatin1Char('\n'))) {
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines << line;
    }
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList valuesOf(const TBranding& branding) {
    const TGlobalVars& vars = branding.globalVars();
    return {branding.applicationTitle(),
            vars.Version,
            vars.CopyRight,
            vars.SkinName,
            vars.HelpContectLink,
            vars.HelpHowTosTutorialVideosLink,
            vars.HelpHomePageLink,
            vars.HelpMoreFreeToolsLink,
            vars.HelpCheckForUpdatesLink,
            vars.HelpSupportLink};
}

QStringList expectedValues(const QStringList& lines) {
    TIniText ini;
    ini.parse(lines);
    QStringList values;
    for (const char* key : {"Name", "Version", "Copyright", "Skin", "HelpContectLink",
                            "HelpHowTosTutorialVideosLink", "HelpHomePageLink",
                            "HelpMoreFreeToolsLink", "HelpCheckForUpdatesLink", "HelpSupportLink"})
        values << ini.value(QStringLiteral("SYSTEM"), QLatin1String(key));
    return values;
}

void checkScrambledPlainText(const QByteArray& bytes) {
    const QStringList lines = plainLines(bytes);
    QByteArray scrambled;
    for (const QString& line : lines) {
        const QString text = TBranding::ScrambleLine(line);
        const std::optional<QString> back = TBranding::DescrambleLine(text);
        require(back && *back == line, "a scrambled line descrambles to itself", line);
        scrambled += text.toLatin1() + '\n';
    }
    const QString path = fuzz::writeScratchFile(QStringLiteral("vcinfo.dll"), scrambled);
    TBranding branding;
    require(branding.Load(path), "a branding file as brandtool writes it loads",
            [&] { return branding.errorText(); });
    require(valuesOf(branding) == expectedValues(lines),
            "the branding file gives the values of its plain text", [&] {
                return describe(valuesOf(branding)) + QStringLiteral("\n--- expected:\n") +
                       describe(expectedValues(lines));
            });
}

void checkFileAsItStands(const QByteArray& bytes) {
    const QString path = fuzz::writeScratchFile(QStringLiteral("vcinfo.dll"), bytes);
    TBranding branding;
    if (!branding.Load(path))
        require(!branding.errorText().isEmpty(), "a refused branding file says why");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    checkScrambledPlainText(bytes);
    checkFileAsItStands(bytes);
    return 0;
}
