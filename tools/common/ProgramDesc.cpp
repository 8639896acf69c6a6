/*
 * Fills an EngineDesc in layers: script paths first, then loop and cursor, then window, store and
 * pak. Each function assigns only its own fields and leaves the rest as the caller had them.
 * Callers set their own values afterwards, because a later fill overwrites the fields it names.
 */
#include "ProgramDesc.h"

#include "EngineDesc.h"

namespace zant::tools {

void FillProgramDesc(EngineDesc& desc) {
  FillScriptNames(desc);
  desc.resources.sprite_time_base = 60.0f;
  desc.loop.clear = true;
  desc.loop.fps = 240.0f;
  desc.loop.show_debug_info = true;
  desc.loop.text_style = "fps";
  desc.cursor.default_cursor = "default";
  desc.cursor.custom_cursor = true;
}

void FillWindowProgramDesc(EngineDesc& desc, const char* title, const char* store_folder, bool headless) {
  FillProgramDesc(desc);
  desc.title = title;
  // The class name and caption are copied from desc.title, so the title must be assigned first.
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  desc.window.windowed = true;
  desc.graphics.mode = 4;  // 1024x768
  desc.store.mode = 1;
  desc.store.store_folder_in_work = store_folder;
  desc.pak.use_pak = true;
  desc.pak.pak_name = "resources.pak";
  desc.pak.folder_mode = 0;  // the program's folder
  // The window fields above are filled in headless runs too; this block only adds the backend,
  // audio and log choices.
  if (headless) {
    desc.backend = Backend::Headless;
    desc.driven_audio = true;
    desc.log.enabled = false;
  }
}

void FillScriptNames(EngineDesc& desc) {
  // Textures and sprites are read from the same script.
  ResourcesDesc& resources = desc.resources;
  resources.textures.script = "Settings/graphics.xml";
  resources.sprites.script = "Settings/graphics.xml";
  resources.sounds.script = "Settings/samples.xml";
  resources.musics.script = "Settings/musics.xml";
  resources.fonts.script = "Settings/fonts.xml";
  resources.locales.script = "Settings/locales.xml";
  resources.gui.script = "Settings/controls.xml";
  resources.cursors.script = "Settings/cursors.xml";
}

}  // namespace zant::tools
