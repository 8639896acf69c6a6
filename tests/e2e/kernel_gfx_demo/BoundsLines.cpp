/*
 * Walks a widget tree depth first and writes a line for a control whose pixel rectangle is new or
 * has changed. Tree walks and direct Print calls share one map of last printed rectangles, keyed
 * by id, so repeated calls stay quiet while nothing moves.
 */
#include "BoundsLines.h"

#include <cmath>
#include <memory>
#include <ostream>

#include "gui/AWidget.h"
#include "gui/AWidgetContainer.h"
#include "gui/controls/AGuiBaseButton.h"
#include "gui/controls/CGuiButtonGroup.h"

namespace zant::demo {

namespace {

// Rounds to the nearest pixel, halves away from zero: 10.5 gives 11 and -10.5 gives -11.
int BoundsPixel(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

void BoundsLines::PrintTree(AWidget& widget, bool shown_only) {
  if (shown_only && !widget.IsVisible()) return;
  if (!widget.GetId().empty()) Print(widget.GetId(), widget.GetBounds());
  // A group's items have no ids of their own.
  if (auto* group = dynamic_cast<CGuiButtonGroup*>(&widget)) {
    for (unsigned i = 0; i < group->GetItemCount(); ++i)
      Print(group->GetId() + "/" + std::to_string(group->GetItemKey(i)), group->GetItemButton(i)->GetBounds());
  }
  if (auto* container = dynamic_cast<AWidgetContainer*>(&widget))
    container->ForEachChild(
        [this, shown_only](const std::shared_ptr<AWidget>& child) { PrintTree(*child, shown_only); });
}

void BoundsLines::Print(const std::string& id, const core::rect& bounds) {
  const core::int_rect rounded(BoundsPixel(bounds.left), BoundsPixel(bounds.top), BoundsPixel(bounds.right),
                               BoundsPixel(bounds.bottom));
  // The comparison uses rounded values, so an edge moving from 10.2 to 10.4 prints nothing, while
  // 10.6 becomes 11 and prints.
  const auto printed = _printed.find(id);
  if (printed != _printed.end() && printed->second == rounded) return;
  _printed[id] = rounded;
  _out << "bounds id=" << id << " " << rounded.left << " " << rounded.top << " " << rounded.right << " "
       << rounded.bottom << std::endl;
}

}  // namespace zant::demo
