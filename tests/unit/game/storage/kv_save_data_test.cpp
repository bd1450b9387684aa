/*
 * Drives the key-value save store through a temporary data folder and checks what it keeps in
 * memory, in the encrypted save file and in the log. The file's key derives from an install id
 * held in the preferences and, as a second copy, in "install-id", so many tests damage one of
 * these and watch what the next read does. The store, the preferences and the cipher key are
 * shared static state, and the fixture resets the store around each test. A test plays a new
 * process by calling Restart, after which the first use of the store loads from disk. What is set
 * lives in memory until Save.
 */
#include "game/storage/kv_save_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "engine/device.h"
#include "engine/prefs.h"
#include "game/storage/base64.h"
#include "game/storage/crypt.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

using quibbo::testing::LogCapture;
using quibbo::testing::ScopedDataDir;
using quibbo::testing::TempDir;

// The first sixteen characters spell their own positions, so a slice shows where it was cut:
// places 4 to 14 read "456789abcde".
constexpr const char* kKnownId = "0123456789abcdef0123456789abcdef";

// A fresh data folder and a store that starts over in it.
class KvSaveDataTest : public ::testing::Test {
 protected:
  // The reset runs in the body, after both members are built, so the store starts over with the
  // temporary folder already in place.
  KvSaveDataTest() : dataDir_(dir_.Path()) { KvSaveData::ResetForTesting(); }
  ~KvSaveDataTest() override { KvSaveData::ResetForTesting(); }

  // The next use of the store reads the folder afresh, as a new process would.
  static void Restart() {
    // Both halves must go: the store holds the values and the preferences hold the id that the
    // file key is made from. With either left in memory, a later read could pass without touching
    // the disk.
    KvSaveData::ResetForTesting();
    engine::ResetPlayerPrefs();
  }
  // The loader looks for exactly this name; the same path with ".tmp" added is where Save writes
  // first, which the interrupted and failed save tests rely on.
  std::string FilePath() const { return dir_.File("Quibbo.Quibbo.data.json"); }
  // Saves the preferences at once so that the id survives Restart. A failed ASSERT here ends only
  // this helper, not the calling test, and needs the function to return void.
  static void UseInstallId(const std::string& id) {
    engine::PlayerPrefs().SetString("id", id);
    ASSERT_TRUE(engine::PlayerPrefs().Save());
  }
  // Writes a save file holding `json` as the plaintext, with the current key.
  void WriteFileWithJson(const std::string& json) const {
    // Same layout as a real save: byte-order mark, one line of Base64, newline. Encrypt uses
    // whatever key is set at the moment, so InitGuidKey has to run first.
    ASSERT_TRUE(base::WriteFileAtomic(FilePath(), "\xEF\xBB\xBF" + *Crypt::Encrypt(json) + "\n").Ok());
  }
  // Returns bare names in no particular order; callers check that there is exactly one before they
  // open the first.
  std::vector<std::string> BrokenFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      std::string name = entry.path().filename().string();
      if (name.starts_with("Quibbo.Quibbo.data.json.broken-")) names.push_back(name);
    }
    return names;
  }

  // Declaration order matters: dataDir_ is built from dir_'s path, and being destroyed first it
  // lets go of the folder while that still exists.
  TempDir dir_;
  ScopedDataDir dataDir_;
};

