// make_gui_atlas: the GUI atlas, the cursor and animation sheets and their scripts.
//   make_gui_atlas --data DIR     writes them all under the data folder DIR
//   make_gui_atlas --keys FILE    writes only the key-colour table
#include <cstdio>
#include <cstring>
#include <string>

#include "GuiAtlas.h"
#include "ReplaceFile.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: make_gui_atlas --data DIR    write the atlas, sheets and scripts under DIR\n"
               "       make_gui_atlas --keys FILE   write only the key-colour table (ALIAS[:FRAME] RRGGBB DX DY)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || argv[2][0] == '\0') return Usage();
  const std::string mode = argv[1], target = argv[2];
  if (mode != "--data" && mode != "--keys") return Usage();
  const zant::tools::GuiContent content = zant::tools::MakeGuiContent();
  std::string why;
  const bool ok = mode == "--data" ? zant::tools::WriteGuiContent(content, target, why)
                                   : zant::tools::ReplaceFile(target, zant::tools::KeyColourTable(content), &why);
  if (!ok) {
    std::fprintf(stderr, "make_gui_atlas: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
