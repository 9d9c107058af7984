/*
 * Wraps the libavformat demuxer of one input and hands out its packets one at a time, each with
 * the time base its times are in. Open checks the file and plans one route per stream, marking
 * video other than attached pictures from elementary-stream demuxers as raw. ScanRawVideo reads
 * such a file once to feed each raw route's TRawVideoTiming, then reopens it; without that scan
 * raw frames keep decoding order. ReadNext skips streams without an output index and stamps raw
 * packets with frame-counted times, and pendingOrderTime puts the pending packet on a common clock
 * so inputs can be interleaved.
 */
#include "MuxSource.h"

#include "ProgressLine.h"
#include "StopRequest.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>

namespace brivantor {

namespace {

constexpr double MaxFrameRate = 1000.0;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// Rejects rates such as 0/0 or 0/1 and anything above 1000 a second, so RawFrameRate tries the
// next choice.
bool IsUsableRate(AVRational rate) {
    return rate.num > 0 && rate.den > 0 && av_q2d(rate) <= MaxFrameRate;
}

// The picture order count restarts at an IDR picture (H.264) or an IDR/BLA picture (HEVC).
// Looks at the first slice of an Annex B access unit.
bool StartsOrderRun(AVCodecID codec, const std::uint8_t* data, int size) {
    // Scans for 00 00 01 start codes; units that are not slices, such as parameter sets, are
    // passed over until the first slice decides. H.264 types 1 and 5 are slices, 5 the IDR one;
    // HEVC types below 32 are slices, 16 to 20 the BLA and IDR ones.
    for (int i = 0; i + 3 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1)
            continue;
        const std::uint8_t header = data[i + 3];
        if (codec == AV_CODEC_ID_H264) {
            const int type = header & 0x1F;
            if (type == 1 || type == 5)
                return type == 5;
        } else {
            const int type = (header >> 1) & 0x3F;
            if (type < 32)
                return type >= 16 && type <= 20;
        }
        i += 2;
    }
    return false;
}

// Reads picture order counts with the codec's parser, for the codecs that reorder pictures
// without the demuxer working out their times.
class TOrderCounter {
public:
    // Only H.264 and HEVC get a parser; for other codecs, or when setup fails, FParser stays null
    // and Add uses the demuxer's pts.
    explicit TOrderCounter(const AVCodecParameters* parameters) : FCodec(parameters->codec_id) {
        if (FCodec != AV_CODEC_ID_H264 && FCodec != AV_CODEC_ID_HEVC)
            return;
        FParser = av_parser_init(FCodec);
        FContext = avcodec_alloc_context3(nullptr);
        if (!FParser || !FContext || avcodec_parameters_to_context(FContext, parameters) < 0) {
            Release();
            return;
        }
        FParser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
    }
    ~TOrderCounter() { Release(); }
    TOrderCounter(const TOrderCounter&) = delete;
    TOrderCounter& operator=(const TOrderCounter&) = delete;

