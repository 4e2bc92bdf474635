#include "engine/ui/ui_readout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_walk.h"

namespace engine {

namespace {

float Hundredths(float v) { return std::round(v * 100.0f) / 100.0f; }

Color32 Opaque(Color c) {
  Color32 c32(c);
  c32.a = 255;
  return c32;
}

// Writes the names from the root down, joined by '/', into path (its memory reused).
void PathOf(const GameObject& o, PoolVector<const std::string*>& names, PoolString& path) {
  names.clear();
  for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) names.push_back(&t->Object().Name());
  path.clear();
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it != names.rbegin()) path += '/';
    path += **it;
  }
}

}  // namespace

UiReadout::UiReadout(Application& app) : _app(app) {
  // Past the pool's largest block the entries' list grows from the heap: room for a busy
  // interface up front.
  _entries.reserve(ENTRY_ROOM);
  _sceneListener = app.OnSceneLoaded.AddListener([this](int) { ++_generation; });
}

UiReadout::~UiReadout() { _app.OnSceneLoaded.RemoveListener(_sceneListener); }

template <class F>
void UiReadout::Read(F&& out) const {
  UiWalk::ForEach(_app, [&](const UiVisit& v) {
    v.object->ForEachComponent<Component>([&](Component& c) {
      // Assigned field by field into the kept item: its strings keep their memory.
      Item& item = _item;
      item.text.clear();
      item.fill = item.value = item.maxValue = 0;
      item.color = {};
      if (auto* text = dynamic_cast<Text*>(&c)) {
        item.kind = Kind::Text;
        item.shown = text->IsActiveAndEnabled() && text->GetColor().a * v.group.alpha > 0;
        if (item.shown) {
          item.text.assign(text->GetText().begin(), text->GetText().end());
          item.color = Opaque(text->GetColor());
        }
      } else if (auto* image = dynamic_cast<Image*>(&c)) {
        item.kind = Kind::Image;
        item.shown = image->IsActiveAndEnabled() && image->GetColor().a * v.group.alpha > 0;
        if (item.shown) {
          item.fill = Hundredths(image->FillAmount());
          item.color = Opaque(image->GetColor());
        }
      } else if (auto* slider = dynamic_cast<Slider*>(&c)) {
        item.kind = Kind::Slider;
        item.shown = slider->IsActiveAndEnabled() && v.group.alpha > 0;
        if (item.shown) {
          item.value = Hundredths(slider->Value());
          item.maxValue = Hundredths(slider->MaxValue());
        }
      } else {
        return;
      }
      item.object.assign(v.object->Name().begin(), v.object->Name().end());
      PathOf(*v.object, _names, item.path);
      out(c, static_cast<const Item&>(item));
    });
  });
}

std::vector<UiReadout::Item> UiReadout::Shown() const {
  std::vector<Item> shown;
  Read([&](Component&, const Item& item) {
    if (item.shown) shown.push_back(item);
  });
  return shown;
}

void UiReadout::AddChange(const Item& item) {
  // Copied into a kept element where there is one, so its strings reuse their memory.
  if (_changeCount < _changes.size()) _changes[_changeCount] = item;
  else _changes.push_back(item);
  ++_changeCount;
}

std::span<const UiReadout::Item> UiReadout::Changes() {
  _changeCount = 0;
  for (Entry& e : _entries) e.seen = false;
  Read([&](Component& c, const Item& item) {
    auto it = _index.find(&c);
    // A new widget at a freed address is a different widget.
    if (it != _index.end() && _entries[it->second].widget.Get() != &c) {
      _entries[it->second].widget.Reset();
      _index.erase(it);
      it = _index.end();
    }
    if (it == _index.end()) {
      it = _index.emplace(&c, _entries.size()).first;
      _entries.push_back({Handle<Component>(&c), &c, Item{}, _generation, false});
    }
    Entry& e = _entries[it->second];
    e.seen = true;
    e.generation = _generation;
    if (item == e.last) return;
    if (item.shown || e.last.shown) AddChange(item);
    e.last = item;
  });
  // Widgets not drawn any more (deactivated parents, hidden canvases, destroyed objects).
  bool anyGone = false;
  for (Entry& e : _entries) {
    const bool alive = static_cast<bool>(e.widget);
    if (!e.seen && e.last.shown && (alive || e.generation == _generation)) {
      e.last.shown = false;
      e.last.text.clear();
      e.last.fill = e.last.value = e.last.maxValue = 0;
      e.last.color = {};
      AddChange(e.last);
    }
    anyGone = anyGone || !alive;
  }
  if (anyGone) {
    // Kept in order; the index follows the entries that moved.
    size_t kept = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
      Entry& e = _entries[i];
      auto it = _index.find(e.key);
      if (!e.widget) {
        // A destroyed widget's key may have been taken over by a new one at the same address.
        if (it != _index.end() && it->second == i) _index.erase(it);
        continue;
      }
      if (kept != i) _entries[kept] = std::move(e);
      if (it != _index.end()) it->second = kept;
      ++kept;
    }
    _entries.resize(kept);
  }
  return {_changes.data(), _changeCount};
}

}  // namespace engine
