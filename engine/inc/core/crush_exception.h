// The engine's fatal error. The frame loop's run and the program entry catch it.
#pragma once

#include <exception>
#include <string>

namespace zant::core {

class crush_exception : public std::exception {
public:
  crush_exception(std::string file, int line, std::string message)
      : _file(std::move(file)), _line(line), _message(std::move(message)) {}

  const char* what() const noexcept override { return _message.c_str(); }
  const std::string& GetFile() const { return _file; }
  int GetLine() const { return _line; }

private:
  std::string _file;
  int _line;
  std::string _message;
};

}  // namespace zant::core
