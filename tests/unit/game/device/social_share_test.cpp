/*
 * Checks that sharing a doodle copies the image and a text file into the shared folder and then
 * asks DesktopOpener to open that folder. Most tests keep launching off and read the recorded
 * request; the last one runs a small script as the opener to see the argument it really gets. Each
 * test has a temporary data folder, and the opener's static settings are put back afterwards.
 */
#include "game/device/social_share.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/file_util.h"
#include "game/device/app_info.h"
#include "game/device/desktop_opener.h"
#include "game/frame/game.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

using testing::ScopedDataDir;
using testing::TempDir;

class SocialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopOpener::SetLaunching(false);
    DesktopOpener::ClearHistory();
  }
  void TearDown() override {
    DesktopOpener::SetLaunching(false);
    DesktopOpener::folderProgram = "xdg-open";
    DesktopOpener::ClearHistory();
  }
  TempDir dir;
  // Must stay below dir, because its initialiser uses the path of the folder that dir creates.
  ScopedDataDir data{dir.Path()};
};

TEST_F(SocialTest, ShareTextIsExact) {
  // Pins the text byte for byte, so an editor or compiler that changes the encoding of the
  // constant is noticed.
  EXPECT_EQ(std::string(kShareText),
            "\xE3\x81\x93\xE3\x82\x8C\xE3\x81\xAA\xE3\x82\x93\xE3\x81\xA0\xEF\xBC\x9F\n|\xD1\x91_\xD1\x91)"
            "\xEF\xBC\x9F\n#\xE3\x83\x9F\xE3\x83\xAB\xE3\x83\x9C\xE3\x82\xAA\xE3\x83\xB3\xE3\x83\xA9\xE3\x82\xA4"
            "\xE3\x83\xB3");
}

TEST_F(SocialTest, ImageAndTextGoToTheSharedFolderWhichIsOpened) {
  std::string image = dir.File("QBDoodle7.jpg");
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before Social reads them.
  std::ofstream(image, std::ios::binary) << "\xFF\xD8jpeg bytes\xFF\xD9";
  Game::Social(image);
  EXPECT_EQ(base::ReadFile(SharedFolder() + "/QBDoodle7.jpg"), base::ReadFile(image));
  // The text file takes the image's name with another extension, and holds the share text and the
  // website address, each followed by a line break.
  EXPECT_EQ(base::ReadFile(SharedFolder() + "/QBDoodle7.txt"),
            std::string(kShareText) + "\n" + AppInfo::Settings().WebSiteURL + "\n");
  ASSERT_EQ(DesktopOpener::History().size(), 1u);
  EXPECT_EQ(DesktopOpener::History()[0].kind, DesktopOpener::Request::Kind::Folder);
  EXPECT_EQ(DesktopOpener::History()[0].target, SharedFolder());
}

TEST_F(SocialTest, MissingFileDoesNothing) {
  // A missing file, an empty path and a path that is a folder must all be turned away before the
  // shared folder is created or anything is opened.
  for (std::string path : {dir.File("QBDoodle9.jpg"), std::string(), dir.Path()}) {
    Game::Social(path);
    EXPECT_TRUE(DesktopOpener::History().empty()) << path;
  }
  EXPECT_FALSE(std::filesystem::exists(SharedFolder()));
}

// The opener program gets the folder as one argument, never read by a shell:
// a data folder named like a command stays a name.
TEST_F(SocialTest, OpenerReceivesThePathAsOneArgument) {
  TempDir odd;
  const std::string weird = odd.File("a b;touch pwned $(id)");
  std::filesystem::create_directories(weird);
  ScopedDataDir weirdData(weird);
  const std::string script = odd.File("opener.sh");
  const std::string seen = odd.File("seen");
  // The script writes the number of its arguments and the first one to a temporary name and then
  // renames it, so the loop below cannot read a half-written file.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << seen << ".tmp' && mv '" << seen
                        << ".tmp' '" << seen << "'\n";
  // Without the execute permission the script could not be started as a program.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  DesktopOpener::folderProgram = script;
  DesktopOpener::SetLaunching(true);
  std::string image = odd.File("QBDoodle1.jpg");
  std::ofstream(image) << "x";
  Game::Social(image);
  std::optional<std::string> got;
  // The opener runs as a separate process, so the result is polled for up to 500 * 10 ms = 5 s,
  // and the loop ends as soon as the file can be read.
  for (int i = 0; i < 500 && !(got = base::ReadFile(seen)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(got) << "the opener did not run";
  // The leading 1 shows that the spaces did not split the path. Had a shell read the name, the
  // part after the semicolon would have run and left a file called pwned.
  EXPECT_EQ(*got, "1|" + weird + "/shared");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(odd.File("pwned")));
}

}  // namespace
}  // namespace quibbo
