/*
 * Loads the bytes into a pugixml document and walks it from the top down: folders, emitters,
 * layers, types, then frames and curves, each level building its record and handing it to its
 * parent. Attributes go through an ElementReader, and WarnUnread has to follow the last request,
 * because a name not asked for by then is reported. Missing or unreadable input, a foreign root
 * element or lack of memory fails the parse; a bad value further down is replaced and a bad
 * element left out, with a warning. The `where` text passed down names the place in those
 * warnings.
 */
#include "platform/particles/EmitterFileParser.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "platform/particles/Base64.h"
#include "platform/particles/NumberReader.h"

namespace zant::platform {

namespace {

constexpr double kHuge = 1e9;
constexpr NumberRange kAnyNumber{-kHuge, kHuge, false};
// Not clamped, so a value outside gives the default of the call, not the bound: start_ms="-5"
// becomes 0 and min_ms="-5" becomes 1000.
constexpr NumberRange kNotNegative{0.0, kHuge, false};

// The match is case-sensitive. pugixml answers "" for a node without a name, never null, so strcmp
// has something to read.
bool Named(pugi::xml_node node, const char* name) { return std::strcmp(node.name(), name) == 0; }

// A frame name stays inside the caller's texture folder: relative, and no ".." part.
bool SafeFrameName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  size_t start = 0;
  // Whole parts are compared, so "a..b" passes while "a/../b" fails at its second part (start 2,
  // end 4). The <= admits an empty last part, as in "a/"; after the last part start becomes size +
  // 1, which ends the loop before substr could throw.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool IsPng(const std::vector<uint8_t>& bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The size test comes first so that memcmp stays inside short data. Only the signature is looked
  // at, not whether the image behind it decodes.
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  // At most 60 bytes are kept, so a huge attribute can't flood a message.
  quoted.append(text.substr(0, 60));
  quoted += '"';
  return quoted;
}

}  // namespace

ParticleOpenResult EmitterFileParser::Parse(const void* bytes, size_t size, ParticleFolder& root, std::string& error) {
  // Tested before the pointer: a null pointer with size 0 counts as an empty file, not as a failed
  // call.
  if (size == 0) {
    error = "the data is empty";
    return ParticleOpenResult::NotEmitterFile;
  }
  if (!bytes) {
    error = "no data was given";
    return ParticleOpenResult::Failed;
  }
  try {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(bytes, size);
    // pugixml reports its own lack of memory as a status rather than an exception. This has to
    // precede the general test, which would call the file NotEmitterFile.
    if (parsed.status == pugi::status_out_of_memory) {
      error = "out of memory while reading the document";
      return ParticleOpenResult::Failed;
    }
    if (!parsed) {
      error = std::string("not an XML document: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
      return ParticleOpenResult::NotEmitterFile;
    }
    pugi::xml_node top = document.document_element();
    if (!top) {
      error = "the document has no element";
      return ParticleOpenResult::NotEmitterFile;
    }
    if (!Named(top, "ParticleFile")) {
      error = "the root element is " + Quoted(top.name()) + ", not \"ParticleFile\"";
      return ParticleOpenResult::NotEmitterFile;
    }
    ElementReader reader(top, "the file", _warn);
    double version = reader.Number("version", 1.0, kAnyNumber);
    // A missing version counts as 1. Another number only warns and reading goes on; the text is
    // fetched again to show it as the file wrote it.
    if (version != 1.0) reader.Warn("format version " + reader.Text("version") + " is not known; read as version 1");
    reader.WarnUnread();
    // The tree grows in a local and is moved out at the end, so root keeps its old content on each
    // path that doesn't answer Ok, even when memory runs out halfway.
    ParticleFolder result;
    ReadFolder(top, 0, "", result);
    root = std::move(result);
    error.clear();
    return ParticleOpenResult::Ok;
  } catch (const std::bad_alloc&) {
    error = "out of memory while reading the document";
    return ParticleOpenResult::Failed;
  }
}

// depth is the level of `node` itself, 0 for the root. path serves only the messages; items keep
// document order.
void EmitterFileParser::ReadFolder(pugi::xml_node node, int depth, const std::string& path, ParticleFolder& folder) {
  const std::string where = path.empty() ? std::string("the root folder") : "folder " + Quoted(path);
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    // Text between elements is a node too; without this it would be reported as an unknown
    // element.
    if (child.type() != pugi::node_element) continue;
    if (Named(child, "Folder")) {
      ElementReader reader(child, where, _warn);
      std::string name = reader.Text("name");
      reader.WarnUnread();
      std::string child_path = path.empty() ? name : path + "/" + name;
      // Folders at levels 1 to 16 are read; a child of a level 16 folder gives 17 > 16 and is
      // refused. Since this comes before the recursive call, it also bounds the stack used here,
      // and nothing inside a refused folder is read or warned about.
      if (depth + 1 > kMaxFolderDepth) {
        Warn("folder " + Quoted(child_path) + " is deeper than " + std::to_string(kMaxFolderDepth) +
             " levels; refused with everything in it");
        continue;
      }
      ParticleFolder::Item item;
      item.name = name;
      item.folder = std::make_unique<ParticleFolder>();
      ReadFolder(child, depth + 1, child_path, *item.folder);
      folder.items.push_back(std::move(item));
    } else if (Named(child, "Emitter")) {
      std::shared_ptr<const EmitterDesc> emitter = ReadEmitter(child, where);
      if (!emitter) continue;
      ParticleFolder::Item item;
      // The name is copied before the move, which leaves `emitter` null.
      item.name = emitter->name;
      item.emitter = std::move(emitter);
      folder.items.push_back(std::move(item));
    } else {
      WarnUnknownElement(child, where);
    }
  }
}

