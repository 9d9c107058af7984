// brivantor-mp4mux -add FILE [-add FILE ...] -new OUT
//
// Writes OUT as an MP4 file holding every stream of every FILE, copied without re-encoding. Raw
// video streams (H.264, HEVC, MPEG-4 elementary streams) get their times from the frame rate
// their headers give, or the one asked for with FILE:fps=N, else 25. Progress is shown on one
// rewritten line, "ISO File Writing: |====...| (N/100)". Errors go to standard error with exit
// code 1, and OUT is then left as it was.

#include "Mp4Muxer.h"
#include "MuxArguments.h"
#include "StopRequest.h"

extern "C" {
#include <libavutil/log.h>
}

#include <iostream>

int main(int argc, char** argv) {
    brivantor::TStopRequest::Install();
    av_log_set_level(AV_LOG_ERROR);

    brivantor::TMuxArguments arguments;
    if (!arguments.Parse(std::vector<std::string>(argv + 1, argv + argc))) {
        std::cerr << "brivantor-mp4mux: " << arguments.errorText() << '\n'
                  << brivantor::TMuxArguments::Usage() << '\n';
        return 1;
    }
    brivantor::TMp4Muxer muxer(arguments);
    if (!muxer.Run()) {
        std::cerr << "brivantor-mp4mux: " << muxer.errorText() << "; " << arguments.output()
                  << " left as it was\n";
        return 1;
    }
    return 0;
}
