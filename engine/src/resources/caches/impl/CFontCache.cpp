#include "resources/caches/impl/CFontCache.h"

#include <string_view>
#include <utility>

#include "kernel/SafeLog.h"
#include "resources/caches/impl/ScriptReader.h"

namespace zant::resources_impl {

namespace {

const FontData& EmptyFont() {
  static const FontData empty;
  return empty;
}

// The letter's code: `ascii`, else the first byte of `char` taken as signed, so a byte
// from 0x80 up gives a negative code (stored under its unsigned form, where no decoded
// character looks it up; letters beyond ASCII are given with `ascii`).
int LetterCode(const CXmlNode& letter) {
  const int code = letter.GetAttributeInt("ascii", 0);
  if (code != 0) return code;
  const std::string text = letter.GetAttribute("char", " ");
  return text.empty() ? 0 : static_cast<signed char>(text[0]);
}

// Each letter runs from its pos_x to one texel before the next letter's, the line's last
// one to x_right. Code 0 is never stored and closes nothing after it.
void ReadLine(const CXmlNode& line, FontData& font) {
  const float top = static_cast<float>(line.GetAttributeInt("y_top", 0));
  const float bottom = static_cast<float>(line.GetAttributeInt("y_bottom", 0));
  const float right = static_cast<float>(line.GetAttributeInt("x_right", 0));

  int previous = 0;
  FontGlyph glyph;
  const CXmlNodeList letters = line.GetNodes("Letter");
  for (unsigned i = 0; i < letters.GetCount(); ++i) {
    const CXmlNode letter = letters.GetNode(i);
    const int code = LetterCode(letter);
    // In float: pos_x - 1 must not overflow for an absurd pos_x.
    const float x = static_cast<float>(letter.GetAttributeInt("pos_x", 0));
    if (previous != 0) {
      glyph.rect.right = x - 1.0f;
      font.SetGlyph(static_cast<unsigned>(previous), glyph);
    }
    glyph = FontGlyph();
    glyph.rect = core::rect(x, top, x, bottom);
    previous = code;
  }
  if (previous != 0) {
    glyph.rect.right = right;
    font.SetGlyph(static_cast<unsigned>(previous), glyph);
  }
}

void ReadGlyphs(const CXmlNode& node, const std::string& alias, FontData& font) {
  font.tracking = node.GetAttributeFloat("tracking", 1.0f);
  font.spacing = node.GetAttributeFloat("spacing", 0.0f);

  const CXmlNodeList lines = node.GetNodes("Line");
  for (unsigned i = 0; i < lines.GetCount(); ++i) ReadLine(lines.GetNode(i), font);

  const int unknown = node.GetAttributeInt("unknown_letter", 0);
  if (unknown != 0) {
    const FontGlyph glyph = font.GetGlyph(static_cast<unsigned>(unknown));
    font.SetUnknownGlyph(glyph);
  } else {
    log::Debug("Warning: font %s unknown symbol not defined.", alias.c_str());
  }
}

}  // namespace

CFontCache::CFontCache(const char* script, bool precache, core::singleton_ptr<IXmlCache> xml,
                       core::singleton_ptr<ITextureCache> textures)
    : _xml(xml), _textures(textures) {
  log::Trace("Font cache creating...");
  if (script && *script) LoadScript(script);
  if (precache) Precache(nullptr);
}

CFontCache::~CFontCache() { log::Trace("Font cache destroying..."); }

unsigned CFontCache::LoadScript(const char* file) {
  const unsigned index = _scripts.Add(file);
  if (index == 0) return 0;
  if (_xml.IsEmpty() || !_xml.IsAlive()) return index;
  const std::string name = _scripts.GetName(index);
  ScriptReader reader(*_xml.ptr, false);
  reader.ReadFile(name, [&](const CXmlFile& document) { ReadScript(document, index); });
  return index;
}

void CFontCache::ReadScript(const CXmlFile& document, unsigned index) {
  const CXmlNodeList fonts = document.GetNodes("//ResourceScript/Font");
  for (unsigned i = 0; i < fonts.GetCount(); ++i) {
    const CXmlNode node = fonts.GetNode(i);
    std::string alias = node.GetAttribute("alias");
    FontEntry entry;
    entry.script = index;
    entry.texture = node.GetAttribute("texture");
    if (entry.texture.empty()) {
      log::Warning("Error: font %s texture not defined.", alias.c_str());
      continue;
    }
    if (alias.empty()) continue;
    ReadGlyphs(node, alias, entry.data);
    // A redefinition replaces the whole entry, dropping the old one's texture reference.
    _entries.insert_or_assign(std::move(alias), std::move(entry));
  }
}

bool CFontCache::UnloadScript(unsigned index) {
  if (!_scripts.Free(index)) return false;
  EraseScriptEntries(_entries, index);
  return true;
}

bool CFontCache::UnloadScript(const char* file) {
  const unsigned index = _scripts.IndexOf(file);
  return index != 0 && UnloadScript(index);
}

void CFontCache::Clear() {
  _scripts.Clear();
  _entries.clear();
}

bool CFontCache::Precache(const char* file) {
  unsigned index = 0;
  if (file) {
    index = _scripts.IndexOf(file);
    if (index == 0) return false;
  }
  for (auto& [alias, entry] : _entries)
    if ((!file || entry.script == index) && !entry.data.texture) LoadTexture(entry);
  return true;
}

const FontData& CFontCache::GetFont(const char* alias) {
  if (!alias || !*alias) return EmptyFont();
  const auto found = _entries.find(std::string_view(alias));
  if (found == _entries.end()) return EmptyFont();
  if (!found->second.data.texture) LoadTexture(found->second);
  return found->second.data;
}

// A texture that fails stays null, so the next lookup tries again.
void CFontCache::LoadTexture(FontEntry& entry) {
  if (_textures.IsEmpty() || !_textures.IsAlive()) return;
  entry.data.texture = _textures->GetTexture(entry.texture.c_str(), 0);
}

}  // namespace zant::resources_impl
