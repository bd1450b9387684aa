// `quibbo --start online|draw|quiz|inspect [--name NAME]`: enters a mode
// straight from launch, as the title's buttons do, once the backend account is
// ready and the title has connected to the room service: an online match, a
// free drawing or a free quiz (both offline rooms), or the inspection. With a name, the name is saved
// first (the artist record's nick name, then the saved "name"). For tests and
// bots. The object survives the first scene load and removes itself when the
// mode has started. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/world.h"

namespace quibbo {

class LaunchStart : public engine::Behaviour {
 public:
  enum class Entry { Online, Draw, Quiz, Inspect };

  // The entry named on the command line ("online", "draw", "quiz", "inspect"), or none.
  static std::optional<Entry> Parse(const std::string& name);
  static LaunchStart& Create(engine::World& world, Entry entry, std::string name);

  LaunchStart(Entry entry, std::string name) : entry_(entry), name_(std::move(name)) {}

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool ServicesReady() const;
  void SaveNameThenEnter();
  void Enter();

  Entry entry_;
  std::string name_;
  bool started_ = false;
};

}  // namespace quibbo
