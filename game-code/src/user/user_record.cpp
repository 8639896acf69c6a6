/*
 * Carries the player's record and its parts to and from a save archive. Each function names the
 * fields of one record and hands the members themselves to the archive, so the same calls store
 * them when saving and overwrite them when loading. The order of the calls is the order of the
 * fields in the file, which means that moving, adding or dropping a call changes the layout for
 * both directions at once. Two places depend on the direction: the password, which is transformed
 * on the way out, and the event state, whose flag count depends on the class version of the file
 * being read.
 */
#include "user/user_record.h"

#include "scenes/game/depots/chips_depot_record.h"
#include "user/IPasswordProtector.h"
#include "user/archive/archive.h"

void Serialize(save::Archive& ar, CUser& user) {
  ar("_uuid", user._uuid);
  ar("_play_mode", user._play_mode);
  // A flag with no role: always written as 0, ignored when read.
  bool no_role = false;
  ar("flag", no_role);
  ar("_was_intro_shown", user._was_intro_shown);
  ar("_was_menu_trophy_button_shown", user._was_menu_trophy_button_shown);
  ar("_was_menu_tourney_button_shown", user._was_menu_tourney_button_shown);
  ar("_was_menu_blitz_button_shown", user._was_menu_blitz_button_shown);
  ar("_was_adv_start_tutorial_shown", user._was_adv_start_tutorial_shown);
  ar("_was_trophy_room_info_shown", user._was_trophy_room_info_shown);
  ar("_was_game_elements", user._was_game_elements);
  ar("_adv_is_enabled", user._adv_is_enabled);
  ar("_adv_is_started", user._adv_is_started);
  ar("_adv_is_finished", user._adv_is_finished);
  ar("_adv_is_completed", user._adv_is_completed);
  ar("_adv_was_finished", user._adv_was_finished);
  ar("_adv_was_completed", user._adv_was_completed);
  ar("_adv_playing_level_state", user._adv_playing_level_state);
  ar("_adv_level", user._adv_level);
  ar("_adv_resources", user._adv_resources);
  ar("_adv_resource_avails", user._adv_resource_avails);
  ar("_adv_prize_resources", user._adv_prize_resources);
  ar("_adv_level_bonus_resources", user._adv_level_bonus_resources);
  ar("_adv_n_completed_levels", user._adv_n_completed_levels);
  ar("_adv_cur_scene", user._adv_cur_scene);
  ar("_adv_n_lives_delta", user._adv_n_lives_delta);
  ar("_trn_is_enabled", user._trn_is_enabled);
  ar("_trn_max_avail_level", user._trn_max_avail_level);
  ar("_blz_is_enabled", user._blz_is_enabled);
  ar("_blz_difficulty", user._blz_difficulty);
  // The entries at 1, 2 and 3 are visited one by one, each under a name of its own instead of an
  // index. An entry at 0 is not visited, so saving leaves it out and loading does not touch it.
  ar("blitz_easy", user._blz_data[1]);
  ar("blitz_normal", user._blz_data[2]);
  ar("blitz_hard", user._blz_data[3]);
  ar("_ext_is_enabled", user._ext_is_enabled);
  ar("_ext_is_started", user._ext_is_started);
  ar("_ext_is_finished", user._ext_is_finished);
  ar("_ext_is_completed", user._ext_is_completed);
  ar("_ext_was_finished", user._ext_was_finished);
  ar("_ext_was_completed", user._ext_was_completed);
  ar("_ext_playing_level_state", user._ext_playing_level_state);
  ar("_ext_level", user._ext_level);
  ar("_ext_resources", user._ext_resources);
  ar("_ext_resource_avails", user._ext_resource_avails);
  ar("_ext_cur_scene", user._ext_cur_scene);
  ar("_was_resource_avail_levels", user._was_resource_avail_levels);
  ar("_trophies", user._trophies);
  ar("_trophies_send_login", user._trophies_send_login);
  // Both branches visit one field under the same name, so the password keeps its single place in
  // the order whichever way the archive runs.
  if (ar.IsSaving()) {
    // The file gets the protected form; the record keeps what it holds.
    std::string stored = ProtectPassword(user._trophies_send_password);
    // The archive is given the local copy. Putting the protected text back into the member would
    // make the next save protect it a second time.
    ar("_trophies_send_password", save::Secret{stored});
  } else {
    // Reading has to fill the member itself, so no temporary is used here. The text arrives as the
    // archive delivers it, and nothing in this function undoes the protection; that is left to the
    // steps the caller runs after reading.
    ar("_trophies_send_password", save::Secret{user._trophies_send_password});
  }
  ar("_city", user._city);
  ar("_i_epoch", user._i_epoch);
  ar("_pzl_is_enabled", user._pzl_is_enabled);
  ar("_solved_puzzles", user._solved_puzzles);
  ar("_media_history", user._media_history);
  ar("_media_level", user._media_level);
  // From here a second set of adventure values is stored beside the running ones above: level,
  // lives delta, resources, availabilities, prize resources, city, trophies and media level.
  // Neither set is worked out from the other, so a value missed in one of them would not be
  // restored by loading its counterpart.
  ar("_adv_start_epoch_level", user._adv_start_epoch_level);
  ar("_adv_start_epoch_finished_levels", user._adv_start_epoch_finished_levels);
  ar("_adv_start_epoch_lives_delta", user._adv_start_epoch_lives_delta);
  ar("_adv_start_epoch_resources", user._adv_start_epoch_resources);
  ar("_adv_start_epoch_resource_avails", user._adv_start_epoch_resource_avails);
  ar("_adv_start_epoch_prize_resources", user._adv_start_epoch_prize_resources);
  ar("_adv_start_epoch_city", user._adv_start_epoch_city);
  ar("_adv_start_epoch_chips", user._adv_start_epoch_chips);
  ar("_adv_start_epoch_trophies", user._adv_start_epoch_trophies);
  ar("_adv_start_epoch_user_events", user._adv_start_epoch_user_events);
  ar("_adv_start_epoch_media_level", user._adv_start_epoch_media_level);
  ar("_was_adv_first_epoch_opened", user._was_adv_first_epoch_opened);
  ar("_has_not_shown_trophies", user._has_not_shown_trophies);
}

