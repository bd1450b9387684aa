// quibbo-tool moderator grant: gives a backend user the moderator role in the
// server's storage, also while a server runs on it (roles are read per request).
//   moderator grant --data-dir DIR [--db sqlite:PATH|postgresql://...] USERNAME
#include <iostream>
#include <memory>
#include <string>

#include "server/backend/backend_service.h"
#include "server/backend/storage.h"
#include "tools/tool/tool_command.h"

namespace quibbo {
namespace {

struct GrantArgs {
  std::string dataDir = ".";
  std::string db;
  std::string username;
};

void RunGrant(const GrantArgs& args) {
  auto storage = server::backend::OpenStorage(args.db, args.dataDir, 1);
  if (!storage) throw CommandFailure("cannot open the storage: " + storage.Error().message);
  auto granted = server::backend::GrantModerator(**storage, args.username);
  if (!granted)
    throw CommandFailure("cannot grant the moderator role to " + args.username + ": " + granted.Error().message);
  std::cout << args.username << " is a moderator now\n";
}

}  // namespace

void AddModeratorCommand(CLI::App& command) {
  command.require_subcommand(1);
  auto args = std::make_shared<GrantArgs>();
  auto* grant = command.add_subcommand("grant", "Give USERNAME the moderator role");
  grant->add_option("--data-dir", args->dataDir, "the server's data folder")->capture_default_str();
  grant->add_option("--db", args->db, "the server's --db setting (default: SQLite in the data folder)");
  grant->add_option("username", args->username, "the backend user name")->required();
  grant->callback([args] { RunGrant(*args); });
}

}  // namespace quibbo
