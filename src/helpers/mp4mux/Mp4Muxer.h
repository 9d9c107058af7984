#pragma once

#include "MuxArguments.h"
#include "MuxSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;

namespace brivantor {

// Copies every stream of every input into one new MP4 file, without re-encoding. The file is
// written under a temporary name in the output's folder and renamed over the output at the end,
// so the output may be one of the inputs, and a failed run leaves the output as it was.
class TMp4Muxer {
public:
    explicit TMp4Muxer(const TMuxArguments& arguments);
    ~TMp4Muxer();
    TMp4Muxer(const TMp4Muxer&) = delete;
    TMp4Muxer& operator=(const TMp4Muxer&) = delete;

    // False, with `errorText()` set, when nothing was written.
    bool Run();
    const std::string& errorText() const { return FErrorText; }

private:
    bool OpenSources();
    bool PlanStreams();
    bool ReserveTempFile();
    bool ScanRawVideo();
    bool CreateOutput();
    bool AddOutputStreams();
    bool CopyPackets();
    bool WritePending(TMuxSource& source);
    bool FinishOutput();
    void DiscardOutput();
    TMuxSource* NextSource();
    int WritePercent() const;
    bool Fail(const std::string& text);

    std::string FOutputPath;
    std::string FTempPath;
    std::vector<std::unique_ptr<TMuxSource>> FSources;
    AVFormatContext* FOutput = nullptr;
    std::vector<std::int64_t> FLastDts;
    std::string FErrorText;
};

} // namespace brivantor
