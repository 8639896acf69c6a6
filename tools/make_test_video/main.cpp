// make_test_video: writes a small Ogg Theora clip from a colour pattern.
//   make_test_video OUT.ogv [--size WxH] [--frames N] [--fps NUM[/DEN]]
//                   [--colours TOP:BOTTOM[,TOP:BOTTOM...]] [--dummy-stream]
// Colours are RRGGBB; frames take the listed pairs in turn.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TestVideo.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: make_test_video OUT.ogv [--size WxH] [--frames N] [--fps NUM[/DEN]]\n"
               "                       [--colours RRGGBB:RRGGBB[,...]] [--dummy-stream]\n");
  return 2;
}

// Checks for exactly six hex digits before converting, because strtoul alone would also take
// spaces, a sign or an 0x prefix. The alpha byte is then set to full: "FF8000" gives 0xFFFF8000.
bool ReadColour(const std::string& text, uint32_t* colour) {
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  *colour = 0xFF000000u | static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
  return true;
}

// Appends the pairs it reads to the list and stops at the first bad one, so after a failure the
// list may hold the earlier pairs.
bool ReadColours(const std::string& text, std::vector<zant::tools::TestVideoFrame>* pairs) {
  size_t start = 0;
  // With no comma left, end is clamped to the text's length and start moves one past it, which
  // ends the loop. A trailing comma leaves start equal to the length, so one more pass sees an
  // empty pair and fails; empty text fails the same way.
  while (start <= text.size()) {
    const size_t end = std::min(text.find(',', start), text.size());
    const std::string pair = text.substr(start, end - start);
    const size_t colon = pair.find(':');
    zant::tools::TestVideoFrame frame;
    if (colon == std::string::npos || !ReadColour(pair.substr(0, colon), &frame.top) ||
        !ReadColour(pair.substr(colon + 1), &frame.bottom))
      return false;
    pairs->push_back(frame);
    start = end + 1;
  }
  return !pairs->empty();
}

// Accepts a whole decimal number within low..high. Empty text leaves end at text, and trailing
// characters leave *end non-zero. A number too large for long is clamped by strtol and then fails
// the range check. *value is written even when the result is false.
bool ReadNumber(const char* text, long low, long high, long* value) {
  char* end = nullptr;
  *value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && *value >= low && *value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return Usage();
  const std::string out = argv[1];
  zant::tools::TestVideoDesc desc;
  long frames = 2;
  std::vector<zant::tools::TestVideoFrame> pairs{{0xFFFF0000, 0xFF0000FF}};
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (option == "--dummy-stream") {
      desc.dummy_stream_first = true;
      continue;
    }
    if (!value) return Usage();
    ++i;
    if (option == "--size") {
      int width = 0, height = 0;
      // The extra %c catches trailing text: "100x60" converts two fields, "100x60a" three, and
      // only two is accepted.
      char tail = 0;
      if (std::sscanf(value, "%dx%d%c", &width, &height, &tail) != 2 || width < 1 || height < 1 || width > 4096 ||
          height > 4096)
        return Usage();
      desc.width = width;
      desc.height = height;
    } else if (option == "--frames") {
      if (!ReadNumber(value, 0, 100000, &frames)) return Usage();
    } else if (option == "--fps") {
      // The denominator starts at 1 because "25" converts one field and leaves it alone;
      // "30000/1001" converts both.
      unsigned numerator = 0, denominator = 1;
      char tail = 0;
      const int read = std::sscanf(value, "%u/%u%c", &numerator, &denominator, &tail);
      if ((read != 1 && read != 2) || numerator == 0 || denominator == 0) return Usage();
      desc.fps_numerator = numerator;
      desc.fps_denominator = denominator;
    } else if (option == "--colours") {
      // The listed pairs replace the default red and blue one instead of following it.
      pairs.clear();
      if (!ReadColours(value, &pairs)) return Usage();
    } else {
      return Usage();
    }
  }
  desc.frames.clear();
  // Five frames with two pairs take pairs 0, 1, 0, 1, 0. The modulo needs a non-empty list, which
  // holds because ReadColours succeeds only with at least one pair.
  for (long f = 0; f < frames; ++f) desc.frames.push_back(pairs[static_cast<size_t>(f) % pairs.size()]);
  std::string why;
  if (!zant::tools::WriteTestVideo(out, desc, &why)) {
    std::fprintf(stderr, "make_test_video: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
