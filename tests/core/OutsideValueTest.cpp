// The one check for values read from tools' output and discs that go onto argument lines.
#include "platform/OutsideValue.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Both lists go through the same IsSafeToken check. The accepted values are plain letters, digits,
// dashes and underscores, including one-character tokens. The refused values cover empty text and
// a leading dash that would read as an option. They also cover every kind of whitespace, including
// Unicode line and paragraph separators, as well as quotes, NUL, a terminal escape sequence and a
// lone surrogate half.
TEST(OutsideValueTest, TokensStayOneArgumentAndNeverAnOption) {
    for (const QString& value : {"140", "hls-720p", "group_aud-audio_1", "en", "pt-BR", "b", "0"})
        EXPECT_TRUE(TOutsideValue::IsSafeToken(value)) << value.toStdString();
    // The format row yt-dlp prints for an id holding a line break and tabs, and its kin.
    const QStringList refused = {"",
                                 "b\t--exec\ttouch${IFS}FILE\tx-1:",
                                 "-f",
                                 "--exec",
                                 "a b",
                                 "a\nb",
                                 "a\rb",
                                 "a\vb",
                                 "a\fb",
                                 "\"a\"",
                                 QString::fromUtf8("a\u00a0b"),
                                 QString::fromUtf8("a\u2028b"),
                                 QString::fromUtf8("a\u0085b"),
                                 QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
                                 QStringLiteral("a\x1b[2Jb"),
                                 QString(QChar(0xd800))};
    // Each refused value is streamed into the failure message, so a failing run names the exact
    // input that slipped through.
    for (const QString& value : refused)
        EXPECT_FALSE(TOutsideValue::IsSafeToken(value)) << value.toStdString();
}

TEST(OutsideValueTest, IdsAreDigits) {
    for (const QString& value : {"0", "1", "128", "123456789"})
        EXPECT_TRUE(TOutsideValue::IsSafeId(value)) << value.toStdString();
    // The nine-digit "123456789" must pass while the ten-digit "1234567890" must be refused, so
    // length alone can reject an id. A sign, a surrounding space or tab, a fraction, an exponent
    // and an Arabic-Indic digit are all refused as well.
    const QStringList refused = {"",    "aid", ":",          "-1",
                                 "+1",  "1 ",  " 1",         "1\t",
                                 "1.5", "1e3", "1234567890", QString::fromUtf8("\u0661")};
    for (const QString& value : refused)
        EXPECT_FALSE(TOutsideValue::IsSafeId(value)) << value.toStdString();
}

TEST(OutsideValueTest, ExtensionsAreLettersAndDigits) {
    for (const QString& value : {"mp4", "M4A", "webm", "3gp"})
        EXPECT_TRUE(TOutsideValue::IsSafeExtension(value)) << value.toStdString();
    // The refused extensions include a path climb with a separator, a trailing space, an inner
    // dot, a leading dash, a tab, a quote and a percent template, so only bare letters and digits
    // pass.
    for (const QString& value : {"", "mp4/../x", "m4a ", "a.b", "-x", "m\t4a", "mp4\"", "%(id)s"})
        EXPECT_FALSE(TOutsideValue::IsSafeExtension(value)) << value.toStdString();
}

} // namespace