std::shared_ptr<const EmitterDesc> EmitterFileParser::ReadEmitter(pugi::xml_node node, const std::string& where) {
  auto emitter = std::make_shared<EmitterDesc>();
  // Read straight from the node because the reader's own `where` text needs the name first. The
  // Has call below then marks the attribute as read, or WarnUnread would report it.
  emitter->name = node.attribute("name").value();
  const std::string here = "emitter " + Quoted(emitter->name);
  ElementReader attributes(node, here, _warn);
  attributes.Has("name");
  // The range lets negative numbers through to the checks below. With kNotNegative, -5 would turn
  // into the default 1000 instead of 0.
  double duration = attributes.Number("duration_ms", 1000.0, {-kHuge, kHuge, false});
  // No emission at all for a non-positive cycle; a positive one lasts at least 1 ms, so
  // a step never has to walk through countless cycles.
  if (duration < 0.0) {
    attributes.Warn("negative duration_ms on " + here + "; using 0");
    duration = 0.0;
  } else if (duration == 0.0) {
    // Not idle: "-0" parses to negative zero, which compares equal to 0.0, and this drops its
    // sign.
    duration = 0.0;
  } else if (duration < 1.0) {
    attributes.Warn("duration_ms below 1 on " + here + "; using 1");
    duration = 1.0;
  }
  emitter->duration_ms = duration;
  emitter->loop = attributes.Bool("loop", false);
  emitter->interpolation = attributes.Bool("interpolation", true);
  emitter->update_ms = attributes.Number("update_ms", 16.0, {1.0, 1000.0, true});
  emitter->interval1_ms = attributes.Number("interval1_ms", 0.0, {0.0, 60000.0, true});
  attributes.WarnUnread();
  // Comes after WarnUnread, so a nameless emitter still has its attributes reported, but its
  // layers are never read. The message uses the folder's place, as `here` would only show empty
  // quotes.
  if (emitter->name.empty()) {
    Warn("an emitter without a name in " + where + " is skipped");
    return nullptr;
  }
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (Named(child, "Layer")) {
      emitter->layers.push_back(ReadLayer(child, here));
    } else {
      WarnUnknownElement(child, here);
    }
  }
  return emitter;
}

LayerDesc EmitterFileParser::ReadLayer(pugi::xml_node node, const std::string& where) {
  LayerDesc layer;
  ElementReader reader(node, where, _warn);
  layer.start_ms = reader.Number("start_ms", 0.0, kNotNegative);
  std::string shape = reader.Text("shape", "point");
  if (shape == "circle") {
    layer.shape = EmitterShape::Circle;
  } else if (shape == "rect") {
    layer.shape = EmitterShape::Rect;
  } else if (shape != "point") {
    // The shape needs no assignment, since LayerDesc starts as Point. Names must match exactly, so
    // "Circle" lands here too.
    reader.Warn("unknown shape " + Quoted(shape) + " on <Layer> of " + where + "; using point");
  }
  double width = 0.0;
  double height = 0.0;
  reader.Pair("area", width, height, kNotNegative);
  layer.area_width = static_cast<float>(width);
  layer.area_height = static_cast<float>(height);
  layer.direction = static_cast<float>(reader.Number("direction", 90.0, kAnyNumber));
  layer.spread = static_cast<float>(reader.Number("spread", 0.0, {0.0, 360.0, true}));
  layer.rate = reader.Number("rate", 0.0, {0.0, 100000.0, true});
  // The clamp also protects the cast: converting a double that doesn't fit uint32_t is undefined.
  // Fractions are cut, so 2.9 gives 2.
  layer.burst = static_cast<uint32_t>(reader.Number("burst", 0.0, {0.0, 10000.0, true}));
  reader.WarnUnread();
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (Named(child, "ParticleType")) {
      layer.types.push_back(ReadType(child, where));
    } else {
      WarnUnknownElement(child, where);
    }
  }
  return layer;
}

