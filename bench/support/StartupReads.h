// What a start-up reads and the least work it must do with it, for the start-up
// benchmarks: a warm-up run over a file system that notes every name read (NotingFileSystem
// through the kernel factory), each name matched to its plain file under data/, and the
// baseline over those files: the same bytes read with fread, each XML file parsed by bare
// pugixml, each image decoded by bare libpng, each WAV sample by the mixer's own decoder,
// as often as the start-up reads them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zant::bench {

class StartupReads {
public:
  struct Read {
    std::string name;
    std::string plain_path;
    bool xml = false;
    bool image = false;
    bool wav = false;
  };

  // Runs start once with every read noted, then finds each name's file under data_dir
  // (case-insensitively, as the archive's keys match) and checks the baseline once. False
  // with why set when start ends in the engine's fatal error ("<what> did not start: ..."),
  // when a name has no plain file or when a baseline step fails (it would measure a
  // shortcut). The engine is down afterwards either way.
  bool Note(const char* what, const std::function<void()>& start, const std::string& data_dir, std::string* why);

  // The bytes of every file, read plainly.
  void ReadAll() const;
  // The baseline: every file read, then parsed or decoded by its kind.
  void ReadParseDecodeAll() const;

  const std::vector<Read>& Reads() const { return _reads; }
  int XmlCount() const;
  int ImageCount() const;
  int SampleCount() const;

private:
  bool Match(const std::vector<std::string>& names, const std::string& data_dir, std::string* why);
  bool Check(std::string* why) const;

  std::vector<Read> _reads;
};

}  // namespace zant::bench
