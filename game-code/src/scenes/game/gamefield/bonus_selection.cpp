#include "scenes/game/gamefield/bonus_selection.h"

#include <algorithm>

#include "scenes/game/depots/bonus_interface.h"

CBonusSelection::CBonusSelection() = default;
CBonusSelection::~CBonusSelection() = default;

bool CBonusSelection::IsBusy() const {
  return std::any_of(_active.begin(), _active.end(), [](const std::shared_ptr<IBonus>& b) { return b->IsBusy(); });
}

bool CBonusSelection::CanApplyAt(int /*cell*/) const { return false; }
bool CBonusSelection::ApplyAt(int /*cell*/) { return false; }
void CBonusSelection::GetAffectedCells(int /*cell*/, std::vector<int>& /*out*/) const {}

bool CBonusSelection::FlyBack(bool /*with_sound*/) {
  _armed_index = -1;
  return true;
}

void CBonusSelection::Update(float dt) {
  // A bonus may end inside its own update; the copy keeps the walk safe.
  const auto running = _active;
  for (const auto& bonus : running) bonus->Update(dt);
  _active.erase(
      std::remove_if(_active.begin(), _active.end(), [](const std::shared_ptr<IBonus>& b) { return !b->IsActive(); }),
      _active.end());
}

void CBonusSelection::Render(int layer) {
  for (const auto& bonus : _active) bonus->Render(layer);
}

void CBonusSelection::IdleAll() {
  for (const auto& bonus : _active) bonus->OnIdle();
}

void CBonusSelection::CancelAll() {
  for (const auto& bonus : _active) bonus->Cancel();
}

void CBonusSelection::FinishAll() {
  const auto running = std::move(_active);
  _active.clear();
  for (const auto& bonus : running) bonus->Finish();
}
