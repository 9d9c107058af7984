// The MP4 muxer's timestamps for raw video: decoding times rise one frame at a time, presentation
// times give every frame its own slot (a permutation of the frames), no frame is shown before it
// is decoded, and frames are shown in the order of their keys within a run and run after run.
//
// Input: the frames in decoding order, three bytes each: flags (bit 0 a key is present, bit 1 the
// frame starts a new run) and a signed 16-bit order key, low byte first.
#include "FuzzSupport.h"
#include "mp4mux/RawVideoTiming.h"

#include <algorithm>
#include <vector>

using namespace brivantor;
using brivantor::fuzz::require;

namespace {

struct TFrame {
    std::optional<std::int64_t> key;
    bool startsRun;
};

QString describe(const std::vector<TFrame>& frames, const TRawVideoTiming& timing) {
    QString text;
    for (std::size_t i = 0; i < frames.size(); ++i)
        text += QStringLiteral("frame %1 key %2%3 pts %4 dts %5\n")
                    .arg(i)
                    .arg(frames[i].key ? QString::number(*frames[i].key) : QStringLiteral("-"))
                    .arg(frames[i].startsRun ? QStringLiteral(" run") : QString())
                    .arg(timing.presentationTime(i))
                    .arg(timing.decodingTime(i));
    return text;
}

// With a key on every frame, the frames in presentation order run through the runs in turn and
// through rising keys within a run; equal keys keep their decoding order.
void checkOrder(const std::vector<TFrame>& frames, const TRawVideoTiming& timing) {
    if (!std::all_of(frames.begin(), frames.end(), [](const TFrame& frame) { return frame.key; }))
        return;
    std::vector<std::int64_t> runs;
    std::int64_t run = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].startsRun && i > 0)
            ++run;
        runs.push_back(run);
    }
    std::vector<std::size_t> shown(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        shown[static_cast<std::size_t>(timing.presentationTime(i))] = i;
    for (std::size_t slot = 1; slot < shown.size(); ++slot) {
        const std::size_t a = shown[slot - 1];
        const std::size_t b = shown[slot];
        const bool inOrder = runs[a] != runs[b]                 ? runs[a] < runs[b]
                             : *frames[a].key != *frames[b].key ? *frames[a].key < *frames[b].key
                                                                : a < b;
        require(inOrder, "frames are shown run by run in the order of their keys",
                [&] { return describe(frames, timing); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<TFrame> frames;
    TRawVideoTiming timing;
    for (std::size_t at = 0; at + 3 <= size; at += 3) {
        const std::uint8_t flags = data[at];
        const auto key = static_cast<std::int16_t>(data[at + 1] | data[at + 2] << 8);
        TFrame frame{(flags & 1) ? std::optional<std::int64_t>(key) : std::nullopt,
                     (flags & 2) != 0};
        frames.push_back(frame);
        timing.AddFrame(frame.key, frame.startsRun);
    }
    timing.Finish();
    const std::size_t count = frames.size();
    require(timing.frameCount() == count, "every frame is counted");

    std::vector<bool> slotTaken(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t pts = timing.presentationTime(i);
        require(pts >= 0 && pts < static_cast<std::int64_t>(count) &&
                    !slotTaken[static_cast<std::size_t>(pts)],
                "every frame is shown in a slot of its own",
                [&] { return describe(frames, timing); });
        slotTaken[static_cast<std::size_t>(pts)] = true;
        require(timing.decodingTime(i) <= pts, "no frame is shown before it is decoded",
                [&] { return describe(frames, timing); });
        if (i > 0)
            require(timing.decodingTime(i) == timing.decodingTime(i - 1) + 1,
                    "decoding times rise one frame at a time",
                    [&] { return describe(frames, timing); });
    }
    // Frames beyond the counted ones (a stream that reads longer the second time) follow on.
    for (std::size_t i = std::max<std::size_t>(count, 1); i < count + 3; ++i)
        require(timing.decodingTime(i) == timing.decodingTime(i - 1) + 1 &&
                    timing.decodingTime(i) <= timing.presentationTime(i),
                "times past the counted frames rise and are not shown early",
                [&] { return describe(frames, timing); });
    checkOrder(frames, timing);
    return 0;
}
