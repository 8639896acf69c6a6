/*
 * Carries the chips depot's player state through an archive, one function per record type. The
 * depot's function visits the balls, then the bonus balls, then the last used bonus; entries in a
 * list share one key, so only their position tells them apart.
 */
#include "scenes/game/depots/chips_depot_record.h"

#include "user/archive/archive.h"

void Serialize(save::Archive& ar, CChipsDepot& depot) {
  for (ChipDescEx& ball : depot._balls) ar("chip_item", ball);
  for (ChipDescEx& bonus : depot._bonus_balls) ar("bonus_item", bonus);
  ar("_last_used_bonus", depot._last_used_bonus);
}

void Serialize(save::Archive& ar, ChipDescEx& desc) {
  ar("credit_amount", desc.credit_amount);
  ar("adv_is_avail", desc.adv_is_avail);
  ar("adv_urgency", desc.adv_urgency);
  ar("adv_use_count", desc.adv_use_count);
  ar("bt_avail_at_level", desc.bt_avail_at_level);
  ar("bt_use_count", desc.bt_use_count);
}

void Serialize(save::Archive& ar, ChipStateData& state) {
  ar("type", state.type);
  ar("adv_amount", state.adv_amount);
  ar("adv_is_avail", state.adv_is_avail);
  ar("adv_urgency", state.adv_urgency);
  ar("adv_use_count", state.adv_use_count);
}
