// make_sounds: the samples and musics of our content, from our own synthesiser.
//   make_sounds --data DIR    writes Sounds/*.wav and Music/*.ogg under DIR
#include <cstdio>
#include <string>

#include "SoundMaker.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--data" || argv[2][0] == '\0') {
    std::fprintf(stderr, "usage: make_sounds --data DIR   write Sounds/*.wav and Music/*.ogg under DIR\n");
    return 2;
  }
  std::string why;
  if (!zant::tools::WriteSounds(zant::tools::MakeSounds(), argv[2], why)) {
    std::fprintf(stderr, "make_sounds: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
