/*
 * Carries out the steps every brivantor-cli command shares. `helpText` and `Execute` each fill a
 * fresh TCommandOptions through the command's `DefineOptions`. `Execute` then parses, reports bad
 * arguments on stderr with exit code `ExitUsage`, and answers --help on stdout. Only after that
 * does it load the branding file and hand over to `Run`.
 */
#include "CliCommand.h"

#include "CliOutput.h"
#include "CommandOptions.h"
#include "ExitCode.h"
#include "app/Branding.h"

#include <QCoreApplication>

namespace brivantor {

namespace {

constexpr qsizetype HelpWidth = 79;

// Each line of `text` broken at blanks so that none passes the help's width.
QString wrapped(const QString& text) {
    QStringList out;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The check on an empty line keeps a single word longer than 79 columns on a line of
            // its own instead of putting out an empty line before it.
            if (!line.isEmpty() && line.size() + 1 + word.size() > HelpWidth) {
                out << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

void TCliCommand::DefineOptions(TCommandOptions&) const {}

QString TCliCommand::usageLine() const {
    QString line = QStringLiteral("brivantor-cli ") + name();
    if (!synopsis().isEmpty())
        line += QLatin1Char(' ') + synopsis();
    return line;
}

QString TCliCommand::helpText() const {
    TCommandOptions options;
    DefineOptions(options);
    return QStringLiteral("usage: ") + usageLine() + QStringLiteral("\n\n") +
           wrapped(description()) + QStringLiteral("\n\nOptions:\n") + options.optionsHelp();
}

int TCliCommand::Execute(const QStringList& arguments, const QString& programFolder) {
    TCommandOptions options;
    // Options must be defined before `Parse`, or every argument would be unknown.
    DefineOptions(options);
    if (!options.Parse(arguments)) {
        TCliOutput::ErrorLine(QStringLiteral("brivantor-cli ") + name() + QStringLiteral(": ") +
                              options.errorText());
        TCliOutput::ErrorLine(QStringLiteral("usage: ") + usageLine());
        TCliOutput::ErrorLine(QStringLiteral("Try 'brivantor-cli ") + name() +
                              QStringLiteral(" --help' for more."));
        return ExitUsage;
    }
    // --help is honoured only after a successful parse, so a bad option next to --help still gives
    // the usage error.
    if (options.helpWanted()) {
        TCliOutput::Line(helpText());
        return ExitOk;
    }
    TBranding branding;
    // The branding file is needed only for a real run, so usage errors and --help work without it.
    if (!branding.Load(TBranding::BrandingFilePath(programFolder))) {
        TCliOutput::ErrorLine(branding.errorText());
        return ExitFailed;
    }
    QCoreApplication::setApplicationName(branding.applicationTitle());
    return Run(options, TCliContext{programFolder, branding});
}

} // namespace brivantor
