// quibbo-tool save [--data-dir DIR] get|set|add|show: the real save store and its file.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/device.h"
#include "game/backend/nc_user.h"
#include "game/storage/kv_save_data.h"
#include "tools/tool/tool_args.h"
#include "tools/tool/tool_command.h"

namespace quibbo {

namespace {

struct SaveArgs {
  std::string dataDir;
  std::string key;
  std::string value;
};

// Points the engine's data folder at --data-dir before the store is first used.
void UseDataDir(const SaveArgs& args) {
  if (args.dataDir.empty()) return;
  engine::Device().dataDir = args.dataDir;
  engine::ResetDataDir();
}

void SaveOrFail() {
  if (!KvSaveData::Save()) throw CommandFailure("the save file could not be written");
}

void RunGet(const SaveArgs& args) {
  UseDataDir(args);
  auto value = KvSaveData::GetString(args.key, std::nullopt);
  if (!value) throw CommandFailure("no value for \"" + args.key + "\"");
  std::cout << *value << '\n';
}

void RunSet(const SaveArgs& args) {
  UseDataDir(args);
  KvSaveData::SetString(args.key, args.value);
  SaveOrFail();
}

void RunAdd(const SaveArgs& args) {
  std::int32_t amount = ParseInt32(args.value, "N");
  UseDataDir(args);
  KvSaveData::AddInt(amount, args.key);
  SaveOrFail();
  std::cout << KvSaveData::GetInt(args.key, 0) << '\n';
}

// The store's JSON with the account password masked: `show` is for looking at
// a device's state, and its output ends up in bug reports.
void RunShow(const SaveArgs& args) {
  UseDataDir(args);
  auto json = nlohmann::json::parse(KvSaveData::GetJson());
  auto& keys = json["keys"];
  auto& values = json["values"];
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
    if (keys[i] == NCUser::kSaveKeyPassword) values[i] = "(hidden)";
  }
  std::cout << json.dump() << '\n';
}

// Runs a save action; the store's key contract becomes a usage error.
template <void (*Action)(const SaveArgs&)>
void Guarded(const SaveArgs& args) {
  try {
    Action(args);
  } catch (const InvalidKeyError& e) {
    throw UsageError(std::string("KEY: ") + e.what());
  }
}

}  // namespace

void AddSaveCommand(CLI::App& command) {
  auto args = std::make_shared<SaveArgs>();
  auto* cmd = &command;
  cmd->add_option("--data-dir", args->dataDir, "the game's data folder (default: the player's own)");
  cmd->require_subcommand(1);

  auto* get = cmd->add_subcommand("get", "Print the value of KEY (exit 1 when absent)");
  get->add_option("KEY", args->key)->required();
  get->callback([args] { Guarded<RunGet>(*args); });

  auto* set = cmd->add_subcommand("set", "Store the text VALUE under KEY and save");
  set->add_option("KEY", args->key)->required();
  set->add_option("VALUE", args->value)->required();
  set->callback([args] { Guarded<RunSet>(*args); });

  auto* add = cmd->add_subcommand("add", "Add the integer N to KEY, save, and print the new value");
  add->add_option("KEY", args->key)->required();
  add->add_option("N", args->value)->required();
  add->callback([args] { Guarded<RunAdd>(*args); });

  auto* show = cmd->add_subcommand("show", "Print the store's plaintext JSON");
  show->callback([args] { Guarded<RunShow>(*args); });
}

}  // namespace quibbo
