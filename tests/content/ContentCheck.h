// The content check: reads every resource script, emitter file and layout of a content
// set and reports what the engine would silently get wrong. Each finding names the file
// (relative to the data folder), the rule and what is wrong. The rule tables are meant
// to grow: game issues add their own values, music owners and named files.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContentSource.h"

namespace zant::content {

struct Finding {
  std::string file;
  std::string rule;
  std::string message;
  std::string Line() const { return file + ": " + rule + ": " + message; }
};

// The scripts the program entry passes, by cache.
struct ScriptNames {
  std::string graphics = "Settings/graphics.xml";  // textures and sprites
  std::string samples = "Settings/samples.xml";
  std::string musics = "Settings/musics.xml";
  std::string fonts = "Settings/fonts.xml";
  std::string locales = "Settings/locales.xml";
  std::string controls = "Settings/controls.xml";
  std::string cursors = "Settings/cursors.xml";
  std::string particles = "Settings/particles.xml";
  // The layout pages programs register to be checked.
  std::vector<std::string> layouts;
  // Emitters that code makes by name, with the program that does.
  std::map<std::string, std::string> program_emitters = {
      {"smoke", "particles_demo"}, {"sparks", "particles_demo"}, {"trail", "particles_demo"}};
};

// Every rule's name, in the order the check applies them.
const std::vector<std::string>& RuleNames();

// Every resource the scripts define, for the run that touches each through the engine.
struct Inventory {
  std::set<std::string> textures, sprites, fonts, cursors, samples, musics, emitters;
  std::map<std::string, std::string> sample_files, music_files;  // alias → file as its script names it
  std::map<std::string, std::set<std::string>> styles, strings;  // language → aliases
  std::map<std::string, std::set<std::string>> kinds;            // family element → kind names
};

class ContentCheck {
public:
  explicit ContentCheck(const ContentSource& source, ScriptNames scripts = ScriptNames());

  std::vector<Finding> Run();
  // Files that no script, layout or registered reader names (listed, never a finding).
  const std::vector<std::string>& Unnamed() const { return _unnamed; }
  const Inventory& Found() const { return _inventory; }

private:
  struct Impl;
  const ContentSource& _source;
  ScriptNames _scripts;
  std::vector<std::string> _unnamed;
  Inventory _inventory;
};

}  // namespace zant::content
