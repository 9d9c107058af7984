// What the output test expects of an output whose length the user's own options cut.
#include "cmdline/CustomTimeOptions.h"

#include <gtest/gtest.h>
#include <optional>

using namespace brivantor;

namespace {

struct TCutCase {
    const char* options;
    bool mencoder;
    std::optional<double> seconds; // of a 5-second source; nullopt: not known in advance
};

TEST(CustomTimeOptions, TheOutputKeepsWhatTheUsersTimeOptionsLeave) {
    const TCutCase cases[] = {
        {"", false, 5},
        {"-preset fast -crf 20", false, 5},
        {"-t 2", false, 2},
        {"-t:v 2", false, 2},
        {"-t 2000ms", false, 2},
        {"-t 00:00:01.5", false, 1.5},
        {"-t 9", false, 5},
        {"-ss 1", false, 4},
        {"-ss 1 -to 3", false, 2},
        {"-ss 1 -t 3", false, 3},
        {"-to 0:02", false, 2},
        {"-frames:v 10", false, std::nullopt},
        {"-vframes 10", false, std::nullopt},
        {"-metadata title=\"-t 1\"", false, 5},
        {"-t", false, 5},
        {"-t \"2", false, 5},
        // MEncoder counts -endpos from -ss, and also takes a size.
        {"-endpos 2", true, 2},
        {"-ss 1 -endpos 2", true, 2},
        {"-ss 00:00:04 -endpos 2", true, 1},
        {"-endpos 1mb", true, std::nullopt},
        {"-frames 10", true, std::nullopt},
        {"-t 2", true, 5},
    };
    for (const TCutCase& c : cases) {
        const std::optional<double> seconds =
            TCustomTimeOptions::OutputSeconds(QString::fromUtf8(c.options), c.mencoder, 5);
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.options;
        if (seconds)
            EXPECT_DOUBLE_EQ(*seconds, *c.seconds) << c.options;
    }
}

} // namespace
