// Lets a second copy of a program ask the running copy to bring its window forward: an
// abstract UNIX stream socket named from the user's id and the window's title. Only a
// peer of the same user counts, on either side. Every failure on this path is silent:
// the worst case is a window that stays behind.
#pragma once

#include <string>

namespace zant::platform {

class CRaiseChannel {
public:
  CRaiseChannel() = default;
  ~CRaiseChannel();
  CRaiseChannel(const CRaiseChannel&) = delete;
  CRaiseChannel& operator=(const CRaiseChannel&) = delete;

  // The second copy: one byte to the copy listening under `title`. False when none
  // listens, or the listener is another user's.
  static bool SendRaise(const std::string& title);

  // The running copy: listens under `title` (non-blocking). False when the name is taken.
  bool Listen(const std::string& title);
  bool IsListening() const { return _fd >= 0; }
  // Takes every waiting request; true when one came from this user.
  bool PollRaise();
  void Close();

  // The socket's abstract name (without its leading NUL).
  static std::string AddressName(const std::string& title);

private:
  int _fd = -1;
};

}  // namespace zant::platform