ParticleTypeDesc EmitterFileParser::ReadType(pugi::xml_node node, const std::string& where) {
  ParticleTypeDesc type;
  ElementReader reader(node, where, _warn);
  type.name = reader.Text("name");
  type.additive = reader.Bool("additive", false);
  double width = 0.0;
  double height = 0.0;
  reader.Pair("frame_size", width, height, {0.0, 65536.0, true});
  // The cast cuts fractions, so a width of 0.5 becomes 0 and counts as no size in the frame check
  // at the end.
  type.frame_width = static_cast<int>(width);
  type.frame_height = static_cast<int>(height);
  type.max = static_cast<uint32_t>(reader.Number("max", 1000.0, {1.0, 10000.0, true}));
  type.animate = reader.Bool("animate", false);
  reader.WarnUnread();
  const std::string here = "type " + Quoted(type.name) + " of " + where;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    // Serves only the elements whose attributes are read in this loop. Frame, Size, Alpha and
    // Color build a reader of their own in ReadFrame and ReadCurve.
    ElementReader values(child, here, _warn);
    if (Named(child, "Frame")) {
      ReadFrame(child, here, type);
      continue;
    }
    // A repeated element overwrites the earlier one completely, defaults included: min_ms="5"
    // followed by a second Life with only max_ms="9" leaves the minimum at 1000.
    if (Named(child, "Life")) {
      type.life_min_ms = static_cast<float>(values.Number("min_ms", 1000.0, kNotNegative));
      type.life_max_ms = static_cast<float>(values.Number("max_ms", 1000.0, kNotNegative));
    } else if (Named(child, "Speed")) {
      type.speed_min = static_cast<float>(values.Number("min", 0.0, kNotNegative));
      type.speed_max = static_cast<float>(values.Number("max", 0.0, kNotNegative));
    } else if (Named(child, "Gravity")) {
      type.gravity_x = static_cast<float>(values.Number("x", 0.0, kAnyNumber));
      type.gravity_y = static_cast<float>(values.Number("y", 0.0, kAnyNumber));
    } else if (Named(child, "Spin")) {
      type.spin_min = static_cast<float>(values.Number("min", 0.0, kAnyNumber));
      type.spin_max = static_cast<float>(values.Number("max", 0.0, kAnyNumber));
    } else if (Named(child, "Angle")) {
      type.angle_min = static_cast<float>(values.Number("min", 0.0, kAnyNumber));
      type.angle_max = static_cast<float>(values.Number("max", 0.0, kAnyNumber));
    } else if (Named(child, "Size")) {
      ReadCurve(child, here, false, 0.0f, static_cast<float>(kHuge), type);
    } else if (Named(child, "Alpha")) {
      ReadCurve(child, here, false, 0.0f, 1.0f, type);
    } else if (Named(child, "Color")) {
      // The bounds are unused for colours, whose keys are done before the range check.
      ReadCurve(child, here, true, 0.0f, 0.0f, type);
    } else {
      WarnUnknownElement(child, here);
      // Skips WarnUnread, so an unknown element gives one warning and not another for each of its
      // attributes.
      continue;
    }
    // ReadCurve has already reported stray attributes of these three; doing it here would repeat
    // the warnings.
    if (!Named(child, "Size") && !Named(child, "Alpha") && !Named(child, "Color")) values.WarnUnread();
  }
  if (!type.frames.empty() && (type.frame_width <= 0 || type.frame_height <= 0)) {
    Warn(here + " has frames but a frame_size of 0; it draws nothing");
    type.frames.clear();
  }
  // Has to wait until the loop is done: the table samples and copies the curves as they are now,
  // and a curve set later would not show in it.
  type.look = LookTable(type.size, type.alpha, type.red, type.green, type.blue);
  return type;
}

