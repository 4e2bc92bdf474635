/*
 * Pins down how events treat their handlers: they run in the order added, and a raise works on the
 * list as it stood when the raise began. Most listeners write to a shared log, so both the calls
 * and their order are checked by comparing one list. Later tests cover connections that
 * unsubscribe by themselves, groups of connections, and the sink, through which others can
 * subscribe but not raise.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "tests/engine/core/recorder.h"

using engine::Event;
using Log = std::vector<std::string>;

namespace {

struct Listener {
  Log* log;
  std::string name;
  void On(int v) { log->push_back(name + std::to_string(v)); }
};

TEST(Event, HandlersRunInOrderAddedWithDuplicatesAndRemoveTakesOne) {
  Log log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<int> e;
  e.Raise(0);  // no handlers: nothing happens
  e.Add(&a, &Listener::On);
  e.Add(&b, &Listener::On);
  e.Add(&a, &Listener::On);
  e.Raise(1);
  EXPECT_EQ(log, (Log{"a1", "b1", "a1"}));
  log.clear();
  // The entries are a, b, a, and the last match goes. Taking the first would leave b before a and
  // log "b2", "a2".
  e.Remove(&a, &Listener::On);
  e.Raise(2);
  EXPECT_EQ(log, (Log{"a2", "b2"}));
  log.clear();
  e.Remove(&b, &Listener::On);
  e.Remove(&b, &Listener::On);  // not there any more: no effect
  e.Raise(3);
  EXPECT_EQ(log, (Log{"a3"}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, ChangesDuringARaiseApplyFromTheNextRaise) {
  Log log;
  Event<int> e;
  Listener late{&log, "late"};
  Listener victim{&log, "victim"};
  struct Meddler {
    Event<int>* e;
    Listener* late;
    Listener* victim;
    Log* log;
    void On(int v) {
      log->push_back("meddler" + std::to_string(v));
      // None of these three changes touches the raise in progress: the late listener waits, and
      // the victim still runs once. Afterwards only the late listener is left.
      e->Add(late, &Listener::On);
      e->Remove(victim, &Listener::On);
      e->Remove(this, &Meddler::On);
    }
  } meddler{&e, &late, &victim, &log};
  e.Add(&meddler, &Meddler::On);
  e.Add(&victim, &Listener::On);
  e.Raise(1);
  EXPECT_EQ(log, (Log{"meddler1", "victim1"})) << "the raise works on a snapshot";
  log.clear();
  e.Raise(2);
  EXPECT_EQ(log, (Log{"late2"}));
}

TEST(Event, NestedRaiseSeesRemovalsMadeBeforeIt) {
  Log log;
  Event<int> e;
  Listener b{&log, "b"};
  struct Outer {
    Event<int>* e;
    Listener* b;
    Log* log;
    void On(int v) {
      log->push_back("outer" + std::to_string(v));
      // Only the first call goes on to raise again; without this check the handler would call
      // itself without end.
      if (v == 1) {
        e->Remove(b, &Listener::On);
        e->Raise(2);
      }
    }
  } outer{&e, &b, &log};
  e.Add(&outer, &Outer::On);
  e.Add(&b, &Listener::On);
  e.Raise(1);
  // The inner raise starts after b was removed and reaches only the outer handler. Back in the
  // first raise, the older snapshot still holds b, so "b1" comes last.
  EXPECT_EQ(log, (Log{"outer1", "outer2", "b1"}));
}

class Subscriber : public engine::Component {
 public:
  Log* log = nullptr;
  void On(int v) { log->push_back("sub" + std::to_string(v)); }
};

TEST(Event, DestroyedSubscribersAreSkipped) {
  Log log;
  engine::Application app;
  Event<int> e;
  auto& object = app.ActiveScene().CreateObject("S");
  auto& sub = object.AddComponent<Subscriber>();
  sub.log = &log;
  e.Add(&sub, &Subscriber::On);
  e.Raise(1);
  // Nobody calls Remove here; the entry must go because its subscriber was destroyed.
  object.Destroy();
  app.Tick(1.0f / 60);
  e.Raise(2);
  EXPECT_EQ(log, (Log{"sub1"}));
  EXPECT_EQ(e.Count(), 0u);
}

TEST(Event, ListenersAreRemovedById) {
  Event<> e;
  int a = 0, b = 0;
  // Two lambdas cannot be compared, so the returned id is what identifies the entry for removal.
  auto idA = e.AddListener([&] { ++a; });
  e.AddListener([&] { ++b; });
  e.Raise();
  e.RemoveListener(idA);
  e.Raise();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST(ScopedConnection, ReleasesItsOwnEntryOnDestructionAndMovesOwnership) {
  Log log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<int> e;
  engine::ScopedConnection first = e.Connect(&a, &Listener::On);
  e.Add(&b, &Listener::On);
  {
    // Adds a third entry, so the order is a, b, a. Leaving the block removes this entry alone.
    engine::ScopedConnection second = e.Connect(&a, &Listener::On);
    e.Raise(1);
  }
  EXPECT_EQ(log, (Log{"a1", "b1", "a1"}));
  log.clear();
  // Moving hands over the duty to unsubscribe without touching the entry, so a keeps its place
  // before b.
  engine::ScopedConnection moved = std::move(first);
  EXPECT_FALSE(first.IsConnected());  // NOLINT(bugprone-use-after-move): a moved-from connection is empty
  EXPECT_TRUE(moved.IsConnected());
  e.Raise(2);
  EXPECT_EQ(log, (Log{"a2", "b2"})) << "the second connection took its own entry, not the last one";
  log.clear();
  moved = engine::ScopedConnection{};
  e.Raise(3);
  EXPECT_EQ(log, (Log{"b3"})) << "assigning over a connection releases it";
  EXPECT_EQ(e.Count(), 1u);
}

TEST(ScopedConnection, OutlivingItsEventIsHarmless) {
  // Declared outside the block so that the event dies first; the connection must notice this and
  // not reach into it when released.
  engine::ScopedConnection kept;
  int calls = 0;
  {
    Event<> e;
    kept = e.Connect(std::function<void()>([&] { ++calls; }));
    e.Raise();
    EXPECT_TRUE(kept.IsConnected());
  }
  EXPECT_FALSE(kept.IsConnected());
  kept.Release();
  EXPECT_EQ(calls, 1);
}

TEST(ScopedConnection, ReleasedDuringARaiseStillRunsInIt) {
  Event<> e;
  Log log;
  // Declared before the meddler because its lambda refers to it, but connected after it, so that
  // the meddler runs first and releases a handler still to come.
  engine::ScopedConnection victim;
  engine::ScopedConnection meddler = e.Connect(std::function<void()>([&] {
    log.push_back("meddler");
    victim.Release();
  }));
  victim = e.Connect(std::function<void()>([&] { log.push_back("victim"); }));
  e.Raise();
  // The victim is gone by now, and releasing its connection a second time has no effect.
  e.Raise();
  EXPECT_EQ(log, (Log{"meddler", "victim", "meddler"}));
}

TEST(Connections, ClearUnsubscribesEverything) {
  Log log;
  Listener a{&log, "a"};
  Event<int> x, y;
  engine::Connections connections;
  connections += x.Connect(&a, &Listener::On);
  connections += y.Connect(&a, &Listener::On);
  x.Raise(1);
  y.Raise(2);
  connections.Clear();
  EXPECT_TRUE(connections.Empty());
  x.Raise(3);
  y.Raise(4);
  EXPECT_EQ(log, (Log{"a1", "a2"}));
  EXPECT_EQ(x.Count() + y.Count(), 0u);
}

// What the owner hands out: subscribing works, raising does not compile.
template <class S>
concept CanRaise = requires(S s) {
  s.Raise(1);
};
static_assert(!CanRaise<engine::EventSink<int>>);
// The counterpart shows that the concept can be true, so the assertion above does not pass merely
// because the expression is malformed.
static_assert(CanRaise<Event<int>&>);

TEST(EventSink, SubscribesToItsEvent) {
  Log log;
  Listener a{&log, "a"};
  Event<int> e;
  // The sink is a separate object but refers to the event, so what is added through it is run by
  // the event's own raise.
  engine::EventSink<int> sink = e.Sink();
  sink.Add(&a, &Listener::On);
  engine::ScopedConnection connection = sink.Connect(&a, &Listener::On);
  EXPECT_EQ(sink.Count(), 2u);
  e.Raise(1);
  connection.Release();
  // The connection has already taken its own entry, so this removes the one that is left and the
  // count falls from 2 to 0.
  sink.Remove(&a, &Listener::On);
  e.Raise(2);
  EXPECT_EQ(log, (Log{"a1", "a1"}));
  EXPECT_EQ(e.Count(), 0u);
}

}  // namespace
