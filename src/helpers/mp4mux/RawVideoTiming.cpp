/*
 * Turns per-frame order keys, collected in decoding order, into frame-counted presentation and
 * decoding indexes, ready once Finish runs.
 */
#include "RawVideoTiming.h"

#include <algorithm>
#include <numeric>

namespace brivantor {

void TRawVideoTiming::AddFrame(std::optional<std::int64_t> key, bool startsRun) {
    // A run start on the first frame is ignored, so runs count from 0.
    if (startsRun && !FKeys.empty())
        ++FRun;
    if (!key)
        FAllKeyed = false;
    FKeys.push_back(key.value_or(0));
    FRuns.push_back(FRun);
}

void TRawVideoTiming::Finish() {
    const std::size_t count = FKeys.size();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    if (FAllKeyed) {
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return FRuns[a] != FRuns[b] ? FRuns[a] < FRuns[b] : FKeys[a] < FKeys[b];
        });
    }
    FPresentation.assign(count, 0);
    FDelay = 0;
    // Keys 0, 4, 2 in one run rank the frames 0, 2, 1, so presentation is [0, 2, 1]; frame 2 shown
    // at rank 1 gives FDelay 1 and decoding times -1, 0, 1, none after its presentation.
    for (std::size_t rank = 0; rank < count; ++rank) {
        const std::size_t frame = order[rank];
        FPresentation[frame] = static_cast<std::int64_t>(rank);
        FDelay =
            std::max(FDelay, static_cast<std::int64_t>(frame) - static_cast<std::int64_t>(rank));
    }
}

std::int64_t TRawVideoTiming::presentationTime(std::size_t frame) const {
    if (frame < FPresentation.size())
        return FPresentation[frame];
    return static_cast<std::int64_t>(frame);
}

std::int64_t TRawVideoTiming::decodingTime(std::size_t frame) const {
    return static_cast<std::int64_t>(frame) - FDelay;
}

} // namespace brivantor
