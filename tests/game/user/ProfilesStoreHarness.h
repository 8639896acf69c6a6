// The store's whole load path over one save folder, shared by the store's mutation sweep
// and the fuzz target: profiles.dat and the current player's file written into the
// folder, then the store started on it as the game starts it (stale temporary files,
// keep-aside, recovery) and the current player loaded into a fixture game.
//
// The caller provides kernel::fs and os::io (real or fake) and the folder, existing and
// empty, ending with '/'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::test {

// The key the harness scrambles and unscrambles with: the saved records' harness key.
// list: the bytes of profiles.dat; player: of 1.dat (not written when player_size is 0).
// Empty when every promise held: the store started, every profile names its own "N.dat",
// the list it holds saves and reads back the same, a good file was neither changed nor
// deleted (a kept-aside copy holds its bytes), and nothing else appeared in the folder but
// the list, player files and kept-aside copies. Otherwise what broke.
std::string CheckProfilesStoreInput(const std::string& folder, const uint8_t* list, std::size_t list_size,
                                    const uint8_t* player, std::size_t player_size);

}  // namespace zant::test
