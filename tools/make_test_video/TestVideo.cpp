/*
 * Builds small Ogg Theora videos in memory, each frame two flat colours, one above the other, and
 * writes them to disk. MakeTestVideo sets up the encoder, sends its header packets and then the
 * painted frames through one Ogg stream, and appends the finished pages to a byte vector. A second
 * stream of dummy packets can be interleaved with it. The header setters patch an identification
 * header in place, and FixPageChecksums repairs pages whose bytes were changed after they were
 * built. An empty result means failure or that no stream was asked for.
 */
#include "TestVideo.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace zant::tools {
namespace {

// In Y, Cb, Cr order, matching what RgbToYcbcr gives for 0x0000FF: 16 + 24.966 rounds to 41, 128 +
// 112 is 240 and 128 - 18.214 rounds to 110.
constexpr uint8_t kPaddingColour[3] = {41, 240, 110};  // pure blue, never a test colour
constexpr int kTheoraSerial = 0x7E0A;
constexpr int kDummySerial = 0x0D0D;

void Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
}

// Overwrites count bytes, highest first, and drops higher bits that don't fit. A vector too short
// for the whole field is left untouched, so a caller gets no partial write and no error.
void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int count) {
  if (bytes.size() < at + static_cast<size_t>(count)) return;
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
}

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Every page the stream holds, ending the current one.
void FlushStream(std::vector<uint8_t>& out, ogg_stream_state& stream) {
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);
}

// A stream of made-up packets that no video reader knows.
class DummyStream {
public:
  DummyStream() { ogg_stream_init(&_stream, kDummySerial); }
  ~DummyStream() { ogg_stream_clear(&_stream); }
  DummyStream(const DummyStream&) = delete;
  DummyStream& operator=(const DummyStream&) = delete;

  // Flushing after each packet gives it a page of its own, so the caller decides exactly where it
  // falls among the other stream's pages. The local array is enough because libogg copies the
  // packet into the stream.
  void Packet(std::vector<uint8_t>& out, bool last) {
    unsigned char data[24] = {0x01, 'd', 'u', 'm', 'm', 'y'};
    for (size_t i = 6; i < sizeof data; ++i) data[i] = static_cast<unsigned char>(i * 7 + _count);
    ogg_packet packet{};
    packet.packet = data;
    packet.bytes = sizeof data;
    packet.b_o_s = _count == 0 ? 1 : 0;
    packet.e_o_s = last ? 1 : 0;
    packet.granulepos = _count;
    packet.packetno = _count++;
    ogg_stream_packetin(&_stream, &packet);
    FlushStream(out, _stream);
  }

private:
  ogg_stream_state _stream;
  int _count = 0;
};

// The buffer points into the byte vectors, so a copy of this struct would still point at the
// original's pixels.
struct Planes {
  th_ycbcr_buffer buffer;
  std::vector<uint8_t> bytes[3];
};

// Chroma is halved across unless the format is 4:4:4, and halved down only for 4:2:0. The frame
// sizes are multiples of 16, so the shifts lose nothing.
void MakePlanes(const th_info& info, Planes& planes) {
  const int shift_x = info.pixel_fmt == TH_PF_444 ? 0 : 1;
  const int shift_y = info.pixel_fmt == TH_PF_420 ? 1 : 0;
  for (int p = 0; p < 3; ++p) {
    const int width = p == 0 ? static_cast<int>(info.frame_width) : static_cast<int>(info.frame_width) >> shift_x;
    const int height = p == 0 ? static_cast<int>(info.frame_height) : static_cast<int>(info.frame_height) >> shift_y;
    planes.bytes[p].assign(static_cast<size_t>(width) * height, 0);
    planes.buffer[p].width = width;
    planes.buffer[p].height = height;
    planes.buffer[p].stride = width;
    planes.buffer[p].data = planes.bytes[p].data();
  }
}

