// GUI kinds (resources::gui): the looks of panels, glyphs, buttons, track bars, progress
// bars, check boxes and indicators, read from GUI scripts and asked for by name. Main
// thread only.
#pragma once

namespace zant {

struct GuiPanelDesc;
struct GuiGlyphDesc;
struct GuiButtonDesc;
struct GuiTrackBarDesc;
struct GuiProgressBarDesc;
struct GuiCheckBoxDesc;
struct GuiIndicatorDesc;

class IGuiCache {
public:
  // The script's index (0 for a null or empty name). Includes are read first.
  virtual unsigned LoadScript(const char* file) = 0;
  // Removes every kind the script defined last; an earlier definition does not return.
  virtual bool UnloadScript(unsigned index) = 0;
  virtual bool UnloadScript(const char* file) = 0;
  virtual void Clear() = 0;
  // Do nothing and answer true.
  virtual bool Precache(const char* file) = 0;
  virtual bool PurgeUnused(const char* file) = 0;

  // A null or empty name answers null, silently. An unknown name logs a warning and
  // answers the kind "0", or null (and a second warning) when there is none. The record
  // lives until its kind is defined again, its script unloaded or the cache cleared:
  // copy what you keep. The panel lookup loads the kind's texture on first use.
  virtual const GuiPanelDesc* GetPanelKind(const char* name) = 0;
  virtual const GuiGlyphDesc* GetGlyphKind(const char* name) = 0;
  virtual const GuiButtonDesc* GetButtonKind(const char* name) = 0;
  virtual const GuiTrackBarDesc* GetTrackBarKind(const char* name) = 0;
  virtual const GuiProgressBarDesc* GetProgressBarKind(const char* name) = 0;
  virtual const GuiCheckBoxDesc* GetCheckBoxKind(const char* name) = 0;
  virtual const GuiIndicatorDesc* GetIndicatorKind(const char* name) = 0;
  virtual ~IGuiCache() = default;
};

}  // namespace zant
