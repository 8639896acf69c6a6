/*
 * Leaves placement to the base control: updating does no work, and the bounds are the base's own
 * rectangle.
 */
#include "controls/gui_area.h"

CGuiArea::CGuiArea(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver)
    : zant::CGuiControl(node, receiver, 0, 1) {}

CGuiArea::~CGuiArea() = default;

bool CGuiArea::DoUpdate(float) { return true; }

std::string CGuiArea::Describe(zant::CXmlNode*) { return "area control"; }

zant::core::rect CGuiArea::GetBounds() { return GetRect(); }