// The reads at the top are enough to create the id, with no call to InitGuidKey, while the save
// file has to wait for Save.
TEST_F(KvSaveDataTest, FirstRunCreatesIdAndFileThenReadsBack) {
  EXPECT_EQ(KvSaveData::GetInt("turns", 0), 0);
  EXPECT_EQ(KvSaveData::GetString("name", std::nullopt), std::nullopt);
  EXPECT_EQ(KvSaveData::GetString("ncid", ""), "");
  EXPECT_EQ(KvSaveData::GetString("WhatsNew", "-"), "-");
  std::string id = engine::PlayerPrefs().GetString("id");
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
  EXPECT_FALSE(std::filesystem::exists(FilePath())) << "nothing is written before Save";

  KvSaveData::SetString("name", "たろう「太郎」🐱");
  // The amount comes before the key. An absent key counts as 0, so 2 and then 1 make 3.
  KvSaveData::AddInt(2, "turns");
  KvSaveData::AddInt(1, "turns");
  EXPECT_EQ(KvSaveData::GetInt("turns", 0), 3);
  ASSERT_TRUE(KvSaveData::Save());
  std::string bytes = *base::ReadFile(FilePath());
  EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
  EXPECT_TRUE(bytes.ends_with("=\n") || bytes.ends_with("\n"));
  // The first newline found is also the last byte, so the Base64 text is not wrapped.
  EXPECT_EQ(bytes.find('\n'), bytes.size() - 1) << "one line";

  Restart();
  EXPECT_EQ(KvSaveData::GetString("name", ""), "たろう「太郎」🐱");
  EXPECT_EQ(KvSaveData::GetInt("turns", 0), 3);
  // "ncid" and "WhatsNew" were read with defaults above and do not appear: a read adds no key.
  EXPECT_EQ(KvSaveData::Keys(), (std::vector<std::string>{"name", "turns"}));
  EXPECT_EQ(engine::PlayerPrefs().GetString("id"), id) << "the id is made once";
}

TEST_F(KvSaveDataTest, FileKeyComesFromTheInstallId) {
  UseInstallId(kKnownId);
  KvSaveData::InitGuidKey();
  EXPECT_EQ(Crypt::AesKey(),
            "456789abcde"
            "Qb5Fn");  // id characters 4..14, then the suffix
  KvSaveData::SetInt("SaveID", 7);
  ASSERT_TRUE(KvSaveData::Save());
  // Another install (its own id, no copy of this one's) reads nothing from this
  // file: it is moved aside instead.
  Restart();
  // The second copy has to go as well, or the store would take the new id for damage and restore
  // the old one from it, and the file would decode after all.
  std::filesystem::remove(dir_.File("install-id"));
  UseInstallId("ffffffffffffffffffffffffffffffff");
  // This first use after the restart loads the file, fails to decode it with the other key and
  // moves it aside.
  EXPECT_FALSE(KvSaveData::ContainsKey("SaveID"));
  EXPECT_EQ(BrokenFiles().size(), 1u);
}

TEST_F(KvSaveDataTest, InstallIdAndKeyNeverReachTheLog) {
  // Capturing starts before the id is first used, so the setup, the save and both restarts are
  // covered.
  LogCapture log;
  UseInstallId(kKnownId);
  KvSaveData::SetString("name", "x");
  ASSERT_TRUE(KvSaveData::Save());
  Restart();
  // Overwrites the save so that the next read goes through the error path, where a careless
  // message could print the key or the id.
  std::ofstream(FilePath()) << "garbage";
  EXPECT_FALSE(KvSaveData::ContainsKey("name"));
  Restart();
  engine::PlayerPrefs().SetString("id", "short");
  KvSaveData::InitGuidKey();
  std::string fresh = engine::PlayerPrefs().GetString("id");
  // Looks for the whole id and also for the eleven characters the key takes from it, for the known
  // id and for whichever id is in place after the short one.
  for (const std::string& secret :
       {std::string(kKnownId), std::string("456789abcde"), fresh, fresh.substr(4, 11)}) {
    EXPECT_FALSE(log.Mentions(secret)) << "log mentions " << secret;
  }
  // Proves that a message about the id was captured, so the checks above did not pass merely
  // because nothing was logged.
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "install id"));
}

// The key takes characters up to place 14, so an id needs at least 15; this one has 10.
// InitGuidKey makes a full one and saves it by itself, as no Save is called here.
TEST_F(KvSaveDataTest, DamagedInstallIdIsReplaced) {
  UseInstallId("0123456789");  // too short for the key's characters
  KvSaveData::InitGuidKey();
  std::string id = engine::PlayerPrefs().GetString("id");
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(Crypt::AesKey().size(), 16u);
  Restart();
  EXPECT_EQ(engine::PlayerPrefs().GetString("id"), id) << "the new id was saved";
}

