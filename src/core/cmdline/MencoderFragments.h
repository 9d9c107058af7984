#pragma once

#include <QSize>
#include <QString>

namespace brivantor {

struct ConversionSettings;

// The tables of the MEncoder lines and the pieces that depend on the conversion choices alone.
class TMencoderFragments {
public:
    explicit TMencoderFragments(const ConversionSettings& settings) : FSettings(settings) {}

    // The opening of every line after the trim: " -mc 0 -priority idle " without the priority
    // option, which MEncoder on this platform does not have (the runner lowers the priority).
    static QString Opening();
    // The null device the first pass writes to.
    static QString NullDevice();

    // Container fragment and extension by container row (" -of avi ", ".avi" ...).
    static QString ContainerText(int containerRow);
    static QString ContainerExtension(int containerRow, bool directCopy);
    static QString AspectText(int aspectRow);
    static QString ChannelsText(int channelsRow);
    // The iconv name MEncoder reads subtitle files with, by code-page row ("UTF-8" for row 0,
    // no row and any row beyond the list).
    static QString CodePageName(int codePageRow);
    // The x264 options of the chosen rows without their first colon ("profile=main:preset=slow").
    static QString X264Options(int profileRow, int presetRow, int tuneRow, int levelRow);
    // The second part of an x264 video text with what the container needs of x264: Matroska
    // takes the stream headers out of band only.
    static QString WithX264ContainerOption(const QString& secondPart, int containerRow);

    QString customVideo() const;
    QString customAudio() const;
    QString sampleRate() const;
    QString channels() const;
    QString volume() const;
    // The audio fragment of the chosen audio row; `delay` is the " -delay N " piece.
    QString audio(const QString& delay) const;
    // Crop, scale, rotate and deinterlace, each as its own " -vf-add " option. `sourceFrame` is
    // the source's frame size when known (see TEvenFrame).
    QString filters(const QSize& sourceFrame = QSize()) const;
    QString frameRate() const;
    QString aspect() const;
    // The ":pass=" or ":vpass=" option of a pass (1 or 2).
    QString passOption(int pass) const;

private:
    const ConversionSettings& FSettings;
};

} // namespace brivantor
