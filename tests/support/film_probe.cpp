/*
 * Opens a film with FFmpeg, picks its best video stream and decodes it from start to end. Stream
 * facts come from the container's parameters, while the frame count and the two pictures come from
 * the decoded frames. Packets go to the decoder one at a time, and takeFrames empties it after
 * each. readable is set near the end, so the early returns leave it false.
 */
#include "support/film_probe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace pel::test {

FilmProbe probeFilm(const std::string& path) {
  FilmProbe probe;
  AVFormatContext* format = nullptr;
  // On failure FFmpeg frees the context itself, so only the later returns close it.
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return probe;
  if (avformat_find_stream_info(format, nullptr) < 0) {
    avformat_close_input(&format);
    return probe;
  }
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) {
    avformat_close_input(&format);
    return probe;
  }
  AVStream* stream = format->streams[index];
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  AVCodecContext* context = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(context, stream->codecpar);
  avcodec_open2(context, decoder, nullptr);
  probe.container = format->iformat->name;
  probe.codec = avcodec_get_name(stream->codecpar->codec_id);
  probe.width = stream->codecpar->width;
  probe.height = stream->codecpar->height;
  probe.framesPerSecond = av_q2d(stream->r_frame_rate);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  std::int64_t lastEnd = 0;
  auto takeFrames = [&] {
    while (avcodec_receive_frame(context, frame) == 0) {
      // The first frame has its own buffer and later ones overwrite the other, so a film of one
      // frame leaves lastFrameRgba empty.
      std::vector<std::uint8_t>& rgba = probe.frames == 0 ? probe.firstFrameRgba : probe.lastFrameRgba;
      rgba.resize(static_cast<std::size_t>(frame->width) * frame->height * 4);
      SwsContext* toRgba = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                          frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                          nullptr, nullptr);
      std::uint8_t* out[1] = {rgba.data()};
      const int stride[1] = {frame->width * 4};
      sws_scale(toRgba, frame->data, frame->linesize, 0, frame->height, out, stride);
      sws_freeContext(toRgba);
      ++probe.frames;
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == index) {
      // Packets arrive in decoding order, which can differ from display order, so the latest end
      // is kept rather than the last one seen. With a time base of 1/1000, a packet at 960 lasting
      // 40 gives 1.0 second.
      lastEnd = std::max(lastEnd, packet->pts + packet->duration);
      avcodec_send_packet(context, packet);
      takeFrames();
    }
    av_packet_unref(packet);
  }
  // A null packet starts draining: the decoder hands out the frames it still holds, which would
  // otherwise be missing from the count.
  avcodec_send_packet(context, nullptr);
  takeFrames();
  probe.seconds = static_cast<double>(lastEnd) * av_q2d(stream->time_base);
  probe.readable = true;
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  avformat_close_input(&format);
  return probe;
}

}  // namespace pel::test
