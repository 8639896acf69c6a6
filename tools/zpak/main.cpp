// zpak: packs data/ into the game's archive, lists and unpacks archives.
#include <iostream>

#include "ZpakCommands.h"

int main(int argc, char** argv) {
  return zant::zpak::RunZpak(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