// A damaged prefs.json must not lose the install id, and with it the save
// file's key and the player's account: the second copy restores it.
TEST_F(KvSaveDataTest, ADamagedPreferencesFileKeepsTheAccount) {
  struct Case {
    const char* name;
    std::string prefs;  // what prefs.json holds afterwards
  };
  // Each text leaves the preferences without this install's id in a different way: unreadable,
  // empty, wrong length, wrong type, wrong letter case, well formed but foreign, or missing. The
  // foreign one shows that the second copy wins even over a valid-looking id.
  const std::vector<Case> cases = {
      {"garbage", "\x01\xFFnot json"},
      {"zero bytes", ""},
      {"a short id", R"({"id":"0123"})"},
      {"a number", R"({"id":12345678901234567890})"},
      {"an id of upper-case digits", R"({"id":"0123456789ABCDEF0123456789ABCDEF"})"},
      {"another install's id", R"({"id":"ffffffffffffffffffffffffffffffff"})"},
      {"no id", R"({"other":"x"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the folder, second copy included, so that every case makes its own id and none is
    // helped by the files of the case before.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) std::filesystem::remove_all(entry);
    Restart();
    KvSaveData::SetString("ncid", "account-1");
    ASSERT_TRUE(KvSaveData::Save());
    std::string id = engine::PlayerPrefs().GetString("id");
    Restart();
    // Written after the restart, so that the damaged text is what the next read finds on disk.
    ASSERT_TRUE(base::WriteFileAtomic(dir_.File("prefs.json"), c.prefs).Ok());

    LogCapture log;
    // One read has to do it all: notice the bad preferences, fetch the id from the second copy,
    // rebuild the key and decode the file.
    EXPECT_EQ(KvSaveData::GetString("ncid", ""), "account-1");
    EXPECT_TRUE(BrokenFiles().empty());
    EXPECT_EQ(engine::PlayerPrefs().GetString("id"), id) << "the preferences are repaired";
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "restored from its second copy"));
    EXPECT_FALSE(log.Mentions(id));
    Restart();
    // The second restart shows that the repair reached the disk and was not just made in memory.
    EXPECT_EQ(KvSaveData::GetString("ncid", ""), "account-1") << "and stay so";
  }
}

// Only when neither copy is readable is a new id made; the old save is kept
// aside, byte for byte, never overwritten.
TEST_F(KvSaveDataTest, WithBothCopiesLostTheOldSaveIsKeptAside) {
  KvSaveData::SetString("ncid", "account-1");
  ASSERT_TRUE(KvSaveData::Save());
  std::string old = *base::ReadFile(FilePath());
  Restart();
  ASSERT_TRUE(base::WriteFileAtomic(dir_.File("prefs.json"), "garbage").Ok());
  ASSERT_TRUE(base::WriteFileAtomic(dir_.File("install-id"), "garbage").Ok());
  LogCapture log;
  // The new id gives another key, so the old file cannot be decoded: the value reads as absent and
  // the file is moved aside, where a person with the old id could still use it.
  EXPECT_EQ(KvSaveData::GetString("ncid", ""), "");
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "no second copy"));
  ASSERT_EQ(BrokenFiles().size(), 1u);
  EXPECT_EQ(*base::ReadFile(dir_.File(BrokenFiles()[0])), old);
  EXPECT_EQ(*base::ReadFile(dir_.File("install-id")), engine::PlayerPrefs().GetString("id") + "\n")
      << "the new id has its second copy";
}

