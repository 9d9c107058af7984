// brandtool PLAIN.ini OUT: writes the scrambled branding file from a plain INI text.
#include "app/Branding.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

using brivantor::TBranding;

namespace {

// Prints the message to stderr and returns the exit code 1, so main can end with return fail(...).
int fail(const QString& text) {
    std::fprintf(stderr, "brandtool: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The argument list includes the program name, so the two file paths make three entries.
    if (arguments.size() != 3)
        return fail(QStringLiteral("usage: brandtool PLAIN.ini OUT"));
    QFile plain(arguments.at(1));
    if (!plain.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(
            QStringLiteral("cannot read %1: %2").arg(plain.fileName(), plain.errorString()));
    // QSaveFile writes to a temporary file and replaces OUT only on commit; every early return
    // leaves an existing OUT untouched.
    QSaveFile out(arguments.at(2));
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString()));
    while (!plain.atEnd()) {
        QString line = QString::fromUtf8(plain.readLine());
        // Both CR and LF are removed, so a file with Windows line endings gives the same lines as
        // one with Unix endings.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        for (const QChar character : line) {
            // One character above 0xFF stops the whole run with nothing written to OUT.
            if (character.unicode() > 0xFF)
                return fail(QStringLiteral("only Latin-1 text can be branded: %1").arg(line));
        }
        // Each scrambled line is written as Latin-1 ending in a single LF, whatever the input's
        // line endings were.
        out.write(TBranding::ScrambleLine(line).toLatin1() + '\n');
    }
    if (!out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString()));
    return 0;
}
