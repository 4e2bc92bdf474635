#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"

namespace engine {

class Application;
class Component;

// What a player reads off the interface: the texts, images and sliders drawn now, and what
// changed since the last look. A widget is shown when it is drawn (active and enabled under
// enabled canvases) with some alpha left after its colour and canvas groups (sliders: groups
// only). While shown, a change of text, of colour (red, green, blue as 8-bit values), of fill
// amount (to 0.01) or of a slider's value or maximum (to 0.01) counts as a change; widgets that
// vanish with a scene load are dropped without a word.
class UiReadout {
 public:
  enum class Kind { Text, Image, Slider };
  // Widgets appear while a scene runs (pooled pop-ups on first use): the readout's items, lists
  // and index take pooled memory.
  struct Item {
    Kind kind = Kind::Text;
    PoolString object;  // the widget's object name
    PoolString path;    // names from the root object down, joined by '/'
    bool shown = false;
    PoolString text;     // texts
    float fill = 0;      // images
    float value = 0;     // sliders
    float maxValue = 0;  // sliders
    Color32 color;       // texts and images, alpha 255
    bool operator==(const Item&) const = default;
  };

  explicit UiReadout(Application& app);
  ~UiReadout();
  UiReadout(const UiReadout&) = delete;
  UiReadout& operator=(const UiReadout&) = delete;

  // The widgets whose reading changed since the previous call, in drawing order, then the ones
  // that were shown and are gone. Valid until the next call; the readout keeps the memory.
  std::span<const Item> Changes();
  // Every widget shown now, in drawing order.
  std::vector<Item> Shown() const;

 private:
  struct Entry {
    Handle<Component> widget;
    const Component* key = nullptr;  // the widget's address, its key in _index
    Item last;
    uint64_t generation = 0;
    bool seen = false;
  };
  // Calls out(component, item) for each widget drawn now; the item is reused from call to call.
  template <class F>
  void Read(F&& out) const;
  void AddChange(const Item& item);

  Application& _app;
  Event<int>::ListenerId _sceneListener = 0;
  uint64_t _generation = 0;
  static constexpr size_t ENTRY_ROOM = 512;
  PoolVector<Entry> _entries;
  std::unordered_map<const Component*, size_t, std::hash<const Component*>, std::equal_to<>,
                     PoolAllocator<std::pair<const Component* const, size_t>>>
      _index;
  // Scratch kept from frame to frame so that a steady interface is read without allocating.
  mutable Item _item;
  mutable PoolVector<const std::string*> _names;
  PoolVector<Item> _changes;  // the first _changeCount are this call's
  size_t _changeCount = 0;
};

}  // namespace engine
