#include "platform/os/CRaiseChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace zant::platform {

namespace {

// The abstract address: a leading NUL, then the name; its length counts exactly.
socklen_t MakeAddress(const std::string& title, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::string name = CRaiseChannel::AddressName(title);
  const size_t room = sizeof address.sun_path - 1;
  if (name.size() > room) name.resize(room);
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

}  // namespace

CRaiseChannel::~CRaiseChannel() { Close(); }

std::string CRaiseChannel::AddressName(const std::string& title) {
  return "zant-raise-" + std::to_string(getuid()) + "-" + title;
}

bool CRaiseChannel::SendRaise(const std::string& title) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address;
  const socklen_t length = MakeAddress(title, address);
  bool sent = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && PeerIsThisUser(fd)) {
    const char byte = 1;
    sent = send(fd, &byte, 1, MSG_NOSIGNAL) == 1;
  }
  close(fd);
  return sent;
}

bool CRaiseChannel::Listen(const std::string& title) {
  Close();
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  sockaddr_un address;
  const socklen_t length = MakeAddress(title, address);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return false;
  }
  _fd = fd;
  return true;
}

bool CRaiseChannel::PollRaise() {
  if (_fd < 0) return false;
  // Asked every idle pump: accept4 sets a whole socket up before it finds nobody
  // waiting, and an idle loop paid for that in every frame; poll only looks.
  pollfd waiting{_fd, POLLIN, 0};
  if (poll(&waiting, 1, 0) <= 0 || (waiting.revents & POLLIN) == 0) return false;
  bool asked = false;
  for (;;) {
    const int peer = accept4(_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) break;
    // The request is the connection itself; its byte is not waited for.
    if (PeerIsThisUser(peer)) asked = true;
    close(peer);
  }
  return asked;
}

void CRaiseChannel::Close() {
  if (_fd < 0) return;
  close(_fd);
  _fd = -1;
}

}  // namespace zant::platform
