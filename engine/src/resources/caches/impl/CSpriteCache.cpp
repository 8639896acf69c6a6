#include "resources/caches/impl/CSpriteCache.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/convert.h"
#include "core/parse.h"
#include "kernel/SafeLog.h"
#include "objects/AnimationFlags.h"
#include "resources/caches/impl/ScriptAttributes.h"
#include "resources/caches/impl/ScriptReader.h"

namespace zant::resources_impl {

namespace {

// "n x1 y1 ... xn yn": the n points, or none when the count does not match the pairs.
std::vector<core::vec2> ParseBound(const std::string& text) {
  std::vector<std::string> pieces;
  core::Split(text, pieces);
  std::vector<core::vec2> points;
  if (pieces.empty()) return points;
  const int count = core::StringToInt(pieces[0]);
  if (count <= 0 || (pieces.size() - 1) / 2 != static_cast<size_t>(count)) return points;
  points.reserve(static_cast<size_t>(count));
  for (size_t k = 1; k <= static_cast<size_t>(count); ++k)
    points.emplace_back(core::StringToFloat(pieces[2 * k - 1]), core::StringToFloat(pieces[2 * k]));
  return points;
}

// ParseBound without copying the pieces, for outlines of plain numbers; any other text
// goes to ParseBound.
std::vector<core::vec2> ReadBound(const char* text) {
  std::vector<std::string_view> pieces;
  for (const char* at = text; *at;) {
    while (*at == ' ' || *at == ',') ++at;
    const char* end = at;
    while (*end && *end != ' ' && *end != ',') ++end;
    if (end != at) pieces.emplace_back(at, static_cast<size_t>(end - at));
    at = end;
  }
  std::vector<core::vec2> points;
  int count = 0;
  if (pieces.empty()) return points;
  if (!ReadPlainInt(pieces[0], count)) return ParseBound(text);
  if (count <= 0 || (pieces.size() - 1) / 2 != static_cast<size_t>(count)) return points;
  points.resize(static_cast<size_t>(count));
  for (size_t k = 1; k <= static_cast<size_t>(count); ++k)
    if (!ReadPlainFloat(pieces[2 * k - 1], points[k - 1].x) || !ReadPlainFloat(pieces[2 * k], points[k - 1].y))
      return ParseBound(text);
  return points;
}

// The attributes of a Sprite element and of its Frame children.
enum SpriteAttribute : size_t {
  kSpriteAlias,
  kSpriteTexture,
  kSpriteRect,
  kSpriteRenderMode,
  kSpriteHotSpot,
  kSpriteColor,
  kSpriteZOrder,
  kSpriteHFlip,
  kSpriteVFlip,
  kSpriteBound,
  kSpriteAniMode,
  kSpriteLoops,
  kSpriteStartFrame,
  kSpriteFps,
  kSpriteTicksPerFrame,
  kSpriteFrames,
  kSpriteFramesInRow,
  kSpriteAttributeCount
};
constexpr std::string_view kSpriteAttributeNames[kSpriteAttributeCount] = {
    "alias", "texture",  "rect",  "render_mode", "hot_spot", "color",           "zorder", "h_flip",       "v_flip",
    "bound", "ani_mode", "loops", "start_frame", "fps",      "ticks_per_frame", "frames", "frames_in_row"};

enum FrameAttribute : size_t { kFrameRect, kFrameOffset, kFrameTicks, kFrameAttributeCount };
constexpr std::string_view kFrameAttributeNames[kFrameAttributeCount] = {"rect", "offset", "ticks"};

}  // namespace

CSpriteCache::CSpriteCache(const char* script, bool precache, float ticks_per_second,
                           core::singleton_ptr<IXmlCache> xml, core::singleton_ptr<IRenderStateCache> render_states,
                           core::singleton_ptr<ITextureCache> textures)
    : _xml(xml), _render_states(render_states), _textures(textures), _ticks_per_second(ticks_per_second) {
  log::Trace("Sprite kind cache creating...");
  if (script && *script) LoadScript(script);
  if (precache) Precache(nullptr);
}

CSpriteCache::~CSpriteCache() { log::Trace("Sprite kind cache destroying..."); }

unsigned CSpriteCache::LoadScript(const char* file) {
  const unsigned index = _scripts.Add(file);
  if (index == 0) return 0;
  if (!_xml.IsEmpty() && _xml.IsAlive()) {
    ScriptReader reader(*_xml.ptr, true);
    reader.ReadFile(_scripts.GetName(index), [&](const CXmlFile& document) { ReadDocument(document, index); });
  }
  return index;
}

bool CSpriteCache::UnloadScript(unsigned index) {
  if (!_scripts.Free(index)) return false;
  EraseScriptEntries(_entries, index);
  return true;
}

bool CSpriteCache::UnloadScript(const char* file) {
  const unsigned index = _scripts.IndexOf(file);
  return index != 0 && UnloadScript(index);
}

void CSpriteCache::Clear() {
  _scripts.Clear();
  _entries.clear();
}

bool CSpriteCache::Precache(const char* file) {
  unsigned index = 0;
  if (file) {
    index = _scripts.IndexOf(file);
    if (index == 0) return false;
  }
  for (auto& [alias, entry] : _entries)
    if ((!file || entry.script == index) && !entry.desc.quad.texture) Load(entry);
  return true;
}

bool CSpriteCache::PurgeUnusedTextures() {
  std::map<ITexture*, std::vector<SpriteEntry*>> holders;
  for (auto& [alias, entry] : _entries)
    if (entry.desc.quad.texture) holders[entry.desc.quad.texture.get()].push_back(&entry);

  bool released = false;
  for (auto& [texture, entries] : holders) {
    // Unused when only these entries and the texture cache hold it (plus the probe).
    const int count = texture->AddRef();
    texture->Release();
    if (count != static_cast<int>(entries.size()) + 2) continue;
    for (SpriteEntry* entry : entries) entry->desc.quad.texture = nullptr;
    released = true;
  }
  return released;
}

const SpriteDesc& CSpriteCache::GetSprite(const char* alias) {
  static const SpriteDesc unknown;
  if (!alias || !*alias) return unknown;
  const auto found = _entries.find(std::string_view(alias));
  if (found == _entries.end()) return unknown;
  if (!found->second.desc.quad.texture) Load(found->second);
  return found->second.desc;
}

bool CSpriteCache::HasSprite(const char* alias) {
  return alias && *alias && _entries.find(std::string_view(alias)) != _entries.end();
}

void CSpriteCache::ReadDocument(const CXmlFile& document, unsigned index) {
  const CXmlNodeList sprites = document.GetNodes("//ResourceScript/Sprite");
  for (unsigned i = 0; i < sprites.GetCount(); ++i) ReadSprite(sprites.GetNode(i), std::string(), index);

  const CXmlNodeList textures = document.GetNodes("//ResourceScript/Texture");
  for (unsigned i = 0; i < textures.GetCount(); ++i) {
    const CXmlNode texture = textures.GetNode(i);
    const std::string texture_alias = texture.GetAttribute("alias");
    const CXmlNodeList grouped = texture.GetNodes("Sprite");
    for (unsigned j = 0; j < grouped.GetCount(); ++j) ReadSprite(grouped.GetNode(j), texture_alias, index);
  }
}

void CSpriteCache::ReadSprite(const CXmlNode& node, const std::string& default_texture, unsigned index) {
  const ScriptAttributes read(node, kSpriteAttributeNames, kSpriteAttributeCount);
  std::string alias = read.String(kSpriteAlias);
  SpriteEntry entry;
  entry.texture_alias = read.String(kSpriteTexture, default_texture);
  if (alias.empty() || entry.texture_alias.empty()) return;
  entry.script = index;

  SpriteDesc& desc = entry.desc;
  desc.source_rect = read.Rect(kSpriteRect, core::rect());
  entry.render_state_alias = read.String(kSpriteRenderMode);
  desc.hot_spot = read.Vec2(kSpriteHotSpot, core::vec2());
  const auto colour = static_cast<uint32_t>(read.Int(kSpriteColor, static_cast<int>(0xFFFFFFFFu)));
  const float z = read.Float(kSpriteZOrder, 0.5f);
  for (BatchVertex& vertex : desc.quad.vertices) {
    vertex.colour = colour;
    vertex.z = z;
  }
  desc.flags = SpriteDesc::UNIFORM_COLOR;
  if (read.Bool(kSpriteHFlip, false)) desc.flags |= SpriteDesc::FLIP_H;
  if (read.Bool(kSpriteVFlip, false)) desc.flags |= SpriteDesc::FLIP_V;
  if (const char* bound = read.Text(kSpriteBound)) desc.bound = ReadBound(bound);
  desc.ani_mode = ParseAnimationFlags(read.String(kSpriteAniMode));
  desc.loops = read.Int(kSpriteLoops, 1);
  desc.start_frame = read.Int(kSpriteStartFrame, 0);

  // Absent, unreadable and zero values all read as 0 and leave the duration alone;
  // other values are kept as read, negative ones included.
  const float time_base = TimeBase();
  entry.frame_duration = 1.0f / time_base;
  const float fps = read.Float(kSpriteFps, 0.0f);
  if (fps != 0.0f) entry.frame_duration = 1.0f / fps;
  const float ticks_per_frame = read.Float(kSpriteTicksPerFrame, 0.0f);
  if (ticks_per_frame != 0.0f) entry.frame_duration = ticks_per_frame / time_base;

  const int frames = read.Int(kSpriteFrames, 0);
  if (frames > kMaxGridFrames) {
    log::Warning("Error: sprite '%s' asks for %d grid frames, more than %d; no frames made.", alias.c_str(), frames,
                 kMaxGridFrames);
  } else if (frames > 0) {
    entry.frame_count = frames;
    entry.frames_in_row = std::max(1, read.Int(kSpriteFramesInRow, -1));
    entry.grid = true;
  }

  const CXmlNodeList children = node.GetNodes("Frame");
  if (children.GetCount() > 0) {
    entry.frame_count = static_cast<int>(children.GetCount());
    entry.grid = false;
    desc.frames.reserve(children.GetCount());
    for (unsigned i = 0; i < children.GetCount(); ++i) {
      const CXmlNode child = children.GetNode(i);
      const ScriptAttributes frame_read(child, kFrameAttributeNames, kFrameAttributeCount);
      SpriteFrame frame;
      frame.source_rect = frame_read.Rect(kFrameRect, core::rect());
      frame.offset = frame_read.Vec2(kFrameOffset, core::vec2());
      frame.duration = frame_read.Float(kFrameTicks, entry.frame_duration * time_base) / time_base;
      desc.frames.push_back(frame);
    }
  }

  const auto found = _entries.lower_bound(std::string_view(alias));
  if (found != _entries.end() && found->first == alias)
    found->second = std::move(entry);  // the old description's texture goes with it
  else
    _entries.emplace_hint(found, std::move(alias), std::move(entry));
}

void CSpriteCache::Load(SpriteEntry& entry) {
  SpriteDesc& desc = entry.desc;
  if (!_textures.IsEmpty() && _textures.IsAlive()) desc.quad.texture = _textures->GetTexture(entry.texture_alias, 0);
  const ITexture* texture = desc.quad.texture.get();
  desc.texture_size =
      texture ? core::vec2(static_cast<float>(texture->GetSize().width), static_cast<float>(texture->GetSize().height))
              : core::vec2();
  desc.quad.render_state = !_render_states.IsEmpty() && _render_states.IsAlive()
                               ? _render_states->GetRenderState(entry.render_state_alias)
                               : 1;
  if (entry.grid) LayOutGrid(entry);
}

void CSpriteCache::LayOutGrid(SpriteEntry& entry) {
  std::vector<SpriteFrame>& frames = entry.desc.frames;
  frames.clear();
  if (!entry.desc.quad.texture) return;
  // The padded device width: a sheet that is not a power of two wraps at its padding.
  const auto texture_width = static_cast<float>(entry.desc.quad.texture->GetWidth());
  const core::rect& source = entry.desc.source_rect;
  const float w = source.right - source.left;
  const float h = source.bottom - source.top;
  float x = source.left;
  float y = source.top;
  frames.reserve(static_cast<size_t>(entry.frame_count));
  for (int i = 0; i < entry.frame_count; ++i) {
    frames.push_back(SpriteFrame{core::rect(x, y, x + w, y + h), core::vec2(), entry.frame_duration});
    if (i < entry.frame_count - 1) {
      x += w;
      if (x > texture_width - w || (i + 1) % entry.frames_in_row == 0) {
        x = 0.0f;  // rows after the first start at the texture's left edge
        y += h;
      }
    }
  }
}

}  // namespace zant::resources_impl
