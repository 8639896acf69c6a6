#include "sound/CSoundSample.h"

#include "scenes/game/depots/depot_xml.h"
#include "xml/CXmlNode.h"

namespace {

void ReadRanges(const zant::CXmlNode& node, const char* name, RandomRangeSet::unit kind, const std::string& where,
                RandomRangeSet& out) {
  std::string text;
  if (!node.QueryAttribute(name, text)) return;
  const std::string place = where + " " + name;
  out.ParseText(text, kind, place.c_str());
}

}  // namespace

bool CSoundSample::Load(const zant::CXmlNode& node) {
  if (!node.IsValid()) {
    disabled = true;
    return false;
  }
  using unit = RandomRangeSet::unit;
  alias = node.GetAttribute("alias");
  // Warnings name the element and its alias, so a designer finds the sample.
  const std::string where = node.GetName() + " '" + alias + "'";
  ReadRanges(node, "volume", unit::integers, where, volume);
  ReadRanges(node, "pan", unit::integers, where, pan);
  ReadRanges(node, "freq", unit::integers, where, speed);
  loop = node.GetAttributeBool("loop", false);
  ReadRanges(node, "play_time", unit::seconds, where, play_time);
  const std::string fade_where = where + " fade_time";
  fade_time = SecondsToMs(node.GetAttributeFloat("fade_time", 0.0f), fade_where.c_str());
  ReadRanges(node, "start_delay", unit::seconds, where, start_delay);
  ReadRanges(node, "repeat_delay", unit::seconds, where, repeat_delay);
  music_fade = node.GetAttributeBool("music_fade", false);
  return true;
}
