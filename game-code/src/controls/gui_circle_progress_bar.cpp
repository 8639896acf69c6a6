/*
 * Builds a ring of hidden sprites once and afterwards only switches them on and off. The
 * constructor reads the settings and calls Build; SetValue then just records a target, and
 * DoUpdate moves the shown value towards it, turns it into an angle and passes that to ShowAngle.
 * ShowAngle is where pieces and crest change, so the picture follows a new value at the next
 * update, not at once.
 */
#include "controls/gui_circle_progress_bar.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "kernel/SafeLog.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "xml/CXmlNode.h"

CGuiCircleProgressBarWidget::CGuiCircleProgressBarWidget(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver)
    : zant::CGuiControl(node, receiver, 0, 0) {
  Build(LoadSettings(node));
}

CGuiCircleProgressBarWidget::~CGuiCircleProgressBarWidget() = default;

CGuiCircleProgressBarWidget::Settings CGuiCircleProgressBarWidget::LoadSettings(const zant::CXmlNode& node) const {
  Settings settings;
  settings.angles = node.GetAttributeVec2("angles", settings.angles);
  settings.width = GetWidth();
  settings.height = GetHeight();
  settings.radius = node.GetAttributeFloat("radius", settings.radius);
  settings.discret_angle = node.GetAttributeFloat("discret_angle", settings.discret_angle);
  settings.sprite = node.GetAttribute("sprite");
  settings.crest = node.GetAttribute("crest");
  if (settings.crest.empty()) settings.crest = settings.sprite;
  settings.fill_speed = node.GetAttributeFloat("fill_speed", 0.0f);
  // A negative speed would run away from the target: such a bar jumps instead.
  if (!(settings.fill_speed >= 0.0f) || !std::isfinite(settings.fill_speed)) {
    zant::log::Warning("Circle progress bar %s: fill_speed '%s' is not a finite number of 0 or more; the bar jumps.",
                       GetId().c_str(), node.GetAttribute("fill_speed").c_str());
    settings.fill_speed = 0.0f;
  }
  return settings;
}

// An alias the cache cannot serve still yields a sprite, so the callers never have to deal with a
// null piece.
std::shared_ptr<zant::CSprite> CGuiCircleProgressBarWidget::MakePiece(const std::string& alias, float x, float y,
                                                                      float angle) const {
  static const zant::SpriteDesc kNone{};
  const zant::SpriteDesc& desc =
      zant::resources::sprites.IsAlive() ? zant::resources::sprites->GetSprite(alias) : kNone;
  auto sprite = std::make_shared<zant::CSprite>(desc, x, y, 0.0f, 0.0f, 0.0f);
  // Turning about a point `radius` below the top edge keeps the top edge on the circle.
  sprite->SetHotSpot(sprite->GetWidth() / 2.0f, _settings.radius);
  sprite->SetPosition(x, y);
  sprite->SetAngle(angle);
  return sprite;
}

// With angles 0 to 360 and a step of 90 the pieces sit at 0, 90, 180 and 270; with 360 to 0 they
// sit at 360, 270, 180 and 90.
float CGuiCircleProgressBarWidget::Threshold(size_t index) const {
  return _settings.angles.x + static_cast<float>(index) * _settings.discret_angle * _direction;
}

// Drops the old pieces together with their visible count, which ShowAngle relies on to index the
// vector.
void CGuiCircleProgressBarWidget::Build(const Settings& settings) {
  _settings = settings;
  _pieces.clear();
  _shown_pieces = 0;
  const float cx = GetX() + GetWidth() / 2.0f;
  const float cy = GetY() + GetHeight() / 2.0f;
  const float start = settings.angles.x;
  const float end = settings.angles.y;
  const float span = end - start;
  // Equal ends give direction 0 and a span of 0, hence no pieces.
  _direction = span > 0.0f ? 1.0f : (span < 0.0f ? -1.0f : 0.0f);

  const bool usable = std::isfinite(start) && std::isfinite(end) && std::isfinite(settings.discret_angle) &&
                      settings.discret_angle > 0.0f;
  if (!usable) {
    zant::log::Error("Circle progress bar %s: angles '%g %g' with discret_angle %g give no pieces.", GetId().c_str(),
                     static_cast<double>(start), static_cast<double>(end), static_cast<double>(settings.discret_angle));
    // The crest is made even when no pieces are, and it needs a finite angle to stand at.
    if (!std::isfinite(start)) _settings.angles.x = 0.0f;
    _direction = 0.0f;
  } else {
    // Rounded to the nearest whole count: 360 degrees in steps of 7 are 51.4 steps, so 51 pieces.
    // Finite ends that lie very far apart can overflow the float span to infinity, and the limit
    // test below catches that too.
    const double count = std::nearbyint(std::fabs(static_cast<double>(span)) / settings.discret_angle);
    // Only what an int holds reaches the conversion; the content check keeps layouts sane.
    if (count >= static_cast<double>(INT_MAX)) {
      zant::log::Error("Circle progress bar %s: discret_angle %g gives too many pieces.", GetId().c_str(),
                       static_cast<double>(settings.discret_angle));
    } else {
      const int pieces = static_cast<int>(count);
      _pieces.reserve(static_cast<size_t>(pieces));
      for (int i = 0; i < pieces; ++i) {
        auto piece = MakePiece(settings.sprite, cx, cy, Threshold(static_cast<size_t>(i)));
        // Pieces start hidden to match the visible count of 0.
        piece->SetVisible(false);
        _pieces.push_back(std::move(piece));
      }
    }
  }
  _crest = MakePiece(settings.crest, cx, cy, _settings.angles.x);
  _shown_angle = _settings.angles.x;
}

