// Group commit on a real SQLite file: concurrent writers each get their own
// outcome, a write that fails (or throws) after changing rows leaves nothing
// behind while the writes committed with it stay, and a second connection
// sees every acknowledged write.
#include "server/backend/sqlite_write_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace server::backend {
namespace {

std::int64_t CountRows(SqliteConnection& db, const std::string& where) {
  SqliteStatement stmt;
  EXPECT_TRUE(db.Prepare("SELECT COUNT(*) FROM t " + where, stmt));
  EXPECT_EQ(stmt.Step(), SQLITE_ROW);
  return stmt.Int(0);
}

class SqliteWriteQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(writer.Open(dir.File("q.db")), "");
    ASSERT_EQ(writer.Exec("PRAGMA journal_mode=WAL"), "");
    ASSERT_EQ(writer.Exec("CREATE TABLE t (k INTEGER PRIMARY KEY, v INTEGER NOT NULL)"), "");
  }

  // Inserts row k; kinds of outcome by k: kept, refused after writing, thrown after writing.
  Status Insert(int k) {
    return queue.Run("test", [k](SqliteConnection& db) -> Status {
      SqliteStatement stmt;
      if (!db.Prepare("INSERT INTO t (k, v) VALUES (?, ?)", stmt)) return Fail(kInternalError, db.LastError());
      stmt.Bind(1, std::int64_t{k}).Bind(2, std::int64_t{1});
      if (stmt.Step() != SQLITE_DONE) return Fail(kInternalError, db.LastError());
      if (k % 7 == 3) return Fail(kDuplicateValue, "refused after writing");
      if (k % 11 == 5) throw std::runtime_error("thrown after writing");
      return OkStatus();
    });
  }

  static bool Kept(int k) { return k % 7 != 3 && k % 11 != 5; }

  quibbo::testing::TempDir dir;
  SqliteConnection writer;
  SqliteWriteQueue queue{writer};
};

TEST_F(SqliteWriteQueueTest, ConcurrentWritersGetTheirOwnOutcome) {
  constexpr int kThreads = 16, kEach = 40;
  std::atomic<int> wrongOutcomes{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        int k = t * kEach + i;
        if (Insert(k).Ok() != Kept(k)) ++wrongOutcomes;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrongOutcomes.load(), 0);

  SqliteConnection reader;
  ASSERT_EQ(reader.Open(dir.File("q.db")), "");
  int kept = 0;
  for (int k = 0; k < kThreads * kEach; ++k) kept += Kept(k);
  EXPECT_EQ(CountRows(reader, ""), kept);
  EXPECT_EQ(CountRows(reader, "WHERE k % 7 = 3 OR k % 11 = 5"), 0);
  EXPECT_FALSE(writer.InTransaction());
}

TEST_F(SqliteWriteQueueTest, LaterWritesInAGroupSeeEarlierOnes) {
  // A read-modify-write through the queue never loses a count, however the
  // writes are grouped.
  ASSERT_EQ(writer.Exec("INSERT INTO t (k, v) VALUES (0, 0)"), "");
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        auto s = queue.Run("test", [](SqliteConnection& db) -> Status {
          SqliteStatement read;
          if (!db.Prepare("SELECT v FROM t WHERE k = 0", read) || read.Step() != SQLITE_ROW) {
            return Fail(kInternalError, db.LastError());
          }
          std::int64_t v = read.Int(0);
          SqliteStatement write;
          if (!db.Prepare("UPDATE t SET v = ? WHERE k = 0", write)) return Fail(kInternalError, db.LastError());
          write.Bind(1, v + 1);
          return write.Step() == SQLITE_DONE ? OkStatus() : Status(Fail(kInternalError, db.LastError()));
        });
        EXPECT_TRUE(s.Ok()) << s.Error().message;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(CountRows(writer, "WHERE k = 0 AND v = 400"), 1);
}

}  // namespace
}  // namespace server::backend
