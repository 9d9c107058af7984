// dvdrenametool LIST
//
// After the Ogg Vorbis re-encode of a converted or ripped file, the converter and the DVD ripper
// call this tool with a list of two lines:
//   F  the output file
//   T  the re-encoded copy made from it
// Afterwards F holds the content of T and T is gone. T is moved over F in one rename, so F never
// goes missing.
//
// Exit codes: 0 done; 1 nothing changed (bad list, missing or empty re-encoded file, rename
// refused).

#include "FileReplace.h"
#include "ListFile.h"

#include <iostream>

namespace {

int Fail(const std::string& text) {
    std::cerr << "dvdrenametool: " << text << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    using brivantor::TFileReplace;
    if (argc != 2)
        return Fail("usage: dvdrenametool LIST (LIST: output file, re-encoded file)");

    brivantor::TListFile list;
    if (!list.Load(argv[1], 2))
        return Fail(list.errorText() + "; nothing changed");
    const auto& output = list.paths()[0];
    const auto& reencoded = list.paths()[1];

    std::string error;
    if (!TFileReplace::CheckContent(reencoded, error))
        return Fail(error + "; nothing changed");
    if (!TFileReplace::ReplaceBy(output, reencoded, error))
        return Fail(error + "; nothing changed");
    return 0;
}
