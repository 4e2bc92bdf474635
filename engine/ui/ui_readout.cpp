#include "engine/ui/ui_readout.h"

#include <cmath>
#include <functional>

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

std::string PathOf(const GameObject& o) {
  std::string path = o.Name();
  for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent()) path = t->Object().Name() + "/" + path;
  return path;
}

}  // namespace

UiReadout::UiReadout(Application& app) : _app(app) {
  _sceneListener = app.OnSceneLoaded.AddListener([this](int) { ++_generation; });
}

UiReadout::~UiReadout() { _app.OnSceneLoaded.RemoveListener(_sceneListener); }

void UiReadout::Read(const std::function<void(Component&, Item&&)>& out) const {
  std::vector<Component*> widgets;
  UiWalk::ForEach(_app, [&](const UiVisit& v) {
    widgets.clear();
    v.object->GetComponents<Component>(widgets);
    for (Component* c : widgets) {
      Item item;
      item.object = v.object->Name();
      if (auto* text = dynamic_cast<Text*>(c)) {
        item.kind = Kind::Text;
        item.shown = text->IsActiveAndEnabled() && text->GetColor().a * v.group.alpha > 0;
        if (item.shown) {
          item.text = text->GetText();
          item.color = Opaque(text->GetColor());
        }
      } else if (auto* image = dynamic_cast<Image*>(c)) {
        item.kind = Kind::Image;
        item.shown = image->IsActiveAndEnabled() && image->GetColor().a * v.group.alpha > 0;
        if (item.shown) {
          item.fill = Hundredths(image->FillAmount());
          item.color = Opaque(image->GetColor());
        }
      } else if (auto* slider = dynamic_cast<Slider*>(c)) {
        item.kind = Kind::Slider;
        item.shown = slider->IsActiveAndEnabled() && v.group.alpha > 0;
        if (item.shown) {
          item.value = Hundredths(slider->Value());
          item.maxValue = Hundredths(slider->MaxValue());
        }
      } else {
        continue;
      }
      item.path = PathOf(*v.object);
      out(*c, std::move(item));
    }
  });
}

std::vector<UiReadout::Item> UiReadout::Shown() const {
  std::vector<Item> shown;
  Read([&](Component&, Item&& item) {
    if (item.shown) shown.push_back(std::move(item));
  });
  return shown;
}

std::vector<UiReadout::Item> UiReadout::Changes() {
  std::vector<Item> changes;
  for (Entry& e : _entries) e.seen = false;
  Read([&](Component& c, Item&& item) {
    auto it = _index.find(&c);
    // A new widget at a freed address is a different widget.
    if (it != _index.end() && _entries[it->second].widget.Get() != &c) {
      _entries[it->second].widget.Reset();
      _index.erase(it);
      it = _index.end();
    }
    if (it == _index.end()) {
      it = _index.emplace(&c, _entries.size()).first;
      _entries.push_back({Handle<Component>(&c), Item{}, _generation, false});
    }
    Entry& e = _entries[it->second];
    e.seen = true;
    e.generation = _generation;
    const bool wasShown = e.last.shown;
    if ((item.shown || wasShown) && !(item == e.last)) changes.push_back(item);
    e.last = std::move(item);
  });
  // Widgets not drawn any more (deactivated parents, hidden canvases, destroyed objects).
  std::vector<Entry> kept;
  _index.clear();
  for (Entry& e : _entries) {
    const bool alive = static_cast<bool>(e.widget);
    if (!e.seen && e.last.shown && (alive || e.generation == _generation)) {
      Item gone = e.last;
      gone.shown = false;
      gone.text.clear();
      gone.fill = gone.value = gone.maxValue = 0;
      gone.color = {};
      changes.push_back(gone);
      e.last = gone;
    }
    if (!alive) continue;
    _index.emplace(e.widget.Get(), kept.size());
    kept.push_back(std::move(e));
  }
  _entries = std::move(kept);
  return changes;
}

}  // namespace engine
