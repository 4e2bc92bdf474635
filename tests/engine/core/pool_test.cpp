/*
 * Checks the pool's two views of its items: who belongs to it, and which of those are free, in
 * queue order. Take removes the front of the free queue and leaves membership alone, Return puts
 * an item at the back, and destroyed items vanish from both.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/pool.h"
#include "engine/core/scene.h"

namespace {

class Item : public engine::Component {};

struct PoolWorld {
  engine::Application app;
  std::vector<Item*> items;
  // Declared after the application, so it is destroyed first, before the scene that owns the
  // items.
  engine::Pool<Item> pool;
  explicit PoolWorld(int count) {
    for (int i = 0; i < count; ++i)
      items.push_back(&app.ActiveScene().CreateObject("Item " + std::to_string(i)).AddComponent<Item>());
  }
};

TEST(Pool, HandsOutInQueueOrderAndTakesBackAtTheEnd) {
  PoolWorld w(3);
  w.pool.Assign({w.items[0], nullptr, w.items[1], w.items[2]});
  EXPECT_EQ(w.pool.MemberCount(), 3u) << "nulls are skipped";
  EXPECT_EQ(w.pool.Take(), w.items[0]);
  EXPECT_EQ(w.pool.Take(), w.items[1]);
  EXPECT_TRUE(w.pool.Return(*w.items[0]));
  // After two takes only item 2 is queued; item 0 joins behind it, giving 2, 0.
  EXPECT_EQ(w.pool.FreeMembers(), (std::vector<Item*>{w.items[2], w.items[0]}));
  EXPECT_EQ(w.pool.Take(), w.items[2]);
  EXPECT_EQ(w.pool.Take(), w.items[0]);
  EXPECT_EQ(w.pool.Take(), nullptr) << "empty: nothing to hand out";
  EXPECT_EQ(w.pool.Members(), w.items) << "taking never changes who belongs";
}

TEST(Pool, AFreeMemberIsNeverQueuedTwice) {
  PoolWorld w(2);
  w.pool.Assign(w.items);
  // Item 0 has not been taken, so Return refuses it and the free count stays at 2.
  EXPECT_FALSE(w.pool.Return(*w.items[0]));
  EXPECT_EQ(w.pool.FreeCount(), 2u);
  Item* first = w.pool.Take();
  Item* second = w.pool.Take();
  EXPECT_NE(first, second);
}

TEST(Pool, NewMembersJoinFreeOrOut) {
  PoolWorld w(3);
  w.pool.Add(*w.items[0], true);
  w.pool.Add(*w.items[1], false);
  EXPECT_EQ(w.pool.FreeCount(), 1u);
  EXPECT_FALSE(w.pool.IsFree(*w.items[1]));
  EXPECT_TRUE(w.pool.Return(*w.items[2]));
  EXPECT_TRUE(w.pool.IsMember(*w.items[2])) << "a stranger given back joins";
  w.pool.FreeAll();
  EXPECT_EQ(w.pool.FreeMembers(), w.items) << "everyone free, in member order";
}

TEST(Pool, DestroyedMembersDropOut) {
  PoolWorld w(3);
  w.pool.Assign(w.items);
  w.items[0]->Object().Destroy();
  // The item is gone only once the frame ends, so the counts are read after a tick.
  w.app.Tick(1.0f / 60);
  EXPECT_EQ(w.pool.MemberCount(), 2u);
  EXPECT_EQ(w.pool.FreeCount(), 2u);
  EXPECT_EQ(w.pool.Take(), w.items[1]) << "the dead front is skipped";
}

}  // namespace
