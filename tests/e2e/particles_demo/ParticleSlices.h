// The game's particles script loaded as the game loads it: opened, then its files over a
// number of frames, after the engine start-up (whose Magic system starts empty).
#pragma once

namespace zant::demo {

class ParticleSlices {
public:
  static constexpr const char* kParticles = "Settings/particles.xml";

  // Opens the script for `steps` calls of LoadStep; answers the number of data files.
  unsigned Open(unsigned steps);
  // One slice of the files; true once every file is loaded.
  bool LoadStep();

private:
  unsigned _files = 0;
  unsigned _steps = 1;
  unsigned _step = 0;
};

}  // namespace zant::demo
