#pragma once

#include <QString>

namespace brivantor::test {

// A small PAL DVD folder made with FFmpeg, spumux and dvdauthor, once per build tree and shared
// by every test process (a lock keeps two from making it at once):
//   title 1: 3 s, chapters starting at 0, 1 and 2 s; AC3 audio "en" 440 Hz (aid 128) and "de"
//            880 Hz (aid 129); one subpicture stream "en" (sid 0) showing a white box in the
//            lower part of the picture for the whole title
//   title 2: 2 s, one chapter; MPEG-1 Layer II audio "fr" 660 Hz (aid 0); no subpicture
//   title 3: 1 s, one chapter; video only
// The folder holds AUDIO_TS and VIDEO_TS. Treat it as read-only; copy it to change it.
QString dvdFolder();

// Copies the disc folder to `path` (which may hold blanks and non-ASCII characters) and returns
// `path`, or fails the test.
QString copyDvdFolder(const QString& path);

// Makes `path` a folder holding a text file and a VIDEO_TS folder with no IFO in it: something
// a user might pick, but no DVD. Returns `path`.
QString makeNotDvdFolder(const QString& path);

// The disc's known facts, for the tests that check what was read from it.
struct TDvdFacts {
    static constexpr int TitleCount = 3;
    static constexpr int Title1Seconds = 3;
    static constexpr int Title2Seconds = 2;
    static constexpr int Title3Seconds = 1;
    static constexpr int EnglishHz = 440;
    static constexpr int GermanHz = 880;
    static constexpr int FrenchHz = 660;
};

} // namespace brivantor::test
