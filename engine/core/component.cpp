/*
 * Most requests a component makes are passed to its application, which is reached through the
 * object, so they need an attached component. The rest is per-type memory: attachment numbers the
 * concrete type, and that number indexes both the cast tables and the record of hooks left unused.
 */
#include "engine/core/component.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/application.h"

namespace engine {

uint32_t ComponentCast::Classify(const Component& c) {
  static std::unordered_map<std::type_index, uint32_t, std::hash<std::type_index>, std::equal_to<>,
                            PoolAllocator<std::pair<const std::type_index, uint32_t>>>
      numbers;
  // The size is read before the insertion: with three types known, a new one gets 4, and a known
  // type keeps its number.
  auto [it, added] = numbers.try_emplace(std::type_index(typeid(c)), static_cast<uint32_t>(numbers.size() + 1));
  return it->second;
}

void ComponentCast::Grow(Table& table, std::size_t atLeast) {
  // Type 5 on an empty table gives max(6, 64) = 64 entries; type 64 then gives max(65, 192) = 192.
  const std::size_t size = std::max(atLeast, 2 * table.size + MIN_TYPES);
  auto* entries = static_cast<std::ptrdiff_t*>(block_pool::Allocate(size * sizeof(std::ptrdiff_t)));
  std::copy(table.entries, table.entries + table.size, entries);
  // Pooled memory comes uninitialised, and a stray value here would be taken for a pointer offset.
  std::fill(entries + table.size, entries + size, UNKNOWN);
  block_pool::Release(table.entries, table.size * sizeof(std::ptrdiff_t));
  table.entries = entries;
  table.size = size;
}

// Null for an object that is not a component, which leaves its event handlers unwatched.
const Lifetime* LifetimeOf(const void*, const Component* asComponent) {
  return asComponent ? &asComponent->Life() : nullptr;
}

Application& Component::App() const { return _object->App(); }

namespace {
// By type number; types past the end (far more than the game has) just learn per instance.
constexpr std::size_t KNOWN_TYPES = 1024;
uint8_t s_unusedHooksOfType[KNOWN_TYPES] = {};
}  // namespace

uint8_t Component::UnusedHooksOfType(uint32_t typeNumber) {
  return typeNumber < KNOWN_TYPES ? s_unusedHooksOfType[typeNumber] : 0;
}

void Component::NoteHookUnused(uint8_t hook) {
  _hooksUnused |= hook;
  // Type number 0 is a component not attached yet, of no type known.
  if (_typeNumber != 0 && _typeNumber < KNOWN_TYPES) s_unusedHooksOfType[_typeNumber] |= hook;
}

// An override that called this would mark the hook unused for its whole type.
void Component::FrameStep() { NoteHookUnused(HOOK_FRAME); }
void Component::AfterFrameSteps() { NoteHookUnused(HOOK_AFTER_FRAME); }
void Component::PhysicsStep() { NoteHookUnused(HOOK_PHYSICS); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  App().SetComponentEnabled(*this, enabled);
}

void Component::SetFrameStepIdle(bool idle) { App().SetHooksIdle(*this, HOOK_FRAME, idle); }

void Component::Destroy() { App().RequestDestroy(*this); }

RoutineHandle Component::StartRoutine(Routine routine) {
  // Like the engine it stands for, a routine cannot start on an inactive object.
  if (_destroyed || !_object->ActiveInHierarchy()) return {};
  // A disabled component may still start one, since only destruction and the object's activity are
  // checked.
  return App().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (handle) App().Routines().Stop(handle);
}

void Component::StopAllRoutines() { App().Routines().StopAll(*this); }

Container& Installer::GetContainer() const { return Object().GetScene().GetContainer(); }

}  // namespace engine
