// The user's sign-in state: the bearer token every REST call sends ("anonymous" for a guest), the
// current user and the class room. Sign-in screens set the token and the stored preference
// "UserToken"; the lobby fills the user with SetUserAnonymous or LoadUserData. A scene singleton,
// initialised fourth at start-up; main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/common/Enum.h"
#include "app/framework/Singleton.h"
#include "app/user/User.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class UserManager : public SingletonMono<UserManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.UserManager";
  static constexpr const char* USER_TOKEN_KEY = "UserToken";
  static constexpr const char* USER_DATA_PATH = "/user/users";

  // The bearer token; empty after sign-out.
  std::string UserToken;

  // Called once by start-up; a second call does nothing.
  void Initialize();

  // The current records, each first made empty when there is none.
  Data::User::User& CurrentUser();
  void SetCurrentUser(Data::User::User user) { currentUser = std::move(user); }
  Data::User::ClassRoom& CurrentClassRoom();
  void EnterNewClassRoom(Data::User::ClassRoom classRoom) { currentClassRoom = std::move(classRoom); }

  // Deletes the stored token and drops the token, the user and the class room.
  void SignOutUser();
  // The guest: uid, e-mail and name "anonymous", provider ANONYMOUS.
  void SetUserAnonymous();
  // GET "/user/users" with the token. SUCCESS once the reply was read whole (only then are the user
  // and class room replaced); UNAUTHORIZED for "success": false; UNKOWN_ERROR, logged, for no reply
  // or a reply that cannot be read. A guest token asks nothing and gives the guest.
  engine::Task<Enum::USER_DATA_REQUEST_STATUS> LoadUserData();

  // The provider of a short code: "G", "A", "M", "anonymous", anything else e-mail.
  static Enum::AUTH_PROVIDER ProviderOf(std::string_view code);

 private:
  std::optional<Data::User::User> currentUser;
  std::optional<Data::User::ClassRoom> currentClassRoom;
};

}  // namespace KIVO
