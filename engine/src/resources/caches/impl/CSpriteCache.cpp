/*
 * Keeps sprite descriptions in a map from alias to entry and completes them lazily. Reading a
 * script runs ReadDocument and ReadSprite, which store what the XML says together with the
 * script's index; Load later adds the texture, its size, the render state and the grid frames. A
 * null texture pointer marks an entry as not loaded: GetSprite and Precache test it, and
 * PurgeUnusedTextures clears it, which sends the entry through Load again. Explicit frames are
 * complete after parsing, while grid frames must wait for the texture's width.
 */
#include "resources/caches/impl/CSpriteCache.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/convert.h"
#include "core/parse.h"
#include "kernel/SafeLog.h"
#include "objects/AnimationFlags.h"
#include "resources/caches/impl/ScriptReader.h"
#include "xml/XmlField.h"

namespace zant::resources_impl {

namespace {

// "n x1 y1 ... xn yn": the n points, or none when the count does not match the pairs.
// Pieces are read as the core readers read them, without copies.
std::vector<core::vec2> ReadBound(const char* text) {
  std::vector<std::string_view> pieces;
  for (const char* at = text; *at;) {
    while (*at == ' ' || *at == ',') ++at;
    const char* end = at;
    while (*end && *end != ' ' && *end != ',') ++end;
    // Separators at the end of the text leave an empty piece, which is dropped.
    if (end != at) pieces.emplace_back(at, static_cast<size_t>(end - at));
    at = end;
  }
  std::vector<core::vec2> points;
  if (pieces.empty()) return points;
  const int count = ReadXmlInt(pieces[0]);
  // The division lets one odd trailing number pass: "2 0 0 8 8 5" has five numbers after the
  // count, 5 / 2 = 2 matches and the last 5 is ignored. "2 0 0 8" gives 3 / 2 = 1 and no points.
  if (count <= 0 || (pieces.size() - 1) / 2 != static_cast<size_t>(count)) return points;
  points.resize(static_cast<size_t>(count));
  for (size_t k = 1; k <= static_cast<size_t>(count); ++k)
    points[k - 1] = core::vec2(ReadXmlFloat(pieces[2 * k - 1]), ReadXmlFloat(pieces[2 * k]));
  return points;
}

}  // namespace

CSpriteCache::CSpriteCache(const char* script, bool precache, float ticks_per_second,
                           core::singleton_ptr<IXmlCache> xml, core::singleton_ptr<IRenderStateCache> render_states,
                           core::singleton_ptr<ITextureCache> textures)
    : _xml(xml), _render_states(render_states), _textures(textures), _ticks_per_second(ticks_per_second) {
  log::Trace("Sprite kind cache creating...");
  // The script comes first because Precache only loads entries that already exist. ReadSprite
  // needs the time base, which the initialiser list has set by now.
  if (script && *script) LoadScript(script);
  if (precache) Precache(nullptr);
}

CSpriteCache::~CSpriteCache() { log::Trace("Sprite kind cache destroying..."); }

unsigned CSpriteCache::LoadScript(const char* file) {
  const unsigned index = _scripts.Add(file);
  // Index 0 stands for no script, so it doubles as the failure result.
  if (index == 0) return 0;
  // Without a live XML cache the script stays registered and its index is returned, but no entries
  // are read.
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
  // A null file selects every entry. The result tells whether the script is known, not whether its
  // textures could be loaded.
  if (file) {
    index = _scripts.IndexOf(file);
    if (index == 0) return false;
  }
  for (auto& [alias, entry] : _entries)
    if ((!file || entry.script == index) && !entry.desc.quad.texture) Load(entry);
  return true;
}

bool CSpriteCache::PurgeUnusedTextures() {
  // Sprites can share a sheet, so entries are grouped by texture: the test below has to know how
  // many of the references are this cache's own.
  std::map<ITexture*, std::vector<SpriteEntry*>> holders;
  for (auto& [alias, entry] : _entries)
    if (entry.desc.quad.texture) holders[entry.desc.quad.texture.get()].push_back(&entry);

  bool released = false;
  for (auto& [texture, entries] : holders) {
    // Unused when only these entries and the texture cache hold it (plus the probe).
    const int count = texture->AddRef();
    texture->Release();
    // Three sprites on one sheet expect 3 + 1 for the texture cache + 1 for the probe = 5; a count
    // of 6 means somebody else still uses it.
    if (count != static_cast<int>(entries.size()) + 2) continue;
    // This leaves the texture cache as the last holder, so its own purge can free the texture
    // afterwards. Run in the other order, that purge would still see the sprites' references.
    for (SpriteEntry* entry : entries) entry->desc.quad.texture = nullptr;
    released = true;
  }
  return released;
}

// The result refers into the map: it lasts until the entry is erased, and a redefinition or purge
// changes what it shows. Unknown aliases share one default description. After a failed load the
// texture stays null, so the next lookup tries again.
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

  // Grouped sprites are read after the top-level ones, so within a document a grouped sprite
  // replaces a top-level one of the same alias.
  const CXmlNodeList textures = document.GetNodes("//ResourceScript/Texture");
  for (unsigned i = 0; i < textures.GetCount(); ++i) {
    const CXmlNode texture = textures.GetNode(i);
    const std::string texture_alias = texture.GetAttribute("alias");
    const CXmlNodeList grouped = texture.GetNodes("Sprite");
    for (unsigned j = 0; j < grouped.GetCount(); ++j) ReadSprite(grouped.GetNode(j), texture_alias, index);
  }
}

