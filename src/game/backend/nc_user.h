// The player's backend account, made without asking the player anything: on
// the first start it invents a user name and a random password, signs up,
// creates the artist record and links it to the user; on later starts it logs
// in with the stored name and fetches the artist record. `ready` turns true
// once and stays so. The single service object survives scene loads (static
// I); each step starts from the previous call's completion, and every retry
// from the tap on an error panel, so one chain runs at a time.
// Save store keys: "ncid" and "artistID" (written together at the end of a
// sign-up; "artistID" selects log-in), and "ncpass", the account's password.
// Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/world.h"
#include "game/backend/nc_host.h"

namespace quibbo {

class NCUser : public engine::Behaviour {
 public:
  static NCUser* I;
  // The save-store key of the account's password: a secret that tools never show.
  static constexpr const char* kSaveKeyPassword = "ncpass";
  // Set after one silent retry of a log-in refused with the invalid-session answer.
  static bool loginRetry;

  bool ready = false;
  // The last step's failure while its error panel waits for the retry (none
  // while a step runs or once ready), for the title's status line.
  std::optional<net::backend::BackendError> failure;
  // The signed-in user holds the moderator role; read once after ready, false until then and when unreadable.
  bool moderator = false;
  std::optional<NcHost::LoadingId> loading;

  // Makes the service object "NCUser" in `world`; a second one removes itself.
  static engine::Object& CreateServiceObject(engine::World& world);

  void Login();
  void SignUp();
  void SignUpArtist();
  void Login0(const std::string& ncid, const std::string& password);
  void Login1(const std::string& ncid, const std::string& password);
  void Login2();

  // The password of an account made without a stored one, from its user name.
  static std::string GetPassByNCID(const std::string& ncid);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Any failed step: the backend error panel, whose button runs `retry`.
  void Fail(const net::backend::BackendError& error, void (NCUser::*retry)());
  void BecomeReady();
  void ReadRoles();
  // The password to log in with: the stored one, or the derived one for old accounts.
  static std::string StoredPassword(const std::string& ncid);

  // The account being signed up, kept for the retries of SignUpArtist.
  std::string signUpNcid_;
  std::string signUpPassword_;
};

}  // namespace quibbo
