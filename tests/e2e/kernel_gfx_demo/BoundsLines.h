// The "bounds id=ID L T R B" lines the GUI demos print for their screenshot tests: every
// control and label with an id, a button group's items as <group id>/<key>, each printed
// again only when its rounded bounds change.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

#include "core/rect.h"

namespace zant {
class AWidget;
}

namespace zant::demo {

class BoundsLines {
public:
  explicit BoundsLines(std::ostream& out) : _out(out) {}

  // The widget and everything inside it; with shown_only, hidden widgets and what they
  // hold are left out.
  void PrintTree(AWidget& widget, bool shown_only);
  void Print(const std::string& id, const core::rect& bounds);

private:
  std::ostream& _out;
  std::map<std::string, core::int_rect> _printed;
};

}  // namespace zant::demo
