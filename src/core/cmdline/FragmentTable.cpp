/*
 * Builds the sample-rate, frame-rate and x264-level pieces from the conversion lists' labels,
 * putting the given option text before the chosen label.
 */
#include "cmdline/FragmentTable.h"

#include "settings/ConversionLists.h"

namespace brivantor {

namespace {

// The last row of the sample rates: the source's own rate, no option.
constexpr int kSameSampleRateRow = 7;

} // namespace

QString TFragmentTable::SampleRate(const QString& option, int sampleRateRow) {
    // The row for the source's own rate gives a single blank, so the neighbouring fragments stay
    // apart while no rate option is added.
    if (sampleRateRow == kSameSampleRateRow)
        return QStringLiteral(" ");
    return option + TConversionLists::label(TConversionLists::AudioSampleRates(), sampleRateRow);
}

QString TFragmentTable::FrameRate(const QString& option, int fpsRow, const QString& unchanged) {
    if (fpsRow == 0)
        return unchanged;
    return option + TConversionLists::label(TConversionLists::VideoFPS(), fpsRow);
}

QString TFragmentTable::X264Level(int levelRow) {
    return TConversionLists::label(TConversionLists::X264Levels(), levelRow)
        .remove(QLatin1Char('.'));
}

} // namespace brivantor
