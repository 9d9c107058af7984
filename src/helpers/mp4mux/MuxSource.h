#pragma once

#include "MuxArguments.h"
#include "RawVideoTiming.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <string>
#include <vector>

namespace brivantor {

class TProgressLine;

// How the packets of one input stream reach the output.
struct TStreamRoute {
    int OutputIndex = -1; // -1: the stream is left out
    bool Raw = false;     // a raw video stream: times come from `Timing`, one unit per frame
    AVRational FrameRate{25, 1};
    TRawVideoTiming Timing;
    std::size_t FramesRead = 0;
};

// One input file of the muxer: the demuxer over it, the route of each of its streams and the next
// packet waiting to be written.
class TMuxSource {
public:
    explicit TMuxSource(TMuxInput input);
    ~TMuxSource();
    TMuxSource(const TMuxSource&) = delete;
    TMuxSource& operator=(const TMuxSource&) = delete;

    // Opens the file and reads its stream layout; decides which video streams are raw and at
    // which frame rate they run. False with `errorText` for a missing or unreadable file or one
    // without streams.
    bool Open(std::string& errorText);
    void Close();

    bool hasRawVideo() const;
    // Reads the whole file once to work out the times of its raw video streams, then reopens it.
    bool ScanRawVideo(TProgressLine& progress, std::string& errorText);

    // Reads the next packet to be written into `pending()`, with its times in `pendingTimeBase()`.
    // False at the end of the file, or with `errorText` set on a read error.
    bool ReadNext(std::string& errorText);
    AVPacket* pending() const { return FPending; }
    AVRational pendingTimeBase() const { return FPendingTimeBase; }
    bool hasPending() const { return FHasPending; }
    // Presentation order point of the pending packet, for interleaving the inputs.
    std::int64_t pendingOrderTime() const;

    AVFormatContext* context() const { return FContext; }
    std::vector<TStreamRoute>& routes() { return FRoutes; }
    const TMuxInput& input() const { return FInput; }
    std::int64_t byteSize() const { return FByteSize; }
    std::int64_t bytesRead() const;

private:
    bool OpenDemuxer(std::string& errorText);
    void PlanRoutes();
    bool IsRawDemuxer() const;
    AVRational RawFrameRate(const AVStream* stream) const;
    void StampRawPacket(TStreamRoute& route);

    TMuxInput FInput;
    AVFormatContext* FContext = nullptr;
    std::vector<TStreamRoute> FRoutes;
    AVPacket* FPending = nullptr;
    AVRational FPendingTimeBase{1, 1};
    bool FHasPending = false;
    bool FEnded = false;
    std::int64_t FByteSize = 0;
};

} // namespace brivantor
