// The parsers of GUI kinds: each fills the record it is given from a kind element, of a
// GUI script or inline in a layout. Fields a parser reads take the attribute or the
// listed default; an absent optional child leaves its fields as they were unless a
// parser says otherwise. A glyph without a Sprite child or a normal sprite, and a check
// box without Box or Check, are fatal (crush_exception).
//
// Child paths ("Borders/Top") are searched in the kind element's parent, the element and
// its descendants, so such children belong inside their kind element.
#pragma once

#include <string>

namespace zant {

class CXmlNode;
struct GuiPanelPart;
struct GuiCornerPart;
struct GuiPanelDesc;
struct GuiGlyphDesc;
struct GuiGlyphPart;
struct GuiButtonDesc;
struct GuiTrackBarDesc;
struct GuiProgressBarDesc;
struct GuiCheckBoxDesc;
struct GuiIndicatorDesc;

// "CLICK" or "" -> 0, "LOCK" -> 2, "RADIO" -> 3; any other word -> 0 and false.
bool ParseButtonMode(const std::string& word, int& mode);
// "LINEAR" 0, "DISCRETE_SINGLE" 1, "DISCRETE_MULTIPLE" 2, "MULTI_IMAGE" 3; others 0.
int ParseProgressType(const std::string& word);

void ParsePanelPart(const CXmlNode& node, GuiPanelPart& part);
void ParseCornerPart(const CXmlNode& node, GuiCornerPart& part);
void ParsePanelKind(const CXmlNode& node, GuiPanelDesc& desc);
void ParseGlyphKind(const CXmlNode& node, GuiGlyphDesc& desc);
// False, and nothing written, when the node is invalid.
bool ParseGlyphPart(const CXmlNode& node, GuiGlyphPart& part);
void ParseButtonKind(const CXmlNode& node, GuiButtonDesc& desc);
void ParseTrackBarKind(const CXmlNode& node, GuiTrackBarDesc& desc);
void ParseProgressBarKind(const CXmlNode& node, GuiProgressBarDesc& desc);
void ParseCheckBoxKind(const CXmlNode& node, GuiCheckBoxDesc& desc);
void ParseIndicatorKind(const CXmlNode& node, GuiIndicatorDesc& desc);

}  // namespace zant
