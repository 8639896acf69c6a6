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

void FillScriptNames(EngineDesc& desc) {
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
