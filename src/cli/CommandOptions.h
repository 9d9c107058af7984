#pragma once

#include "ConsolePrompt.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace brivantor {

// The options of one command, declared by the command and parsed the one way every command
// shares: options may stand before, between or after the other arguments, "--name=value" and
// "--name value" are the same, "--" ends the options (for file names that begin with a dash),
// and "-h"/"--help" is always known. An unknown option, a missing value or arguments the command
// does not take make `Parse` fail with a text for the user.
class TCommandOptions {
public:
    TCommandOptions();
    TCommandOptions(const TCommandOptions&) = delete;
    TCommandOptions& operator=(const TCommandOptions&) = delete;

    // An option without a value: "--NAME".
    void AddFlag(const QString& name, const QString& description);
    // An option with a value: "--NAME VALUE".
    void AddValue(const QString& name, const QString& valueName, const QString& description);
    // "--yes" and "--no", which answer the questions the core asks.
    void AddAnswerOptions();
    // "--profile NAME".
    void AddProfileOption();
    // The command takes one or more sources: files, or ".txt" files listing one path a line.
    void TakeSources();
    // The command takes at most one argument besides its options.
    void TakeOptionalArgument() { FTakesOptionalArgument = true; }
    // `Parse` fails when the option NAME is not given.
    void Require(const QString& name) { FRequired << name; }

    // `arguments` are those after the command's name.
    bool Parse(const QStringList& arguments);
    QString errorText() const { return FError; }

    bool helpWanted() const;
    bool isSet(const QString& name) const;
    QString value(const QString& name) const;
    // Every value of an option given more than once, in order.
    QStringList values(const QString& name) const;
    QStringList sources() const { return FParser.positionalArguments(); }
    TConsolePrompt::TAnswer answer() const;
    QString profile() const;

    // The options after each occurrence of `leader` up to the next one, in the order given: a
    // command that takes several jobs on one line starts each with `leader`. Every group begins
    // with `leader` and its value. An option of `grouped` before the first `leader`, or twice in
    // one group, makes `error` say so and gives no groups.
    using TOptionGroup = QList<QPair<QString, QString>>;
    QList<TOptionGroup> Groups(const QString& leader, const QStringList& grouped,
                               QString& error) const;

    // One line per option, names and descriptions in two columns.
    QString optionsHelp() const;

private:
    void Add(const QCommandLineOption& option);

    bool TakesValue(const QString& name) const;

    QCommandLineParser FParser;
    QStringList FArguments;
    QList<QCommandLineOption> FOptions;
    QCommandLineOption FHelp;
    bool FTakesSources = false;
    bool FTakesOptionalArgument = false;
    QStringList FRequired;
    bool FHasAnswer = false;
    bool FHasProfile = false;
    QString FError;
};

} // namespace brivantor