// A NaN would pass through the clamp and, being unequal to itself, keep the update busy forever,
// so it is dropped first.
void CGuiCircleProgressBarWidget::SetValue(float value, bool immediately) {
  if (std::isnan(value)) return;
  value = std::clamp(value, _minimum, _maximum);
  if (value == _target_value) return;
  _target_value = value;
  // Speed 0 has to jump here, because the update's step would then be 0 and never reach the
  // target.
  if (immediately || _settings.fill_speed == 0.0f) {
    _shown_value = _target_value;
    // With shown and target now equal, this flag alone makes the next update redraw.
    _redraw = true;
  }
}

void CGuiCircleProgressBarWidget::ShowAngle(float angle) {
  // The shown pieces are always a leading run (the thresholds rise with the direction):
  // find where it ends now and toggle only the pieces between its old and new end.
  const auto shown = [&](size_t i) {
    const float t = Threshold(i);
    return (_direction > 0.0f && angle >= t) || (_direction < 0.0f && angle <= t);
  };
  // A binary search for the first hidden piece. With thresholds 0, 90, 180, 270 and angle 200,
  // piece 2 passes and piece 3 fails, so lo ends at 3 and pieces 0 to 2 show.
  size_t lo = 0, hi = _pieces.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (shown(mid))
      lo = mid + 1;
    else
      hi = mid;
  }
  // One loop serves both directions: going from 1 shown piece to 3 turns on pieces 1 and 2, and
  // going back turns the same two off.
  for (size_t i = std::min(lo, _shown_pieces); i < std::max(lo, _shown_pieces); ++i) _pieces[i]->SetVisible(i < lo);
  _shown_pieces = lo;
  if (_crest) _crest->SetAngle(angle);
  _shown_angle = angle;
}

bool CGuiCircleProgressBarWidget::DoUpdate(float dt) {
  if (_shown_value != _target_value || _redraw) {
    if (_shown_value != _target_value) {
      // Never past the target, however long the frame.
      const float share = std::min(1.0f, _settings.fill_speed * dt);
      // Each frame covers a share of the remaining distance. At speed 2 and a frame of 0.1 s the
      // share is 0.2, so a rise from 0 to 50 goes to 10, then 18, slowing as it nears.
      _shown_value = share >= 1.0f ? _target_value : _shown_value + (_target_value - _shown_value) * share;
    }
    const float ratio = (_shown_value - _minimum) / (_maximum - _minimum);
    const float angle = _settings.angles.x + (_settings.angles.y - _settings.angles.x) * ratio;
    // Compared with the angle last drawn, not with the last frame's, so steps too small to draw
    // add up until they pass the tolerance.
    if (std::fabs(_shown_angle - angle) > 0.01f) ShowAngle(angle);
    _redraw = false;
  }
  for (const auto& piece : _pieces) piece->Update(dt);
  if (_crest) _crest->Update(dt);
  return false;
}

void CGuiCircleProgressBarWidget::DoRender() {
  for (const auto& piece : _pieces) piece->Render();
  if (_crest) _crest->Render();
}

// The sprites stand at the centre, not at the corner given here, so they are shifted by the
// difference. That works only while GetX and GetY still return the old position.
bool CGuiCircleProgressBarWidget::OnMoving(float& x, float& y) {
  const float dx = x - GetX();
  const float dy = y - GetY();
  for (const auto& piece : _pieces) piece->MoveBy(dx, dy);
  if (_crest) _crest->MoveBy(dx, dy);
  return true;
}

std::string CGuiCircleProgressBarWidget::Describe(zant::CXmlNode* node) {
  return zant::DescribeControl("circle progress bar", "kind", node);
}
