/*
 * Writes small emitter files as text, so tests need no files on disk. BurstEmitter paints a
 * one-colour image, encodes it as PNG and then Base64, and embeds it in an emitter element;
 * ParticleFile wraps one or more such elements into a document.
 */
#include "MagicTestFiles.h"

#include "support/TestImages.h"

namespace zant::test {

// Takes three bytes at a time as four 6-bit digits and pads a short last group with '='. The
// single byte 0x4D gives 19 and 16, so "TQ==".
std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t b0 = bytes[i];
    const uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const uint32_t group = (b0 << 16) | (b1 << 8) | b2;
    text += kDigits[(group >> 18) & 63];
    text += kDigits[(group >> 12) & 63];
    text += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return text;
}

std::vector<uint8_t> SolidPng(int size, uint32_t argb) {
  BgraImage image{size, size, {}};
  // Shifting from the low byte up yields blue, green, red, alpha: 0xFF336699 is stored as 99 66 33
  // FF.
  for (int i = 0; i < size * size; ++i)
    for (int byte = 0; byte < 4; ++byte) image.bytes.push_back(static_cast<uint8_t>(argb >> (8 * byte)));
  return EncodePng(image);
}

std::string ParticleFile(const std::string& emitters) {
  return "<ParticleFile version=\"1\">" + emitters + "</ParticleFile>";
}

// Least and greatest life are equal, so particles born together die together and tests can work
// out the end time. The name is not escaped.
std::string BurstEmitter(const BurstDesc& desc) {
  const std::string frame = Base64(SolidPng(desc.frame_size, desc.colour));
  const std::string size = std::to_string(desc.frame_size);
  return "<Emitter name=\"" + desc.name + "\" duration_ms=\"" + std::to_string(desc.duration_ms) + "\" loop=\"" +
         (desc.loop ? "true" : "false") + "\" interval1_ms=\"" + std::to_string(desc.interval1_ms) +
         "\"><Layer burst=\"" + std::to_string(desc.burst) + "\"><ParticleType name=\"dot\" additive=\"" +
         (desc.additive ? "true" : "false") + "\" frame_size=\"" + size + " " + size + "\"><Frame data=\"" + frame +
         "\"/><Life min_ms=\"" + std::to_string(desc.life_ms) + "\" max_ms=\"" + std::to_string(desc.life_ms) +
         "\"/></ParticleType></Layer></Emitter>";
}

}  // namespace zant::test
