/*
 * Copies the streams of one or more inputs into a single MP4 file with libavformat, re-timing none
 * of the contents. Run chains the steps in a fixed order (open inputs, plan which streams go out,
 * reserve a hidden temporary file, scan raw video, write the header, copy packets, then rename
 * over OUT), and the first step that fails stops the chain with its text in FErrorText. Packets
 * are taken from whichever input's pending packet comes first in time, so the inputs interleave.
 * On failure or destruction DiscardOutput closes the writer and deletes the temporary file, so OUT
 * is only ever replaced by a finished file.
 */
#include "Mp4Muxer.h"

#include "ProgressLine.h"
#include "StopRequest.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace brivantor {

namespace fs = std::filesystem;

namespace {

constexpr const char* WritingCaption = "ISO File Writing";

std::string AvError(int code) {
    // The buffer is zero-initialised, so the returned text always ends within the buffer.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

std::string StreamName(const TMuxSource& source, unsigned index) {
    // Gives texts such as "stream 1 (aac) of in.mkv" for error messages and notes.
    const AVCodecParameters* parameters = source.context()->streams[index]->codecpar;
    return "stream " + std::to_string(index) + " (" + avcodec_get_name(parameters->codec_id) +
           ") of " + source.input().Path;
}

std::string UpperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Files the muxer creates get the usual mode of a new file, not the private mode of a temporary.
void GiveUsualMode(const std::string& path) {
    // umask can only be read by setting it, so it is set to 0 and restored at once; with a mask of
    // 022 the file ends up 0644 instead of mkstemp's 0600.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(path.c_str(), 0666 & ~mask);
}

void CopySideData(const AVStream* from, AVStream* to) {
    for (int i = 0; i < from->nb_side_data; ++i) {
        const AVPacketSideData& data = from->side_data[i];
        // A side-data block that cannot be allocated is skipped and the others are still copied.
        std::uint8_t* copy = av_stream_new_side_data(to, data.type, data.size);
        if (copy)
            std::memcpy(copy, data.data, data.size);
    }
}

} // namespace

// Sources keep the order of the arguments, which sets the output stream numbering and breaks ties
// in NextSource.
TMp4Muxer::TMp4Muxer(const TMuxArguments& arguments) : FOutputPath(arguments.output()) {
    for (const TMuxInput& input : arguments.inputs())
        FSources.push_back(std::make_unique<TMuxSource>(input));
}

TMp4Muxer::~TMp4Muxer() {
    DiscardOutput();
}

bool TMp4Muxer::Run() {
    // The temporary file is reserved before the raw video scan, so an output that is a folder or
    // cannot be created fails before the slow scan starts.
    if (OpenSources() && PlanStreams() && ReserveTempFile() && ScanRawVideo() && CreateOutput() &&
        CopyPackets() && FinishOutput())
        return true;
    // Whatever step failed, anything written so far is removed, leaving an earlier OUT as it was.
    DiscardOutput();
    return false;
}

bool TMp4Muxer::OpenSources() {
    for (auto& source : FSources) {
        std::string error;
        if (!source->Open(error))
            return Fail(error);
    }
    return true;
}

// Every stream goes into the output. A video or audio stream MP4 cannot hold fails the run;
// other streams MP4 cannot hold (subtitle formats, data) are left out with a note.
bool TMp4Muxer::PlanStreams() {
    const AVOutputFormat* format = av_guess_format("mp4", nullptr, nullptr);
    // Output indices are handed out in source order and then stream order, skipping left-out
    // streams: a first input with video, audio and data and a second with audio give 0, 1, none
    // and 2.
    int next = 0;
    for (auto& source : FSources) {
        for (unsigned i = 0; i < source->context()->nb_streams; ++i) {
            const AVCodecParameters* parameters = source->context()->streams[i]->codecpar;
            const bool media = parameters->codec_type == AVMEDIA_TYPE_VIDEO ||
                               parameters->codec_type == AVMEDIA_TYPE_AUDIO;
            const bool storable =
                (media || parameters->codec_type == AVMEDIA_TYPE_SUBTITLE) &&
                avformat_query_codec(format, parameters->codec_id, FF_COMPLIANCE_NORMAL) != 0;
            if (!storable && media)
                return Fail(StreamName(*source, i) + " cannot be stored in an MP4 file");
            if (!storable) {
                std::cerr << "brivantor-mp4mux: leaving out " << StreamName(*source, i)
                          << ", which an MP4 file cannot hold\n";
                continue;
            }
            source->routes()[i].OutputIndex = next++;
        }
    }
    // Inputs whose streams were all left out leave nothing to write, which fails here before any
    // file is made.
    if (next == 0)
        return Fail("no streams to write");
    return true;
}

bool TMp4Muxer::ScanRawVideo() {
    for (auto& source : FSources) {
        if (!source->hasRawVideo())
            continue;
        std::string caption = "Importing";
        // The caption names the first raw stream only, for example "Importing H264", even if a
        // source has more than one.
        for (unsigned i = 0; i < source->routes().size(); ++i) {
            if (source->routes()[i].Raw) {
                caption +=
                    " " +
                    UpperCase(avcodec_get_name(source->context()->streams[i]->codecpar->codec_id));
                break;
            }
        }
        TProgressLine progress(caption, stdout);
        progress.Show(0);
        std::string error;
        if (!source->ScanRawVideo(progress, error))
            return Fail(error);
    }
    return true;
}

// The output is written under a hidden name beside OUT, so that the final rename stays on one
// file system.
bool TMp4Muxer::ReserveTempFile() {
    const fs::path output(FOutputPath);
    std::error_code error;
    // The final rename would put a regular file in place of whatever stands there: a link (and
    // not the file it points to), a FIFO, even a device node when run as root.
    const fs::file_status existing = fs::symlink_status(output, error);
    if (fs::is_directory(existing))
        return Fail("the output " + FOutputPath + " is a folder");
    if (fs::exists(existing) && !fs::is_regular_file(existing))
        return Fail("the output " + FOutputPath + " exists and is not a regular file");
    fs::path folder = output.parent_path();
    if (folder.empty())
        folder = ".";
    // For OUT "/v/movie.mp4" the pattern is "/v/.movie.mp4.XXXXXX", which mkstemp turns into a
    // unique name that it creates.
    std::string pattern = (folder / ("." + output.filename().string() + ".XXXXXX")).string();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        return Fail("cannot create a file in " + folder.string() + ": " + std::strerror(errno));
    // Only the name is kept: the empty file stays as a placeholder and avio_open reopens it by
    // path later.
    close(descriptor);
    FTempPath = pattern;
    return true;
}

bool TMp4Muxer::CreateOutput() {
    int result = avformat_alloc_output_context2(&FOutput, nullptr, "mp4", FTempPath.c_str());
    if (result < 0)
        return Fail("cannot set up the MP4 writer: " + AvError(result));
    if (!AddOutputStreams())
        return false;
    result = avio_open(&FOutput->pb, FTempPath.c_str(), AVIO_FLAG_WRITE);
    if (result < 0)
        return Fail("cannot write " + FTempPath + ": " + AvError(result));
    // The header can be written only after every output stream has been added, so AddOutputStreams
    // must run first.
    result = avformat_write_header(FOutput, nullptr);
    if (result < 0)
        return Fail("cannot write the MP4 header: " + AvError(result));
    return true;
}

bool TMp4Muxer::AddOutputStreams() {
    for (auto& source : FSources) {
        // Streams are added in the same loop order that PlanStreams used for numbering, so each
        // new stream's index equals its route's OutputIndex, which WritePending relies on.
        for (unsigned i = 0; i < source->routes().size(); ++i) {
            const TStreamRoute& route = source->routes()[i];
            if (route.OutputIndex < 0)
                continue;
            const AVStream* in = source->context()->streams[i];
            AVStream* out = avformat_new_stream(FOutput, nullptr);
            if (!out || avcodec_parameters_copy(out->codecpar, in->codecpar) < 0)
                return Fail("out of memory");
            // A tag of 0 lets the MP4 writer choose its own tag instead of keeping the input
            // container's.
            out->codecpar->codec_tag = 0;
            // For raw video each frame takes one tick: a frame rate of 25/1 gives a time base of
            // 1/25.
            out->time_base = route.Raw ? av_inv_q(route.FrameRate) : in->time_base;
            out->avg_frame_rate = route.Raw ? route.FrameRate : in->avg_frame_rate;
            out->disposition = in->disposition;
            av_dict_copy(&out->metadata, in->metadata, 0);
            CopySideData(in, out);
        }
    }
    return true;
}

bool TMp4Muxer::CopyPackets() {
    // One last decoding time per output stream, starting with none so a stream's first packet is
    // never moved.
    FLastDts.assign(FOutput->nb_streams, AV_NOPTS_VALUE);
    TProgressLine progress(WritingCaption, stdout);
    progress.Show(0);
    std::string error;
    for (auto& source : FSources) {
        // Each source is primed with one pending packet; a false result with no error text means
        // that input is already at its end.
        if (!source->ReadNext(error) && !error.empty())
            return Fail(error);
    }
    // The loop ends when no source has a pending packet, meaning every input has been read to its
    // end.
    while (TMuxSource* source = NextSource()) {
        if (TStopRequest::requested())
            return Fail("stopped");
        if (!WritePending(*source))
            return false;
        if (!source->ReadNext(error) && !error.empty())
            return Fail(error);
        // The bar stops at 99 until the trailer is written, and reaches 100 only through Finish.
        progress.Show(std::min(WritePercent(), 99));
    }
    const int result = av_write_trailer(FOutput);
    if (result < 0)
        return Fail("cannot finish " + FOutputPath + ": " + AvError(result));
    progress.Finish();
    return true;
}

// The input whose next packet comes first in time, so that the inputs interleave.
TMuxSource* TMp4Muxer::NextSource() {
    TMuxSource* next = nullptr;
    for (auto& source : FSources) {
        // Strict less-than means that on equal times the earlier source in the list goes first.
        if (source->hasPending() &&
            (!next || source->pendingOrderTime() < next->pendingOrderTime()))
            next = source.get();
    }
    return next;
}

bool TMp4Muxer::WritePending(TMuxSource& source) {
    AVPacket* packet = source.pending();
    const int index = source.routes()[packet->stream_index].OutputIndex;
    // Timestamps are converted from the input's time base to the output stream's before the index
    // is replaced.
    av_packet_rescale_ts(packet, source.pendingTimeBase(), FOutput->streams[index]->time_base);
    packet->stream_index = index;
    // The input's byte position means nothing in the output file, so it is cleared.
    packet->pos = -1;
    // MP4 needs rising decoding times; a repeated or falling one is moved just past the last.
    std::int64_t& last = FLastDts[index];
    if (packet->dts != AV_NOPTS_VALUE) {
        // With a last decoding time of 100, a packet at 100 is moved to 101, and a presentation
        // time of 100 is then raised to 101 so it never comes before decoding.
        if (last != AV_NOPTS_VALUE && packet->dts <= last)
            packet->dts = last + 1;
        if (packet->pts != AV_NOPTS_VALUE && packet->pts < packet->dts)
            packet->pts = packet->dts;
        last = packet->dts;
    }
    const int result = av_interleaved_write_frame(FOutput, packet);
    if (result < 0)
        return Fail("cannot write " + FOutputPath + ": " + AvError(result));
    return true;
}

int TMp4Muxer::WritePercent() const {
    std::int64_t total = 0;
    std::int64_t done = 0;
    for (const auto& source : FSources) {
        total += source->byteSize();
        done += source->bytesRead();
    }
    // Progress is bytes read over the inputs' total size: 30 MB of 120 MB gives 25. Sizes are
    // summed as 64-bit numbers so the product by 100 does not overflow for large inputs, and a
    // total of 0 gives 0.
    return total > 0 ? static_cast<int>(done * 100 / total) : 0;
}

bool TMp4Muxer::FinishOutput() {
    // Closing the file flushes it, so write errors that were buffered show up here, before the
    // rename.
    const int result = avio_closep(&FOutput->pb);
    if (result < 0)
        return Fail("cannot write " + FOutputPath + ": " + AvError(result));
    avformat_free_context(FOutput);
    FOutput = nullptr;
    // Inputs are closed before the rename, so a failed rename still leaves them closed.
    for (auto& source : FSources)
        source->Close();
    GiveUsualMode(FTempPath);
    // The temporary file lies beside OUT, so the rename replaces OUT in one step on the same file
    // system.
    if (std::rename(FTempPath.c_str(), FOutputPath.c_str()) != 0)
        return Fail("cannot rename " + FTempPath + " to " + FOutputPath + ": " +
                    std::strerror(errno));
    // Clearing the path stops DiscardOutput, which the destructor always calls, from deleting the
    // renamed output; on a failed rename it is kept so the temporary file is deleted.
    FTempPath.clear();
    return true;
}

// Both members are reset after cleanup, so a second call, as Run's failure path followed by the
// destructor makes, does nothing.
void TMp4Muxer::DiscardOutput() {
    if (FOutput) {
        if (FOutput->pb)
            avio_closep(&FOutput->pb);
        avformat_free_context(FOutput);
        FOutput = nullptr;
    }
    if (!FTempPath.empty()) {
        unlink(FTempPath.c_str());
        FTempPath.clear();
    }
}

// Returns false so each step can fail and record its message in one return statement; a later Fail
// replaces the earlier text.
bool TMp4Muxer::Fail(const std::string& text) {
    FErrorText = text;
    return false;
}

} // namespace brivantor
