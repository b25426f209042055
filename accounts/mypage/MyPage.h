// The account page (PAGE_MY_PAGE), opened from the lobby's menu: the profile (nickname, e-mail,
// provider), the class room, the account tab with sign-out and deletion, and the kit card. From here
// the user changes the nickname (78), joins (77) or leaves a class, links a temporary account (42)
// or goes to the title page (41). Leaving waits for the server and clears the class only after an
// accepted leave; a continuation of a closed page touches nothing.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/text/Typography.h"
#include "app/user/User.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

class Page_MyPage : public Frame {
 public:
  engine::Ref<engine::Button> btn_back, btn_signOut, btn_changeNickname, btn_exitClass, btn_linkAccount, btn_classCode,
      btn_purcahseKit, btn_signIn, btn_deleteAccount;
  engine::Ref<engine::Toggle> toggle_profile, toggle_myClass, toggle_account, toggle_accountAgreement;
  engine::Ref<engine::GameObject> gameObj_profile, gameObj_myClass, gameObj_account;
  engine::Ref<engine::GameObject> gameObj_defalutProfile, gameObj_anonymousProfile;
  engine::Ref<Typography> text_userNickname, text_userEmail, text_className, text_period;
  engine::Ref<engine::GameObject> gameObj_googleIcon, gameObj_appleIcon, gameObj_microsoftIcon, gameObj_emailIcon;
  engine::Ref<engine::GameObject> gameObj_class, gameObj_noClass, gameObj_userEmail, gameObj_kitCardKr,
      gameObj_kitCardEn;
  engine::Ref<engine::Image> img_checkMark;

  std::function<void()> OnClickBack, OnClickChangeNickname, OnClickSignOut, OnClickLinkAccount, OnClickClassCode,
      OnClickExitClass, OnClickPurchaseKit, OnClickSignIn, OnClickDeleteAccount;
  std::function<void(bool)> OnClickProfile, OnClickMyClass, OnClickAccount, OnClickAccountAgreement;

  void Initialize() override;

  void ShowDefaultProfile();
  void ShowAnonymousProfile();
  void HideSignOutButton();
  void SetAccountDelete(bool isShown);
  void ShowLinkAccountButton();
  void ShowEmailText();
  void SetActiveKitCard(bool isKorean);
  void SetProfile(const std::string& nickname, const std::string& email, Enum::AUTH_PROVIDER provider);
  void SetNickname(const std::string& nickname);
  std::string Nickname() const;
  // The class group shown with its title and period, or the no-class group alone.
  void SetClass(bool isShown, const std::string& title, const std::string& period);
  void ShowNoClass();
  void ShowProfilePanel(bool isShown);
  void ShowMyClassPanel(bool isShown);
  void ShowAccountPanel(bool isShown);
  void ChangeAgreementState(bool isOn);

 private:
  void ShowPanel(const engine::Ref<engine::GameObject>& panel, bool isShown);
};

class Model_MyPage : public Model {
 public:
  static constexpr const char* DELETE_PATH = "/user/users";

  void Initialize() override {}
  // DELETE "/user/users": "success" true ends the sign-in on the title page; false otherwise, with
  // the log line and the toast.
  engine::Task<bool> RequestAccountDelete();
  // Leaves the current class room (accounts/classroom/LeaveClass.h); whether it was left.
  engine::Task<bool> ExitClassCode();
};

class Controller_MyPage : public Controller {
 public:
  engine::Ref<Page_MyPage> page_MyPage;
  engine::Ref<Model_MyPage> model_MyPage;

  Frame* GetFrame() const override { return page_MyPage.Get(); }
  void SetFrame(Frame* frame) override { page_MyPage = engine::Ref<Page_MyPage>(dynamic_cast<Page_MyPage*>(frame)); }
  Model* GetModel() const override { return model_MyPage.Get(); }
  void SetModel(Model* model) override {
    model_MyPage = engine::Ref<Model_MyPage>(dynamic_cast<Model_MyPage*>(model));
  }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;

  void UpdateProfileContent();
  void UpdateMyClassContent();
  void OnChangeNickname(const std::string& nickname);

  // "yyyy. MM. dd " of the start, "~", then the end the same way; the end is left out while it is
  // the minimum date, which no reply fills.
  static std::string PeriodText(const Data::User::ClassRoom& room);
  static std::string DateText(const engine::DateTime& date);

 private:
  void OnClickClassCode();
  void OnClickExitClass();
  void OnClickSignOut();
  void OnClickDeleteAccount();
  void OnClickPurchaseKit();
  void OpenSignInPopup();
  engine::Task<> ExitClass(engine::Ref<Frame> confirmation);
  engine::Task<> DeleteAccount();
  bool isLeaving = false, isDeleting = false;
};

}  // namespace KIVO