void EmitterFileParser::ReadFrame(pugi::xml_node node, const std::string& where, ParticleTypeDesc& type) {
  ElementReader reader(node, where, _warn);
  ParticleFrameDesc frame;
  frame.file = reader.Text("file");
  const bool inline_data = reader.Has("data");
  std::string data = reader.Text("data");
  reader.WarnUnread();
  // Inline data wins over a file name; an empty data attribute counts as none and falls through to
  // the file.
  if (inline_data && !data.empty()) {
    if (!DecodeBase64(data, frame.data) || !IsPng(frame.data)) {
      Warn("the data of a frame of " + where + " is not a base64 PNG; frame refused");
      return;
    }
  } else if (frame.file.empty()) {
    Warn("a frame of " + where + " names no file; frame refused");
    return;
  } else if (!SafeFrameName(frame.file)) {
    Warn("frame " + Quoted(frame.file) + " of " + where + " is absolute or leaves the texture folder; refused");
    return;
  }
  // Refused frames leave no gap: if the second of three is refused, the third gets index 1.
  type.frames.push_back(std::move(frame));
}

// A colour key feeds three curves at once; otherwise one list goes to size or alpha, chosen by the
// element's name. A bad key is dropped alone and the others stay.
void EmitterFileParser::ReadCurve(pugi::xml_node node, const std::string& where, bool colour, float low, float high,
                                  ParticleTypeDesc& type) {
  ElementReader curve_reader(node, where, _warn);
  // Nothing was asked of this reader, so whatever attribute the curve element carries is reported.
  curve_reader.WarnUnread();
  std::vector<CurveKey> values;
  std::vector<CurveKey> reds;
  std::vector<CurveKey> greens;
  std::vector<CurveKey> blues;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (!Named(child, "Key")) {
      WarnUnknownElement(child, where);
      continue;
    }
    ElementReader reader(child, "<" + std::string(node.name()) + "> of " + where, _warn);
    float t = static_cast<float>(reader.Number("t", 0.0, {0.0, 1.0, true}));
    // Tells a missing value from an empty one: value="" goes on to the parsers below and is
    // reported as a bad colour or number.
    const bool has_value = reader.Has("value");
    std::string text = reader.Text("value");
    reader.WarnUnread();
    if (!has_value) {
      reader.Warn("a key without a value in <" + std::string(node.name()) + "> of " + where + " is skipped");
      continue;
    }
    if (colour) {
      uint32_t rgb = 0;
      if (!ReadRgb(text, rgb)) {
        reader.Warn("bad colour " + Quoted(text) + " in <Color> of " + where + " (RRGGBB); key skipped");
        continue;
      }
      // FF8000 gives red 255, green 128 and blue 0. All three share t, so the lists stay in step.
      reds.push_back({t, static_cast<float>((rgb >> 16) & 0xFF)});
      greens.push_back({t, static_cast<float>((rgb >> 8) & 0xFF)});
      blues.push_back({t, static_cast<float>(rgb & 0xFF)});
      continue;
    }
    double value = 0.0;
    if (!ReadNumber(text, value)) {
      reader.Warn("bad number " + Quoted(text) + " in <" + std::string(node.name()) + "> of " + where +
                  "; key skipped");
      continue;
    }
    // Out of range keeps the key at the nearest bound: an alpha of 1.5 becomes 1, and the message
    // says "using 1".
    if (value < low || value > high) {
      double bounded = value < low ? low : high;
      reader.Warn("value " + Quoted(text) + " in <" + std::string(node.name()) + "> of " + where +
                  " is out of range; using " + FormatNumber(bounded));
      value = bounded;
    }
    values.push_back({t, static_cast<float>(value)});
  }
  if (colour) {
    type.red.SetKeys(std::move(reds));
    type.green.SetKeys(std::move(greens));
    type.blue.SetKeys(std::move(blues));
  } else if (Named(node, "Size")) {
    type.size.SetKeys(std::move(values));
  } else {
    type.alpha.SetKeys(std::move(values));
  }
}

void EmitterFileParser::WarnUnknownElement(pugi::xml_node node, const std::string& where) const {
  Warn("unknown element <" + std::string(node.name()).substr(0, 60) + "> in " + where + " skipped");
}

void EmitterFileParser::Warn(const std::string& message) const {
  // With an empty sink the message is dropped.
  if (_warn) _warn(message);
}

}  // namespace zant::platform
