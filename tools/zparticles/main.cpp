// zparticles: runs one emitter of an emitter file on the particle library alone and
// prints its course step by step; for content authors and for checking the library.
#include <iostream>

#include "ZparticlesCommand.h"

int main(int argc, char** argv) {
  return zant::zparticles::RunZparticles(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
