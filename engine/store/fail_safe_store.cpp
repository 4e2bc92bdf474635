/*
 * Layers two maps over the inner store: _unsaved holds values still to be written, and _known
 * holds values to answer from when a read fails. Reads ask _unsaved first, then the inner store,
 * and after a StoreError _known, with the fallback last.
 */
#include "engine/store/fail_safe_store.h"

namespace engine {

FailSafeStore::FailSafeStore(std::unique_ptr<IKeyValueStore> inner, FailureHandler onFailure)
    : _inner(std::move(inner)), _onFailure(std::move(onFailure)) {}

void FailSafeStore::Report(const std::string& key, const std::string& reason) const {
  // Reads and writes share this set, and a later success does not remove the key from it.
  if (!_reported.insert(key).second) return;
  if (_onFailure) _onFailure(key, reason);
}

const FailSafeStore::Value* FailSafeStore::Waiting(const std::string& key) const {
  if (auto it = _unsaved.find(key); it != _unsaved.end()) return &it->second;
  return nullptr;
}

bool FailSafeStore::HasKey(const std::string& key) const {
  // A waiting delete answers false even while the inner store still holds the key.
  if (const Value* v = Waiting(key)) return v->kind != Value::Kind::Deleted;
  try {
    return _inner->HasKey(key);
  } catch (const StoreError& e) {
    Report(key, e.what());
    auto it = _known.find(key);
    return it != _known.end() && it->second.kind != Value::Kind::Deleted;
  }
}

int FailSafeStore::GetInt(const std::string& key, int fallback) const {
  // A waiting delete or text value hides whatever the inner store holds, so the caller gets the
  // fallback.
  if (const Value* v = Waiting(key)) return v->kind == Value::Kind::Int ? v->number : fallback;
  try {
    const int value = _inner->GetInt(key, fallback);
    // Remember it, so that a read failing later answers the last good value rather than zero.
    Value& known = _known[key];
    known.kind = Value::Kind::Int;
    known.number = value;
    return value;
  } catch (const StoreError& e) {
    Report(key, e.what());
    auto it = _known.find(key);
    return it != _known.end() && it->second.kind == Value::Kind::Int ? it->second.number : fallback;
  }
}

std::string FailSafeStore::GetString(const std::string& key, const std::string& fallback) const {
  if (const Value* v = Waiting(key)) return v->kind == Value::Kind::Text ? v->text : fallback;
  try {
    return _inner->GetString(key, fallback);
  } catch (const StoreError& e) {
    Report(key, e.what());
    auto it = _known.find(key);
    return it != _known.end() && it->second.kind == Value::Kind::Text ? it->second.text : fallback;
  }
}

bool FailSafeStore::TryWrite(const std::string& key, const Value& value) {
  try {
    switch (value.kind) {
      case Value::Kind::Int: _inner->SetInt(key, value.number); break;
      case Value::Kind::Text: _inner->SetString(key, value.text); break;
      case Value::Kind::Deleted: _inner->DeleteKey(key); break;
    }
  } catch (const StoreError& e) {
    Report(key, e.what());
    return false;
  }
  // Reached only once the inner store has taken the change. Deletes are remembered too, so HasKey
  // can answer false when a later read fails.
  _known[key] = value;
  return true;
}

void FailSafeStore::Write(const std::string& key, Value value) {
  // The empty test comes first, so while one key waits, no other write touches the inner store.
  if (_unsaved.empty() && TryWrite(key, value)) return;
  // Replaces a value already waiting for this key, so Retry writes only the latest one.
  _unsaved[key] = std::move(value);
}

void FailSafeStore::SetInt(const std::string& key, int value) { Write(key, {Value::Kind::Int, value, {}}); }

void FailSafeStore::SetString(const std::string& key, const std::string& value) {
  Write(key, {Value::Kind::Text, 0, value});
}

void FailSafeStore::DeleteKey(const std::string& key) { Write(key, {Value::Kind::Deleted, 0, {}}); }

bool FailSafeStore::Retry() {
  while (!_unsaved.empty()) {
    auto it = _unsaved.begin();
    // An entry is erased only after its write succeeded. With a, b and c waiting and b failing, a
    // is saved while b and c stay for the next Retry.
    if (!TryWrite(it->first, it->second)) return false;
    _unsaved.erase(it);
  }
  return true;
}

std::vector<std::string> FailSafeStore::UnsavedKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : _unsaved) keys.push_back(key);
  return keys;
}

}  // namespace engine
