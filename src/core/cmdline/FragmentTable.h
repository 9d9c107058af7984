#pragma once

#include <QString>
#include <array>
#include <cstddef>

namespace brivantor {

// What the FFmpeg and MEncoder fragment builders look up alike: the rows of their fixed fragment
// tables and the labels of the conversion lists that stand in their lines.
class TFragmentTable {
public:
    // The text of a table row; empty for a row outside the table.
    template <std::size_t N>
    static QString Row(const std::array<const char*, N>& table, int index) {
        if (index < 0 || index >= static_cast<int>(N))
            return {};
        return QString::fromLatin1(table[static_cast<std::size_t>(index)]);
    }

    // `option` followed by the sample rate of the row; a single blank for "Same as source".
    static QString SampleRate(const QString& option, int sampleRateRow);
    // `option` followed by the frame rate of the row; `unchanged` for the first row, which keeps
    // the source's rate.
    static QString FrameRate(const QString& option, int fpsRow, const QString& unchanged);
    // The x264 level of the row without its point ("3.1" gives "31").
    static QString X264Level(int levelRow);
};

} // namespace brivantor
