/*
 * Turns an Ogg file into Theora pictures by pulling data on demand: blocks of the file go into the
 * sync layer, which gives pages, the chosen stream turns pages into packets, and the decoder turns
 * packets into frames. Open must succeed before NextPicture can decode, because ReadHeaders picks
 * the stream and fills the info and setup that the decoder is made from. The picture handed out
 * points into the decoder's memory, so it lives no longer than the next decode or Close.
 */
#include "objects/COggTheoraReader.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstddef>

#include "os/os.h"

namespace zant {

struct COggTheoraReader::Codec {
  ogg_sync_state sync;
  ogg_stream_state stream;
  // True once stream holds an initialised state; until then it must be neither read nor cleared.
  bool has_stream = false;
  // Header packets accepted so far, 0 to 3; the stream's data packets follow the third.
  int headers = 0;
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  // A repeated frame before the first decoded one has no picture to repeat.
  bool decoded_any = false;

  Codec() {
    ogg_sync_init(&sync);
    th_info_init(&info);
    th_comment_init(&comment);
  }
  // The decoder goes first and the setup after it. The setup may still be null here when the
  // headers were never completed, which th_setup_free accepts.
  ~Codec() {
    if (decoder) th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (has_stream) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
  }
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;

  // The first packet of a stream's first page is tried as a Theora identification header;
  // on success the stream is the one read from now on.
  bool TryStream(ogg_page& page) {
    ogg_stream_state probe;
    ogg_stream_init(&probe, ogg_page_serialno(&page));
    ogg_packet packet;
    if (ogg_stream_pagein(&probe, &page) == 0 && ogg_stream_packetout(&probe, &packet) == 1 &&
        th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
      // The struct copy takes over the probe's heap buffers, so the probe must not be cleared on
      // this path.
      stream = probe;
      has_stream = true;
      headers = 1;
      return true;
    }
    // A refused packet may have left values in info and comment, so both are cleared and made anew
    // for the next candidate stream.
    ogg_stream_clear(&probe);
    th_comment_clear(&comment);
    th_info_clear(&info);
    th_info_init(&info);
    th_comment_init(&comment);
    return false;
  }
};

namespace {

void Say(std::string* why, const char* text) {
  if (why) *why = text;
}

}  // namespace

COggTheoraReader::COggTheoraReader() = default;

COggTheoraReader::~COggTheoraReader() { Close(); }

// Works on a closed or half-opened reader too, which lets Open call it first and on each refusal.
// The picture is reset because its planes point into the decoder that goes with _codec.
void COggTheoraReader::Close() {
  _codec.reset();
  if (_file) {
    if (os::io.IsAlive())
      os::io->CloseFile(_file);
    else
      std::fclose(_file);
  }
  _file = nullptr;
  _picture = YuvPicture();
  _width = _height = 0;
  _fps_numerator = _fps_denominator = 0;
  _frame_time = 0.0f;
}

bool COggTheoraReader::Open(const std::string& file, std::string* why) {
  Close();
  if (file.empty() || !os::io.IsAlive()) {
    Say(why, "cannot open the file");
    return false;
  }
  _file = os::io->OpenFile(file.c_str(), "rb");
  if (!_file) {
    Say(why, "cannot open the file");
    return false;
  }
  _codec = std::make_unique<Codec>();
  if (!ReadHeaders(why)) {
    Close();
    return false;
  }
  const th_info& info = _codec->info;
  const char* refusal = nullptr;
  if (info.fps_numerator == 0 || info.fps_denominator == 0)
    refusal = "the frame rate is 0";
  else if (info.pixel_fmt != TH_PF_420)
    refusal = "the pictures are not 4:2:0";
  else if (info.pic_width == 0 || info.pic_height == 0)
    refusal = "the picture is empty";
  if (refusal) {
    Say(why, refusal);
    Close();
    return false;
  }
  _width = static_cast<int>(info.pic_width);
  _height = static_cast<int>(info.pic_height);
  _fps_numerator = info.fps_numerator;
  _fps_denominator = info.fps_denominator;
  // For 30000/1001 frames a second this is 1001 / 30000, about 0.0334 seconds.
  _frame_time = static_cast<float>(static_cast<double>(_fps_denominator) / _fps_numerator);
  return true;
}

// Appends one block to the sync layer. False means no bytes came, at the end of the file or on a
// failed read, and callers treat both as the end.
bool COggTheoraReader::ReadBlock() {
  if (!_file || !os::io.IsAlive()) return false;
  char* buffer = ogg_sync_buffer(&_codec->sync, kBlockSize);
  if (!buffer) return false;
  const unsigned read = os::io->ReadFile(buffer, 1, kBlockSize, _file);
  ogg_sync_wrote(&_codec->sync, static_cast<long>(read));
  return read > 0;
}

// Each round first drains the packets at hand, then checks for completion, and only then asks for
// another page. Stopping right at the third header leaves later packets of the same page queued in
// the stream for NextPicture.
bool COggTheoraReader::ReadHeaders(std::string* why) {
  Codec& codec = *_codec;
  for (;;) {
    while (codec.has_stream && codec.headers < 3) {
      ogg_packet packet;
      const int got = ogg_stream_packetout(&codec.stream, &packet);
      if (got == 0) break;
      // A gap in the packets counts as damage here, since a header can't be skipped. A result of 0
      // means that picture data came before the third header.
      const int result = got < 0 ? -1 : th_decode_headerin(&codec.info, &codec.comment, &codec.setup, &packet);
      if (result <= 0) {
        Say(why, "the Theora headers are damaged or incomplete");
        return false;
      }
      ++codec.headers;
    }
    if (codec.has_stream && codec.headers == 3) {
      if (codec.setup) return true;
      Say(why, "the Theora headers are damaged or incomplete");
      return false;
    }

    ogg_page page;
    const int got = ogg_sync_pageout(&codec.sync, &page);
    if (got < 0) continue;  // bytes skipped to the next page
    if (got == 0) {
      if (ReadBlock()) continue;
      Say(why, codec.has_stream ? "the file ends inside the Theora headers" : "no Theora stream");
      return false;
    }
    // Beginning pages are tried until one proves to be Theora; after that they are ignored, so a
    // second video stream can't replace the first.
    if (ogg_page_bos(&page)) {
      if (!codec.has_stream) codec.TryStream(page);
    } else if (!codec.has_stream) {
      // Every stream begins before the first page that continues one.
      Say(why, "no Theora stream");
      return false;
    } else if (ogg_page_serialno(&page) == codec.stream.serialno) {
      ogg_stream_pagein(&codec.stream, &page);
    }
  }
}

// Hands the stream its next page and drops those of other serial numbers. One page may complete no
// packet, so the caller asks again until one comes out.
bool COggTheoraReader::FeedVideoPage() {
  Codec& codec = *_codec;
  for (;;) {
    ogg_page page;
    const int got = ogg_sync_pageout(&codec.sync, &page);
    if (got > 0) {
      if (ogg_page_serialno(&page) != codec.stream.serialno) continue;
      ogg_stream_pagein(&codec.stream, &page);
      return true;
    }
    // A negative result means that bytes were skipped, and the sync layer may still hold a page,
    // so a new block is read only on 0.
    if (got == 0 && !ReadBlock()) return false;
  }
}

COggTheoraReader::Step COggTheoraReader::NextPicture() {
  if (!_file) return Step::Failed;
  Codec& codec = *_codec;
  // Made once and kept until Close; later calls go on from its state, as Theora frames build on
  // earlier ones.
  if (!codec.decoder) {
    codec.decoder = th_decode_alloc(&codec.info, codec.setup);
    if (!codec.decoder) return Step::Failed;
  }
  for (;;) {
    ogg_packet packet;
    const int got = ogg_stream_packetout(&codec.stream, &packet);
    if (got == 0) {
      if (!FeedVideoPage()) return Step::End;
      continue;
    }
    if (got < 0) continue;  // pages were lost: go on with the next whole packet
    ogg_int64_t granule = 0;
    const int result = th_decode_packetin(codec.decoder, &packet, &granule);
    if (result == TH_DUPFRAME && !codec.decoded_any) continue;
    // A repeated frame is not an error: it still yields a picture, so each one takes its frame
    // time.
    if (result != 0 && result != TH_DUPFRAME) return Step::Failed;
    codec.decoded_any = true;
    return MakePicture() ? Step::Picture : Step::Failed;
  }
}

// Points _picture at the decoder's planes without copying pixels, after checking that the picture
// region lies inside them.
bool COggTheoraReader::MakePicture() {
  const th_info& info = _codec->info;
  th_ycbcr_buffer buffer;
  if (th_decode_ycbcr_out(_codec->decoder, buffer) != 0) return false;
  const int pic_x = static_cast<int>(info.pic_x), pic_y = static_cast<int>(info.pic_y);
  // The planes must hold the whole picture, each chroma plane at half resolution.
  if (buffer[0].width < pic_x + _width || buffer[0].height < pic_y + _height) return false;
  // The bound rounds up so that a partly covered chroma column counts: with pic_x 1 and width 5,
  // luma columns 1 to 5 need chroma columns 0 to 2, and (1 + 5 + 1) / 2 is 3.
  for (int p = 1; p < 3; ++p)
    if (buffer[p].width < (pic_x + _width + 1) / 2 || buffer[p].height < (pic_y + _height + 1) / 2) return false;
  const auto at = [&](int p, int x, int y) {
    return buffer[p].data + static_cast<std::ptrdiff_t>(y) * buffer[p].stride + x;
  };
  _picture.width = _width;
  _picture.height = _height;
  // Halving an odd offset loses its last bit. With pic_x 3 the chroma starts at column 1, which
  // covers luma columns 2 and 3, so x_odd records that the picture begins at the second of them.
  _picture.x_odd = pic_x & 1;
  _picture.y_odd = pic_y & 1;
  _picture.y = {at(0, pic_x, pic_y), buffer[0].stride};
  _picture.cb = {at(1, pic_x / 2, pic_y / 2), buffer[1].stride};
  _picture.cr = {at(2, pic_x / 2, pic_y / 2), buffer[2].stride};
  return true;
}

}  // namespace zant
