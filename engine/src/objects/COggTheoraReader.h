// Reads the pictures of the first Theora stream of an Ogg file, opened for reading
// through the OS services (os::io) and fed to the Ogg sync layer in 8192-byte blocks;
// pages of every other logical stream are dropped. Only 4:2:0 pictures with a frame
// rate other than 0 are accepted. The decoder's frame buffers are made at the first
// NextPicture, so a caller can refuse the picture size first.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "objects/YuvPicture.h"

namespace zant {

class COggTheoraReader {
public:
  enum class Step { Picture, End, Failed };

  static constexpr unsigned kBlockSize = 8192;

  COggTheoraReader();
  ~COggTheoraReader();
  COggTheoraReader(const COggTheoraReader&) = delete;
  COggTheoraReader& operator=(const COggTheoraReader&) = delete;

  // Closes what was open, then opens the file and reads the three Theora headers. False,
  // with the reason in *why (may be null), leaves the reader closed.
  bool Open(const std::string& file, std::string* why = nullptr);
  void Close();
  bool IsOpen() const { return _file != nullptr; }

  // Decodes the next picture: Picture (GetPicture shows it until the next call), End at
  // the end of the file, Failed on a bad packet or when the decoder cannot be made.
  Step NextPicture();
  const YuvPicture& GetPicture() const { return _picture; }

  // The header's picture region, not the padded frame.
  int GetPictureWidth() const { return _width; }
  int GetPictureHeight() const { return _height; }
  unsigned GetFpsNumerator() const { return _fps_numerator; }
  unsigned GetFpsDenominator() const { return _fps_denominator; }
  // Seconds a picture shows: the frame rate's denominator over its numerator.
  float GetFrameTime() const { return _frame_time; }

private:
  struct Codec;  // the libogg and libtheora state, kept out of this header

  bool ReadBlock();
  bool ReadHeaders(std::string* why);
  bool FeedVideoPage();
  bool MakePicture();

  std::unique_ptr<Codec> _codec;
  std::FILE* _file = nullptr;
  YuvPicture _picture;
  int _width = 0;
  int _height = 0;
  unsigned _fps_numerator = 0;
  unsigned _fps_denominator = 0;
  float _frame_time = 0.0f;
};

}  // namespace zant
