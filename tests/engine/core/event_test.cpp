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
      if (v == 1) {
        e->Remove(b, &Listener::On);
        e->Raise(2);
      }
    }
  } outer{&e, &b, &log};
  e.Add(&outer, &Outer::On);
  e.Add(&b, &Listener::On);
  e.Raise(1);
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
  object.Destroy();
  app.Tick(1.0f / 60);
  e.Raise(2);
  EXPECT_EQ(log, (Log{"sub1"}));
  EXPECT_EQ(e.Count(), 0u);
}

TEST(Event, ListenersAreRemovedById) {
  Event<> e;
  int a = 0, b = 0;
  auto idA = e.AddListener([&] { ++a; });
  e.AddListener([&] { ++b; });
  e.Raise();
  e.RemoveListener(idA);
  e.Raise();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

}  // namespace
