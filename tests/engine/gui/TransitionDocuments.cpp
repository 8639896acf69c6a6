/*
 * Builds random XML text by recursion: an element draws its attributes, then its number of
 * children, then each child in the same way, down to a fixed depth. All draws of a document come
 * from one generator, so an added or dropped draw, or a changed word list, alters what follows for
 * the same seed. The two document functions each start a fresh writer and differ in root name and
 * in whether the picture words and the greater depth apply. The number of seeds for the test loops
 * comes from the environment.
 */
#include "TransitionDocuments.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace zant::test {

namespace {

// Neither root name, Dialog or Picture, is in the element lists, so each occurs once in its
// document, at the top.
const std::vector<const char*> kDocElements = {"Transformation",
                                               "OpeningTransformation",
                                               "ClosingTransformation",
                                               "TransformNode",
                                               "Path",
                                               "Walk",
                                               "Scale",
                                               "Transparency",
                                               "Rotation",
                                               "Events",
                                               "Point",
                                               "Hint",
                                               "Control",
                                               "Page"};
// Element takes up to 5 different names, so at least 5 must remain here; with 4, the fifth draw
// would ask Pick for one of zero.
const std::vector<const char*> kDocAttributes = {"duration",
                                                 "ani_mode",
                                                 "relative",
                                                 "linear",
                                                 "t",
                                                 "x",
                                                 "y",
                                                 "path",
                                                 "w",
                                                 "h",
                                                 "alpha",
                                                 "angle",
                                                 "event",
                                                 "global_event",
                                                 "command",
                                                 "param",
                                                 "center",
                                                 "sound",
                                                 "offset",
                                                 "width_factor",
                                                 "height_factor",
                                                 "alpha_factor",
                                                 "frames_to_next",
                                                 "control_id",
                                                 "type",
                                                 "id",
                                                 "left",
                                                 "top",
                                                 "width",
                                                 "height",
                                                 "visible"};
// Values go into the text between double quotes without escaping, so a word holding a quote, an
// ampersand or a less-than sign would make the document malformed.
const std::vector<const char*> kDocValues = {"0",
                                             "1",
                                             "-1",
                                             "0.5",
                                             "2",
                                             "60",
                                             "-3",
                                             "1e30",
                                             "-1e30",
                                             "nan",
                                             "inf",
                                             "-inf",
                                             "",
                                             "junk",
                                             "1 2",
                                             "0 0",
                                             "1e30 1e30",
                                             "nan 1",
                                             "3 4 5 6",
                                             "1e-30",
                                             "true",
                                             "LOOP|PINGPONG",
                                             "BACKWARD,AUTOSTART",
                                             "play_sound",
                                             "PROBE",
                                             "SWATCH",
                                             "NOPE",
                                             "A",
                                             "B"};

// The layered picture's words, added to the others in picture documents.
const std::vector<const char*> kPictureElements = {"Layer", "Item", "Scrolling"};
// No word here may repeat one of kDocAttributes. Element keeps the indexes distinct, not the
// words, so a word present twice could be written twice on one element.
const std::vector<const char*> kPictureAttributes = {"alias", "style", "string",    "scale",
                                                     "loop",  "speed", "start_pos", "rect"};
// Unlike an attribute name, a value that is in the lists twice does no harm; it is just drawn more
// often.
const std::vector<const char*> kPictureValues = {"sprite",  "emitter", "label",          "Sprite",
                                                 "box",     "blink",   "sparks",         "smoke",
                                                 "nothing", "title",   "small",          "0.5 -1",
                                                 "10 20",   "60 0",    "-30 5",          "0 0 1024 768",
                                                 "0 0 0 0", "false",   "LOOP AUTOSTART", "PINGPONG LOOP AUTOSTART"};

// Meant for one document: the generator moves on with each draw, so a second Element call on the
// same writer would give different text.
class DocumentWriter {
public:
  // Without `picture` the lists stay as they are above, so a change to the picture words leaves
  // the dialog documents of each seed untouched.
  explicit DocumentWriter(uint32_t seed, bool picture = false) : _random(seed), _picture(picture) {
    _elements = kDocElements;
    _attributes = kDocAttributes;
    _values = kDocValues;
    if (!_picture) return;
    _elements.insert(_elements.end(), kPictureElements.begin(), kPictureElements.end());
    _attributes.insert(_attributes.end(), kPictureAttributes.begin(), kPictureAttributes.end());
    _values.insert(_values.end(), kPictureValues.begin(), kPictureValues.end());
  }

