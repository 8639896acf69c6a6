// What code outside the scenes asks of the city view: the common city publishes itself in
// city_depot while it exists. An empty accessor means no city view: callers change the
// player's record only and leave the view to rebuild itself from it.
#pragma once

#include <string>

#include "core/singleton_ptr.h"

class ICityDepot {
public:
  // Shows a construction at a level, played with its upgrade (flag: the quicker form).
  virtual void SetConstructionLevel(const std::string& name, int level, bool flag) = 0;
  // Keeps an upgrade for the next time the city is shown; for one name the larger level wins.
  virtual void QueueUpgrade(const std::string& name, int level) = 0;

protected:
  ~ICityDepot() = default;
};

extern zant::core::singleton_ptr<ICityDepot> city_depot;