TEST_F(KvSaveDataTest, NumbersFromStoredText) {
  struct Case {
    const char* text;
    std::int32_t asInt;
    float asFloat;
  };
  // Spaces around the number and one leading sign are accepted, but the whole text must be a
  // decimal number. "1.5" and "99999999999" are no 32-bit integers, so they give 0 as int and yet
  // parse as float.
  const Case cases[] = {
      {"12", 12, 12.0f},
      {" 7 ", 7, 7.0f},
      {"+3", 3, 3.0f},
      {"-4", -4, -4.0f},
      {"1.5", 0, 1.5f},
      {"abc", 0, 0.0f},
      {"", 0, 0.0f},
      {"99999999999", 0, 99999999999.0f},
      {"0x10", 0, 0.0f},
      {"12abc", 0, 0.0f},
      {"2147483647", 2147483647, 2147483647.0f},
      {"-2147483648", -2147483648, -2147483648.0f},
      {"+-1", 0, 0.0f},
  };
  for (const auto& c : cases) {
    KvSaveData::SetString("n", c.text);
    // The default of 55 must not come back for text that is no number: that gives 0. The default
    // is only for an absent key.
    EXPECT_EQ(KvSaveData::GetInt("n", 55), c.asInt) << '"' << c.text << '"';
    EXPECT_EQ(KvSaveData::GetFloat("n", 5.5f), c.asFloat) << '"' << c.text << '"';
  }
  EXPECT_EQ(KvSaveData::GetInt("absent", 55), 55);
  EXPECT_EQ(KvSaveData::GetFloat("absent", 5.5f), 5.5f);
  KvSaveData::SetInt("n", -12);
  EXPECT_EQ(KvSaveData::GetString("n", ""), "-12");
  KvSaveData::SetFloat("f", 0.1f);
  EXPECT_EQ(KvSaveData::GetString("f", ""), "0.1");
  EXPECT_EQ(KvSaveData::GetFloat("f", 0.0f), 0.1f);
  KvSaveData::SetInt("w", 2147483647);
  KvSaveData::AddInt(1, "w");
  // 2147483647 + 1 wraps to -2147483648, written as a subtraction because the literal 2147483648
  // does not fit an int.
  EXPECT_EQ(KvSaveData::GetInt("w", 0), -2147483647 - 1) << "adding wraps";
}

TEST_F(KvSaveDataTest, EmptyKeysAreRefusedAndChangeNothing) {
  KvSaveData::SetString("name", "ねこ");
  // True only if the call throws InvalidKeyError with this exact message; an exception of another
  // type passes through and fails the test.
  auto refuses = [](auto call) {
    try {
      call();
    } catch (const InvalidKeyError& e) {
      return std::string(e.what()) == "invalid key!!";
    }
    return false;
  };
  EXPECT_TRUE(refuses([] { KvSaveData::SetString("", "x"); }));
  EXPECT_TRUE(refuses([] { KvSaveData::GetInt("", 0); }));
  EXPECT_TRUE(refuses([] { KvSaveData::GetString("", "d"); }));
  EXPECT_TRUE(refuses([] { KvSaveData::AddInt(1, ""); }));
  EXPECT_TRUE(refuses([] { KvSaveData::SetFloat("", 1.0f); }));
  EXPECT_TRUE(refuses([] { KvSaveData::Remove(""); }));
  EXPECT_TRUE(refuses([] { KvSaveData::SetList("", std::vector<int>{1}); }));
  // Asking about an empty key is the exception: it answers false instead of throwing.
  EXPECT_FALSE(KvSaveData::ContainsKey(""));
  EXPECT_EQ(KvSaveData::GetJson(), "{\"keys\":[\"name\"],\"values\":[\"ねこ\"]}");
}

TEST_F(KvSaveDataTest, KeysKeepFirstInsertionOrder) {
  KvSaveData::SetString("b", "1");
  KvSaveData::SetString("a", "2");
  KvSaveData::SetString("b", "3");
  // Setting "b" again changes its value but keeps its place; after Remove it counts as new and
  // goes to the end.
  EXPECT_EQ(KvSaveData::Keys(), (std::vector<std::string>{"b", "a"}));
  KvSaveData::Remove("b");
  KvSaveData::Remove("never");
  KvSaveData::SetString("b", "4");
  EXPECT_EQ(KvSaveData::GetJson(), "{\"keys\":[\"a\",\"b\"],\"values\":[\"2\",\"4\"]}");
  KvSaveData::Clear();
  EXPECT_TRUE(KvSaveData::Keys().empty());
}

