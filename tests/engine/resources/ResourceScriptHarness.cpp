/*
 * Runs one resource script through the five script-reading caches and reports containers that grew
 * beyond what the input can justify. CheckResourceScriptInput takes raw bytes, sets up a log,
 * files and a headless device, and hands over to LoadScriptIntoEveryCache, which loads, looks up,
 * purges and unloads. Both answer an empty string when nothing was wrong, otherwise the problems
 * joined in one line. ResourceScriptSeed supplies a well-formed script to start mutations from.
 */
#include "ResourceScriptHarness.h"

#include <algorithm>
#include <vector>

#include "resources/caches/impl/CFontCache.h"
#include "resources/caches/impl/CLocaleCache.h"
#include "resources/caches/impl/CRenderStateCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "support/DebugCapture.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "support/ScopedHeadlessGraphics.h"
#include "support/TestImages.h"

namespace zant::test {

namespace {

// The aliases here are the ones looked up after loading, so renaming one means changing
// LoadScriptIntoEveryCache too. The tests also search this text for "Hello" and "default" between
// tags.
constexpr const char* kResourceScriptSeedText = R"(<ResourceScript default_locale="en">
  <Include file="more.xml"/>
  <RenderState alias="rs"/>
  <Texture alias="sheet" file="sheet.png" mipmap="1" gray="0">
    <Sprite alias="grouped" rect="0 0 16 16" zorder="0.25"/>
  </Texture>
  <Sprite alias="grid" texture="sheet" rect="0 0 8 8" render_mode="rs" hot_spot="1 1" color="0xFFFFFFFF"
          zorder="0.5" h_flip="1" v_flip="0" bound="2 0 0 8 8" ani_mode="LOOP|AUTOSTART" loops="2"
          start_frame="1" fps="10" ticks_per_frame="3" frames="4" frames_in_row="2"/>
  <Sprite alias="framed" texture="sheet.png" rect="0 0 8 8" fps="5">
    <Frame rect="0 0 8 8" offset="1 1" ticks="2"/>
    <Frame rect="8 0 8 8"/>
  </Sprite>
  <Font alias="font" texture="sheet" tracking="1" spacing="0" unknown_letter="63">
    <Line y_top="0" y_bottom="8" x_right="31">
      <Letter ascii="65" pos_x="0"/><Letter char="?" pos_x="8"/><Letter pos_x="16"/><Letter ascii="0x430" pos_x="24"/>
    </Line>
  </Font>
  <Locale alias="en">
    <Fonts><Font alias="font" index="0"/></Fonts>
    <Styles>
      <Default font="0" height="12" color="FFFFFFFF" z_order="0.5" tracking="0" spacing="1" h_align="LEFT"
               v_align="TOP" shadow="0" shadow_color="FF000000" shadow_offset="1 1" render_state="rs"/>
      <Style alias="fps" font="0" height="10" color="FF00FF00" h_align="center" render_state="rs"/>
    </Styles>
    <Strings><Default>default</Default><String alias="hello" offset="1 2">Hello</String></Strings>
  </Locale>
</ResourceScript>)";

// The five caches over one XML cache, as the provider makes them.
struct ScriptHarnessCaches {
  // The null script names keep the constructors from loading anything; loading happens later,
  // cache by cache.
  explicit ScriptHarnessCaches(IXmlCache& xml_cache)
      : xml(&xml_cache, &alive),
        render_states(xml, nullptr),
        textures(nullptr, false, xml),
        sprites(nullptr, false, 60.0f, xml, {&render_states, &alive}, {&textures, &alive}),
        fonts(nullptr, false, xml, {&textures, &alive}),
        locales(nullptr, xml, {&render_states, &alive}, {&fonts, &alive}) {}

  // Declaration order matters: the flag is set before the pointers that refer to it are made, and
  // the locale cache, declared last, is destroyed before the font and render state caches it
  // points to.
  bool alive = true;
  core::singleton_ptr<IXmlCache> xml;
  resources_impl::CRenderStateCache render_states;
  resources_impl::CTextureCache textures;
  resources_impl::CSpriteCache sprites;
  resources_impl::CFontCache fonts;
  resources_impl::CLocaleCache locales;
};

void Outgrew(std::string* problems, const std::string& what, size_t size) {
  *problems += what + " holds " + std::to_string(size) + "; ";
}

}  // namespace

