/*
 * Visits two dialog records' fields in file order; reordering the calls in the first would change
 * its layout.
 */
#include "user/dialog_records.h"

#include "user/archive/archive.h"

void Serialize(save::Archive& ar, TrophyRoomState& room) {
  ar("_trophies_state", room._trophies_state);
  ar("_status", room._status);
  ar("_need_glare_submit_button", room._need_glare_submit_button);
}

void Serialize(save::Archive& ar, TrophiesSubmitState& group) { ar("_sent_logins", group._sent_logins); }
