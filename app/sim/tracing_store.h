/*
 * Wraps a key-value store so that writes and deletes leave a trace line, while reads are forwarded
 * and leave none. Each change goes to the inner store first and is traced after it returns, so a
 * change that throws is not recorded as made.
 */
#pragma once
#include <memory>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/store/key_value_store.h"

namespace sim {

// Passes everything to the real store and writes each stored value to the trace.
class TracingStore : public engine::IKeyValueStore {
 public:
  // Takes ownership of the inner store, which must not be null because the methods use it without
  // a test.
  TracingStore(std::unique_ptr<engine::IKeyValueStore> inner, Trace& trace) : _inner(std::move(inner)), _trace(trace) {}

  bool HasKey(const std::string& key) const override { return _inner->HasKey(key); }
  int GetInt(const std::string& key, int fallback = 0) const override { return _inner->GetInt(key, fallback); }
  std::string GetString(const std::string& key, const std::string& fallback = "") const override {
    return _inner->GetString(key, fallback);
  }
  void SetInt(const std::string& key, int value) override {
    _inner->SetInt(key, value);
    _trace.Write(TraceEvent::STORE, {{"key", key}, {"value", value}});
  }
  void SetString(const std::string& key, const std::string& value) override {
    _inner->SetString(key, value);
    _trace.Write(TraceEvent::STORE, {{"key", key}, {"value", value}});
  }
  void DeleteKey(const std::string& key) override {
    _inner->DeleteKey(key);
    _trace.Write(TraceEvent::STORE_DELETE, {{"key", key}});
  }

 private:
  std::unique_ptr<engine::IKeyValueStore> _inner;
  // Not owned: the trace must outlive this store.
  Trace& _trace;
};

}  // namespace sim
