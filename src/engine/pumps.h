// Main-thread dispatchers run once per frame before Start and Update: a network
// client registers a pump that delivers its finished requests' completions, so
// that every completion runs on the main thread at a known point of the frame.
// Registration and running: main thread only (a client's own threads only queue
// work for its pump).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PumpRegistry {
  struct Entry {
    std::uint64_t id;
    std::string name;
    std::function<void()> pump;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
    std::uint64_t nextId = 1;
  };

 public:
  // Removes its pump when destroyed (safe after the registry is gone).
  class Registration {
   public:
    Registration() = default;
    Registration(Registration&& other) noexcept { *this = std::move(other); }
    Registration& operator=(Registration&& other) noexcept;
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() { Remove(); }
    void Remove();
    bool Active() const;

   private:
    friend class PumpRegistry;
    Registration(std::weak_ptr<State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    std::weak_ptr<State> state_;
    std::uint64_t id_ = 0;
  };

  PumpRegistry() : state_(std::make_shared<State>()) {}

  // `name` appears in the error line when the pump throws.
  [[nodiscard]] Registration Add(std::string name, std::function<void()> pump);
  // Runs each pump once, in registration order; pumps added meanwhile run next frame.
  void RunAll();
  std::size_t Count() const { return state_->entries.size(); }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
