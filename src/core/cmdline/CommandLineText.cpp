/*
 * Formats numbers and takes apart "/"-separated paths as plain text for the command-line builders;
 * quoting and path checks are passed to TArgumentLine.
 */
#include "cmdline/CommandLineText.h"

#include "platform/ArgumentLine.h"

#include <QtGlobal>
#include <cmath>

namespace brivantor {

namespace {

constexpr int kSignificantDigits = 15;
const QLatin1Char kSeparator('/');

// Plain decimal digits with the trailing zeros of the fraction removed.
QString withoutTrailingZeros(QString text) {
    // Without a point the zeros are integer digits and must stay, as in "100000000000000000000".
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

QString TCommandLineText::Number(long double value) {
    const double number = static_cast<double>(value);
    // Zero, infinities and NaN all give "0".
    if (number == 0 || !std::isfinite(number))
        return QStringLiteral("0");
    QString text = QString::number(number, 'g', kSignificantDigits);
    if (!text.contains(QLatin1Char('e')))
        return text;
    // Very small or very large values: write the same significant digits without an exponent.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(number))));
    // The upper bound of 340 covers the smallest subnormal doubles near 1e-324.
    const int decimals = qBound(0, kSignificantDigits - 1 - exponent, 340);
    return withoutTrailingZeros(QString::number(number, 'f', decimals));
}

QString TCommandLineText::FileName(const QString& path) {
    // Without a slash lastIndexOf gives -1, so the whole path is returned.
    return path.mid(path.lastIndexOf(kSeparator) + 1);
}

QString TCommandLineText::FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(kSeparator);
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString TCommandLineText::Extension(const QString& path) {
    const QString name = FileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString TCommandLineText::ChangeFileExt(const QString& path, const QString& extension) {
    // The extension comes from the file name only, so the dot in "a.b/file" does not count and
    // ".log" is appended.
    return path.left(path.size() - Extension(path).size()) + extension;
}

QString TCommandLineText::Join(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    return folder.endsWith(kSeparator) ? folder + name : folder + kSeparator + name;
}

QString TCommandLineText::PassLogFile(const QString& appDataFolder, const QString& sourcePath) {
    // For "/v/movie.mkv" and "/home/u/App/" this gives "/home/u/App/movie.log".
    return Join(appDataFolder, ChangeFileExt(FileName(sourcePath), QStringLiteral(".log")));
}

QString TCommandLineText::Quoted(const QString& path) {
    return TArgumentLine::quoted(path);
}

bool TCommandLineText::CanCarryPaths(const QStringList& paths, QString& errorText) {
    for (const QString& path : paths) {
        if (!TArgumentLine::canCarryPath(path)) {
            errorText = QStringLiteral("The path \"%1\" holds a double quote or a line break, "
                                       "which a command line cannot carry.")
                            .arg(path);
            return false;
        }
    }
    return true;
}

} // namespace brivantor
