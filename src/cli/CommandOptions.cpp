/*
 * Wraps a QCommandLineParser so that each command declares its options once and every command
 * parses them the same way. A command first calls the Add and Take methods, then Parse once with
 * the arguments after its name; the getters read the parser's result afterwards. FOptions keeps
 * the declared options apart from the built-in help option, so help text and value lookup see only
 * the command's own options. FArguments keeps the raw arguments so that Groups can rescan them in
 * the order given.
 */
#include "CommandOptions.h"

#include <algorithm>

namespace brivantor {

namespace {

const QString kYes = QStringLiteral("yes");
const QString kNo = QStringLiteral("no");
const QString kProfile = QStringLiteral("profile");

// Builds the left column of the help: one-letter names get one dash, longer names get two, and the
// value name follows. For example, names {"h", "help"} give "-h, --help", and "profile" with value
// name NAME gives "--profile NAME".
QString namesOf(const QCommandLineOption& option) {
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QLatin1Char(' ') + option.valueName();
    return text;
}

} // namespace

TCommandOptions::TCommandOptions()
    : FHelp(QStringList{QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("Show this help.")) {
    // A single dash takes one letter at a time, so "-yes" is refused rather than read as "--yes".
    FParser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // Options after a positional argument still count as options, so "convert a.mkv --yes" sets
    // --yes instead of taking it as a second source.
    FParser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // Help goes to the parser directly, not through Add, so FOptions holds only the command's own
    // options and optionsHelp appends help as the last line.
    FParser.addOption(FHelp);
}

void TCommandOptions::Add(const QCommandLineOption& option) {
    FParser.addOption(option);
    // Also kept here so that TakesValue and optionsHelp can walk every declared option in the
    // order it was declared.
    FOptions.append(option);
}

void TCommandOptions::AddFlag(const QString& name, const QString& description) {
    Add(QCommandLineOption(name, description));
}

void TCommandOptions::AddValue(const QString& name, const QString& valueName,
                               const QString& description) {
    Add(QCommandLineOption(name, description, valueName));
}

void TCommandOptions::AddAnswerOptions() {
    AddFlag(kYes, QStringLiteral("Answer Yes to every question the start asks."));
    AddFlag(kNo, QStringLiteral("Answer No to every question the start asks."));
    // answer() and Parse look at --yes and --no only when this flag is set.
    FHasAnswer = true;
}

void TCommandOptions::AddProfileOption() {
    AddValue(kProfile, QStringLiteral("NAME"),
             QStringLiteral("Apply the profile NAME, as choosing it in the main window does."));
    FHasProfile = true;
}

void TCommandOptions::TakeSources() {
    FTakesSources = true;
}

bool TCommandOptions::Parse(const QStringList& arguments) {
    FError.clear();
    // Saved before parsing so that Groups can walk the arguments exactly as given.
    FArguments = arguments;
    // The parser skips its first argument, the program's name.
    if (!FParser.parse(QStringList{QStringLiteral("brivantor-cli")} + arguments)) {
        FError = FParser.errorText();
        return false;
    }
    // Help wins over every later check, so "convert --help" succeeds with no source, and also with
    // both --yes and --no.
    if (helpWanted())
        return true;
    if (FHasAnswer && FParser.isSet(kYes) && FParser.isSet(kNo)) {
        FError = QStringLiteral("--yes and --no cannot be given together.");
        return false;
    }
    // The checks run in this order and only the first failure is reported; for example, "commands
    // --yes --no" reports the --yes/--no clash even when no source is given.
    const QStringList rest = FParser.positionalArguments();
    if (FTakesSources && rest.isEmpty()) {
        FError = QStringLiteral("No FILE or LIST.txt given.");
        return false;
    }
    for (const QString& name : FRequired) {
        if (!FParser.isSet(name)) {
            FError = QStringLiteral("--%1 is required.").arg(name);
            return false;
        }
    }
    // With TakeOptionalArgument one positional argument is allowed, and the second one is named in
    // the error.
    if (FTakesOptionalArgument && rest.size() > 1) {
        FError = QStringLiteral("Unexpected argument '%1'.").arg(rest.at(1));
        return false;
    }
    // A command that declared neither sources nor an optional argument refuses its first
    // positional argument.
    if (!FTakesSources && !FTakesOptionalArgument && !rest.isEmpty()) {
        FError = QStringLiteral("Unexpected argument '%1'.").arg(rest.first());
        return false;
    }
    return true;
}

bool TCommandOptions::helpWanted() const {
    return FParser.isSet(FHelp);
}

bool TCommandOptions::isSet(const QString& name) const {
    return FParser.isSet(name);
}

QString TCommandOptions::value(const QString& name) const {
    return FParser.value(name);
}

QStringList TCommandOptions::values(const QString& name) const {
    return FParser.values(name);
}

TConsolePrompt::TAnswer TCommandOptions::answer() const {
    // Yes is checked first. After a successful Parse both can be set only when help was asked for,
    // because Parse returns before the clash check.
    if (FHasAnswer && FParser.isSet(kYes))
        return TConsolePrompt::TAnswer::Yes;
    if (FHasAnswer && FParser.isSet(kNo))
        return TConsolePrompt::TAnswer::No;
    return TConsolePrompt::TAnswer::Ask;
}

QString TCommandOptions::profile() const {
    // Empty when --profile was not declared or not given; TCommandSession::ApplyProfile reads an
    // empty name as "apply no profile".
    return FHasProfile ? FParser.value(kProfile) : QString();
}

// Finds the declared option that has `name` among its names. Help and undeclared names give false,
// because FOptions holds only the options added through Add.
bool TCommandOptions::TakesValue(const QString& name) const {
    for (const QCommandLineOption& option : FOptions) {
        if (option.names().contains(name))
            return !option.valueName().isEmpty();
    }
    return false;
}

// The arguments were parsed already, so every option is known and every value is there.
QList<TCommandOptions::TOptionGroup>
TCommandOptions::Groups(const QString& leader, const QStringList& grouped, QString& error) const {
    // The parser's values() gives each option's values separately, so how the options interleave
    // is read from the raw arguments. For example, with leader "job" taking a value and grouped
    // {"size"}, "--job a --size=2 --job b" gives [[(job,a),(size,2)],[(job,b)]].
    QList<TOptionGroup> groups;
    for (qsizetype index = 0; index < FArguments.size(); ++index) {
        const QString argument = FArguments.at(index);
        if (argument == QLatin1String("--"))
            break;
        // Single-dash and positional arguments are skipped; only long options can lead or join a
        // group.
        if (!argument.startsWith(QLatin1String("--")))
            continue;
        QString name = argument.mid(2);
        QString value;
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            value = name.mid(equals + 1);
            name = name.left(equals);
        } else if (TakesValue(name)) {
            // The next argument is the value and is skipped over, so a value that begins with "--"
            // is not read as an option; past the end, value() gives an empty string.
            value = FArguments.value(++index);
        }
        if (name == leader) {
            groups.append({{name, value}});
            continue;
        }
        // Options that are neither the leader nor in `grouped` are ignored here.
        if (!grouped.contains(name))
            continue;
        if (groups.isEmpty()) {
            error = QStringLiteral("--%1 must follow the --%2 it belongs to.").arg(name, leader);
            return {};
        }
        // Only the current group is checked, so the same option may appear once in each group.
        for (const QPair<QString, QString>& given : groups.constLast()) {
            if (given.first == name) {
                error = QStringLiteral("--%1 is given twice for one --%2.").arg(name, leader);
                return {};
            }
        }
        groups.last().append({name, value});
    }
    return groups;
}

QString TCommandOptions::optionsHelp() const {
    QList<QCommandLineOption> shown = FOptions;
    shown.append(FHelp);
    // Width of the longest names column over all options. Each line pads the names to that width
    // plus two, so descriptions line up two spaces past the longest names.
    qsizetype width = 0;
    for (const QCommandLineOption& option : shown)
        width = std::max(width, namesOf(option).size());
    QStringList lines;
    for (const QCommandLineOption& option : shown)
        lines << QStringLiteral("  ") + namesOf(option).leftJustified(width + 2) +
                     option.description();
    return lines.join(QLatin1Char('\n'));
}

} // namespace brivantor