struct Record {
  std::string name;
  int score = 0;
  bool operator==(const Record&) const = default;
};
// The generated reader throws when a field is missing, and it must stand in Record's own namespace
// to be found by the JSON library.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, name, score)

TEST_F(KvSaveDataTest, ListsAndRecordsAsJsonText) {
  KvSaveData::SetList("list", std::vector<int>{3, 1, 2});
  EXPECT_EQ(KvSaveData::GetString("list", ""), "{\"target\":[3,1,2]}");
  EXPECT_EQ(KvSaveData::GetList("list", std::vector<int>{}), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(KvSaveData::GetList("absent", std::vector<int>{9}), (std::vector<int>{9}));
  KvSaveData::SetClass("rec", Record{"ねこ", 5});
  EXPECT_EQ(KvSaveData::GetClass("rec", Record{}), (Record{"ねこ", 5}));
  EXPECT_EQ(KvSaveData::GetClass("absent", Record{"d", 1}), (Record{"d", 1}));

  LogCapture log;
  KvSaveData::SetString("bad", "not json");
  EXPECT_EQ(KvSaveData::GetList("bad", std::vector<int>{9}), (std::vector<int>{9}));
  EXPECT_EQ(KvSaveData::GetClass("bad", Record{"d", 1}), (Record{"d", 1}));
  // The stored list is valid JSON but has no "name", so reading it as a Record falls back to the
  // default too.
  EXPECT_EQ(KvSaveData::GetClass("list", Record{"d", 1}), (Record{"d", 1}));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "\"bad\""));
}

// The plaintext is zero padded to whole blocks; lengths of exactly 32, 48 or 64
// bytes get no padding block, and every length reads back to the same map.
TEST_F(KvSaveDataTest, PaddingAtBlockBoundariesReadsBack) {
  KvSaveData::SetString("k", "");
  // The JSON around an empty value takes 28 bytes, so a target length of 31 needs three letters of
  // filling.
  const std::size_t base = KvSaveData::GetJson().size();
  for (std::size_t length : {31u, 32u, 33u, 47u, 48u, 49u, 64u}) {
    KvSaveData::SetString("k", std::string(length - base, 'v'));
    ASSERT_EQ(KvSaveData::GetJson().size(), length);
    ASSERT_TRUE(KvSaveData::Save());
    std::string file = *base::ReadFile(FilePath());
    auto cipher = Base64Decode(std::string_view(file).substr(3));
    ASSERT_TRUE(cipher.has_value());
    // Rounds up to whole 16-byte blocks: 31 and 32 give 32, 33 gives 48. A scheme that always pads
    // would give 48 for 32.
    EXPECT_EQ(cipher->size(), (length + 15) / 16 * 16) << "json length " << length;
    std::string expected = KvSaveData::GetJson();
    Restart();
    EXPECT_EQ(KvSaveData::GetJson(), expected) << "json length " << length;
  }
}

TEST_F(KvSaveDataTest, FileWithMoreKeysThanValuesLoadsThePairs) {
  // Sets the key from the id before the helper encrypts; otherwise the store could not decode the
  // file after the restart.
  KvSaveData::InitGuidKey();
  WriteFileWithJson(R"({"keys":["name","turns","SaveID"],"values":["ねこ","4"]})");
  Restart();
  EXPECT_EQ(KvSaveData::Keys(), (std::vector<std::string>{"name", "turns"}));
  EXPECT_EQ(KvSaveData::GetInt("turns", 0), 4);
  EXPECT_FALSE(KvSaveData::ContainsKey("SaveID"));
}

TEST_F(KvSaveDataTest, InterruptedWriteLeavesTheOldFileLoading) {
  KvSaveData::SetString("name", "old");
  ASSERT_TRUE(KvSaveData::Save());
  std::string before = *base::ReadFile(FilePath());
  // What a crash between the temporary write and the rename leaves behind.
  std::ofstream(FilePath() + ".tmp", std::ios::binary) << "\xEF\xBB\xBFtorn half of a ne";
  Restart();
  EXPECT_EQ(KvSaveData::GetString("name", ""), "old");
  KvSaveData::SetString("name", "new");
  ASSERT_TRUE(KvSaveData::Save());
  // The stale temporary file does not block a save: it is replaced and then renamed away.
  EXPECT_FALSE(std::filesystem::exists(FilePath() + ".tmp"));
  Restart();
  EXPECT_EQ(KvSaveData::GetString("name", ""), "new");
  EXPECT_NE(*base::ReadFile(FilePath()), before);
}

