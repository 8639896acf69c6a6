#include "user/hiscores.h"

#include <utility>

#include "xml/CXmlNode.h"

namespace {

CHiscores::PlayerSource g_hiscores_player_source = nullptr;

}  // namespace

const char* const CHiscores::kFileName = "hiscores.xml";
const char* const CHiscores::kDefaultFile = "Settings/hiscores.xml";

void CHiscores::SetPlayerSource(PlayerSource source) { g_hiscores_player_source = source; }

CHiscores::Player CHiscores::CurrentPlayer() {
  return g_hiscores_player_source ? g_hiscores_player_source() : Player();
}

bool CHiscores::TourneyRecord::IsCurrentUser() const { return false; }
bool CHiscores::TourneyRecord::IsBetter(const TourneyRecord&) const { return false; }

CHiscores::CHiscores(bool encrypt, UserDataCrypt scramble, UserDataCrypt unscramble, std::string folder)
    : _encrypt(encrypt),
      _encrypt_func(std::move(scramble)),
      _decrypt_func(std::move(unscramble)),
      _path(std::move(folder)) {}

CHiscores::~CHiscores() = default;

const CHiscores::TimeRecord& CHiscores::GetAdventureResult(int) const {
  static const TimeRecord empty;
  return empty;
}
const CHiscores::TimeRecord& CHiscores::GetExtrasResult(int) const { return GetAdventureResult(0); }
const CHiscores::TimeList& CHiscores::GetTourneyResults(int) const {
  static const TimeList empty;
  return empty;
}
const CHiscores::BlitzList& CHiscores::GetBlitzResults(int) const {
  static const BlitzList empty;
  return empty;
}
void CHiscores::AddAdventureResult(int, float) {}
void CHiscores::AddExtrasResult(int, float) {}
void CHiscores::AddTourneyResult(int, float) {}
void CHiscores::AddBlitzResult(int, int, int) {}
int CHiscores::GetBlitzPlace(int, int, int) { return 0; }
int CHiscores::InsertCurUserBlitzResult(BlitzList&, int, int) const { return -1; }
int CHiscores::FindCurUserBlitzPlace(const BlitzList&) const { return -1; }
int CHiscores::FindCurUserTourneyPlace(const TimeList&) const { return -1; }
void CHiscores::BuildTourneyRecords(std::vector<int32_t>, std::vector<TourneyRecord>& out) const { out.clear(); }
void CHiscores::SetCurrentUser(TimeRecord&, float) {}
void CHiscores::Load() {}
bool CHiscores::Save() { return false; }
std::string CHiscores::Print() const { return std::string(); }
bool CHiscores::IsPlainXml(zant::IReadData*) { return false; }
bool CHiscores::IsPlainXml(const uint8_t*, std::size_t) { return false; }
zant::read_data_ptr CHiscores::Unscramble(const zant::read_data_ptr&) const { return zant::read_data_ptr(); }
bool CHiscores::LoadTimeRecord(const zant::CXmlNode&, TimeRecord&, bool&) { return false; }
void CHiscores::SaveTimeRecord(zant::CXmlNode&, const TimeRecord&) {}
bool CHiscores::LoadBlitzRecord(const zant::CXmlNode&, BlitzRecord&, bool&) { return false; }
void CHiscores::SaveBlitzRecord(zant::CXmlNode&, const BlitzRecord&) {}
void CHiscores::LocalizeNames(TimeList&) {}
void CHiscores::LocalizeNames(BlitzList&) {}
bool CHiscores::AddTimeResult(TimeList&, int, float) { return false; }
void CHiscores::Changed() {}
