/*
 * Starts the engine headless over a content set, makes it load what an inventory names, and turns
 * what goes wrong into log lines and findings. The walk has two passes in a fixed order: resources
 * are requested first, with results ignored because the log is what counts, then sounds are played
 * and their decoders questioned. An optional callback follows while the engine still runs. Around
 * this the code changes the process's working directory and kernel factory, and puts both back
 * once the engine has shut down.
 */
#include "EngineWalk.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "Engine.h"
#include "EngineDesc.h"
#include "ListingLog.h"
#include "ProgramDesc.h"
#include "core/crush_exception.h"
#include "kernel/AudioMarkers.h"
#include "kernel/DrivenAudio.h"
#include "kernel/KernelFactory.h"
#include "resources/ICursorCache.h"
#include "resources/IFontCache.h"
#include "resources/IGuiCache.h"
#include "resources/ILocaleCache.h"
#include "resources/IMusicCache.h"
#include "resources/ISoundCache.h"
#include "resources/ISpriteCache.h"
#include "resources/ITextureCache.h"
#include "resources/resources.h"
#include "systems/CLocale.h"
#include "systems/ILocale.h"
#include "systems/IMagic.h"
#include "systems/IMagicEmitter.h"
#include "systems/engine.h"

namespace zant::content {

namespace {

struct AllowedDebug {
  // Compared as a prefix, so the figures that follow it in a line may vary.
  const char* start;
  const char* reason;
};
// Debug lines that say nothing about the content.
const AllowedDebug kAllowedDebug[] = {
    {"Debug: Sleep slack: ", "the frame loop's measure of the clock it sleeps on"},
};

// The frame loop measures how late the machine wakes it; on a busy machine it says so.
const char kLoopSlackLine[] = "Warning: Sleep slack measured ";

// Searching backwards from position 0 can only match at the start, so this is a prefix test that
// never scans the rest of the line.
bool MachineLine(const std::string& line) { return line.rfind(kLoopSlackLine, 0) == 0; }

// How long each sound plays. A sample was decoded whole at load, so a moment shows it
// plays; a music decodes as it plays, so its moment is what the walk reads of it. Both
// short, so the walk stays cheap when it runs per seed under the sanitizers.
constexpr int kSampleMomentMs = 20;
constexpr int kMusicMomentMs = 100;

// Falls back to the script when the alias is unknown or has an empty file name, so a finding still
// has a file to point at.
std::string FileOf(const std::map<std::string, std::string>& files, const std::string& alias,
                   const std::string& script) {
  const auto found = files.find(alias);
  return found != files.end() && !found->second.empty() ? found->second : script;
}

// Mixes a moment of the channel alone and tells whether its decoder met damaged data.
bool PlaysDamaged(const channel_ptr& channel, uint32_t moment_frames) {
  // No channel means nothing was decoded, which is not counted as damage.
  if (!channel) return false;
  kernel::MixDrivenAudio(moment_frames);
  // Asked only after the mix, because a music meets its damaged data while it is being mixed.
  const bool damaged = kernel::ChannelHadDecodeError(channel);
  // Without the stop this channel would still sound in the next one's mix.
  channel->Stop();
  return damaged;
}

void PlayEverySound(const Inventory& inventory, int frequency, std::vector<Finding>& findings) {
  const ScriptNames scripts;
  // The division comes first and drops the remainder: at 44100 it gives 44 frames a millisecond,
  // so 880 frames for a sample and 4400 for a music.
  const auto sample_moment = static_cast<uint32_t>(frequency / 1000 * kSampleMomentMs);
  const auto music_moment = static_cast<uint32_t>(frequency / 1000 * kMusicMomentMs);
  for (const std::string& alias : inventory.samples) {
    const sound_ptr sound = resources::sounds->GetSound(alias, nullptr);
    // A sound that did not load gives no finding here; this pass reports decoding damage only.
    if (!sound) continue;
    if (PlaysDamaged(sound->PlayChannel(kAudioOwnVolume, false, kAudioOwnPan, kAudioOwnSpeed, true), sample_moment))
      findings.push_back({FileOf(inventory.sample_files, alias, scripts.samples), "sound-decode",
                          "Sample '" + alias + "' holds data its decoder could not read"});
  }
  for (const std::string& alias : inventory.musics) {
    const music_ptr music = resources::musics->GetMusic(alias);
    if (!music) continue;
    if (PlaysDamaged(music->Play(kAudioOwnVolume, false, true), music_moment))
      findings.push_back({FileOf(inventory.music_files, alias, scripts.musics), "sound-decode",
                          "Music '" + alias + "' holds data its decoder could not read"});
  }
}

void TouchEverything(const Inventory& inventory) {
  // Textures first: one that no sprite names loads only when asked for by its alias.
  for (const std::string& alias : inventory.textures) resources::textures->GetTexture(alias, 0);
  for (const std::string& alias : inventory.sprites) resources::sprites->GetSprite(alias.c_str());
  for (const std::string& alias : inventory.fonts) resources::fonts->GetFont(alias.c_str());
  for (const std::string& alias : inventory.cursors) resources::cursors->GetCursor(alias.c_str());
  for (const auto& [language, styles] : inventory.styles) {
    const locale_ptr locale = resources::locales->GetLocale(language.c_str());
    if (!locale) continue;
    for (const std::string& style : styles)
      if (!style.empty()) locale->GetStyle(style);
    const auto strings = inventory.strings.find(language);
    if (strings != inventory.strings.end())
      for (const std::string& text : strings->second) locale->GetString(text);
  }
  // A family outside the seven names below asks for nothing, so a new one needs its own line here.
  for (const auto& [family, names] : inventory.kinds)
    for (const std::string& name : names) {
      const char* kind = name.c_str();
      if (family == "Panel") resources::gui->GetPanelKind(kind);
      if (family == "Glyph") resources::gui->GetGlyphKind(kind);
      if (family == "Button") resources::gui->GetButtonKind(kind);
      if (family == "TrackBar") resources::gui->GetTrackBarKind(kind);
      if (family == "ProgressBar") resources::gui->GetProgressBarKind(kind);
      if (family == "CheckBox") resources::gui->GetCheckBoxKind(kind);
      if (family == "Indicator") resources::gui->GetIndicatorKind(kind);
    }
  // The particle script is opened and loaded before the loop, since the emitters are created by
  // name from it.
  const unsigned files = engine::magic->OpenScript("Settings/particles.xml");
  engine::magic->LoadFiles(files);
  // The caller owns each emitter, and creating it is all the walk needs, so it is deleted at once.
  for (const std::string& name : inventory.emitters) delete engine::magic->CreateEmitter(name.c_str());
}

}  // namespace

bool AllowedDebugLine(const std::string& line) {
  for (const AllowedDebug& allowed : kAllowedDebug)
    if (line.rfind(allowed.start, 0) == 0) return true;
  return false;
}

// Findings are appended after the log lines, and also when the walk failed, so what was found
// before a fatal error is kept.
bool WalkThroughEngine(const std::string& source, const Inventory& inventory, std::vector<std::string>& lines,
                       std::string& why, const std::function<void()>& then) {
  std::vector<Finding> findings;
  const bool ok = WalkThroughEngine(source, inventory, lines, findings, why, then);
  for (const Finding& finding : findings) lines.push_back(finding.Line());
  return ok;
}

bool WalkThroughEngine(const std::string& source_text, const Inventory& inventory, std::vector<std::string>& lines,
                       std::vector<Finding>& findings, std::string& why, const std::function<void()>& then) {
  namespace fs = std::filesystem;
  // Made absolute before the chdir below, after which a relative path would point somewhere else.
  const fs::path source = fs::absolute(source_text);
  std::error_code error;
  // A path that does not exist is not a regular file either, so it is taken for a folder and the
  // chdir reports it.
  const bool archive = fs::is_regular_file(source, error);
  // For an archive /a/data.pak the walk enters /a and names the pak data.pak; a folder is entered
  // itself.
  const fs::path folder = archive ? source.parent_path() : source;
  const fs::path before = fs::current_path(error);
  if (chdir(folder.c_str()) != 0) {
    why = "cannot enter '" + folder.string() + "'";
    return false;
  }
  // A writable array, because mkdtemp replaces the X characters in place.
  char home[] = "/tmp/content_check-home-XXXXXX";
  if (!mkdtemp(home)) {
    why = "cannot make a temporary folder";
    return false;
  }
  setenv("XDG_DATA_HOME", home, 1);
  setenv("ZANT_NO_MESSAGE_BOX", "1", 1);
  // The default factory with only its log replaced, installed before InitEngine so that the engine
  // writes to the log read back below.
  kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
  factory.create_empty_log = &tools::CreateListingLog;
  kernel_impl::SetKernelFactory(factory);

  EngineDesc desc;
  tools::FillProgramDesc(desc);
  desc.title = "content_check";
  desc.backend = Backend::Headless;
  desc.driven_audio = true;  // sounds load and decode without a sound card
  desc.log.enabled = false;
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "content_check";
  desc.pak.use_pak = archive;
  desc.pak.pak_name = archive ? source.filename().string() : std::string();
  desc.pak.folder_mode = 2;
  desc.loop.show_debug_info = false;
  bool ok = true;
  const size_t start_lines = 0;
  try {
    InitEngine(desc);
    TouchEverything(inventory);
    PlayEverySound(inventory, desc.frequency, findings);
    // Inside the try, so a crush_exception thrown by the callback sets why and the false result
    // just as one from the start or the walk does.
    if (then) then();
  } catch (const core::crush_exception& crash) {
    why = crash.what();
    ok = false;
  }
  // Runs after a fatal error too, so the lines leading up to it are returned. The log must be read
  // before the shutdown, and may not exist if the start failed early.
  if (tools::ListingLog::Instance()) {
    const std::vector<std::string>& all = tools::ListingLog::Instance()->Lines();
    for (size_t i = start_lines; i < all.size(); ++i)
      if (!AllowedDebugLine(all[i]) && !MachineLine(all[i])) lines.push_back(all[i]);
  }
  ShutdownEngine();
  kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
  // Removed only after the shutdown, while the engine can no longer be using it; the error code
  // overload keeps a failed removal from throwing.
  fs::remove_all(home, error);
  fs::current_path(before, error);
  return ok;
}

}  // namespace zant::content