// The padding colour everywhere, then the two halves of the picture.
void PaintFrame(const th_info& info, const TestVideoFrame& frame, Planes& planes) {
  const Ycbcr top = RgbToYcbcr(frame.top);
  const Ycbcr bottom = RgbToYcbcr(frame.bottom);
  const int pic_x = static_cast<int>(info.pic_x), pic_y = static_cast<int>(info.pic_y);
  const int pic_w = static_cast<int>(info.pic_width), pic_h = static_cast<int>(info.pic_height);
  for (int p = 0; p < 3; ++p) {
    const th_img_plane& plane = planes.buffer[p];
    const int step_x = static_cast<int>(info.frame_width) / plane.width;
    const int step_y = static_cast<int>(info.frame_height) / plane.height;
    for (int row = 0; row < plane.height; ++row)
      for (int column = 0; column < plane.width; ++column) {
        // The first picture pixel the sample covers, so edge pixels never take the padding's chroma.
        const int x0 = column * step_x - pic_x, y0 = row * step_y - pic_y;
        // With pic_x = 3 and halved chroma, column 1 covers frame pixels 2 and 3, so x0 is -1. It
        // reaches into the picture, and x becomes 0, the first pixel inside.
        const int x = std::max(x0, 0), y = std::max(y0, 0);
        uint8_t value = kPaddingColour[p];
        if (x0 + step_x > 0 && x < pic_w && y0 + step_y > 0 && y < pic_h) {
          const Ycbcr& colour = y < pic_h / 2 ? top : bottom;
          value = p == 0 ? colour.y : p == 1 ? colour.cb : colour.cr;
        }
        plane.data[static_cast<size_t>(row) * plane.stride + column] = value;
      }
  }
}

struct EncoderDeleter {
  void operator()(th_enc_ctx* encoder) const { th_encode_free(encoder); }
};

}  // namespace

void SetHeaderFrameRate(std::vector<uint8_t>& header, uint32_t numerator, uint32_t denominator) {
  PutBigEndian(header, 22, numerator, 4);
  PutBigEndian(header, 26, denominator, 4);
}

// Sizes are stored twice: the frame in 16-pixel blocks, the picture in pixels. A height of 50
// gives 4 blocks, so a 64-pixel frame and a bottom offset of 14, which puts the picture at the top
// left.
void SetHeaderPictureSize(std::vector<uint8_t>& header, uint32_t width, uint32_t height) {
  const uint32_t blocks_x = (width + 15) / 16, blocks_y = (height + 15) / 16;
  PutBigEndian(header, 10, blocks_x, 2);
  PutBigEndian(header, 12, blocks_y, 2);
  PutBigEndian(header, 14, width, 3);
  PutBigEndian(header, 17, height, 3);
  PutBigEndian(header, 20, 0, 1);
  // The header counts the picture's vertical offset from the bottom of the frame.
  PutBigEndian(header, 21, blocks_y * 16 - height, 1);
}

// The format sits in bits 3 and 4 of the last byte; the mask keeps the neighbouring bits as they
// were.
void SetHeaderPixelFormat(std::vector<uint8_t>& header, int pixel_format) {
  if (header.size() < 42) return;
  header[41] = static_cast<uint8_t>((header[41] & ~0x18) | ((pixel_format & 3) << 3));
}

// Walks page by page, taking each body's length from the sum of its segment table, and moves on
// one byte at a time where no page mark is found. A page cut short by the end of the data stops
// the walk, leaving it as it was. Run it after the last edit, since any later change makes the
// checksum stale again.
void FixPageChecksums(std::vector<uint8_t>& bytes) {
  size_t at = 0;
  while (at + 27 <= bytes.size()) {
    if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' || bytes[at + 3] != 'S') {
      ++at;
      continue;
    }
    const size_t segments = bytes[at + 26];
    if (at + 27 + segments > bytes.size()) return;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
    const size_t header = 27 + segments;
    if (at + header + body > bytes.size()) return;
    ogg_page page;
    page.header = &bytes[at];
    page.header_len = static_cast<long>(header);
    // Pointer arithmetic rather than indexing, because an empty body on the last page starts just
    // past the end of the vector.
    page.body = bytes.data() + at + header;
    page.body_len = static_cast<long>(body);
    ogg_page_checksum_set(&page);
    at += header + body;
  }
}

Ycbcr RgbToYcbcr(uint32_t argb) {
  const double r = ((argb >> 16) & 0xFF) / 255.0, g = ((argb >> 8) & 0xFF) / 255.0, b = (argb & 0xFF) / 255.0;
  const auto to_byte = [](double value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); };
  return {to_byte(16 + 65.481 * r + 128.553 * g + 24.966 * b), to_byte(128 - 37.797 * r - 74.203 * g + 112.0 * b),
          to_byte(128 + 112.0 * r - 93.786 * g - 18.214 * b)};
}

