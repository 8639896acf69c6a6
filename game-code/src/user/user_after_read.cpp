/*
 * Completes and repairs a player's record in place right after loading. Out-of-range numbers are
 * reset before other code can index arrays with them, and the session timer restarts before the
 * user events check it, so those last two steps must keep their order.
 */
#include "user/user_after_read.h"

#include <boost/uuid/random_generator.hpp>

#include "kernel/SafeLog.h"
#include "user/IPasswordProtector.h"
#include "user/IPlayerUserEvents.h"
#include "user/user.h"

void UserAfterRead(CUser& user, const UuidMaker& make_uuid) {
  // An identifier already in the file is kept, so the player stays the same across loads.
  if (user._uuid.is_nil()) {
    if (make_uuid) {
      user._uuid = make_uuid();
    } else {
      boost::uuids::random_generator generate;
      user._uuid = generate();
    }
  }

  if (user._blz_difficulty < 0 || user._blz_difficulty >= CUser::kBlitzDataCount) {
    zant::log::Warning("User: saved blitz difficulty %d is out of range; reset to 0.", user._blz_difficulty);
    user._blz_difficulty = 0;
  }
  if (user._play_mode < PLAY_MODE_NONE || user._play_mode > PLAY_MODE_TIMELESS) {
    zant::log::Warning("User: saved play mode %d is out of range; reset to 0.", static_cast<int>(user._play_mode));
    user._play_mode = PLAY_MODE_NONE;
  }

  // A value from an older file may still be the plain password.
  user._trophies_send_password = ProtectPassword(user._trophies_send_password);

  user._session_timer.Restart(0);
  if (IPlayerUserEvents* events = GetPlayerUserEvents()) events->CheckSessionTime();
}
