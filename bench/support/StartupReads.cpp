/*
 * Records which files a start-up reads, then replays the same reads as a baseline. Note swaps in a
 * kernel factory that wraps the file system, runs the start-up, shuts the engine down and restores
 * the default factory. Match then turns the names into _reads, and Check tries each entry once.
 * The replay and count methods work from _reads, so they need a Note that succeeded.
 */
#include "StartupReads.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <pugixml.hpp>

#include "Engine.h"
#include "NotingFileSystem.h"
#include "core/crush_exception.h"
#include "kernel/KernelFactory.h"
#include "kernel/file_system/impl/PakFormat.h"
#include "platform/audio/PcmData.h"
#include "platform/audio/WavDecoder.h"

namespace zant::bench {

namespace {

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the ending.
bool EndsWith(const std::string& text, const char* end) {
  const size_t length = std::strlen(end);
  return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// Changes ASCII letters only, so the result does not depend on the C locale.
std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Null means the file could not be opened or fully read; an empty file gives a non-null pointer
// with length 0.
std::unique_ptr<uint8_t[]> ReadPlain(const std::string& path, long* length) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    *length = 0;
    return nullptr;
  }
  std::fseek(in, 0, SEEK_END);
  *length = std::ftell(in);
  std::fseek(in, 0, SEEK_SET);
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(*length)]);
  if (std::fread(bytes.get(), 1, static_cast<size_t>(*length), in) != static_cast<size_t>(*length)) bytes.reset();
  std::fclose(in);
  return bytes;
}

bool ParseXml(const uint8_t* bytes, long length) {
  pugi::xml_document document;
  const bool parsed = document.load_buffer(bytes, static_cast<size_t>(length));
  // Keeps the compiler from dropping a parse whose result nobody uses.
  benchmark::DoNotOptimize(document.first_child());
  return parsed;
}

// Decoded to 32-bit BGRA, the layout the engine's textures keep.
bool DecodePng(const uint8_t* bytes, long length) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, static_cast<size_t>(length))) return false;
  // Set after the header is read, which fills in the file's own format, and before the size is
  // computed: at four bytes a pixel a 2 x 2 image needs 16 bytes.
  image.format = PNG_FORMAT_BGRA;
  std::unique_ptr<uint8_t[]> pixels(new uint8_t[PNG_IMAGE_SIZE(image)]);
  const bool decoded = png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr) != 0;
  benchmark::DoNotOptimize(pixels.get());
  png_image_free(&image);
  return decoded;
}

bool DecodeSample(const uint8_t* bytes, long length) {
  platform::PcmData pcm;
  const bool decoded = platform::DecodeWav(bytes, static_cast<size_t>(length), &pcm);
  benchmark::DoNotOptimize(&pcm);
  return decoded;
}

}  // namespace

bool StartupReads::Note(const char* what, const std::function<void()>& start, const std::string& data_dir,
                        std::string* why) {
  kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
  factory.create_file_system = [](const char* pak_name, int folder_mode) {
    auto inner = kernel_impl::DefaultKernelFactory().create_file_system(pak_name, folder_mode);
    // An empty manager is returned unwrapped, because the wrapper's constructor calls through it
    // at once.
    if (inner.IsEmpty()) return inner;
    return core::singleton<NotingFileSystem>::Create<kernel_impl::IFileSystemManager>(inner);
  };
  kernel_impl::SetKernelFactory(factory);
  std::vector<std::string> names;
  // The list is a local, so the global pointer to it must be cleared before this method returns.
  NotingFileSystem::NoteInto(&names);
  bool started = true;
  try {
    start();
  } catch (const core::crush_exception& crash) {
    *why = std::string(what) + " did not start: " + crash.what();
    started = false;
  }
  // Runs after a failed start too, and while the list is still set, so reads made during shutdown
  // are noted as well.
  ShutdownEngine();
  NotingFileSystem::NoteInto(nullptr);
  kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
  // Match has to fill _reads before Check walks it, and stopping at the first failure keeps that
  // step's reason in why.
  return started && Match(names, data_dir, why) && Check(why);
}

bool StartupReads::Match(const std::vector<std::string>& names, const std::string& data_dir, std::string* why) {
  namespace fs = std::filesystem;
  // Both sides go through PakKey, so a name finds its file by the archive's own rule. If data_dir
  // cannot be opened the map stays empty and the first name fails.
  std::map<std::string, std::string> by_key;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(data_dir, error))
    if (entry.is_regular_file())
      by_key[kernel_impl::PakKey(fs::relative(entry.path(), data_dir).generic_string().c_str())] =
          entry.path().string();
  _reads.clear();
  for (const std::string& name : names) {
    const auto found = by_key.find(kernel_impl::PakKey(name.c_str()));
    if (found == by_key.end()) {
      *why = "the start-up read '" + name + "', which has no file under data/";
      return false;
    }
    const std::string lower = LowerCase(name);
    // The kind comes from the ending of the requested name; a name with none of the three endings
    // is only read. Repeated names stay as separate entries.
    _reads.push_back({name, found->second, EndsWith(lower, ".xml"), EndsWith(lower, ".png"), EndsWith(lower, ".wav")});
  }
  return true;
}

bool StartupReads::Check(std::string* why) const {
  for (const Read& read : _reads) {
    long length = 0;
    const std::unique_ptr<uint8_t[]> bytes = ReadPlain(read.plain_path, &length);
    std::string failed;
    // The later tests require bytes, so a failed read keeps its own message.
    if (!bytes) failed = "cannot read ";
    if (bytes && read.xml && !ParseXml(bytes.get(), length)) failed = "pugixml cannot parse ";
    if (bytes && read.image && !DecodePng(bytes.get(), length)) failed = "libpng cannot decode ";
    if (bytes && read.wav && !DecodeSample(bytes.get(), length)) failed = "cannot decode ";
    if (!failed.empty()) {
      *why = failed + read.plain_path;
      return false;
    }
  }
  return true;
}

void StartupReads::ReadAll() const {
  for (const Read& read : _reads) {
    long length = 0;
    const std::unique_ptr<uint8_t[]> bytes = ReadPlain(read.plain_path, &length);
    benchmark::DoNotOptimize(bytes.get());
  }
}

// Decoder results and null reads are not tested here, which keeps checks out of the measured work;
// Check has already gone through the same entries.
void StartupReads::ReadParseDecodeAll() const {
  for (const Read& read : _reads) {
    long length = 0;
    const std::unique_ptr<uint8_t[]> bytes = ReadPlain(read.plain_path, &length);
    if (read.xml) ParseXml(bytes.get(), length);
    if (read.image) DecodePng(bytes.get(), length);
    if (read.wav) DecodeSample(bytes.get(), length);
    benchmark::DoNotOptimize(bytes.get());
  }
}

int StartupReads::XmlCount() const {
  int count = 0;
  for (const Read& read : _reads) count += read.xml ? 1 : 0;
  return count;
}

int StartupReads::ImageCount() const {
  int count = 0;
  for (const Read& read : _reads) count += read.image ? 1 : 0;
  return count;
}

int StartupReads::SampleCount() const {
  int count = 0;
  for (const Read& read : _reads) count += read.wav ? 1 : 0;
  return count;
}

}  // namespace zant::bench
