#include "downloader/DownloaderQueries.h"

#include <gtest/gtest.h>

using namespace brivantor;

TEST(DownloaderQueriesTest, WatchLinksGoOverHttpsUnlessTheHostNamesItsScheme) {
    struct TCase {
        const char* host;
        const char* id;
        const char* link;
    };
    // The third case keeps http and its port; the fourth encodes &, = and a blank as %26, %3D and
    // %20.
    const TCase cases[] = {
        {"www.youtube.com", "abc-1_X", "https://www.youtube.com/watch?v=abc-1_X"},
        {" www.youtube.com/ ", " abc ", "https://www.youtube.com/watch?v=abc"},
        {"http://127.0.0.1:8080//", "two-1", "http://127.0.0.1:8080/watch?v=two-1"},
        {"https://site.test", "a&b=c d", "https://site.test/watch?v=a%26b%3Dc%20d"},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(TDownloaderQueries::WatchLink(QString::fromLatin1(test.host),
                                                QString::fromLatin1(test.id)),
                  QString::fromLatin1(test.link))
            << test.host;
}
