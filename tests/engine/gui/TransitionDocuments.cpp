#include "TransitionDocuments.h"

#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace zant::test {

namespace {

const std::vector<const char*> kDocElements = {
    "Transformation", "OpeningTransformation", "ClosingTransformation", "TransformNode", "Path", "Walk", "Scale",
    "Transparency", "Rotation", "Events", "Point", "Hint", "Control", "Page"};
const std::vector<const char*> kDocAttributes = {
    "duration", "ani_mode", "relative", "linear", "t", "x", "y", "path", "w", "h", "alpha", "angle", "event",
    "global_event", "command", "param", "center", "sound", "offset", "width_factor", "height_factor",
    "alpha_factor", "frames_to_next", "control_id", "type", "id", "left", "top", "width", "height", "visible"};
const std::vector<const char*> kDocValues = {
    "0", "1", "-1", "0.5", "2", "60", "-3", "1e30", "-1e30", "nan", "inf", "-inf", "", "junk", "1 2", "0 0",
    "1e30 1e30", "nan 1", "3 4 5 6", "1e-30", "true", "LOOP|PINGPONG", "BACKWARD,AUTOSTART", "play_sound",
    "PROBE", "SWATCH", "NOPE", "A", "B"};

class DocumentWriter {
public:
  explicit DocumentWriter(uint32_t seed) : _random(seed) {}

  std::string Element(const char* name, int depth) {
    std::string text = std::string("<") + name;
    // Distinct names: a repeated attribute would make the text malformed.
    std::vector<size_t> names(kDocAttributes.size());
    for (size_t i = 0; i < names.size(); ++i) names[i] = i;
    const int attributes = Pick(6);
    for (int i = 0; i < attributes; ++i) {
      std::swap(names[static_cast<size_t>(i)], names[static_cast<size_t>(i) + Pick(names.size() - i)]);
      text += std::string(" ") + kDocAttributes[names[static_cast<size_t>(i)]] + "=\"" +
              kDocValues[Pick(kDocValues.size())] + "\"";
    }
    const int children = depth >= 3 ? 0 : Pick(depth == 0 ? 9 : 5);
    if (children == 0) return text + "/>";
    text += ">";
    for (int i = 0; i < children; ++i) text += Element(ChildName(name), depth + 1);
    return text + "</" + name + ">";
  }

private:
  int Pick(size_t count) { return static_cast<int>(_random() % count); }

  // Mostly what the parent's format expects there, sometimes any word.
  const char* ChildName(const std::string& parent) {
    if (Pick(4) == 0) return kDocElements[Pick(kDocElements.size())];
    if (parent.find("Transformation") != std::string::npos) return "TransformNode";
    if (parent == "Path" || parent == "Walk" || parent == "Scale" || parent == "Transparency" ||
        parent == "Rotation" || parent == "Events") {
      return "Point";
    }
    static const char* const kTopLevel[] = {"Transformation", "OpeningTransformation", "ClosingTransformation",
                                            "Hint", "Control", "Page", "Path", "Scale", "Transparency", "Events"};
    return kTopLevel[Pick(sizeof(kTopLevel) / sizeof(kTopLevel[0]))];
  }

  std::mt19937 _random;
};

}  // namespace

std::string RandomTransitionDocument(uint32_t seed) {
  DocumentWriter writer(seed);
  return writer.Element("Dialog", 0);
}

unsigned TransitionSeedCount(unsigned fallback) {
  const char* text = std::getenv("ZANT_TRANSITION_SEEDS");
  if (!text) return fallback;
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 ? static_cast<unsigned>(value) : fallback;
}

}  // namespace zant::test
