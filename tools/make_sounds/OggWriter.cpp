/*
 * Compresses interleaved float samples into an Ogg Vorbis stream held in memory. Samples go in
 * chunks to the Vorbis analysis, which hands back blocks; the blocks become packets, the packets
 * go into the Ogg stream, and finished pages are appended to the caller's vector. The three header
 * packets have to go in before the audio, and an empty chunk at the end closes the stream.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace zant::tools {

namespace {

// Copies the page at once, as its pointers lead into the stream's own buffers, which the next page
// call may reuse.
void AppendOggPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool EncodeOggVorbis(int channels, int rate, const std::vector<float>& samples, float quality,
                     std::vector<uint8_t>& out, std::string& why) {
  out.clear();
  // Testing channels first keeps the modulo from dividing by zero; an empty sample list passes.
  if (channels < 1 || rate <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
    why = "no whole frames to encode";
    return false;
  }
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    why = "the Vorbis encoder refused the settings";
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "zant make_sounds");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x5A414E54);
  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  // Flushing ends the header pages here, so the audio starts on a fresh page as Vorbis requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendOggPage(out, page);

  const size_t frames = samples.size() / static_cast<size_t>(channels);
  const size_t chunk = 4096;
  bool ended = false;
  for (size_t done = 0; !ended;) {
    // 10000 frames go in as 4096, 4096, 1808 and then 0.
    const size_t count = std::min(chunk, frames - done);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] =
              std::clamp(samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)], -1.0f, 1.0f);
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));  // 0 ends the stream
    done += count;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          AppendOggPage(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // Ends the loop even if no page carried the end mark.
    if (count == 0 && !ended) {
      while (ogg_stream_flush(&stream, &page) != 0) AppendOggPage(out, page);
      ended = true;
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}

}  // namespace zant::tools