// The script must already be in the file system under kResourceScriptName, and text_size must be
// its length, since the limits below are measured against it.
std::string LoadScriptIntoEveryCache(resources_impl::CXmlCache& xml_cache, size_t text_size) {
  std::string problems;
  ScriptHarnessCaches caches(xml_cache);
  caches.render_states.LoadScript(kResourceScriptName);
  caches.textures.LoadScript(kResourceScriptName);
  caches.sprites.LoadScript(kResourceScriptName);
  caches.fonts.LoadScript(kResourceScriptName);
  caches.locales.LoadScript(kResourceScriptName);
  // A null name is passed on purpose here, to precache without naming one script.
  caches.textures.Precache(nullptr);
  caches.sprites.Precache(nullptr);
  caches.fonts.Precache(nullptr);
  // Many answers are thrown away from here on: the lookups only have to survive whatever the
  // script contained.
  caches.render_states.GetRenderState("rs");
  caches.textures.GetTexture("sheet", 0);
  for (const char* alias : {"grouped", "grid", "framed", "more", "w"}) {
    const SpriteDesc& desc = caches.sprites.GetSprite(alias);
    const std::string name = alias;
    // A script can ask for frames by number, as in frames="4", so a short text may rightly give
    // more frames than it has bytes. A 900-byte script may hold 4096 frames, but only 900 bound
    // items.
    if (desc.frames.size() > std::max<size_t>(text_size, 4096u))
      Outgrew(&problems, name + " frames", desc.frames.size());
    if (desc.bound.size() > text_size) Outgrew(&problems, name + " bound", desc.bound.size());
  }
  const FontData& font = caches.fonts.GetFont("font");
  if (font.extra.size() > text_size) Outgrew(&problems, "font letters", font.extra.size());
  // Both lookups may give the same locale, which is then simply checked twice.
  for (const locale_ptr& locale : {caches.locales.GetLocale("en"), caches.locales.GetDefaultLocale()}) {
    // A damaged script may define no locale at all, so null is an accepted answer.
    if (!locale) continue;
    // Font indices are numbers written in the script, so this limit is fixed and does not grow
    // with the text.
    if (locale->fonts.size() > 256u) Outgrew(&problems, "locale fonts", locale->fonts.size());
    locale->GetFont(0);
    // An index below the range must be answered too, just as the unknown string alias below.
    locale->GetFont(-1);
    locale->GetStyle("fps");
    locale->GetString("hello");
    locale->GetStringOffset("missing");
  }
  caches.sprites.PurgeUnusedTextures();
  caches.textures.PurgeUnused();
  caches.textures.LogState(0);
  // Even a script that could not be parsed must unload, since its name was registered on loading.
  if (!caches.textures.UnloadScript(kResourceScriptName)) problems += "the script did not unload; ";
  caches.sprites.Clear();
  caches.locales.Clear();
  return problems;
}

const char* ResourceScriptSeed() { return kResourceScriptSeedText; }

std::string CheckResourceScriptInput(const uint8_t* data, size_t size) {
  ScopedRecordingLog log;
  DebugCapture quiet;
  ScopedMemoryFileSystem files;
  // The device clears a full-size back buffer when made: made once, its record cleared
  // after every input, so a long run costs neither time nor memory for it.
  static ScopedHeadlessGraphics graphics;
  // A small sheet and an included script, so references to both resolve.
  static const std::string sheet = [] {
    // Opaque white, 32 by 16 pixels at 4 bytes each, large enough for the sprite rectangles of the
    // seed.
    BgraImage image{32, 16, std::vector<uint8_t>(32 * 16 * 4, 0xFF)};
    const std::vector<uint8_t> png = EncodePng(image);
    return std::string(png.begin(), png.end());
  }();
  files->files["sheet.png"] = sheet;
  files->files["more.xml"] =
      R"(<ResourceScript><Sprite alias="more" texture="sheet" rect="0 0 4 4"/></ResourceScript>)";
  // The explicit length keeps zero bytes inside the input instead of ending the text at the first
  // one.
  files->files[kResourceScriptName] = std::string(reinterpret_cast<const char*>(data), size);
  // Made anew for each input, because every input uses the same script name and must not meet a
  // document parsed earlier.
  resources_impl::CXmlCache xml(true);
  std::string problems = LoadScriptIntoEveryCache(xml, size);
  graphics.device().ClearCalls();
  return problems;
}

}  // namespace zant::test
