#include "WidgetScene.h"

#include <string>

#include "kernel/Keys.h"
#include "kernel/kernel.h"

namespace zant::demo {

namespace {

constexpr int kClearColour = 1;

class Half final : public AWidget {
public:
  Half(const std::string& id, float x, float width, float height, std::ostream& out)
      : AWidget(2, 1, Opened), _out(out) {
    SetId(id);
    AssignPosition(x, 0.0f);
    SetSize(width, height);
  }
  // Flushed at once: the e2e script reads the lines while the demo runs.
  void OnSetFocus() override { _out << "focus=" << GetId() << std::endl; }
  bool DoUpdate(float) override { return true; }
  void DoRender() override {}

private:
  std::ostream& _out;
};

}  // namespace

std::shared_ptr<WidgetScene> WidgetScene::Create(float width, float height, std::ostream& out) {
  auto scene = std::make_shared<WidgetScene>(width, height, out);
  const float half = width / 2.0f;
  // The right half starts one pixel on: the edges of a widget are inside it.
  scene->AddChild(std::make_shared<Half>("left", 0.0f, half - 1.0f, height, out));
  scene->AddChild(std::make_shared<Half>("right", half, half, height, out));
  return scene;
}

WidgetScene::WidgetScene(float width, float height, std::ostream& out) : AWidgetContainer(2, 1, Opened), _out(out) {
  SetId("scene");
  SetSize(width, height);
}

uint32_t WidgetScene::ClearColour() const {
  const AWidget* hovered = GetHoveredChild();
  if (hovered == nullptr) return kNoneColour;
  return hovered->GetId() == "left" ? kLeftColour : kRightColour;
}

bool WidgetScene::DoUpdate(float) {
  // Every Update after the first follows a frame the loop has presented.
  if (++_updates == 2) _out << "ready" << std::endl;
  return !(kernel::keyboard.IsAlive() && kernel::keyboard->IsKeyPressed(keys::kEscape));
}

void WidgetScene::DoRender() {
  if (kernel::graphics.IsAlive()) kernel::graphics->Clear(ClearColour(), kClearColour);
}

}  // namespace zant::demo
