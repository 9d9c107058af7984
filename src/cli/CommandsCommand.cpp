#include "CommandsCommand.h"

#include "CommandSetup.h"
#include "ConsolePrompt.h"
#include "ProfilesCommand.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "platform/MediaInfoLibrary.h"
#include "run/BatchBuilder.h"
#include "settings/SettingsStore.h"
#include "sources/SourceList.h"

#include <QDateTime>
#include <cstdio>

namespace brivantor {

namespace {

constexpr int kStopped = 1;
constexpr int kUnanswered = 2;

void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void printError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

int usage() {
    printError(QStringLiteral("usage: brivantor-cli commands [--profile NAME] [--yes|--no] "
                              "[--script FILE] FILE|LIST.txt ..."));
    return kUnanswered;
}

struct TCommandsOptions {
    TConsolePrompt::TAnswer answer = TConsolePrompt::TAnswer::Ask;
    QString scriptFile;
    QStringList rest; // the sources, with a "--profile NAME" still among them
};

bool parseOptions(const QStringList& arguments, TCommandsOptions& options) {
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        if (argument == QLatin1String("--yes")) {
            options.answer = TConsolePrompt::TAnswer::Yes;
        } else if (argument == QLatin1String("--no")) {
            options.answer = TConsolePrompt::TAnswer::No;
        } else if (argument == QLatin1String("--script")) {
            if (++at >= arguments.size())
                return false;
            options.scriptFile = arguments.at(at);
        } else {
            options.rest << argument;
        }
    }
    return true;
}

QString jobLine(const TEncodeJob& job) {
    if (job.ProcessPath.isEmpty())
        return job.CommandLine;
    return QLatin1Char('"') + job.ProcessPath + QStringLiteral("\" ") + job.CommandLine;
}

void addSources(TAppCore& core, TSourceList& list, TUserPrompt& prompt, const QStringList& paths,
                const QString& programFolder) {
    if (!TMediaInfoLibrary::instance().load(programFolder))
        printError(QStringLiteral("Cannot load MediaInfo.dll!"));
    TCommandSetup::AddSources(core, list, prompt, paths);
}

int exitCodeOf(const TConsolePrompt& prompt) {
    return prompt.unansweredQuestion() ? kUnanswered : kStopped;
}

} // namespace

int runCommandsCommand(const QStringList& arguments, const QString& programFolder,
                       const TBranding& branding) {
    TCommandsOptions options;
    if (!parseOptions(arguments, options))
        return usage();
    TConsolePrompt prompt(options.answer);
    TAppCore core(prompt, branding,
                  {programFolder, TFolderRoots::fromSystem(), TToolLocations::systemSearchPath()});
    if (!core.Create())
        return kStopped;
    TSettingsStore store(TSettingsStore::pathsOf(core), prompt);
    TCommandSetup::LoadSettings(store);
    if (!takeProfileOption(options.rest, store))
        return kStopped;
    if (options.rest.isEmpty())
        return usage();

    TSourceList list;
    addSources(core, list, prompt, options.rest, programFolder);
    TBatchBuilder builder(core, list, store.conversion(), store.program(), prompt);
    const TBatchBuilder::TOutcome outcome = builder.Build();
    // A question nobody answered ends the command, whatever building made of the "No".
    if (prompt.unansweredQuestion())
        return kUnanswered;
    if (outcome == TBatchBuilder::TOutcome::Failed) {
        printError(QStringLiteral("Error: ") + builder.errorText());
        return kStopped;
    }
    if (outcome == TBatchBuilder::TOutcome::Stopped)
        return exitCodeOf(prompt);
    for (const QList<TEncodeJob>& jobs : builder.runners()) {
        for (const TEncodeJob& job : jobs)
            printOut(jobLine(job));
    }
    if (!options.scriptFile.isEmpty()) {
        QString error;
        if (builder.ExportScript(options.scriptFile, QDateTime::currentDateTime(), error)
                .isEmpty()) {
            printError(QStringLiteral("Cannot write the script ") + options.scriptFile +
                       QStringLiteral(": ") + error);
            return kStopped;
        }
    }
    return 0;
}

} // namespace brivantor
