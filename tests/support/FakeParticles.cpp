/*
 * Logs emitter creation and emitter activity as text in one list supplied by the test, so the
 * order across emitters can be compared.
 */
#include "support/FakeParticles.h"

#include <algorithm>
#include <cstdio>

namespace zant::test {

namespace {

std::string ParticlesPoint(float x, float y) {
  char text[64];
  std::snprintf(text, sizeof(text), "(%g,%g)", x, y);
  return text;
}

}  // namespace

void RecordingEmitter::Record(const char* what) {
  _calls.push_back(_alias + "." + what + ParticlesPoint(GetX(), GetY()));
}

std::shared_ptr<AEmitter> FakeParticles::CreateEmitter(const char* name, float x, float y, bool start) {
  const std::string started = start ? "true" : "false";
  // Logged before the name is checked, so refused names appear too, as in
  // "CreateEmitter(trail,(1,2.5),true)".
  _calls.push_back(std::string("CreateEmitter(") + name + "," + ParticlesPoint(x, y) + "," + started + ")");
  if (std::find(known.begin(), known.end(), name) == known.end()) return nullptr;
  // The emitter keeps a reference to the list, which must outlive it.
  last = std::make_shared<RecordingEmitter>(_calls, name);
  return last;
}

}  // namespace zant::test