void CSpriteCache::ReadSprite(const CXmlNode& node, const std::string& default_texture, unsigned index) {
  const char* alias_text = "";
  // Null means no texture attribute was read, and the alias of the enclosing Texture element
  // stands in.
  const char* texture_text = nullptr;
  const char* render_mode = "";
  const char* bound = nullptr;
  const char* ani_mode = "";
  SpriteEntry entry;
  SpriteDesc& desc = entry.desc;
  auto colour = static_cast<int>(0xFFFFFFFFu);
  float z = 0.5f;
  bool h_flip = false;
  bool v_flip = false;
  int frames = 0;
  int frames_in_row = -1;
  float fps = 0.0f;
  float ticks_per_frame = 0.0f;
  desc.loops = 1;
  desc.start_frame = 0;
  node.ReadFields({XmlField::Chars("alias", alias_text), XmlField::Chars("texture", texture_text),
                   XmlField::Rect("rect", desc.source_rect), XmlField::Chars("render_mode", render_mode),
                   XmlField::Vec2("hot_spot", desc.hot_spot), XmlField::Int("color", colour),
                   XmlField::Float("zorder", z), XmlField::Bool("h_flip", h_flip), XmlField::Bool("v_flip", v_flip),
                   XmlField::Chars("bound", bound), XmlField::Chars("ani_mode", ani_mode),
                   XmlField::Int("loops", desc.loops), XmlField::Int("start_frame", desc.start_frame),
                   XmlField::Float("fps", fps), XmlField::Float("ticks_per_frame", ticks_per_frame),
                   XmlField::Int("frames", frames), XmlField::Int("frames_in_row", frames_in_row)});
  std::string alias = alias_text;
  entry.texture_alias = texture_text ? std::string(texture_text) : default_texture;
  if (alias.empty() || entry.texture_alias.empty()) return;
  entry.script = index;

  entry.render_state_alias = render_mode;
  for (BatchVertex& vertex : desc.quad.vertices) {
    vertex.colour = static_cast<uint32_t>(colour);
    vertex.z = z;
  }
  desc.flags = SpriteDesc::UNIFORM_COLOR;
  if (h_flip) desc.flags |= SpriteDesc::FLIP_H;
  if (v_flip) desc.flags |= SpriteDesc::FLIP_V;
  if (bound) desc.bound = ReadBound(bound);
  desc.ani_mode = ParseAnimationFlags(ani_mode);

  // Absent, unreadable and zero values all read as 0 and leave the duration alone;
  // other values are kept as read, negative ones included.
  const float time_base = TimeBase();
  // The last assignment that applies wins, so ticks_per_frame beats fps. With a time base of 60
  // the default is 1/60 s; fps 10 makes it 0.1 s, and ticks_per_frame 3 then makes it 3 / 60 =
  // 0.05 s.
  entry.frame_duration = 1.0f / time_base;
  if (fps != 0.0f) entry.frame_duration = 1.0f / fps;
  if (ticks_per_frame != 0.0f) entry.frame_duration = ticks_per_frame / time_base;

  if (frames > kMaxGridFrames) {
    log::Warning("Error: sprite '%s' asks for %d grid frames, more than %d; no frames made.", alias.c_str(), frames,
                 kMaxGridFrames);
  } else if (frames > 0) {
    entry.frame_count = frames;
    // A missing or non-positive frames_in_row becomes 1, which keeps the remainder in LayOutGrid
    // from dividing by zero and puts each frame on its own row.
    entry.frames_in_row = std::max(1, frames_in_row);
    entry.grid = true;
  }

  CXmlNode child = node.GetChild("Frame");
  if (child.IsValid()) {
    // Explicit frames override a grid. With the flag left on, Load would clear them and lay out
    // grid frames instead.
    entry.grid = false;
    // Frames without ticks inherit the sprite's duration: at fps 10 and base 60 that is 6 ticks,
    // while a frame with ticks 12 lasts 0.2 s.
    const float default_ticks = entry.frame_duration * time_base;
    for (; child.IsValid(); child.MoveToNextSibling("Frame")) {
      SpriteFrame frame;
      float ticks = default_ticks;
      child.ReadFields({XmlField::Rect("rect", frame.source_rect), XmlField::Vec2("offset", frame.offset),
                        XmlField::Float("ticks", ticks)});
      frame.duration = ticks / time_base;
      desc.frames.push_back(frame);
    }
    entry.frame_count = static_cast<int>(desc.frames.size());
  }

  // One search serves both cases: it finds the alias itself or the place where it belongs, which
  // then serves as the insertion hint.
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
  // State 1 is the fallback when no render state cache can be asked.
  desc.quad.render_state = !_render_states.IsEmpty() && _render_states.IsAlive()
                               ? _render_states->GetRenderState(entry.render_state_alias)
                               : 1;
  if (entry.grid) LayOutGrid(entry);
}

void CSpriteCache::LayOutGrid(SpriteEntry& entry) {
  std::vector<SpriteFrame>& frames = entry.desc.frames;
  // Load runs again after a purge, so frames from the previous layout must go first.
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
      // A row ends at the texture's edge or after frames_in_row frames, whichever comes first.
      // Cells 64 wide on a 256 texture start at 0, 64, 128 and 192; the next x, 256, exceeds 256 -
      // 64 = 192 and wraps, even if frames_in_row is 8.
      if (x > texture_width - w || (i + 1) % entry.frames_in_row == 0) {
        x = 0.0f;  // rows after the first start at the texture's left edge
        y += h;
      }
    }
  }
}

}  // namespace zant::resources_impl
