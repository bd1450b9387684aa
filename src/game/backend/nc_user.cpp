/*
 * Runs the account through a chain of asynchronous steps, each started by the completion of the
 * one before. Login branches on the save store: a known account goes through Login0, Login1 and
 * Login2, a new one through SignUp and SignUpArtist, and both ways end in BecomeReady. A failed
 * step goes to Fail with the step to restart from, which need not be the one that failed. The
 * loading overlay opened by Login stays up across steps and retries until BecomeReady hides it.
 */
#include "game/backend/nc_user.h"

#include "engine/lifetime.h"
#include "engine/log.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_client.h"
#include "game/backend/nc_identity.h"
#include "game/backend/nc_settings.h"
#include "game/frame/util.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {

NCUser* NCUser::I = nullptr;
bool NCUser::loginRetry = false;

namespace {

using net::backend::BackendError;
using Error = std::optional<BackendError>;

constexpr const char* kKeyNcid = "ncid";
constexpr const char* kKeyArtistID = "artistID";
constexpr const char* kKeyPassword = NCUser::kSaveKeyPassword;

}  // namespace

engine::Object& NCUser::CreateServiceObject(engine::World& world) {
  engine::Object& object = world.CreateObject("NCUser");
  object.AddComponent<NCUser>();
  return object;
}

void NCUser::Awake() {
  if (I != nullptr && I != this) {
    GetObject().Destroy();
    return;
  }
  I = this;
  GetObject().DontDestroyOnLoad();
  Login();
}

void NCUser::OnDestroy() {
  if (I == this) I = nullptr;
}

std::string NCUser::GetPassByNCID(const std::string& ncid) {
  const NcSettings& settings = CurrentNcSettings();
  return DerivePassword(ncid, settings.passMultiplier, settings.passAddend);
}

// An absent key reads as none, and only then is the password derived from the name and the two
// settings constants.
std::string NCUser::StoredPassword(const std::string& ncid) {
  auto stored = KvSaveData::GetString(kKeyPassword, std::nullopt);
  return stored ? *stored : GetPassByNCID(ncid);
}

// `retry` is a member pointer, so one panel path can restart whichever step the caller names.
void NCUser::Fail(const BackendError& error, void (NCUser::*retry)()) {
  failure = error;
  NcHostSlot::Current().ShowNcmbError(error, engine::IfAlive(*this, [this, retry] {
                                        // Cleared before the step runs, because a step can fail at
                                        // once (Login without a network, for instance) and set it
                                        // anew.
                                        failure.reset();
                                        (this->*retry)();
                                      }));
}

void NCUser::Login() {
  if (!Util::Network()) {
    failure = BackendError{BackendError::kConnectionFailed, "no network"};
    NcHostSlot::Current().ShowNoNet(engine::IfAlive(*this,
                                                    [this] {
                                                      failure.reset();
                                                      Login();
                                                    }),
                                    "NCUser.Login");
    return;
  }
  // A retry or the silent second log-in comes through here again with the overlay still open; a
  // second one would overwrite the id and the first could no longer be hidden.
  if (!loading) loading = NcHostSlot::Current().ShowLoading();
  if (!KvSaveData::ContainsKey(kKeyArtistID)) return SignUp();
  std::string ncid = KvSaveData::GetString(kKeyNcid, "");
  Login0(ncid, StoredPassword(ncid));
}

// Any session the client still holds is dropped before the log-in. Name and password are captured
// by value because the completion outlives the caller's strings.
void NCUser::Login0(const std::string& ncid, const std::string& password) {
  NcClient::Get().LogOut(engine::IfAlive(*this, [this, ncid, password](const Error& error) {
    if (error) return Fail(*error, &NCUser::Login);
    Login1(ncid, password);
  }));
}

void NCUser::Login1(const std::string& ncid, const std::string& password) {
  NcClient::Get().LogIn(ncid, password, engine::IfAlive(*this, [this](const Error& error) {
                          // The first invalid-session refusal starts again from Login, which logs
                          // out once more, without showing a panel. The flag then stays set until
                          // a log-in succeeds, so a second refusal in a row reaches Fail instead
                          // of looping.
                          if (error && !loginRetry && error->code == BackendError::kInvalidSessionToken) {
                            loginRetry = true;
                            return Login();
                          }
                          if (error) return Fail(*error, &NCUser::Login);
                          loginRetry = false;
                          Login2();
                        }));
}

