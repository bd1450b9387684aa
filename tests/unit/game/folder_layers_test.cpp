// The game's folders include each other in one direction, the one drawn in
// docs/architecture.md: the test reads that picture, so the picture and the
// code cannot drift apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quibbo {
namespace {

namespace fs = std::filesystem;

// The build has to define the macro as a string with the root of the source tree; docs and src are
// both looked up under it.
const fs::path kSource = QUIBBO_SOURCE_DIR;

// Folder name -> line of the picture, counted from the bottom (0 is lowest).
std::map<std::string, int> ReadPicture() {
  // If the file does not open, each loop below ends at once and the map stays empty, which the
  // size check in the test reports.
  std::ifstream in(kSource / "docs/architecture.md");
  std::string line;
  // Heading and fence are compared as whole lines, so a reworded heading or a language tag after
  // the fence means no picture is found.
  while (std::getline(in, line) && line != "## Which game folder may include which") {
  }
  while (std::getline(in, line) && line != "```") {
  }
  std::vector<std::vector<std::string>> lines;  // top first
  while (std::getline(in, line) && line != "```") {
    // Two spaces end the list of names and the rest of the line is ignored; without them the whole
    // line is names.
    std::string folders = line.substr(0, line.find("  "));
    std::vector<std::string>& names = lines.emplace_back();
    std::stringstream split(folders);
    for (std::string name; std::getline(split, name, ',');) {
      name.erase(0, name.find_first_not_of(' '));
      names.push_back(name);
    }
  }
  std::map<std::string, int> rank;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The top line is read first but ranks highest: of three lines they get 2, 1, 0. Folders on
    // one line share a rank.
    for (const std::string& name : lines[i]) rank[name] = static_cast<int>(lines.size() - 1 - i);
  }
  return rank;
}

TEST(FolderLayers, GameFoldersIncludeOnlyFoldersBelowThem) {
  const std::map<std::string, int> rank = ReadPicture();
  ASSERT_GE(rank.size(), 10u) << "the picture in docs/architecture.md was not found";
  const std::regex include(R"re(#include\s+"game/([a-z_]+)/)re");
  const fs::path game = kSource / "src/game";
  for (const auto& folder : fs::directory_iterator(game)) {
    if (!folder.is_directory()) continue;
    const std::string from = folder.path().filename().string();
    ASSERT_TRUE(rank.count(from)) << "src/game/" << from << " has no place in docs/architecture.md";
    for (const auto& file : fs::recursive_directory_iterator(folder.path())) {
      std::ifstream in(file.path());
      std::stringstream text;
      text << in.rdbuf();
      // A named string, because the regex iterators point into it while the loop runs.
      const std::string body = text.str();
      for (std::sregex_iterator it(body.begin(), body.end(), include), end; it != end; ++it) {
        const std::string to = (*it)[1];
        if (to == from) continue;
        // Strictly below, so folders on the same line may not include each other. count() comes
        // first because at() throws for an unknown folder.
        EXPECT_TRUE(rank.count(to) && rank.at(to) < rank.at(from))
            << fs::relative(file.path(), kSource).string() << " includes game/" << to << "/, which is not below "
            << from << "/";
      }
    }
  }
}

}  // namespace
}  // namespace quibbo
