// Builders registered by name: scenes ("SceneTitle") and prefabs
// ("Prefab/UI/PanelMessage") are code that creates objects, looked up by the
// name the game asks for. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

template <class Builder>
class BuilderRegistry {
 public:
  // A second registration under the same name replaces the first.
  void Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
  const Builder* Find(std::string_view name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
  }
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Every registered name, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
