/*
 * Loads scripts into a set of linked resource caches and prints what those caches hand back as
 * text. While loading, it also reads the scripts itself to collect the aliases, and these lists
 * then decide what is looked up and in which order it is printed. Printing starts only after the
 * last script has been loaded, so the text shows the caches' final state. Small helpers turn
 * textures, rectangles, glyph counts and styles into text for the larger dump functions.
 */
#include "ResourceDump.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/path.h"
#include "resources/caches/impl/CFontCache.h"
#include "resources/caches/impl/CLocaleCache.h"
#include "resources/caches/impl/CRenderStateCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "resources/caches/impl/ScriptReader.h"

namespace zant::resdump {

namespace {

using namespace resources_impl;

// Aliases in the order first met.
class AliasList {
public:
  // Skips empty aliases and ones already listed, so an alias found in two scripts is printed once,
  // at the place where it was first met. The search is linear, which keeps the order without a
  // second container.
  void Add(const std::string& alias) {
    if (!alias.empty() && std::find(_aliases.begin(), _aliases.end(), alias) == _aliases.end())
      _aliases.push_back(alias);
  }
  const std::vector<std::string>& All() const { return _aliases; }

private:
  std::vector<std::string> _aliases;
};

struct Aliases {
  AliasList textures, sprites, fonts, locales, render_states;
};

void AddAll(AliasList& list, const CXmlNodeList& nodes) {
  for (unsigned i = 0; i < nodes.GetCount(); ++i) list.Add(nodes.GetNode(i).GetAttribute("alias"));
}

// Adds to the lists already gathered, so it can be called for one script after another. The paths
// must follow what the caches read: an element missing here may be loaded but is not printed.
void CollectAliases(IXmlCache& xml, const std::string& script, Aliases& aliases) {
  ScriptReader(xml, true).ReadFile(script, [&](const CXmlFile& document) {
    AddAll(aliases.textures, document.GetNodes("//ResourceScript/Texture"));
    AddAll(aliases.sprites, document.GetNodes("//ResourceScript/Sprite"));
    // Sprites may also be nested inside a texture element; they join the same list, after the
    // document's top-level ones.
    AddAll(aliases.sprites, document.GetNodes("//ResourceScript/Texture/Sprite"));
    AddAll(aliases.locales, document.GetNodes("//ResourceScript/Locale"));
  });
  // Fonts and render states are read without includes.
  ScriptReader(xml, false).ReadFile(script, [&](const CXmlFile& document) {
    AddAll(aliases.fonts, document.GetNodes("//ResourceScript/Font"));
    AddAll(aliases.render_states, document.GetNodes("//ResourceScript/RenderState"));
  });
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // vsnprintf cuts longer results to 1023 characters and still ends them with a zero. Free text
  // such as locale strings is therefore streamed directly, not passed through here.
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string Rect(const core::rect& r) { return Format("(%g, %g, %g, %g)", r.left, r.top, r.right, r.bottom); }

std::string TextureText(const texture_ptr& texture) {
  // A resource may have no texture, so the null case is settled here for all the callers.
  if (!texture) return "none";
  return Format("'%s' %dx%d (image %dx%d)%s", texture->GetName().c_str(), texture->GetWidth(), texture->GetHeight(),
                texture->GetImageWidth(), texture->GetImageHeight(), texture->IsGray() ? " grey" : "");
}

void DumpSprite(ISpriteCache& sprites, const std::string& alias, std::ostream& out) {
  const SpriteDesc& desc = sprites.GetSprite(alias);
  // Colour and z are read from the quad's first vertex only; a difference at the other corners
  // would not show.
  out << "sprite '" << alias << "': texture " << TextureText(desc.quad.texture) << ", render state "
      << desc.quad.render_state << ", rect " << Rect(desc.source_rect)
      << Format(", hot spot (%g, %g), colour 0x%08X, z %g, flags %d, ani_mode 0x%X, loops %d, start frame %d",
                desc.hot_spot.x, desc.hot_spot.y, desc.quad.vertices[0].colour, desc.quad.vertices[0].z, desc.flags,
                desc.ani_mode, desc.loops, desc.start_frame)
      << ", bound " << desc.bound.size() << " points, " << desc.frames.size() << " frames\n";
  for (size_t i = 0; i < desc.frames.size(); ++i) {
    const SpriteFrame& frame = desc.frames[i];
    out << Format("  frame %zu: rect %s, offset (%g, %g), %g s\n", i, Rect(frame.source_rect).c_str(), frame.offset.x,
                  frame.offset.y, frame.duration);
  }
}

// Counts the entries of the direct table that are not marked unknown, then adds the extra glyphs
// as a separate figure only when there are some, as in "95 glyphs + 12 above 255".
std::string GlyphCount(const FontData& font) {
  int direct = 0;
  for (const FontGlyph& glyph : font.glyphs)
    if (!glyph.unknown) ++direct;
  std::string text = Format("%d glyphs", direct);
  if (!font.extra.empty()) text += Format(" + %zu above 255", font.extra.size());
  return text;
}

void DumpFont(IFontCache& fonts, const std::string& alias, std::ostream& out) {
  const FontData& font = fonts.GetFont(alias);
  const FontGlyph& unknown = font.unknown_glyph;
  // A rectangle with neither width nor height, such as (0, 0, 0, 0), counts as no unknown glyph
  // and is printed as "none".
  const bool has_unknown = unknown.rect.right > unknown.rect.left || unknown.rect.bottom > unknown.rect.top;
  out << "font '" << alias << "': texture " << TextureText(font.texture) << ", " << GlyphCount(font)
      << Format(", tracking %g, spacing %g, unknown glyph ", font.tracking, font.spacing)
      << (has_unknown ? Rect(unknown.rect) : std::string("none")) << "\n";
}

std::string StyleText(const LabelStyle& s) {
  return Format(
      "font %d, height %g, colour %08X, render state %d, z %g, tracking %g, spacing %g, align %d/%d, shadow %d "
      "%08X (%g, %g)",
      s.font, s.height, s.color, s.render_state, s.z_order, s.tracking, s.spacing, s.h_align, s.v_align,
      s.shadow ? 1 : 0, s.shadow_color, s.shadow_offset.x, s.shadow_offset.y);
}

void DumpLocale(ILocaleCache& locales, const std::string& name, bool is_default, std::ostream& out) {
  const locale_ptr locale = locales.GetLocale(name);
  // A locale the cache cannot give is left out of the output without a line of its own.
  if (!locale) return;
  out << "locale '" << name << "'" << (is_default ? " (default)" : "") << ": " << locale->fonts.size() << " fonts, "
      << locale->styles.size() << " styles, " << locale->strings.size() << " strings\n";
  // Fonts are printed by their position in the locale's list, starting at 0.
  for (size_t i = 0; i < locale->fonts.size(); ++i)
    out << "  font " << i << ": texture " << TextureText(locale->fonts[i].texture) << ", "
        << GlyphCount(locale->fonts[i]) << "\n";
  out << "  default style: " << StyleText(locale->default_style) << "\n";
  for (const auto& [alias, style] : locale->styles) out << "  style '" << alias << "': " << StyleText(style) << "\n";
  out << "  default text: \"" << locale->default_text << "\"\n";
  for (const auto& [alias, string] : locale->strings)
    out << "  string '" << alias << "'" << Format(" (%g, %g)", string.offset.x, string.offset.y) << ": \""
        << string.text << "\"\n";
}

}  // namespace

void DumpResources(const std::vector<std::string>& scripts, std::ostream& out) {
  // The caches are locals, and the singleton pointers refer to them together with this flag.
  // Destruction runs in reverse order of declaration, so a cache goes before the ones it was built
  // on, and the flag outlasts them all. Keep that order when adding a cache.
  bool alive = true;
  CXmlCache xml_cache(true);
  const core::singleton_ptr<IXmlCache> xml(&xml_cache, &alive);
  CRenderStateCache render_state_cache(xml, nullptr);
  const core::singleton_ptr<IRenderStateCache> render_states(&render_state_cache, &alive);
  CTextureCache texture_cache(nullptr, false, xml);
  const core::singleton_ptr<ITextureCache> textures(&texture_cache, &alive);
  CSpriteCache sprites(nullptr, false, 60.0f, xml, render_states, textures);
  CFontCache font_cache(nullptr, false, xml, textures);
  const core::singleton_ptr<IFontCache> fonts(&font_cache, &alive);
  CLocaleCache locales(nullptr, xml, render_states, fonts);

  // Shared by all the scripts, so repeats are dropped across scripts as well as within one.
  Aliases aliases;
  for (const std::string& script : scripts) {
    std::string name = script;
    // Works on a copy, and the normalised name is then used for the check, the caches and the
    // alias reading alike, so they all ask for the same file.
    core::NormalizePath(name);
    out << "script '" << name << "'\n";
    // Every cache reads the script; one that cannot be read is told of once, not by each.
    if (!xml_cache.GetFile(name.c_str())) continue;
    // Render states and textures load before the sprites and fonts, whose caches were given them,
    // and locales come last because their cache was given the fonts.
    render_state_cache.LoadScript(name.c_str());
    texture_cache.LoadScript(name.c_str());
    sprites.LoadScript(name.c_str());
    font_cache.LoadScript(name.c_str());
    locales.LoadScript(name.c_str());
    CollectAliases(xml_cache, name, aliases);
  }

  for (const std::string& alias : aliases.render_states.All())
    out << "render state '" << alias << "': handle " << render_state_cache.GetRenderState(alias) << "\n";
  for (const std::string& alias : aliases.textures.All())
    out << "texture '" << alias << "': " << TextureText(texture_cache.GetTexture(alias, 0)) << "\n";
  for (const std::string& alias : aliases.sprites.All()) DumpSprite(sprites, alias, out);
  for (const std::string& alias : aliases.fonts.All()) DumpFont(font_cache, alias, out);
  // The default is recognised by comparing pointers with the locale found under each name. With no
  // default locale the null test keeps every line unmarked.
  const locale_ptr default_locale = locales.GetDefaultLocale();
  for (const std::string& name : aliases.locales.All())
    DumpLocale(locales, name, default_locale && default_locale == locales.GetLocale(name), out);
}

}  // namespace zant::resdump