// Needs the user that Login1 has just signed in; a missing user and a missing link are reported as
// the same failure.
void NCUser::Login2() {
  auto user = NcClient::Get().CurrentUser();
  NcObject artist = user ? NCExtension::GetLink(*user, "_artistObj") : nullptr;
  if (!artist) {
    return Fail(BackendError{BackendError::kObjectNotFound, "the user has no artist record"}, &NCUser::Login);
  }
  NcClient::Get().Fetch(artist, engine::IfAlive(*this, [this, artist](const Error& error) {
                          if (error) return Fail(*error, &NCUser::Login);
                          // Set before BecomeReady, so that code waiting for `ready` finds the
                          // artist record in place.
                          NCArtist::SetMyObj(artist);
                          BecomeReady();
                        }));
}

void NCUser::SignUp() {
  // Each run draws a new name and password, so a retry after a refused sign-up does not repeat the
  // refused name. They are members because SignUpArtist stores them several completions later.
  signUpNcid_ = NewNcid();
  signUpPassword_ = NewNcPassword();
  NcClient::Get().SignUp(signUpNcid_, signUpPassword_, engine::IfAlive(*this, [this](const Error& error) {
                           if (error) return Fail(*error, &NCUser::SignUp);
                           NcClient::Get().LogIn(signUpNcid_, signUpPassword_,
                                                 engine::IfAlive(*this, [this](const Error& error) {
                                                   if (error) return Fail(*error, &NCUser::SignUp);
                                                   SignUpArtist();
                                                 }));
                         }));
}

void NCUser::SignUpArtist() {
  auto user = NcClient::Get().CurrentUser();
  // Without a signed-in user there is nothing to link to, so this retry goes back to SignUp; the
  // failures below repeat only this step and keep the account.
  if (!user) return Fail(BackendError{BackendError::kInvalidSessionToken, "not signed in"}, &NCUser::SignUp);
  NcObject artist = NCArtist::Create(*user);
  // The artist is saved before the user points at it, and the user is saved before anything is
  // stored locally.
  NcClient::Get().Save(artist, engine::IfAlive(*this, [this, user, artist](const Error& error) {
                         if (error) return Fail(*error, &NCUser::SignUpArtist);
                         user->SetPointer("_artistObj", *artist);
                         NcClient::Get().Save(user, engine::IfAlive(*this, [this, artist](const Error& error) {
                                                if (error) return Fail(*error, &NCUser::SignUpArtist);
                                                // Written only once both records are saved. Until
                                                // "artistID" exists, the next start takes the
                                                // sign-up path, so a chain cut short is never
                                                // mistaken for a finished account.
                                                KvSaveData::SetString(kKeyNcid, signUpNcid_);
                                                KvSaveData::SetString(kKeyPassword, signUpPassword_);
                                                KvSaveData::SetString(kKeyArtistID, artist->ObjectId());
                                                KvSaveData::Save();
                                                NCArtist::SetMyObj(artist);
                                                BecomeReady();
                                              }));
                       }));
}

void NCUser::BecomeReady() {
  ready = true;
  // Sign-up and log-in both end here, which makes this the one place where the chain's overlay is
  // closed.
  if (loading) NcHostSlot::Current().HideLoading(*loading);
  loading.reset();
  engine::LogInfo("backend account ready");
  ReadRoles();
}

// Only the title's inspection button depends on the role, so a failure here is quiet: no button.
void NCUser::ReadRoles() {
  NcClient::Get().FetchMe(engine::IfAlive(*this, [this](const Error& error) {
    if (error) return engine::LogInfo("backend account: roles unread: " + error->message);
    auto user = NcClient::Get().CurrentUser();
    // Starts from false, so a missing user or an unreadable role list leaves the moderator flag
    // off.
    moderator = false;
    auto roles = user ? user->GetStrings("roles") : std::nullopt;
    for (const auto& role : roles.value_or(std::vector<std::string>{}))
      moderator = moderator || role == "moderator";
    if (moderator) engine::LogInfo("backend account: moderator");
  }));
}

}  // namespace quibbo
