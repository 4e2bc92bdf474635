/*
 * Checks how places for group members are spread on an arc around an object. Configure takes the
 * default radius, the attack radius and the arc in degrees. Initializing builds the whole list,
 * while an update rewrites only the first places, as many as its count, around the object's
 * present position. The tests call the holder directly and run no frames, so each result comes
 * from the call just made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "game/player/group_member_destination_holder.h"

namespace group_test {
namespace {

using engine::Vector3;
using Kelvane::Player::GroupMemberDestinationHolder;

constexpr Vector3 CENTRE{2, 0.5f, -3};

// The size assert leaves this helper early, so the loop never indexes past the shorter list; the
// calling test still goes on to its next case.
void ExpectPlaces(const std::vector<Vector3>& actual, const std::vector<Vector3>& expectedOffsets) {
  ASSERT_EQ(actual.size(), expectedOffsets.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    const Vector3 expected = CENTRE + expectedOffsets[i];
    EXPECT_NEAR(actual[i].x, expected.x, 1e-4f);
    EXPECT_NEAR(actual[i].y, expected.y, 1e-4f);
    EXPECT_NEAR(actual[i].z, expected.z, 1e-4f);
  }
}

class DestinationHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject& o = app.ActiveScene().CreateObject("Group");
    o.GetTransform().SetPosition(CENTRE);
    // The ring does not turn with its object.
    o.GetTransform().SetRotation(engine::Quaternion::Euler(0, 70, 0));
    holder = &o.AddComponent<GroupMemberDestinationHolder>();
  }
  engine::Application app;
  GroupMemberDestinationHolder* holder = nullptr;
};

// Place i stands at i × arc / members degrees from +z. With an arc of 180 and four members the
// step is 45 degrees, so place 1 is 4 × sin 45 = 2.828427 along both x and z.
TEST_F(DestinationHolderTest, PlacesStartAheadAlongWorldForwardAndTurnClockwise) {
  struct Case {
    const char* name;
    GroupMemberDestinationHolder::Settings settings;
    int members;
    std::vector<Vector3> offsets;
  };
  const Case cases[] = {
      {"one member: straight ahead", {}, 1, {{0, 0, 5}}},
      {"two members: opposite", {}, 2, {{0, 0, 5}, {0, 0, -5}}},
      {"four members: a quarter turn apart, toward +x first", {}, 4, {{0, 0, 5}, {5, 0, 0}, {0, 0, -5}, {-5, 0, 0}}},
      {"the default radius of the scene", {2, 7, 360}, 2, {{0, 0, 2}, {0, 0, -2}}},
      {"a half-circle arc: two places a quarter turn apart", {4, 4, 180}, 2, {{0, 0, 4}, {4, 0, 0}}},
      {"a half-circle arc, four members",
       {4, 4, 180},
       4,
       {{0, 0, 4}, {2.828427f, 0, 2.828427f}, {4, 0, 0}, {2.828427f, 0, -2.828427f}}},
      {"an empty pool", {}, 0, {}},
  };
  // One holder serves all the cases, so initializing must also shrink the list: the last case goes
  // from four places to none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder->Configure(c.settings);
    holder->InitializeMembersDestinations(c.members);
    ExpectPlaces(holder->GetMembersDestinations(), c.offsets);
  }
}

TEST_F(DestinationHolderTest, AnUpdateRespacesOnlyTheCurrentMembersAroundTheNewCentre) {
  holder->Configure({3, 6, 360});
  holder->InitializeMembersDestinations(4);
  // This is a copy, while `places` below is a reference that later updates write through. The copy
  // is what shows which places stayed put.
  const std::vector<Vector3> made = holder->GetMembersDestinations();

  holder->GetTransform().SetPosition(CENTRE + Vector3{10, 0, 0});
  holder->UpdateMembersDestinations(2);
  const std::vector<Vector3>& places = holder->GetMembersDestinations();
  ASSERT_EQ(places.size(), 4u) << "one place per pooled member, whatever the count";
  const Vector3 centre = CENTRE + Vector3{10, 0, 0};
  EXPECT_NEAR(Vector3::Distance(places[0], centre + Vector3{0, 0, 3}), 0, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(places[1], centre + Vector3{0, 0, -3}), 0, 1e-4f) << "spaced for 2 members";
  EXPECT_EQ(places[2], made[2]) << "places beyond the count keep their values";
  EXPECT_EQ(places[3], made[3]);

  holder->SetAttackRadius();
  EXPECT_FLOAT_EQ(holder->CurrentRadius(), 6.0f);
  holder->UpdateMembersDestinations(4);
  EXPECT_NEAR(Vector3::Distance(places[1], centre + Vector3{6, 0, 0}), 0, 1e-4f) << "attack radius";
  // Changing the radius moves nothing by itself. The update for one member then rewrites place 0
  // alone, and place 1 still shows the attack radius of 6.
  holder->SetDefaultRadius();
  holder->UpdateMembersDestinations(1);
  EXPECT_NEAR(Vector3::Distance(places[0], centre + Vector3{0, 0, 3}), 0, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(places[1], centre + Vector3{6, 0, 0}), 0, 1e-4f);

  holder->SetAttackRadius();
  holder->InitializeMembersDestinations(1);
  EXPECT_FLOAT_EQ(holder->CurrentRadius(), 3.0f) << "a new ring starts at the default radius";
}

}  // namespace
}  // namespace group_test
