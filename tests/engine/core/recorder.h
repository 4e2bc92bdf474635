#pragma once
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component.h"

namespace testing_support {

// Appends "<tag>.<hook>" to a shared log for every hook it receives.
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>& log, std::string tag) : _log(log), _tag(std::move(tag)) {}

 protected:
  void Created() override { Note("Created"); }
  void Enabled() override { Note("Enabled"); }
  void Disabled() override { Note("Disabled"); }
  void BeforeFirstFrame() override { Note("BeforeFirstFrame"); }
  void FrameStep() override { Note("FrameStep"); }
  void AfterFrameSteps() override { Note("AfterFrameSteps"); }
  void PhysicsStep() override { Note("PhysicsStep"); }
  void ApplicationPaused() override { Note("Paused"); }
  void ApplicationResumed() override { Note("Resumed"); }
  void Destroyed() override { Note("Destroyed"); }

 private:
  void Note(const char* hook) { _log.push_back(_tag + "." + hook); }
  std::vector<std::string>& _log;
  std::string _tag;
};

// A scene index registered with a builder given by the test.
inline void RegisterScene(engine::Application& app, int index, engine::SceneManager::Builder build) {
  app.Scenes().Register(index, "Scene" + std::to_string(index), std::move(build));
}

}  // namespace testing_support