std::vector<uint8_t> MakeTestVideo(const TestVideoDesc& desc, std::string* why) {
  std::vector<uint8_t> out;
  DummyStream dummy;
  if (desc.dummy_stream_first) dummy.Packet(out, !desc.theora);
  if (!desc.theora) {
    if (desc.dummy_stream_first) dummy.Packet(out, true);
    return out;
  }
  // The offsets stop at 255 because the identification header has one byte for each.
  if (desc.width <= 0 || desc.height <= 0 || desc.pic_x < 0 || desc.pic_x > 255 || desc.pic_y < 0 || desc.pic_y > 255) {
    Fail(why, "the picture size or offset is out of range");
    return {};
  }

  th_info info;
  th_info_init(&info);
  info.pic_width = static_cast<ogg_uint32_t>(desc.width);
  info.pic_height = static_cast<ogg_uint32_t>(desc.height);
  info.pic_x = static_cast<ogg_uint32_t>(desc.pic_x);
  info.pic_y = static_cast<ogg_uint32_t>(desc.pic_y);
  // Theora frames are whole 16-pixel blocks, so this rounds up: an offset of 3 and a width of 50
  // make 53, giving a frame 64 wide.
  info.frame_width = (info.pic_x + info.pic_width + 15) & ~15u;
  info.frame_height = (info.pic_y + info.pic_height + 15) & ~15u;
  info.fps_numerator = desc.fps_numerator;
  info.fps_denominator = desc.fps_denominator;
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = static_cast<th_pixel_fmt>(desc.pixel_format);
  info.target_bitrate = 0;
  info.quality = 63;
  info.keyframe_granule_shift = 6;
  std::unique_ptr<th_enc_ctx, EncoderDeleter> encoder(th_encode_alloc(&info));
  if (!encoder) {
    th_info_clear(&info);
    Fail(why, "the Theora encoder refuses these settings");
    return {};
  }

  ogg_stream_state stream;
  ogg_stream_init(&stream, kTheoraSerial);
  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  std::vector<uint8_t> identification;
  bool first = true;
  int result = 0;
  while ((result = th_encode_flushheader(encoder.get(), &comment, &packet)) > 0) {
    // Only the first header packet is offered for editing. The encoder already has its own
    // settings, so an edit changes what a reader is told, not how frames are coded. The page
    // checksum is computed afterwards and covers the edited bytes.
    if (first && desc.edit_identification) {
      identification.assign(packet.packet, packet.packet + packet.bytes);
      desc.edit_identification(identification);
      packet.packet = identification.data();
      packet.bytes = static_cast<long>(identification.size());
    }
    ogg_stream_packetin(&stream, &packet);
    // The first header has a page of its own, as every stream's first page must.
    if (first) FlushStream(out, stream);
    first = false;
  }
  // Ends the header pages here, as Theora in Ogg needs the first frame to start on a fresh page.
  FlushStream(out, stream);
  th_comment_clear(&comment);

  Planes planes;
  MakePlanes(info, planes);
  // A negative result from the header loop skips the frames and reaches the shared cleanup below,
  // where it is reported.
  for (size_t i = 0; i < desc.frames.size() && result == 0; ++i) {
    PaintFrame(info, desc.frames[i], planes);
    if (th_encode_ycbcr_in(encoder.get(), planes.buffer) != 0) {
      result = -1;
      break;
    }
    // Telling the encoder which frame is last lets it mark the final packet as the end of the
    // stream.
    const int last = i + 1 == desc.frames.size() ? 1 : 0;
    while (th_encode_packetout(encoder.get(), last, &packet) > 0) ogg_stream_packetin(&stream, &packet);
    FlushStream(out, stream);
    if (desc.dummy_stream_first) dummy.Packet(out, last != 0);
  }
  ogg_stream_clear(&stream);
  th_info_clear(&info);
  if (result != 0) {
    Fail(why, "the Theora encoder failed");
    return {};
  }
  return out;
}

bool WriteTestVideo(const std::string& path, const TestVideoDesc& desc, std::string* why) {
  const std::vector<uint8_t> bytes = MakeTestVideo(desc, why);
  // Asking for neither stream yields no bytes and no reason, so one is supplied here; a reason
  // already given is kept.
  if (bytes.empty()) {
    if (why && why->empty()) *why = "nothing to write";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    Fail(why, "cannot write " + path);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closes the file even after a short write, and counts a failed close as failure because
  // buffered bytes may only reach the disk then.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) Fail(why, "cannot write " + path);
  return written && closed;
}

}  // namespace zant::tools
