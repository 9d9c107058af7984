// renametool LIST
//
// The download run muxes a DASH video with its separately downloaded audio into a third file and
// then calls this tool with a list of three lines:
//   A  the downloaded audio file
//   N  the final file name (the downloaded video)
//   M  the muxed file
// Afterwards N holds the content of M, and A and the old N are gone. M is moved over N in one
// rename, so N never goes missing; A is deleted only after that, and never when it is the final
// file itself.
//
// Exit codes: 0 done; 1 nothing changed (bad list, missing or empty muxed file, rename refused);
// 2 N is in place but A could not be deleted.

#include "FileReplace.h"
#include "ListFile.h"

#include <iostream>

namespace {

constexpr const char* ProgramName = "renametool";

int Fail(const std::string& text, int exitCode = 1) {
    std::cerr << ProgramName << ": " << text << '\n';
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    using brivantor::TFileReplace;
    if (argc != 2)
        return Fail("usage: renametool LIST (LIST: audio file, final file, muxed file)");

    brivantor::TListFile list;
    if (!list.Load(argv[1], 3))
        return Fail(list.errorText() + "; nothing changed");
    const auto& audio = list.paths()[0];
    const auto& finalFile = list.paths()[1];
    const auto& muxed = list.paths()[2];

    std::string error;
    if (!TFileReplace::CheckContent(muxed, error))
        return Fail(error + "; nothing changed");
    if (!TFileReplace::ReplaceBy(finalFile, muxed, error))
        return Fail(error + "; nothing changed");
    if (!TFileReplace::SameFile(audio, finalFile) && !TFileReplace::RemoveLeftover(audio, error))
        return Fail(finalFile.string() + " is in place, but " + error, 2);
    return 0;
}
