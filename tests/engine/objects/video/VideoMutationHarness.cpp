/*
 * Counts the pictures the Theora reader gets from a clip, here mostly one held in memory.
 * CheckVideoInput publishes a ClipOs as os::io, so the reader's open of kClipName receives the
 * bytes, and puts the previous services back before the ClipOs goes out of scope.
 */
#include "VideoMutationHarness.h"

#include <stdio.h>

#include <vector>

#include "objects/COggTheoraReader.h"
#include "objects/CYuvConverter.h"
#include "os/os.h"
#include "support/DebugCapture.h"
#include "support/FakeOsServices.h"
#include "support/RecordingLog.h"

namespace zant::test {

namespace {

constexpr const char* kClipName = "mutant.ogv";

// Serves the clip from memory under kClipName; everything else as the stdio fake.
class ClipOs : public FakeOsServices {
public:
  ClipOs(const uint8_t* data, size_t size) : _clip(data, data + size) {}
  std::FILE* OpenFile(const char* path, const char* mode) override {
    if (!path || std::string(path) != kClipName) return FakeOsServices::OpenFile(path, mode);
    // fmemopen may refuse a length of zero, so an empty clip becomes an empty temporary file.
    return _clip.empty() ? std::tmpfile() : fmemopen(_clip.data(), _clip.size(), "rb");
  }

private:
  std::vector<uint8_t> _clip;
};

}  // namespace

int ReadClipPictures(const std::string& path) {
  COggTheoraReader reader;
  if (!reader.Open(path)) return -1;
  int pictures = 0;
  while (pictures < 20 && reader.NextPicture() == COggTheoraReader::Step::Picture) {
    const YuvPicture& picture = reader.GetPicture();
    // Exactly width times height pixels, so a write past the picture leaves the buffer where a
    // sanitizer can notice.
    std::vector<uint32_t> texture(static_cast<size_t>(picture.width) * picture.height);
    CYuvConverter::Convert(picture, texture.data(), picture.width);
    ++pictures;
  }
  return pictures;
}

int CheckVideoInput(const uint8_t* data, size_t size) {
  ClipOs io(data, size);
  bool alive = true;
  const core::singleton_ptr<IOsIo> previous = os::io.Slot();
  os::io.Set({&io, &alive});
  ScopedRecordingLog log;
  DebugCapture quiet;
  const int pictures = ReadClipPictures(kClipName);
  os::io.Set(previous);
  return pictures;
}

}  // namespace zant::test
