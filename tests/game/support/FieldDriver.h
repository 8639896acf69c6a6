// Plays a game field the way the game scene and a player do, over a FieldTestHost: the
// field and the host's flying chips in a widget container of their own, the mouse placed
// by hand (DriverMouse), and frames of input, update and render. Loads a level from its
// text, from a board picture, or as a resumed level with its statistics; clicks, presses,
// drags, right clicks and hovers cells; steps frames and reads the board back.
//
// The depots the field reads (common, chips, field looks, modes) are the caller's. By
// default the driver moves the loop's game clock itself (the frames' summed time) and
// places the mouse; a program with its own loop and mouse (the field demo) leaves both to
// the engine and runs the frame's three parts itself. Only one driver may live at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DriverLog.h"
#include "DriverMouse.h"
#include "FieldTestHost.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

class CGameField;
class LevelPlayStatistics;
struct LevelData;

namespace zant {
class AWidgetContainer;
}

class FieldDriver {
public:
  struct Setup {
    bool own_loop_clock = true;
    bool own_mouse = true;
    // The errors and warnings logged while the driver lives are kept (LoggedErrors).
    bool record_log = false;
  };

  FieldDriver() : FieldDriver(Setup()) {}
  explicit FieldDriver(const Setup& setup);
  ~FieldDriver();
  FieldDriver(const FieldDriver&) = delete;
  FieldDriver& operator=(const FieldDriver&) = delete;

  // Every load keeps the bonuses still running from the last board: the field drops them
  // at a level end (ResetLevelEffects), which the scene calls and a load does not; a test
  // that reloads mid-bonus calls it first.
  //
  // A level file's text, loaded fresh (the chips depot chooses the level's kinds) with
  // the signature. False, with reason, when the text does not parse or the field refuses.
  bool LoadText(const std::string& level_text, int signature = 1001, std::string* reason = nullptr);
  // A board picture (settings lines, "board", the rows). Fresh as a level file, or resumed
  // as a kept level, its chips as placed (a board without use_ball_types uses the kinds it
  // places), with ResumeStatistics of its record.
  bool LoadBoard(const std::string& board, bool fresh = false, std::string* reason = nullptr);
  // Stored level text with the statistics to continue (signature -1), as the scene
  // resumes an interrupted level. The text is parsed as a profile's is.
  bool Resume(const std::string& stored_text, const LevelPlayStatistics& statistics, std::string* reason = nullptr);
  // The same with ResumeStatistics of what the text holds (none when it does not parse).
  bool Resume(const std::string& stored_text, std::string* reason = nullptr);
  // The statistics a resume of that record continues with: its puzzle layers and cells,
  // its locks, locked chips and ice.
  static LevelPlayStatistics ResumeStatistics(const LevelData& data, int signature = -1);

  // Input, each followed by one frame of input_dt so the field sees it; nothing without
  // the driver's own mouse.
  void ClickCell(int cell);
  void Press(int cell);
  void PressAt(float x, float y);
  void Release();
  void ReleaseAt(float x, float y);
  // Press on a, move onto b (one frame), release there.
  void Drag(int a, int b);
  void RightClick(int cell);
  void Hover(int cell);
  void HoverOutside();
  // The player asks for a move hint, as the scene's hint button does; counted.
  void RequestHint();
  int HintRequests() const { return _hint_requests; }
  // The move hints shown so far, as (lower, higher) cells, in order (from the host's
  // recorded user events).
  std::vector<std::pair<int, int>> ShownHints() const;
  // The centre of a cell in screen pixels ((-1000, -1000) for no cell).
  zant::core::vec2 CellCenter(int cell) const;

  // One frame: the mouse is polled, then Input, Advance and Draw.
  void Step(float dt);
  // The frame's parts: the widgets take the mouse; the level time and the widgets step;
  // the widgets draw (unless render is off).
  void Input(float dt);
  void Advance(float dt);
  void Draw();
  // Steps until the field is idle; false when it was not within max_frames.
  bool StepUntilIdle(float dt, int max_frames);

  // The player takes bonus i from its button on the host's bonus panel, as the scene does
  // on a button click; the field's answer.
  bool SelectBonus(int index);
  // The cells the field marks for the armed bonus (or holds for the running ones).
  std::vector<int> AffectedCells() const;
  // What the game scene does when the level is about to be lost: an armed bonus is let go
  // without sound, then the field fires the last chance.
  void UseLastChance();
  // Steps until no bonus runs; false when one still did after max_frames.
  bool StepUntilBonusDone(float dt, int max_frames);

  // The errors and warnings logged while the driver lived, "Error: TEXT" or "Warning: TEXT"
  // in order; empty unless Setup::record_log.
  std::vector<std::string> LoggedErrors() const;

  // Every cell with a tile as its board token, in index order, blank-separated; ".." for
  // the others.
  std::string BoardString() const;

  CGameField& Field() { return *_field; }
  FieldTestHost& Host() { return _host; }
  // The driver's own mouse; only with Setup::own_mouse.
  DriverMouse& Mouse() { return *_mouse; }
  zant::AWidgetContainer& Stage() { return *_stage; }
  // The document of the loaded level (kept alive for the field).
  const zant::CXmlNode& Document() const { return _document; }
  uint64_t Frames() const { return _frames; }

  // The field's appear phase, its transition and its hidden chips, at the load and after
  // each frame in which any of them changed.
  struct SequenceStep {
    uint64_t frame = 0;  // the frames stepped when it was seen
    int phase = 0;
    bool opening = false;
    bool closing = false;
    bool chips_hidden = false;
  };
  std::vector<SequenceStep> sequence;

  // The time step of the frames the input calls run; 0 by default, so clicks take no time.
  float input_dt = 0.0f;
  // Off: frames are not drawn (no graphics device at all).
  bool render = true;

private:
  bool LoadDocument(const zant::CXmlNode& document, const LevelPlayStatistics* saved, int signature,
                    std::string* reason);
  // Parses stored text into _stored; the Level element, or an empty node with reason set.
  zant::CXmlNode ParseStored(const std::string& stored_text, std::string* reason);
  void InputFrame() { Step(input_dt); }
  void RecordSequence();

  // First made, last gone: it hears the field's whole life.
  std::unique_ptr<DriverLog> _log;
  FieldTestHost _host;
  std::unique_ptr<DriverMouse> _mouse;
  std::shared_ptr<zant::AWidgetContainer> _stage;
  std::shared_ptr<CGameField> _field;
  zant::xml_file_ptr _stored;  // a resumed level's parsed text
  zant::CXmlNode _document;
  bool _own_loop_clock;
  uint64_t _frames = 0;
  int _hint_requests = 0;
};
