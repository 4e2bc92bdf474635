/*
 * Keeps typed values in a memory cache backed by localStorage. A read fills the cache on first
 * use, absent keys included; a write or delete changes the cache first and then the storage, if it
 * is usable. Since the cache answers from then on, a change made by another tab to a key already
 * read goes unnoticed.
 */
#include "app/web/web_store.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>

namespace web {

namespace {

// clang-format off
EM_JS(int, StorageUsable, (), {
  try {
    // A trial write, because a browser can expose localStorage and still throw when it is used.
    const probe = "kelvane/.probe";
    localStorage.setItem(probe, "1");
    localStorage.removeItem(probe);
    return 1;
  } catch (e) {
    return 0;
  }
});

// A malloc'd copy of the stored text, or null when the key is absent.
EM_JS(char*, StorageGet, (const char* key), {
  const value = localStorage.getItem("kelvane/" + UTF8ToString(key));
  if (value === null) return 0;
  const size = lengthBytesUTF8(value) + 1;
  const out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});

EM_JS(int, StorageSet, (const char* key, const char* value), {
  try {
    localStorage.setItem("kelvane/" + UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    console.error("kelvane: cannot write '" + UTF8ToString(key) + "' to localStorage: " + e);
    return 0;
  }
});

// A failed removal is ignored; the empty cache entry left by DeleteKey still hides the key until
// the page is reloaded.
EM_JS(void, StorageRemove, (const char* key), {
  try { localStorage.removeItem("kelvane/" + UTF8ToString(key)); } catch (e) {}
});
// clang-format on

constexpr char INT_TAG = 'i';
constexpr char STRING_TAG = 's';

}  // namespace

LocalStorageStore::LocalStorageStore() : _persistent(StorageUsable() != 0) {}

// The reference stays valid as other keys are added, since map nodes do not move, but a later
// Write or DeleteKey of the same key changes what it refers to.
const std::optional<LocalStorageStore::Value>& LocalStorageStore::Read(const std::string& key) const {
  auto it = _cache.find(key);
  if (it != _cache.end()) return it->second;
  std::optional<Value> value;
  if (_persistent) {
    if (char* raw = StorageGet(key.c_str())) {
      const std::string text(raw);
      std::free(raw);
      int number = 0;
      const char* end = text.data() + text.size();
      // "i:12" gives the number 12 and "s:" an empty string that counts as present. "i:12x" leaves
      // text unparsed and "i:99999999999" does not fit an int, so both read as absent.
      if (text.size() >= 2 && text[1] == ':') {
        if (text[0] == STRING_TAG) {
          value = text.substr(2);
        } else if (text[0] == INT_TAG) {
          auto [ptr, ec] = std::from_chars(text.data() + 2, end, number);
          if (ec == std::errc() && ptr == end) value = number;
        }
      }
      // Anything else was not written by us: the key reads as absent.
    }
  }
  // An absent key is cached as well, so asking again does not go back to the browser.
  return _cache.emplace(key, std::move(value)).first->second;
}

void LocalStorageStore::Write(const std::string& key, const Value& value) {
  // Comes before the check for storage, as the cache is the only place the value lives without it.
  _cache[key] = value;
  if (!_persistent) return;
  const std::string text = std::holds_alternative<int>(value)
                               ? std::string{INT_TAG, ':'} + std::to_string(std::get<int>(value))
                               : std::string{STRING_TAG, ':'} + std::get<std::string>(value);
  // A full or revoked storage loses this write only; the game goes on with the value in memory.
  StorageSet(key.c_str(), text.c_str());
}

bool LocalStorageStore::HasKey(const std::string& key) const { return Read(key).has_value(); }

int LocalStorageStore::GetInt(const std::string& key, int fallback) const {
  const auto& value = Read(key);
  // Null for a stored string, even one like "5": HasKey is then true while GetInt returns the
  // fallback.
  const int* v = value ? std::get_if<int>(&*value) : nullptr;
  return v ? *v : fallback;
}

std::string LocalStorageStore::GetString(const std::string& key, const std::string& fallback) const {
  const auto& value = Read(key);
  const std::string* v = value ? std::get_if<std::string>(&*value) : nullptr;
  return v ? *v : fallback;
}

void LocalStorageStore::SetInt(const std::string& key, int value) { Write(key, value); }

void LocalStorageStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

void LocalStorageStore::DeleteKey(const std::string& key) {
  // An empty entry instead of an erased one, which would send the next Read back to localStorage.
  _cache[key] = std::nullopt;
  if (_persistent) StorageRemove(key.c_str());
}

}  // namespace web
