// The textual form of a player's uuid in the hiscores file: 32 lowercase hex digits in
// groups of 8-4-4-4-12. Our own strict reader, so that nothing a file holds can throw.
#pragma once

#include <string>
#include <string_view>

#include <boost/uuid/uuid.hpp>

std::string UuidToText(const boost::uuids::uuid& uuid);
// The same text added to the end of text, without a string of its own.
void AppendUuidText(std::string& text, const boost::uuids::uuid& uuid);
// Exactly 32 hex digits (either case) with the four hyphens in place, nothing around
// them; false, leaving uuid as it was, for anything else.
bool ParseUuidText(std::string_view text, boost::uuids::uuid& uuid);
