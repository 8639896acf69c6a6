// The engine's kernel for a command-line tool: over a data folder or an archive, on the
// headless display, audio and input, with a temporary save folder and a log that keeps
// its error, warning and debug lines for the tool to print.
#pragma once

#include <string>
#include <vector>

namespace zant::tools {

class HeadlessToolKernel {
public:
  // program names the tool in the log's title and the temporary folder.
  explicit HeadlessToolKernel(const char* program);
  ~HeadlessToolKernel();
  HeadlessToolKernel(const HeadlessToolKernel&) = delete;
  HeadlessToolKernel& operator=(const HeadlessToolKernel&) = delete;

  // source: a data folder, or an archive whose folder becomes the current one. False,
  // with error set, when the kernel could not start.
  bool Start(const std::string& source, std::string& error);

  // What the log was told after the kernel's own start-up lines.
  std::vector<std::string> Problems() const;

private:
  std::string _program;
  std::string _home;
  bool _started = false;
  size_t _start_up_lines = 0;
};

}  // namespace zant::tools
