/*
 * Holds the flights in the order they were added, advances and draws them each frame, and sums
 * what is still in the air for a resource. A flight leaves the list when it finishes in DoUpdate
 * or when FinishAll lands the rest early.
 */
#include "scenes/game/gamefield/flying_chips_widget.h"

#include <utility>

#include "scenes/game/gamefield/flying_chip.h"

CFlyingChipsWidget::CFlyingChipsWidget(int order) : zant::AWidget(0, 0, Opened) { SetOrder(order); }

CFlyingChipsWidget::~CFlyingChipsWidget() = default;

void CFlyingChipsWidget::Add(std::shared_ptr<CFlyingChip> flight) {
  // Null flights are refused here, because the loops below dereference each entry unchecked.
  if (flight) _flights.push_back(std::move(flight));
}

void CFlyingChipsWidget::FinishAll() {
  // Taken out first: a record's reaction to a gain may not see half-dropped flights.
  std::vector<std::shared_ptr<CFlyingChip>> flights;
  flights.swap(_flights);
  for (const auto& flight : flights) flight->Land();
}

int CFlyingChipsWidget::GetFlyingAmount(int resource_type) const {
  int sum = 0;
  for (const auto& flight : _flights)
    if (flight->GetResourceType() == resource_type) sum += flight->GetAmount();
  return sum;
}

bool CFlyingChipsWidget::IsResourceFlying(int resource_type) const {
  for (const auto& flight : _flights)
    if (flight->GetResourceType() == resource_type) return true;
  return false;
}

bool CFlyingChipsWidget::DoUpdate(float dt) {
  // The index stays put after an erase, since the next flight slides into its slot: when B of A,
  // B, C lands at i = 1, C is updated next, also at i = 1.
  for (size_t i = 0; i < _flights.size();) {
    CFlyingChip& flight = *_flights[i];
    flight.Update(dt);
    // Dropped in the frame it lands, so the landing credits once.
    if (flight.IsFinished())
      _flights.erase(_flights.begin() + static_cast<long>(i));
    else
      ++i;
  }
  return true;
}

void CFlyingChipsWidget::DoRender() {
  for (const auto& flight : _flights) flight->Render();
}
