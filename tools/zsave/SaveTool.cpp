/*
 * Makes, copies, dumps, checks and scrambles players' files by running the game's own
 * serialization over freshly made game state. The constructor settles the ball lists, the key and
 * the scrambling once, and the commands share them through _store and MakeGame. Reading goes from
 * disk through OpenFile, which yields the plain body, and then through an InputArchive into a
 * Game's SaveRoot; writing serializes that root back through the store. The ball lists shape the
 * data, so a file reads correctly only with the lists it was written with. Profile lists are
 * recognised by their header and read separately.
 */
#include "SaveTool.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <list>

#include "kernel/IFileSystem.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "os/IOsIo.h"
#include "os/os.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/game_scene_state.h"
#include "user/archive/archive.h"
#include "user/archive/input_archive.h"
#include "user/hiscores.h"
#include "user/save_root.h"
#include "user/trophies_submit_state.h"
#include "user/trophy_room_state.h"
#include "user/user.h"
#include "user/user_event_depot.h"
#include "user/user_profiles.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

using namespace zant;

namespace zant::savetool {
namespace {

const char* const kSaveToolGameConfig = "Settings/game_cfg.xml";
const char* const kSaveToolBallsFile = "Settings/Scenes/Game/game_balls.xml";
// Readable by its owner only, as the game writes players' data.
const unsigned kSaveToolFileMode = 0600;

// One line per value, preamble and record, at its offset in the file.
class DumpTrace final : public save::IArchiveTrace {
public:
  // The archive counts offsets from the start of the body, which follows the signature; adding
  // base turns them into offsets in the file.
  DumpTrace(std::ostream& out, std::size_t base) : _out(out), _base(base) {}
  void OnPreamble(std::size_t offset, save::SavedClass cls, uint8_t version) override {
    // The version is converted because a uint8_t would be streamed as a character instead of a
    // number.
    _out << _base + offset << " preamble " << save::SavedClassName(cls) << " version " << unsigned(version) << "\n";
  }
  void OnRecord(std::size_t offset, const char* name, save::SavedClass cls) override {
    _out << _base + offset << " " << name << " record " << save::SavedClassName(cls) << "\n";
  }
  void OnValue(std::size_t offset, const char* name, const std::string& text) override {
    _out << _base + offset << " " << name << " " << text << "\n";
  }

private:
  std::ostream& _out;
  const std::size_t _base;
};

// A name from a file, quoted, with anything but printable ASCII (and the quote and the
// backslash) as \xNN: a crafted name cannot forge lines or move the terminal.
std::string QuotedName(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // A newline becomes \x0A and a UTF-8 byte such as 0xC3 becomes \xC3. Escaping the backslash
    // too keeps a literal "\x0A" in a name distinct from an escaped newline. The unsigned copy
    // matters because a signed char above 0x7F would be negative and give a bad index into the
    // digits.
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

void PrintList(const std::string& current, const std::list<CUserProfiles::Profile>& profiles, std::ostream& out) {
  out << "current " << QuotedName(current) << "\n";
  unsigned k = 0;
  for (const CUserProfiles::Profile& profile : profiles) {
    out << "profile " << ++k << ": name " << QuotedName(profile.name) << ", play mode " << profile.play_mode
        << ", data file " << QuotedName(profile.data_file) << "\n";
  }
}

// An empty file counts as read and gives no bytes; judging the content is left to the callers.
bool ReadDisk(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace

std::optional<int> ParseCount(const std::string& text, int max) {
  // No more digits than the maximum has, so the text always fits an int.
  if (text.empty() || text.size() > std::to_string(max).size() ||
      text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  // With a maximum of 20, "020" is already refused for its length, while "99" passes that test and
  // is refused by the comparison below.
  const int value = std::stoi(text);
  if (value > max) return std::nullopt;
  return value;
}

// The game's six saved members, made fresh as the game makes them.
struct SaveTool::Game {
  // The root only points at the sibling members, so a Game must stay where it was built; a copy's
  // root would still point into the original. MakeGame therefore hands it out by unique_ptr.
  explicit Game(const std::string& balls_xml, bool from_text)
      : chips(BallsNode(balls_xml, from_text)), events(*EventsDocument()) {
    root.user = &user;
    root.chips = &chips;
    root.user_events = &events;
    root.trophy_room = &trophy_room;
    root.trophies_submit = &trophies_submit;
    root.game_scene = &game_scene;
  }
  static CXmlNode BallsNode(const std::string& source, bool from_text) {
    const xml_file_ptr file(new CXmlFile(source, from_text));
    return file->GetNode("Balls");
  }

  // The content's user events, so a copy keeps the players' event states; a content
  // without an event file keeps none.
  static xml_file_ptr EventsDocument() {
    // IsAlive is asked first, so the file system is used only when the kernel provides one.
    if (kernel::fs.IsAlive() && kernel::fs->IsFileExist(kUserEventsFile))
      return xml_file_ptr(new CXmlFile(kUserEventsFile, false));
    return xml_file_ptr(new CXmlFile());
  }

  // The root is declared last and so destroyed first, before the members it points at.
  CUser user;
  CChipsDepot chips;
  CUserEventDepot events;
  TrophyRoomState trophy_room;
  TrophiesSubmitState trophies_submit;
  GameSceneState game_scene;
  SaveRoot root;
};

SaveTool::SaveTool(const SaveToolOptions& options) : _store(new CUserProfiles) {
  // Two balls and one bonus ball give Ball types 1 and 2 and BonusBall type 11; bonus types start
  // at 11 however many balls there are. Counts of 0 and 0 still give a non-empty text, an empty
  // Balls element, which MakeGame takes as an override. One count without the other is ignored.
  if (options.balls && options.bonus_balls) {
    _balls_xml = "<Balls>";
    for (int i = 0; i < *options.balls; ++i)
      _balls_xml += "<Ball type='" + std::to_string(i + 1) + "' available='1'><ResCredit type='1' amount='1'/></Ball>";
    for (int i = 0; i < *options.bonus_balls; ++i)
      _balls_xml += "<BonusBall type='" + std::to_string(i + 11) +
                    "' available='1'><ResCredit type='10' amount='1'/></BonusBall>";
    _balls_xml += "</Balls>";
  }
  const xml_file_ptr config(new CXmlFile(kSaveToolGameConfig, false));
  const CXmlNode game = config->GetNode("/Config/Game");
  _encrypt = game.IsValid() && game.GetAttributeBool("encrypt_user_data", false);
  _key = options.key;
  // A key from the options wins, and the settings' key is then not even parsed.
  if (!_key) {
    _key = ParseUserDataScrambleKey(game.GetAttribute("user_data_scramble_key", ""),
                                    game.GetAttribute("user_data_scramble_tail", ""));
    if (!_key)
      log::Error("zsave: %s has no valid user_data_scramble_key and user_data_scramble_tail (8 hex digits each).",
                 kSaveToolGameConfig);
  }
  // Scrambled output needs both the setting and a key; if either is absent the store writes plain
  // files.
  _store->SetEncrypt(_encrypt && _key);
  // Without a key a scrambled file cannot be opened: the identity never finds the signature.
  const UserDataCrypt crypt = _key ? MakeUserDataScrambler(*_key) : UserDataCrypt([](uint8_t*, std::size_t) {});
  // One function serves both directions because scrambling a second time restores the bytes.
  _store->SetCryptFuncs(crypt, crypt);
}

// Defined here, where Game and CUserProfiles are complete; the header only declares CUserProfiles,
// and its unique_ptr needs the full type to delete it.
SaveTool::~SaveTool() = default;

// Each call builds new state, so values read from one file cannot carry over into the next.
std::unique_ptr<SaveTool::Game> SaveTool::MakeGame() const {
  if (_balls_xml.empty()) return std::make_unique<Game>(kSaveToolBallsFile, false);
  return std::make_unique<Game>(_balls_xml, true);
}

bool SaveTool::OpenFile(const std::string& path, std::vector<uint8_t>& body, bool& scrambled, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadDisk(path, bytes)) {
    error = "cannot read the file";
    return false;
  }
  // Judged on the raw bytes, before the store unscrambles them. It is true for any file without a
  // plain signature, so it means something only when this method succeeds.
  scrambled = !CUserProfiles::CheckSignature(bytes.data(), bytes.size());
  switch (_store->OpenContainer(bytes.data(), bytes.size(), body)) {
    case CUserProfiles::ContainerStatus::Ok:
      return true;
    case CUserProfiles::ContainerStatus::Unreadable:
      error = "empty or unreadable file";
      return false;
    case CUserProfiles::ContainerStatus::BadSignature:
      break;
  }
  error = _key ? "not a player's file (no signature, plain or unscrambled)"
               : "not a player's file (no signature; no scramble key to try)";
  return false;
}

// Success needs both a read without an exception and no bytes left over. After a failure the game
// may be partly filled, so it must not be written out.
bool SaveTool::Read(const std::vector<uint8_t>& body, Game& game, std::string& error, size_t& left) {
  save::InputArchive ar(body.data(), body.size());
  try {
    ar("ProfileData", game.root);
  } catch (const std::exception& failure) {
    error = failure.what();
    left = ar.Left();
    return false;
  }
  left = ar.Left();
  if (left == 0) return true;
  // The chips records carry no count: other ball lists than the file's misread it.
  error = std::to_string(left) + " bytes left after the player's data (do the ball lists match the file's?)";
  return false;
}

// The store asks for the body through the callback, and the serializer fills it from the game's
// root. The message reflects the store's setting, not how any input file looked.
int SaveTool::Write(Game& game, const std::string& out_path, std::ostream& out) {
  CUserProfiles::profile_serializer<SaveRoot> serializer(&game.root);
  const bool written =
      _store->WriteContainer(out_path, [&serializer](std::vector<uint8_t>& file) { return serializer.Save(file); });
  if (!written) {
    out << out_path << ": not written\n";
    return 1;
  }
  out << out_path << ": written" << (_store->IsEncrypt() ? " scrambled" : " plain") << "\n";
  return 0;
}

int SaveTool::New(const std::string& out_path, std::ostream& out) {
  const std::unique_ptr<Game> game = MakeGame();
  return Write(*game, out_path, out);
}

// The input is in memory and fully read before the output is touched, so a refused file writes
// nothing. The values are serialized anew rather than copied as bytes, and the output is scrambled
// or plain by the store's setting, whichever the input was.
int SaveTool::Copy(const std::string& in_path, const std::string& out_path, std::ostream& out) {
  std::vector<uint8_t> body;
  bool scrambled = false;
  std::string error;
  const std::unique_ptr<Game> game = MakeGame();
  size_t left = 0;
  if (!OpenFile(in_path, body, scrambled, error) || !Read(body, *game, error, left)) {
    out << in_path << ": " << error << "\n";
    return 1;
  }
  return Write(*game, out_path, out);
}

bool SaveTool::IsProfileList(const std::vector<uint8_t>& body) {
  // The first four bytes are a little-endian length: 0x16 is 22, the number of letters and colons
  // in the text that follows. The size comes from sizeof because the embedded zeros would stop
  // strlen after one byte; the 1 taken off is the closing zero.
  static const char kHeaderText[] = "\x16\0\0\0serialization::archive";
  const std::size_t length = sizeof kHeaderText - 1;
  return body.size() >= length && std::equal(body.begin(), body.begin() + length, kHeaderText);
}

// The list is printed only after it was read whole, so a failure prints no partial list. Check
// passes a null out to validate silently.
bool SaveTool::ReadList(const std::vector<uint8_t>& body, std::string& current, std::string& error, std::ostream* out) {
  std::list<CUserProfiles::Profile> profiles;
  try {
    CUserProfiles::ReadProfilesBody(body.data(), body.size(), current, profiles);
  } catch (const std::exception& failure) {
    error = failure.what();
    return false;
  }
  if (out) PrintList(current, profiles, *out);
  return true;
}

int SaveTool::Dump(const std::string& path, std::ostream& out) {
  std::vector<uint8_t> body;
  bool scrambled = false;
  std::string error;
  if (!OpenFile(path, body, scrambled, error)) {
    out << path << ": " << error << "\n";
    return 1;
  }
  if (IsProfileList(body)) {
    std::string current;
    if (ReadList(body, current, error, &out)) return 0;
    out << path << ": " << error << "\n";
    return 1;
  }
  out << "0 signature \"ZOLV\"" << (scrambled ? " scrambled" : "") << "\n";
  const std::unique_ptr<Game> game = MakeGame();
  save::InputArchive ar(body.data(), body.size());
  DumpTrace trace(out, sizeof CUserProfiles::kSignature);
  // The trace prints while the archive reads, so on a damaged file the lines up to the failure are
  // already out and lead to the spot.
  ar.SetTrace(&trace);
  try {
    ar("ProfileData", game->root);
  } catch (const std::exception& failure) {
    // The archive's offset at the exception is shifted by the signature's size, to agree with the
    // trace lines.
    out << sizeof CUserProfiles::kSignature + ar.Offset() << " error " << failure.what() << "\n";
    return 1;
  }
  // A 4-byte signature and a 100-byte body end at 104; with 6 bytes left unread the error is
  // placed at 98, the first byte nobody read.
  const size_t end = sizeof CUserProfiles::kSignature + body.size();
  if (ar.Left() > 0) {
    out << end - ar.Left() << " error " << ar.Left()
        << " bytes left after the player's data (do the ball lists match the file's?)\n";
    return 1;
  }
  out << end << " end\n";
  return 0;
}

int SaveTool::Check(const std::vector<std::string>& paths, std::ostream& out) {
  int status = 0;
  // A refused file sets the status but does not stop the loop, so every path gets its line. No
  // paths at all answer 0.
  for (const std::string& path : paths) {
    std::vector<uint8_t> body;
    bool scrambled = false;
    std::string error;
    const std::unique_ptr<Game> game = MakeGame();
    size_t left = 0;
    std::string current;
    bool ok = OpenFile(path, body, scrambled, error);
    // When the file could not be opened the body is not examined, and the error keeps OpenFile's
    // text.
    ok = ok && (IsProfileList(body) ? ReadList(body, current, error, nullptr) : Read(body, *game, error, left));
    if (ok) {
      out << path << ": ok\n";
    } else {
      out << path << ": " << error << "\n";
      status = 1;
    }
  }
  return status;
}

int SaveTool::Scramble(const std::string& in_path, const std::string& out_path, bool scramble, std::ostream& out) {
  // Checked first because every path below needs the key, in either direction.
  if (!_key) {
    out << in_path << ": no scramble key\n";
    return 1;
  }
  std::vector<uint8_t> bytes;
  if (!ReadDisk(in_path, bytes)) {
    out << in_path << ": cannot read the file\n";
    return 1;
  }
  // Only a plain file is scrambled and only a scrambled one unscrambled: twice would undo it.
  const bool plain = CUserProfiles::CheckSignature(bytes.data(), bytes.size());
  // The hiscores file is scrambled whole with the same key, with no signature of its own.
  if (!plain) {
    const bool hiscores_text = CHiscores::IsPlainXml(bytes.data(), bytes.size());
    // Turned on a copy, since the original bytes are still needed if this is not a hiscores file.
    std::vector<uint8_t> turned = bytes;
    ScrambleUserData(turned.data(), turned.size(), *_key);
    // Scrambling wants input that is plain XML already; unscrambling wants input that is not XML
    // but becomes XML once turned. Anything else goes on to the checks for a player's file. The
    // result is written as it is, without a container, because this file carries no signature.
    if (scramble ? hiscores_text : CHiscores::IsPlainXml(turned.data(), turned.size()) && !hiscores_text) {
      const bool written =
          os::io.IsAlive() &&
          os::io->ReplaceFile(out_path.c_str(), turned.data(), static_cast<unsigned>(turned.size()), kSaveToolFileMode);
      out << out_path << (written ? ": written\n" : ": not written\n");
      return written ? 0 : 1;
    }
  }
  if (scramble) {
    if (!plain) {
      out << in_path << ": not a plain player's file\n";
      return 1;
    }
  } else {
    // Unscrambling is tried on a copy: only the key the file was scrambled with brings the
    // signature out. A file that is plain already is refused, since turning it would scramble it.
    std::vector<uint8_t> probe = bytes;
    ScrambleUserData(probe.data(), probe.size(), *_key);
    if (plain || !CUserProfiles::CheckSignature(probe.data(), probe.size())) {
      out << in_path << ": not a player's file scrambled with this key\n";
      return 1;
    }
  }
  // A separate store is used because the command, not the settings, decides the scrambling here,
  // and _store must keep its own setting.
  CUserProfiles writer;
  writer.SetEncrypt(scramble);
  writer.SetCryptFuncs(MakeUserDataScrambler(*_key), MakeUserDataScrambler(*_key));
  // From here on the bytes are plain in both directions; when scrambling, the writer applies the
  // key itself.
  if (!scramble) ScrambleUserData(bytes.data(), bytes.size(), *_key);
  const bool written = writer.WriteContainer(out_path, [&bytes](std::vector<uint8_t>& file) {
    // The first 4 bytes are the old signature and are left out, because the container brings its
    // own. The rest is appended unparsed, so the player's data passes through unchanged and the
    // ball lists play no part.
    file.insert(file.end(), bytes.begin() + 4, bytes.end());
    return true;
  });
  out << out_path << (written ? ": written\n" : ": not written\n");
  return written ? 0 : 1;
}

int SaveTool::Folder(const std::string& folder, int resaves, std::ostream& out) {
  // As the game's start-up makes its store: the list read (and mended) at once.
  const UserDataCrypt crypt = _key ? MakeUserDataScrambler(*_key) : UserDataCrypt([](uint8_t*, std::size_t) {});
  // A slash is added only when absent, so "saves" and "saves/" name the same folder.
  CUserProfiles store(0, folder.back() == '/' ? folder : folder + "/", "profiles.dat", _encrypt && _key, crypt, crypt);
  const std::unique_ptr<Game> game = MakeGame();
  store.SetProfileSerializer(std::make_unique<CUserProfiles::profile_serializer<SaveRoot>>(&game->root));
  // The serializer has to be set before this call, as it is what carries the loaded data into the
  // game's root.
  const bool loaded = store.LoadUserData();
  PrintList(store.GetCurUserName(), store.GetProfiles(), out);
  const CUserProfiles::Profile* current = store.GetCurProfile();
  if (current == nullptr) {
    out << "no current player\n";
    // Having no current player is a fair answer when only looking, but a failure when saves were
    // asked for, since there is nothing to save.
    return resaves > 0 ? 1 : 0;
  }
  out << "data file " << QuotedName(current->data_file) << (loaded ? ": loaded" : ": not loaded") << "\n";
  // Each round saves the same state again through the store, and the first failed save ends the
  // command with its number.
  for (int i = 0; i < resaves; ++i) {
    if (!store.SaveUserData()) {
      out << "save " << i + 1 << " of " << resaves << " failed\n";
      return 1;
    }
  }
  if (resaves > 0) out << "saved " << resaves << " times\n";
  return 0;
}

}  // namespace zant::savetool