  // Returns the element with its whole subtree as text. `depth` is 0 for the root and grows by one
  // per level, which is what ends the recursion.
  std::string Element(const char* name, int depth) {
    std::string text = std::string("<") + name;
    // Distinct names: a repeated attribute would make the text malformed.
    std::vector<size_t> names;
    // Holds indexes into _attributes, filled anew for each element because the draws below reorder
    // it.
    for (size_t i = 0; i < _attributes.size(); ++i) names.push_back(i);
    // The draw comes last in the condition, so it is made only for picture items. Four in five get
    // a fixed type and alias; for a draw of 0 the two are left to chance like other attributes.
    if (_picture && std::string(name) == "Item" && Pick(5) != 0) {
      // Mostly an item that can be made, so the pictures hold something.
      static const char* const kTypes[] = {"sprite", "sprite", "emitter", "label", "Sprite"};
      static const char* const kNames[] = {"box", "blink", "sparks", "smoke", "nothing", "title", "small"};
      text += std::string(" type=\"") + kTypes[Pick(5)] + "\" alias=\"" + kNames[Pick(7)] + "\"";
      // type and alias are already in the text, so they leave the pool; drawn again below, they
      // would be repeated attributes.
      names.erase(std::remove_if(names.begin(), names.end(),
                                 [this](size_t i) {
                                   return std::string(_attributes[i]) == "type" ||
                                          std::string(_attributes[i]) == "alias";
                                 }),
                  names.end());
    }
    // 0 to 5 random attributes, on top of any type and alias written above.
    const int attributes = Pick(6);
    for (int i = 0; i < attributes; ++i) {
      // A partial shuffle: place i is swapped with a random place from i on, and the places before
      // i are not touched again. With 31 names the first draw picks among places 0 to 30 and the
      // second among 1 to 30, so no name comes up twice.
      std::swap(names[static_cast<size_t>(i)], names[static_cast<size_t>(i) + Pick(names.size() - i)]);
      text +=
          std::string(" ") + _attributes[names[static_cast<size_t>(i)]] + "=\"" + _values[Pick(_values.size())] + "\"";
    }
    // A picture nests deeper: layer, item, effect, channel, key.
    const int deepest = _picture ? 5 : 3;
    // The root gets 0 to 8 children. In a dialog document the elements at depths 1 and 2 get 0 to
    // 4, and those at depth 3 none. In a picture, depth 1 gets 0 to 6, depths 2 to 4 get 0 to 4,
    // and depth 5 none.
    const int children = depth >= deepest ? 0 : Pick(depth == 0 ? 9 : (_picture && depth == 1 ? 7 : 5));
    if (children == 0) return text + "/>";
    text += ">";
    // The child's name is drawn before the draws of its own content, as the argument is worked out
    // before the call.
    for (int i = 0; i < children; ++i) text += Element(ChildName(name), depth + 1);
    return text + "</" + name + ">";
  }

private:
  // Answers 0 to count - 1; count must not be 0. The C++ standard fixes the number sequence of
  // mt19937 but not the results of its distribution classes, so a plain remainder keeps the draws
  // independent of the library.
  int Pick(size_t count) { return static_cast<int>(_random() % count); }

  // Mostly what the parent's format expects there, sometimes any word.
  const char* ChildName(const std::string& parent) {
    // One child in four may be any element, fitting or not, so the readers also meet elements in
    // unexpected places.
    if (Pick(4) == 0) return _elements[Pick(_elements.size())];
    // Three of four children of a Picture are thus surely a Layer; inside a Layer, three of these
    // five entries are Item.
    if (_picture && (parent == "Picture" || parent == "Layer" || parent == "Item")) {
      if (parent == "Picture") return "Layer";
      static const char* const kInLayer[] = {"Item", "Item", "Item", "Transformation", "Scrolling"};
      static const char* const kInItem[] = {"Transformation", "Transformation", "Scrolling"};
      return parent == "Layer" ? kInLayer[Pick(5)] : kInItem[Pick(3)];
    }
    // Must come before the general Transformation test below, which would also match this name and
    // give it TransformNode children instead of channels.
    if (_picture && parent == "Transformation") {
      // Object effects: channels with keys.
      static const char* const kChannels[] = {"Path", "Walk", "Scale", "Transparency", "Rotation", "Events"};
      return kChannels[Pick(6)];
    }
    // Matches by part of the name, so OpeningTransformation and ClosingTransformation are
    // included. TransformNode does not contain the word and goes on to the list at the end.
    if (parent.find("Transformation") != std::string::npos) return "TransformNode";
    if (parent == "Path" || parent == "Walk" || parent == "Scale" || parent == "Transparency" || parent == "Rotation" ||
        parent == "Events") {
      return "Point";
    }
    // For all other parents: the Dialog root, but also Page, Control, TransformNode or Point, so
    // such elements nest inside each other until the depth limit.
    static const char* const kTopLevel[] = {"Transformation",
                                            "OpeningTransformation",
                                            "ClosingTransformation",
                                            "Hint",
                                            "Control",
                                            "Page",
                                            "Path",
                                            "Scale",
                                            "Transparency",
                                            "Events"};
    // The count is taken from the array, so entries can be added without changing this line.
    return kTopLevel[Pick(sizeof(kTopLevel) / sizeof(kTopLevel[0]))];
  }

  // The single source of chance for the document; Element and ChildName both advance it through
  // Pick.
  std::mt19937 _random;
  bool _picture;
  std::vector<const char*> _elements;
  std::vector<const char*> _attributes;
  std::vector<const char*> _values;
};

}  // namespace

// "Dialog" matches none of the parent checks in ChildName, so three in four of its children come
// from the top-level list.
std::string RandomTransitionDocument(uint32_t seed) {
  DocumentWriter writer(seed);
  return writer.Element("Dialog", 0);
}

// The `true` matters as much as the root's name: without it ChildName would not treat Picture,
// Layer and Item as parents of their own kind.
std::string RandomPictureDocument(uint32_t seed) {
  DocumentWriter writer(seed, true);
  return writer.Element("Picture", 0);
}

unsigned TransitionSeedCount(unsigned fallback) {
  const char* text = std::getenv("ZANT_TRANSITION_SEEDS");
  if (!text) return fallback;
  // strtol reads the leading number and answers 0 when there is none: "12x" gives 12, while "abc",
  // "0" and "-5" all end in the fallback.
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 ? static_cast<unsigned>(value) : fallback;
}

}  // namespace zant::test
