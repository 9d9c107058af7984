/*
 * Decodes a JPEG file with libavcodec's MJPEG decoder, scales it with libswscale and encodes it
 * again with the MJPEG encoder, all in memory. Resize runs the chain: decode, full-size RGB,
 * Lanczos thumbnail in RGB, full-range 4:4:4 YUV, encode. Each step returns null or empty on
 * failure, which skips every later step. The FFmpeg objects sit in unique_ptr aliases whose
 * deleters call the matching free functions, so early returns release them. JpegSize and
 * ThumbHeight use the same decoder and height rule, so a caller can know the thumbnail's size
 * beforehand.
 */
#include "tools/ImageResizer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace brivantor {

namespace {

// The libav free functions take the pointer's address so they can null it; each deleter gives them
// the address of its own parameter.
struct TCodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct TFrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct TPacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct TScaleFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using TCodecContext = std::unique_ptr<AVCodecContext, TCodecContextFree>;
using TFrame = std::unique_ptr<AVFrame, TFrameFree>;
using TPacket = std::unique_ptr<AVPacket, TPacketFree>;

// Alignment 0 lets libavutil choose. A failed buffer allocation returns null, and the TFrame frees
// the bare frame.
TFrame NewFrame(int width, int height, AVPixelFormat format) {
    TFrame frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    frame->width = width;
    frame->height = height;
    frame->format = format;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    return frame;
}

TFrame DecodeJpeg(const QByteArray& bytes) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    TCodecContext context(codec ? avcodec_alloc_context3(codec) : nullptr);
    TPacket packet(av_packet_alloc());
    TFrame frame(av_frame_alloc());
    if (!context || !packet || !frame)
        return nullptr;
    // Checked against the size in the frame header, before the picture is allocated.
    context->max_pixels = TImageResizer::PixelBudget;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    // av_new_packet adds the zeroed padding decoders read past the end, so the bytes are copied in
    // rather than the QByteArray being wrapped.
    if (av_new_packet(packet.get(), static_cast<int>(bytes.size())) < 0)
        return nullptr;
    std::memcpy(packet->data, bytes.constData(), static_cast<size_t>(bytes.size()));
    // The whole file goes in as one packet; the null packet then drains the decoder so its single
    // frame can be received.
    if (avcodec_send_packet(context.get(), packet.get()) < 0 ||
        avcodec_send_packet(context.get(), nullptr) < 0 ||
        avcodec_receive_frame(context.get(), frame.get()) < 0)
        return nullptr;
    // The product is taken in 64 bits, so a huge claimed size cannot overflow int. For example,
    // 5000 × 4000 = 20,000,000 is above 16,777,216 and is refused.
    if (frame->width <= 0 || frame->height <= 0 ||
        static_cast<qint64>(frame->width) * frame->height > TImageResizer::PixelBudget)
        return nullptr;
    return frame;
}

// `source` converted into a new frame of `width` × `height` in `format`. `lanczosTaps` > 0
// resamples with a Lanczos kernel of that radius.
TFrame Convert(const AVFrame& source, int width, int height, AVPixelFormat format,
               int lanczosTaps) {
    TFrame target = NewFrame(width, height, format);
    if (!target)
        return nullptr;
    // The first parameter is the Lanczos radius. The array is passed only when Lanczos is chosen.
    double parameters[2] = {static_cast<double>(lanczosTaps), SWS_PARAM_DEFAULT};
    // libswscale refuses a vertical Lanczos filter with accurate rounding once it spans more than
    // about 21 source rows a target row (a tall strip squeezed to the height cap); plain rounding
    // takes it.
    const bool steep = source.height > 16 * height;
    // The FULL_CHR flags keep full horizontal chroma resolution on input and output.
    const int flags = (lanczosTaps > 0 ? SWS_LANCZOS : SWS_BICUBIC) |
                      (steep ? 0 : SWS_ACCURATE_RND) | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP;
    std::unique_ptr<SwsContext, TScaleFree> scale(sws_getContext(
        source.width, source.height, static_cast<AVPixelFormat>(source.format), width, height,
        format, flags, nullptr, nullptr, lanczosTaps > 0 ? parameters : nullptr));
    if (!scale)
        return nullptr;
    // sws_scale returns the number of rows written; anything short of the full target height
    // counts as failure.
    if (sws_scale(scale.get(), source.data, source.linesize, 0, source.height, target->data,
                  target->linesize) != height)
        return nullptr;
    return target;
}