TEST_F(KvSaveDataTest, FailedSaveKeepsOldFileAndMemory) {
  KvSaveData::SetString("name", "old");
  ASSERT_TRUE(KvSaveData::Save());
  std::string before = *base::ReadFile(FilePath());
  std::filesystem::create_directory(FilePath() + ".tmp");  // the temporary file cannot be created
  LogCapture log;
  KvSaveData::SetString("name", "new");
  EXPECT_FALSE(KvSaveData::Save());
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "cannot save"));
  EXPECT_EQ(KvSaveData::GetString("name", ""), "new");
  EXPECT_EQ(*base::ReadFile(FilePath()), before);

  // A second way to fail, a folder that does not exist. Restart also drops this path, which is why
  // "old" is found in the first folder again.
  KvSaveData::Store().Path(dir_.File("missing/folder/"));
  EXPECT_FALSE(KvSaveData::Save());
  EXPECT_EQ(KvSaveData::GetString("name", ""), "new");
  Restart();
  EXPECT_EQ(KvSaveData::GetString("name", ""), "old");
}

TEST_F(KvSaveDataTest, UndecodableFileIsMovedAsideAndReplacedOnSave) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  KvSaveData::InitGuidKey();
  std::string otherKey = *Crypt::Encrypt(R"({"keys":["a"],"values":["b"]})");
  // Changes the shared key for one encryption only. InitGuidKey then puts the install's key back,
  // which the "broken JSON" case needs in order to decode and fail at parsing.
  Crypt::SetKey16("aDifferentKey!!!");
  std::string wrongKey = "\xEF\xBB\xBF" + *Crypt::Encrypt(R"({"keys":["a"],"values":["b"]})") + "\n";
  KvSaveData::InitGuidKey();
  // The cases fail at successive stages: Base64, block size (15 bytes, one short), decryption,
  // JSON. An empty file counts as damaged too, unlike a missing one. Text directly after \xBF must
  // not begin with a hex digit, or the escape would swallow it.
  const Case cases[] = {
      {"not Base64", "\xEF\xBB\xBFnot base64 at all\n"},
      {"not whole blocks", "\xEF\xBB\xBF" + Base64Encode("fifteen bytes!!") + "\n"},
      {"written with another key", wrongKey},
      {"broken JSON", "\xEF\xBB\xBF" + *Crypt::Encrypt("{\"keys\":[\"a\"") + "\n"},
      {"empty file", ""},
      {"byte-order mark only", "\xEF\xBB\xBF"},
  };
  ASSERT_FALSE(otherKey.empty());
  for (const auto& c : cases) {
    // Clears what the previous case moved aside, so that the count of one belongs to this case.
    for (const auto& name : BrokenFiles()) std::filesystem::remove(dir_.File(name));
    ASSERT_TRUE(base::WriteFileAtomic(FilePath(), c.bytes).Ok());
    Restart();
    LogCapture log;
    EXPECT_TRUE(KvSaveData::Keys().empty()) << c.what;
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "moved to")) << c.what;
    auto broken = BrokenFiles();
    ASSERT_EQ(broken.size(), 1u) << c.what;
    EXPECT_EQ(*base::ReadFile(dir_.File(broken[0])), c.bytes) << c.what << ": kept as it was";
    EXPECT_FALSE(std::filesystem::exists(FilePath())) << c.what;

    KvSaveData::SetString("name", "after");
    ASSERT_TRUE(KvSaveData::Save()) << c.what;
    Restart();
    EXPECT_EQ(KvSaveData::GetString("name", ""), "after") << c.what;
  }
}

}  // namespace
}  // namespace quibbo
