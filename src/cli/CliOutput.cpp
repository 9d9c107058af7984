/*
 * Writes text as UTF-8 to stdout or stderr and flushes after each write, so lines sent to both
 * streams appear in the order they were written.
 */
#include "CliOutput.h"

namespace brivantor {

void TCliOutput::Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void TCliOutput::Line(const QString& text) {
    Write(stdout, text + QLatin1Char('\n'));
}

void TCliOutput::Text(const QString& text) {
    Write(stdout, text);
}

void TCliOutput::Command(const QString& program, const QString& line) {
    // A program path is quoted in case it holds blanks.
    Line(program.isEmpty() ? line : QLatin1Char('"') + program + QStringLiteral("\" ") + line);
}

void TCliOutput::ErrorLine(const QString& text) {
    Write(stderr, text + QLatin1Char('\n'));
}

} // namespace brivantor
