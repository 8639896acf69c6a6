/*
 * Gates an emitter control on its container and cuts its drawing to the filled part of a bar.
 * Update and Render both ask ParentSettled first, so the particles stand still while the container
 * is in motion and resume where they were.
 */
#include "controls/gui_progress_emitter.h"

#include "gui/AWidgetContainer.h"
#include "gui/controls/CGuiProgressBar.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "xml/CXmlNode.h"

CGuiProgressEmitter::CGuiProgressEmitter(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver)
    : zant::CGuiEmitter(node, receiver), _progress_bar_id(node.GetAttribute("progress_bar_id")) {
  SetLoop(node.GetAttributeBool("loop", false));
}

CGuiProgressEmitter::~CGuiProgressEmitter() = default;

// The null test comes first, and Render relies on it when it uses the parent unchecked.
bool CGuiProgressEmitter::ParentSettled() const {
  const zant::AWidgetContainer* parent = GetParent();
  return parent != nullptr && !parent->IsOpening() && !parent->IsClosing();
}

bool CGuiProgressEmitter::Update(float dt) {
  if (!ParentSettled()) return false;
  return zant::AWidget::Update(dt);
}

void CGuiProgressEmitter::Render() {
  if (!ParentSettled()) return;
  // Looked up again for each draw, so no pointer to the bar is kept that could outlive it.
  const auto bar = GetParent()->FindWidget<zant::CGuiProgressBar>(_progress_bar_id);
  if (!bar) return;
  // For a bar at y 100, 200 high and a quarter full, the clip starts at 100 + 0.75 × 200 = 250.
  // The negated test below also turns away a NaN ratio.
  const float ratio = bar->GetRatio();
  if (!(ratio > 0.0f) || !zant::kernel::graphics.IsAlive()) return;
  // The full bar height from the fill line down: the cut that matters is the top edge.
  zant::kernel::graphics->SetViewport(static_cast<int>(bar->GetX()),
                                      static_cast<int>(bar->GetY() + (1.0f - ratio) * bar->GetHeight()),
                                      static_cast<int>(bar->GetWidth()), static_cast<int>(bar->GetHeight()));
  zant::AWidget::Render();
  // Without this call the clip would stay set for whatever is drawn next.
  zant::kernel::graphics->SetViewport(0, 0, 0, 0);
}

std::string CGuiProgressEmitter::Describe(zant::CXmlNode* node) {
  return zant::DescribeControl("progress emitter", "emitter", node);
}

// A fixed square of 20 by 20 around the position, however far the particles fly.
zant::core::rect CGuiProgressEmitter::GetBounds() {
  return {GetX() - 10.0f, GetY() - 10.0f, GetX() + 10.0f, GetY() + 10.0f};
}
