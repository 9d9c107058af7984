// Under a platform without real X11 windows MPlayer would draw into a fake window id and crash:
// the player windows refuse with a message instead.
#include "RecordingPrompt.h"
#include "player/PreviewForm.h"
#include "player/RangeEditorForm.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"
#include "sources/SourceList.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace brivantor;

TEST(PreviewRefusalTest, OffscreenPlatformIsRefusedWithAMessage) {
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::TRecordingPrompt prompt;
    TSourceList list;
    auto item = std::make_unique<TFileInfoItem>();
    item->FilePath = QStringLiteral("/tmp/clip.avi");
    item->EndPosition = item->ConstDuration = 10;
    list.Append(std::move(item), QStringLiteral("00:00:10"));
    const ConversionSettings settings;
    const ProgramSettings program;
    TPreviewForm preview(list, prompt, QStringLiteral("/usr/bin/true"), QString(), nullptr);
    EXPECT_FALSE(preview.Open(0, settings, program, nullptr));
    TRangeEditorForm trim(list, prompt, QStringLiteral("/usr/bin/true"));
    EXPECT_FALSE(trim.Open(0, settings, program, nullptr));
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(
        prompt.messages.at(0).startsWith(QLatin1String("The preview needs an X11 display")));
    EXPECT_FALSE(preview.isVisible());
}
