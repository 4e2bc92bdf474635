#pragma once
#include <deque>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

class Health;

namespace Kelvane {
class CharacterInfo;
}

namespace Kelvane::KillBoard {

class KillBoardString;
class KillBoardStringsPool;

// The kill feed: one row per kill among the listed fighters (the handler sits on each victim's
// health), laid out under this object in child order, newest last. When every row is in use the
// oldest entry gives its row to the newest, so the feed shows the last kills the pool holds rows
// for.
class KillBoard : public engine::Component {
 public:
  // Scene settings: the free rows, and every fighter whose deaths are reported.
  void SetPool(KillBoardStringsPool* pool);
  void SetAllCharacterHealth(const std::vector<Health*>& healths);

  // The rows in use, oldest first.
  std::vector<KillBoardString*> BoardStrings() const;
  // How many BoardStrings would list.
  size_t BoardStringsCount() const;

  // After a row was shown for a kill. For observers such as the simulator's trace.
  engine::Event<KillBoardString&> OnEntryShown;

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void AddNewString(const Kelvane::CharacterInfo& killer, const Kelvane::CharacterInfo& victim);

  engine::Handle<KillBoardStringsPool> _pool;
  std::vector<engine::Handle<Health>> _allCharacterHealth;
  std::deque<engine::Handle<KillBoardString>> _boardStrings;
  // The handlers on the healths' OnLastHit, while enabled.
  engine::Connections _lastHits;
};

}  // namespace Kelvane::KillBoard
