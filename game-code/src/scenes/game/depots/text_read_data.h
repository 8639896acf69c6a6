// A read stream over a string the caller keeps alive, for the non-fatal XML parse of
// text that came from outside (level texts, the player's config.xml).
#pragma once

#include <string>

#include "core/referrable.h"
#include "kernel/IReadData.h"

class TextReadData : public zant::IReadData, public zant::core::referrable {
public:
  explicit TextReadData(const std::string& text) : _text(text) {}

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }
  const void* GetData() override { return _text.data(); }
  unsigned GetSize() override { return static_cast<unsigned>(_text.size()); }
  unsigned GetPosition() override { return _position; }
  void Cache(bool) override {}
  bool Seek(long offset, int origin) override {
    const long base = origin == 1 ? static_cast<long>(_position) : origin == 2 ? static_cast<long>(_text.size()) : 0;
    const long at = base + offset;
    if (at < 0 || at > static_cast<long>(_text.size())) return false;
    _position = static_cast<unsigned>(at);
    return true;
  }
  unsigned Read(void* destination, unsigned count) override {
    const size_t left = _text.size() - _position;
    const unsigned n = static_cast<unsigned>(count < left ? count : left);
    _text.copy(static_cast<char*>(destination), n, _position);
    _position += n;
    return n;
  }

private:
  const std::string& _text;
  unsigned _position = 0;
};
