// A throwaway PostgreSQL 15 cluster for tests and benchmarks: initdb and
// pg_ctl from /usr/lib/postgresql/15/bin on a free 127.0.0.1 port with its
// socket in its own folder (run as the postgres user when the caller is
// root), started on first use and stopped at process exit. Hands out a fresh
// database per caller. Use from one thread.
#pragma once

#include <string>

namespace quibbo::testing {

class PostgresCluster {
 public:
  // The process's cluster, started on first call; empty Error() when it runs.
  static PostgresCluster& Shared();
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  const std::string& Error() const { return error_; }
  unsigned short Port() const { return port_; }
  // Creates a new empty database and returns its "postgresql://..." URI.
  std::string NewDatabase();

 private:
  PostgresCluster();
  bool Start();
  void Stop();
  int Run(const std::string& command) const;

  std::string base_;
  std::string error_;
  unsigned short port_ = 0;
  bool running_ = false;
  int databases_ = 0;
};

}  // namespace quibbo::testing