void Serialize(save::Archive& ar, CUser::BlitzData& data) {
  ar("was_help_shown", data.was_help_shown);
  ar("playing_level_state", data.playing_level_state);
  ar("start_level", data.start_level);
  ar("level", data.level);
  ar("n_wins", data.n_wins);
  ar("shown_cup", data.shown_cup);
  ar("time_rate", data.time_rate);
  ar("is_super_mode", data.is_super_mode);
  ar("resources", data.resources);
  ar("resource_avails", data.resource_avails);
  // The restart values are stored in their own right next to the current resources and level, so
  // loading brings back both, even where they differ.
  ar("restart_resources", data.restart_resources);
  ar("restart_level", data.restart_level);
  ar("save_point", data.save_point);
  ar("save_score", data.save_score);
}

void Serialize(save::Archive& ar, CUser::CityState& city) { ar("constructions", city.constructions); }

void Serialize(save::Archive& ar, CUser::ConstructionState& construction) {
  ar("has_plan", construction.has_plan);
  ar("bought", construction.bought);
  ar("upgrade", construction.upgrade);
}

void Serialize(save::Archive& ar, CUser::MediaHistory& entry) {
  ar("level", entry.level);
  ar("background", entry.background);
  ar("music", entry.music);
}

void Serialize(save::Archive& ar, TrophyData& trophy) {
  ar("coins", trophy.coins);
  ar("time", trophy.time);
}

void Serialize(save::Archive& ar, UserEventStateData& state) {
  // Files from before the fifth action kept four flags.
  constexpr unsigned kFiveFlagsVersion = 19;
  ar("id", state.id);
  ar("is_available", state.is_available);
  ar("is_acquired", state.is_acquired);
  ar("if_counter", state.if_counter);
  ar("if_condition", state.if_condition);
  ar("if_times", state.if_times);
  // The version is asked for only while loading; saving goes straight to five flags. A file of
  // class version 18 yields four flags and one of version 19 yields five. Asking an older file for
  // a fifth would request a field it never held.
  const int flags = ar.IsLoading() && ar.ClassVersion() < kFiveFlagsVersion ? 4 : 5;
  // The flags share one name and are told apart only by their position, so they must be visited in
  // index order.
  for (int i = 0; i < flags; ++i) ar("then_active", state.then_active[i]);
}
