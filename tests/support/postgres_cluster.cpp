/*
 * Runs a private PostgreSQL server for the life of the process by shelling out to initdb and
 * pg_ctl. The first call to Shared() clears clusters left by dead processes, makes a temporary
 * folder and tries to start a server in it. NewDatabase then creates databases over a short libpq
 * connection. The running_ flag gates both NewDatabase and Stop, while error_ keeps the reason for
 * the latest failed start. Destruction stops the server before its folder is deleted.
 */
#include "support/postgres_cluster.h"

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quibbo::testing {
namespace {

const char* kBin = "/usr/lib/postgresql/15/bin";

// Binding to port 0 makes the kernel choose a free port, which getsockname reads back. The socket
// is closed before returning, so the port is not reserved, and each Start attempt asks again.
// Returns 0 when the bind fails.
unsigned short FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  unsigned short port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  ::close(fd);
  return port;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

PostgresCluster& PostgresCluster::Shared() {
  static PostgresCluster cluster;
  return cluster;
}

// A test process that crashed could not stop its cluster; the next one does,
// so clusters never pile up. The owner's pid is in each cluster's folder.
static void StopOrphanedClusters(int (*run)(const std::string&)) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("quibbo-pg-", 0) != 0) continue;
    std::ifstream in(entry.path() / "owner.pid");
    pid_t owner = 0;
    // Signal 0 delivers nothing and only tests whether the process exists. Only ESRCH proves that
    // the owner is gone; EPERM, for example, means it lives under another user. A folder without a
    // readable positive pid is left alone.
    if (!(in >> owner) || owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    run(std::string(kBin) + "/pg_ctl -D " + (entry.path() / "data").string() + " -m immediate -w -t 30 stop");
    std::filesystem::remove_all(entry.path(), ec);
  }
}

// Discards output instead of logging it, because orphans are stopped before this process has a
// base_ folder for commands.log.
static int RunQuietly(const std::string& command) {
  std::string prefix = ::geteuid() == 0 ? "runuser -u postgres -- " : "";
  return std::system((prefix + command + " >/dev/null 2>&1").c_str());
}

PostgresCluster::PostgresCluster() {
  StopOrphanedClusters(RunQuietly);
  std::string pattern = (std::filesystem::temp_directory_path() / "quibbo-pg-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards. On
  // failure base_ stays empty and the destructor removes nothing.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error_ = "mkdtemp failed";
    return;
  }
  base_ = pattern;
  // Written before the server starts, so that a process dying during start-up still leaves a
  // folder the orphan search can recognise.
  std::ofstream(base_ + "/owner.pid") << ::getpid() << '\n';
  for (int attempt = 0; attempt < 3 && !running_; ++attempt) running_ = Start();
}

PostgresCluster::~PostgresCluster() {
  Stop();
  std::error_code ec;
  if (!base_.empty()) std::filesystem::remove_all(base_, ec);
}

// As root the server must run as the postgres user, which must own its folders.
int PostgresCluster::Run(const std::string& command) const {
  // The redirection sits outside runuser, so the calling user's shell opens the log, not the
  // postgres user.
  std::string prefix = ::geteuid() == 0 ? "runuser -u postgres -- " : "";
  return std::system((prefix + command + " >>" + base_ + "/commands.log 2>&1").c_str());
}

bool PostgresCluster::Start() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // initdb refuses a data folder that is not empty, so whatever a failed attempt left must go
  // first.
  fs::remove_all(base_ + "/data", ec);
  fs::create_directories(base_ + "/sock", ec);
  if (::geteuid() == 0) {
    passwd* pg = ::getpwnam("postgres");
    if (pg == nullptr) {
      error_ = "no postgres user";
      return false;
    }
    // mkdtemp creates the folder with mode 0700; the added execute bits let other users pass
    // through it without listing it.
    fs::permissions(base_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, ec);
    if (::chown(base_.c_str(), pg->pw_uid, pg->pw_gid) != 0 ||
        ::chown((base_ + "/sock").c_str(), pg->pw_uid, pg->pw_gid) != 0) {
      error_ = "cannot hand the cluster folder to postgres";
      return false;
    }
  }
  if (!fs::exists(std::string(kBin) + "/initdb")) {
    error_ = std::string("PostgreSQL 15 binaries not found in ") + kBin;
    return false;
  }
  // Trust authentication and the postgres superuser are what let the URIs built in NewDatabase
  // connect without a password.
  if (Run(std::string(kBin) + "/initdb -D " + base_ + "/data -A trust -U postgres -E UTF8 --locale=C --no-sync") !=
      0) {
    error_ = "initdb failed:\n" + ReadAll(base_ + "/commands.log");
    return false;
  }
  port_ = FreePort();
  // Test data is throwaway: no fsync, so the suite does not wait on the disk.
  std::string options = "-p " + std::to_string(port_) + " -k " + base_ +
                        "/sock -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
                        " -c full_page_writes=off -c max_connections=300";
  // With -w, pg_ctl returns once the server is ready or 60 seconds have passed. The options are in
  // single quotes so that the shell hands them to -o as one argument.
  if (Run(std::string(kBin) + "/pg_ctl -D " + base_ + "/data -w -t 60 -l " + base_ + "/server.log -o '" + options +
          "' start") != 0) {
    error_ = "pg_ctl start failed:\n" + ReadAll(base_ + "/commands.log") + ReadAll(base_ + "/server.log");
    return false;
  }
  // Drops the message of an earlier failed attempt, since an empty error means a running cluster.
  error_.clear();
  return true;
}

// Immediate mode skips the shutdown checkpoint, which the discarded data does not need.
void PostgresCluster::Stop() {
  if (!running_) return;
  Run(std::string(kBin) + "/pg_ctl -D " + base_ + "/data -m immediate -w -t 30 stop");
  running_ = false;
}

// CREATE DATABASE needs a connection to an existing database, hence the one to postgres. The pid
// and a counter make up the name: process 4321 gets quibbo_4321_1, then quibbo_4321_2. Returns an
// empty string when the cluster is not running.
std::string PostgresCluster::NewDatabase() {
  if (!running_) return "";
  std::string name = "quibbo_" + std::to_string(::getpid()) + "_" + std::to_string(++databases_);
  std::string admin = "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
  PGconn* db = PQconnectdb(admin.c_str());
  if (PQstatus(db) == CONNECTION_OK) PQclear(PQexec(db, ("CREATE DATABASE " + name).c_str()));
  // PQconnectdb's object has to be released even when the connection failed.
  PQfinish(db);
  return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

}  // namespace quibbo::testing
