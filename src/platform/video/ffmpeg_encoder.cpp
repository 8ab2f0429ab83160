// The desktop film encoder: FFmpeg's libavcodec (x264 where it is there, any
// H.264 encoder otherwise) into an MP4 file through libavformat, the RGBA
// frames converted to 4:2:0 by libswscale.
#include <cstdio>
#include <filesystem>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/video/video_encoder.h"
#include "platform/video/video_log.h"

namespace pel {
namespace {

std::string errorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Writes into a ".part" file beside the target. start() must succeed before frames are added; then
// addFrame() runs any number of times and finish() once. Errors on the way go through fail(),
// which ends the film for good.
class FfmpegEncoder final : public VideoEncoder {
 public:
  FfmpegEncoder(std::string path, int width, int height) : path_(std::move(path)), part_(path_ + ".part"),
                                                            width_(width), height_(height) {}
  ~FfmpegEncoder() override {
    // The file is closed before it is removed, since some systems refuse to delete an open file.
    // After a failure it has already gone, and remove() on a missing path just returns false.
    release();
    if (state_ != State::Done) std::filesystem::remove(part_);
  }

  // The order matters: the encoder is opened before its parameters are copied to the stream, and
  // the header is written only once the stream is described and the file is open. A failure
  // part-way leaves some members null, which release() copes with.
  bool start(int fps) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec) return fail(video_log::kNoEncoder, "no H.264 encoder");
    if (int r = avformat_alloc_output_context2(&format_, nullptr, "mp4", part_.c_str()); r < 0 || !format_)
      return fail(video_log::kNoEncoder, "mp4: " + errorText(r));
    stream_ = avformat_new_stream(format_, nullptr);
    context_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!stream_ || !context_ || !frame_ || !packet_) return fail(video_log::kNoEncoder, "out of memory");
    context_->width = width_;
    context_->height = height_;
    // One tick is one frame, so a frame's number serves as its timestamp.
    context_->time_base = AVRational{1, fps};
    context_->framerate = AVRational{fps, 1};
    context_->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most two seconds between key frames, 60 frames at 30 fps, which bounds how far a player
    // must decode after a seek.
    context_->gop_size = fps * 2;
    // MP4 keeps the codec's parameter sets in the file's header instead of in the stream; the flag
    // has to be set before avcodec_open2.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // These are libx264's own options. The results are ignored, so an encoder that does not know
    // them does not stop the film.
    av_opt_set(context_->priv_data, "preset", "veryfast", 0);
    av_opt_set(context_->priv_data, "crf", "23", 0);
    if (int r = avcodec_open2(context_, codec, nullptr); r < 0)
      return fail(video_log::kNoEncoder, std::string(codec->name) + ": " + errorText(r));
    if (avcodec_parameters_from_context(stream_->codecpar, context_) < 0)
      return fail(video_log::kNoEncoder, "stream parameters");
    stream_->time_base = context_->time_base;
    if (int r = avio_open(&format_->pb, part_.c_str(), AVIO_FLAG_WRITE); r < 0)
      return fail(video_log::kNotCreated, part_ + ": " + errorText(r));
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);  // playable while it downloads
    const int header = avformat_write_header(format_, &options);
    // avformat_write_header leaves the options it did not use in the dictionary, so it is freed
    // whether or not the call succeeded.
    av_dict_free(&options);
    if (header < 0) return fail(video_log::kNotCreated, part_ + ": " + errorText(header));
    // av_frame_get_buffer sizes its planes from these three fields, so they come first.
    frame_->format = AV_PIX_FMT_YUV420P;
    frame_->width = width_;
    frame_->height = height_;
    if (av_frame_get_buffer(frame_, 0) < 0) return fail(video_log::kNoEncoder, "frame buffer");
    scaler_ = sws_getContext(width_, height_, AV_PIX_FMT_RGBA, width_, height_, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                             nullptr, nullptr, nullptr);
    if (!scaler_) return fail(video_log::kNoEncoder, "colour conversion");
    return true;
  }

  // The size must match exactly, 32 bytes for a 4 x 2 picture; any other size fails the whole
  // film, not just this frame.
  bool addFrame(std::span<const std::uint8_t> rgba) override {
    if (state_ != State::Writing) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    if (rgba.size() != rowBytes * static_cast<std::size_t>(height_))
      return fail(video_log::kFrameRefused, "a frame of " + std::to_string(rgba.size()) + " bytes");
    // The encoder may still hold a reference to the previous picture; this gives the frame a
    // buffer of its own before it is overwritten.
    if (av_frame_make_writable(frame_) < 0) return fail(video_log::kFrameRefused, "frame buffer");
    // Top row first for the film: start at the last row and step backwards.
    const std::uint8_t* source[1] = {rgba.data() + rowBytes * static_cast<std::size_t>(height_ - 1)};
    // For a 4 x 2 picture, rows are 16 bytes: reading starts at byte 16 and the stride of -16
    // leads to byte 0.
    const int stride[1] = {-static_cast<int>(rowBytes)};
    sws_scale(scaler_, source, stride, 0, height_, frame_->data, frame_->linesize);
    // Frame 45 at 30 fps is shown at 1.5 seconds. frames_ goes up only after the frame is
    // accepted, so timestamps have no gaps.
    frame_->pts = frames_;
    if (int r = avcodec_send_frame(context_, frame_); r < 0)
      return fail(video_log::kFrameRefused, errorText(r));
    if (!drain()) return false;
    ++frames_;
    return true;
  }

  // The steps depend on each other: delayed packets must be written before the trailer, and the
  // file must be complete and closed before the rename makes it visible at its path.
  void finish() override {
    if (state_ != State::Writing) return;
    // A null frame tells the encoder that no more input comes; drain() then collects the packets
    // it held back, until AVERROR_EOF.
    if (int r = avcodec_send_frame(context_, nullptr); r < 0) {
      fail(video_log::kNotFinished, errorText(r));
      return;
    }
    if (!drain()) return;
    if (int r = av_write_trailer(format_); r < 0) {
      fail(video_log::kNotFinished, part_ + ": " + errorText(r));
      return;
    }
    // Closed here and not left to release(), which drops the result: buffered data may fail to
    // reach the disk only now. avio_closep also nulls pb, so release() does not close it again.
    const int closed = avio_closep(&format_->pb);
    if (closed < 0) {
      fail(video_log::kNotFinished, part_ + ": " + errorText(closed));
      return;
    }
    std::error_code error;
    std::filesystem::rename(part_, path_, error);
    if (error) {
      fail(video_log::kNotFinished, path_ + ": " + error.message());
      return;
    }
    release();
    state_ = State::Done;
  }

  State state() const override { return state_; }
  int frames() const override { return frames_; }

 private:
  // Writes every packet the encoder has ready.
  bool drain() {
    for (;;) {
      const int r = avcodec_receive_packet(context_, packet_);
      // EAGAIN means the encoder wants more input first, so a frame may well yield no packet yet;
      // EOF comes after the flush.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return fail(video_log::kFrameRefused, errorText(r));
      // The muxer may replace the stream's time base when the header is written. With 1/15360, a
      // timestamp of 3 at 30 fps becomes 1536.
      av_packet_rescale_ts(packet_, context_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      const int written = av_interleaved_write_frame(format_, packet_);
      av_packet_unref(packet_);
      if (written < 0) return fail(video_log::kNotFinished, part_ + ": " + errorText(written));
    }
  }

  // Returns false so that callers can fail and return in one statement. The Failed state turns
  // later addFrame() and finish() calls away before they touch the freed pointers.
  bool fail(const LogCode& code, const std::string& detail) {
    log::error(code, detail);
    state_ = State::Failed;
    release();
    std::filesystem::remove(part_);
    return false;
  }

  // May run repeatedly, from fail(), finish() and the destructor: the pointers are nulled and
  // FFmpeg's free functions accept null. The file is closed first because avformat_free_context
  // does not do it; the stream belongs to the format context and is only forgotten.
  void release() {
    if (format_ && format_->pb) avio_closep(&format_->pb);
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
    avformat_free_context(format_);
    format_ = nullptr;
    stream_ = nullptr;
  }

  std::string path_;
  std::string part_;
  int width_;
  int height_;
  int frames_ = 0;
  State state_ = State::Writing;
  AVFormatContext* format_ = nullptr;
  AVStream* stream_ = nullptr;
  AVCodecContext* context_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
};

}  // namespace

std::unique_ptr<VideoEncoder> VideoEncoder::open(const std::string& path, int width, int height, int fps) {
  // 4:2:0 stores colour at half size both ways, 360 x 540 for a 720 x 1080 picture, hence the even
  // sides.
  if (width <= 0 || height <= 0 || width % 2 || height % 2 || fps <= 0) {
    log::error(video_log::kBadSize, std::to_string(width) + " x " + std::to_string(height));
    return nullptr;
  }
  // This level applies to FFmpeg in the whole process, not just to this encoder.
  av_log_set_level(AV_LOG_ERROR);  // not the encoder's chatter
  auto encoder = std::make_unique<FfmpegEncoder>(path, width, height);
  if (!encoder->start(fps)) return nullptr;
  return encoder;
}

std::string VideoEncoder::fileExtension() { return ".mp4"; }

}  // namespace pel
