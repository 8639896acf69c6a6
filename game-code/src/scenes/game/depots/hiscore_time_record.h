// One entry of a level's time table in the hiscores: who, under which name, how fast.
#pragma once

#include <string>

#include <boost/uuid/uuid.hpp>

struct HiscoreTimeRecord {
  boost::uuids::uuid uuid{};
  std::string name;
  float time = 0;  // seconds
};