    void Add(const AVPacket* packet, TRawVideoTiming& timing) {
        if (!FParser) {
            // A frame without pts leaves its key empty, which puts the whole stream in decoding
            // order.
            std::optional<std::int64_t> key;
            if (packet->pts != AV_NOPTS_VALUE)
                key = packet->pts;
            timing.AddFrame(key, false);
            return;
        }
        std::uint8_t* output = nullptr;
        int outputSize = 0;
        av_parser_parse2(FParser, FContext, &output, &outputSize, packet->data, packet->size,
                         AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        timing.AddFrame(FParser->output_picture_number,
                        StartsOrderRun(FCodec, packet->data, packet->size));
    }

private:
    void Release() {
        if (FParser)
            av_parser_close(FParser);
        FParser = nullptr;
        avcodec_free_context(&FContext);
    }

    AVCodecID FCodec;
    AVCodecParserContext* FParser = nullptr;
    AVCodecContext* FContext = nullptr;
};

} // namespace

TMuxSource::TMuxSource(TMuxInput input) : FInput(std::move(input)), FPending(av_packet_alloc()) {}

TMuxSource::~TMuxSource() {
    Close();
    av_packet_free(&FPending);
}

bool TMuxSource::Open(std::string& errorText) {
    std::error_code error;
    const auto status = std::filesystem::status(FInput.Path, error);
    if (!std::filesystem::exists(status)) {
        errorText = "input file not found: " + FInput.Path;
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        errorText = "input is not a file: " + FInput.Path;
        return false;
    }
    if (!OpenDemuxer(errorText))
        return false;
    if (FContext->nb_streams == 0) {
        errorText = "no streams found in " + FInput.Path;
        return false;
    }
    PlanRoutes();
    return true;
}

bool TMuxSource::OpenDemuxer(std::string& errorText) {
    // Closing first lets ScanRawVideo reopen the file to read it again from the start.
    Close();
    int result = avformat_open_input(&FContext, FInput.Path.c_str(), nullptr, nullptr);
    if (result < 0) {
        errorText = "cannot read " + FInput.Path + ": " + AvError(result);
        return false;
    }
    result = avformat_find_stream_info(FContext, nullptr);
    if (result < 0) {
        errorText = "cannot read the streams of " + FInput.Path + ": " + AvError(result);
        return false;
    }
    // avio_size is negative when the size is unknown; 0 then turns off percent progress.
    FByteSize = FContext->pb ? std::max<std::int64_t>(avio_size(FContext->pb), 0) : 0;
    FEnded = false;
    FHasPending = false;
    return true;
}

void TMuxSource::Close() {
    if (FPending)
        av_packet_unref(FPending);
    FHasPending = false;
    avformat_close_input(&FContext);
}

void TMuxSource::PlanRoutes() {
    FRoutes.clear();
    // Each route starts with OutputIndex -1, leaving its stream out until an index is set.
    FRoutes.resize(FContext->nb_streams);
    const bool rawDemuxer = IsRawDemuxer();
    for (unsigned i = 0; i < FContext->nb_streams; ++i) {
        const AVStream* stream = FContext->streams[i];
        TStreamRoute& route = FRoutes[i];
        route.Raw = rawDemuxer && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                    !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
        if (route.Raw)
            route.FrameRate = RawFrameRate(stream);
    }
}

// Elementary-stream demuxers take their frame rate as an option, since the stream has no times.
bool TMuxSource::IsRawDemuxer() const {
    const AVClass* format = FContext->iformat->priv_class;
    // AV_OPT_SEARCH_FAKE_OBJ lets av_opt_find search the demuxer's class without an instance of
    // it.
    return format && av_opt_find(&format, "framerate", nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ);
}

AVRational TMuxSource::RawFrameRate(const AVStream* stream) const {
    // The command-line rate wins; av_d2q keeps both terms within 1001000, so 25 becomes 25/1. With
    // no usable rate anywhere, 25/1 is assumed.
    if (FInput.FrameRate)
        return av_d2q(*FInput.FrameRate, 1001000);
    if (IsUsableRate(stream->avg_frame_rate))
        return stream->avg_frame_rate;
    if (IsUsableRate(stream->r_frame_rate))
        return stream->r_frame_rate;
    return {25, 1};
}

bool TMuxSource::hasRawVideo() const {
    return std::any_of(FRoutes.begin(), FRoutes.end(), [](const TStreamRoute& route) {
        return route.Raw && route.OutputIndex >= 0;
    });
}

bool TMuxSource::ScanRawVideo(TProgressLine& progress, std::string& errorText) {
    std::vector<std::unique_ptr<TOrderCounter>> counters(FRoutes.size());
    for (std::size_t i = 0; i < FRoutes.size(); ++i) {
        if (FRoutes[i].Raw)
            counters[i] = std::make_unique<TOrderCounter>(FContext->streams[i]->codecpar);
    }
    AVPacket* packet = av_packet_alloc();
    int result = 0;
    // The stop flag is checked after every packet so an interrupted scan ends promptly.
    while ((result = av_read_frame(FContext, packet)) >= 0 && !TStopRequest::requested()) {
        const auto index = static_cast<std::size_t>(packet->stream_index);
        if (index < counters.size() && counters[index])
            counters[index]->Add(packet, FRoutes[index].Timing);
        av_packet_unref(packet);
        // Capped at 99 while reading; 100 comes only from progress.Finish after a clean end.
        if (FByteSize > 0)
            progress.Show(
                static_cast<int>(std::min<std::int64_t>(bytesRead() * 100 / FByteSize, 99)));
    }
    av_packet_free(&packet);
    if (TStopRequest::requested()) {
        errorText = "stopped";
        return false;
    }
    if (result != AVERROR_EOF) {
        errorText = "cannot read " + FInput.Path + ": " + AvError(result);
        return false;
    }
    for (TStreamRoute& route : FRoutes)
        route.Timing.Finish();
    progress.Finish();

    const std::size_t streamCount = FRoutes.size();
    // Reopening rewinds the file for ReadNext; the stream count must match because FRoutes is
    // indexed by stream.
    if (!OpenDemuxer(errorText))
        return false;
    if (FContext->nb_streams != streamCount) {
        errorText = "the streams of " + FInput.Path + " changed while reading";
        return false;
    }
    return true;
}

bool TMuxSource::ReadNext(std::string& errorText) {
    // A packet from pending() stays valid only until the next call.
    av_packet_unref(FPending);
    FHasPending = false;
    while (!FEnded) {
        const int result = av_read_frame(FContext, FPending);
        if (result < 0) {
            FEnded = true;
            // End of file sets no errorText, which is how a caller tells it from a failure; once
            // FEnded is set every call returns false at once.
            if (result != AVERROR_EOF)
                errorText = "cannot read " + FInput.Path + ": " + AvError(result);
            return false;
        }
        const auto index = static_cast<std::size_t>(FPending->stream_index);
        if (index >= FRoutes.size() || FRoutes[index].OutputIndex < 0) {
            av_packet_unref(FPending);
            continue;
        }
        if (FRoutes[index].Raw)
            StampRawPacket(FRoutes[index]);
        else
            FPendingTimeBase = FContext->streams[index]->time_base;
        FHasPending = true;
        return true;
    }
    return false;
}

void TMuxSource::StampRawPacket(TStreamRoute& route) {
    // frame counts this stream's packets in decoding order. At 25/1 the time base is 1/25, so
    // frame 3 of a stream without reordering gets pts and dts 3, that is 120 ms.
    const std::size_t frame = route.FramesRead++;
    FPending->pts = route.Timing.presentationTime(frame);
    FPending->dts = route.Timing.decodingTime(frame);
    FPending->duration = 1;
    FPendingTimeBase = av_inv_q(route.FrameRate);
}

std::int64_t TMuxSource::pendingOrderTime() const {
    // dts is preferred over pts; a packet with neither gets the smallest value and sorts before
    // every other.
    const std::int64_t time = FPending->dts != AV_NOPTS_VALUE ? FPending->dts : FPending->pts;
    if (time == AV_NOPTS_VALUE)
        return std::numeric_limits<std::int64_t>::min();
    // Microseconds let inputs with different time bases compare: dts 50 at 1/25 becomes 2000000.
    return av_rescale_q(time, FPendingTimeBase, AV_TIME_BASE_Q);
}

std::int64_t TMuxSource::bytesRead() const {
    // After the end the whole size counts as read; the clamp keeps the position within
    // 0..FByteSize.
    if (FEnded)
        return FByteSize;
    if (!FContext || !FContext->pb)
        return 0;
    return std::clamp<std::int64_t>(avio_tell(FContext->pb), 0, FByteSize);
}

} // namespace brivantor
