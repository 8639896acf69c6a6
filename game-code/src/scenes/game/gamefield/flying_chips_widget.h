// The game scene's widget of every flight in the air: updates and draws them above the
// field and drops each in the frame it lands. Takes no keys and no mouse. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "gui/AWidget.h"

class CFlyingChip;

class CFlyingChipsWidget : public zant::AWidget {
public:
  // Created open.
  explicit CFlyingChipsWidget(int order);
  ~CFlyingChipsWidget() override;

  void Add(std::shared_ptr<CFlyingChip> flight);
  // Credits every flight still in the air and drops them all.
  void FinishAll();
  // The sum of the amounts in the air for that resource type.
  int GetFlyingAmount(int resource_type) const;
  bool IsResourceFlying(int resource_type) const;

  // In the order they were added.
  const std::vector<std::shared_ptr<CFlyingChip>>& GetFlights() const { return _flights; }

  bool DoUpdate(float dt) override;
  void DoRender() override;

private:
  std::vector<std::shared_ptr<CFlyingChip>> _flights;
};
