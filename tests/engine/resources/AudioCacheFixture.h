// The cache fixture with a recording audio published through kernel::audio, for the
// sound and music caches.
#pragma once

#include "CacheFixture.h"
#include "core/singleton_ptr.h"
#include "support/RecordingAudio.h"

namespace zant::test {

class AudioCacheFixture : public CacheFixture {
protected:
  core::singleton_ptr<IXmlCache> Xml() { return {&xml, &xml_alive}; }
  // The audio calls since the last Calls(), and forgets them.
  std::vector<std::string> Calls() { return audio->Take(); }

  bool xml_alive = true;
  ScopedRecordingAudio audio;
};

}  // namespace zant::test
