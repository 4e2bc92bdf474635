#pragma once
#include <memory>

namespace engine {

// Liveness token owned by a destroyable thing; handles watch it and read null once it is gone.
class Lifetime {
 public:
  Lifetime() : _token(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  std::weak_ptr<char> Watch() const { return _token; }

 private:
  std::shared_ptr<char> _token;
};

}  // namespace engine