QByteArray EncodeJpeg(const AVFrame& picture) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    TCodecContext context(codec ? avcodec_alloc_context3(codec) : nullptr);
    TPacket packet(av_packet_alloc());
    if (!context || !packet)
        return {};
    context->width = picture.width;
    context->height = picture.height;
    context->pix_fmt = static_cast<AVPixelFormat>(picture.format);
    // avcodec_open2 needs a valid time base even for one picture.
    context->time_base = {1, 25};
    // A fixed quantiser of about the quality picture libraries use by default (90).
    context->flags |= AV_CODEC_FLAG_QSCALE;
    context->global_quality = FF_QP2LAMBDA * 3;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return {};
    // A new reference to the same buffers, so setting quality and pts leaves `picture` unchanged.
    TFrame frame(av_frame_clone(&picture));
    if (!frame)
        return {};
    // With AV_CODEC_FLAG_QSCALE the encoder takes its quantiser from each frame's quality, so the
    // context's value is copied here.
    frame->quality = context->global_quality;
    frame->pts = 0;
    if (avcodec_send_frame(context.get(), frame.get()) < 0 ||
        avcodec_send_frame(context.get(), nullptr) < 0 ||
        avcodec_receive_packet(context.get(), packet.get()) < 0)
        return {};
    // The bytes are copied out before the packet is freed.
    return QByteArray(reinterpret_cast<const char*>(packet->data), packet->size);
}

} // namespace

// The whole picture is decoded to learn its size, under the same pixel budget as Resize.
std::pair<int, int> TImageResizer::JpegSize(const QString& path) {
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        return {0, 0};
    const TFrame decoded = DecodeJpeg(input.readAll());
    return decoded ? std::pair{decoded->width, decoded->height} : std::pair{0, 0};
}

// For 640 × 480: 200·480/640 = 150. For 400 × 301: 150.5 rounds to 150. For 100 × 400: 800 is
// capped to 600. For 10000 × 4: 0.08 gives 1.
int TImageResizer::ThumbHeight(int width, int height) {
    if (width <= 0 || height <= 0)
        return 0;
    // std::nearbyint in the default rounding mode takes halves to the even neighbour.
    const double exact = static_cast<double>(ThumbWidth) * height / width;
    if (exact >= MaxThumbHeight)
        return MaxThumbHeight;
    return std::max(1, static_cast<int>(std::nearbyint(exact)));
}

void TImageResizer::Resize() {
    const QFileInfo source(FSourcePath);
    const QString extension = source.suffix().toLower();
    if (!source.isFile() ||
        (extension != QLatin1String("jpg") && extension != QLatin1String("jpeg")))
        return;
    QFile input(FSourcePath);
    if (!input.open(QIODevice::ReadOnly))
        return;
    const TFrame decoded = DecodeJpeg(input.readAll());
    if (!decoded)
        return;
    const int height = ThumbHeight(decoded->width, decoded->height);
    // Same size, no Lanczos: only moves the decoder's YUV into RGB before scaling.
    const TFrame rgb = Convert(*decoded, decoded->width, decoded->height, AV_PIX_FMT_RGB24, 0);
    const TFrame thumb = rgb ? Convert(*rgb, ThumbWidth, height, AV_PIX_FMT_RGB24, 4) : nullptr;
    const TFrame yuv =
        thumb ? Convert(*thumb, ThumbWidth, height, AV_PIX_FMT_YUVJ444P, 0) : nullptr;
    const QByteArray jpeg = yuv ? EncodeJpeg(*yuv) : QByteArray();
    if (jpeg.isEmpty())
        return;
    // QSaveFile writes to a temporary name, and returning before commit discards it.
    QSaveFile output(FDestPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(jpeg) != jpeg.size())
        return;
    if (output.commit()) {
        FWidth = ThumbWidth;
        FHeight = height;
    }
}

} // namespace brivantor
