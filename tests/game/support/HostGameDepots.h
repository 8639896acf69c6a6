// Every depot a game field reads, made from the content as the game makes them at start:
// the five settings depots of game_settings.xml, the looks of chips, tiles, locks and
// ice, the chips and the bonus depots, and the field's class-wide settings. Destroyed in
// reverse order with the object. The engine's file system must reach the content.
#pragma once

class HostGameDepots {
public:
  HostGameDepots();
  ~HostGameDepots();
  HostGameDepots(const HostGameDepots&) = delete;
  HostGameDepots& operator=(const HostGameDepots&) = delete;
};
