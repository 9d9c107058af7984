#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace brivantor {

// Timestamps for a raw video stream, which carries its frames in decoding order and no times.
// Each frame is given an order key (the picture order count of H.264/HEVC, or the presentation
// time the demuxer worked out) and whether it starts a new run of keys (an IDR picture resets the
// picture order count). The presentation index of a frame is its rank by (run, key); the decoding
// index is its position, moved back by the largest reordering so that no frame is decoded after
// it is shown. Both count frames, so the time base is one frame.
class TRawVideoTiming {
public:
    // `key` empty when the frame has none; one frame without a key puts every frame in decoding
    // order.
    void AddFrame(std::optional<std::int64_t> key, bool startsRun);
    // Works out the times once every frame was added.
    void Finish();

    std::size_t frameCount() const { return FKeys.size(); }
    // Frames beyond the counted ones (should the stream read differently a second time) follow
    // in decoding order.
    std::int64_t presentationTime(std::size_t frame) const;
    std::int64_t decodingTime(std::size_t frame) const;

private:
    std::vector<std::int64_t> FKeys;
    std::vector<std::int64_t> FRuns;
    std::vector<std::int64_t> FPresentation;
    std::int64_t FRun = 0;
    std::int64_t FDelay = 0;
    bool FAllKeyed = true;
};

} // namespace brivantor
