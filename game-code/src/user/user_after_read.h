// The steps a player's record takes after it was read from a file (never after a write).
#pragma once

#include <boost/uuid/uuid.hpp>
#include <functional>

class CUser;

// Makes a player's identifier; empty: a random version-4 one.
using UuidMaker = std::function<boost::uuids::uuid()>;

// A nil identifier becomes a new one; a blitz difficulty outside 0..3 or a play mode
// outside 0..2 becomes 0 with a warning (they index arrays; the player chooses again);
// the password passes the protector once; the session timer restarts and the user
// events test their session-time kind against it.
void UserAfterRead(CUser& user, const UuidMaker& make_uuid);
