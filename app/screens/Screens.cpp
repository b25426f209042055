// Every app library screen and template component that a template, scene or model names, registered here under its template name
// rather than in its header, so that a unit which includes the header builds no registration. A program
// that links the library statically calls RegisterAppComponents(), which pulls this unit, and those of the
// libraries it stands on, into the program; in a shared library they register at load.
#include "app/screens/Screens.h"

#include "app/screens/appstart/Controller_AppStart.h"  // the app-start page
#include "app/screens/download/DownloadPopups.h"       // the two download prompts
#include "app/screens/learning/LearningMain.h"         // the learning hub and the side menu
#include "app/screens/lobby/Controller_LobbyStart.h"   // the lobby
#include "app/popups/Popups.h"
#include "app/ui/kit/Kit.h"  // the common popups: alerts, toast, loading, two-button, progress, media select
#include "app/audio/AudioContainer.h"
#include "app/audio/AudioManager.h"
#include "app/cloud/AnalyticsManager.h"
#include "app/framework/FrameData.h"
#include "app/framework/UIManager.h"
#include "app/network/AppConfig.h"
#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/popups/alert/Alerts.h"
#include "app/popups/loading/LoadingPopups.h"
#include "app/popups/misc/MiscPopups.h"
#include "app/popups/toast/Toast.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Model_AppStart.h"
#include "app/screens/appstart/Page_AppStart.h"
#include "app/screens/lobby/Model_LobbyStart.h"
#include "app/screens/lobby/Page_LobbyStart.h"
#include "app/startup/AppInitializer.h"
#include "app/startup/TitleSceneConfig.h"
#include "app/ui/effects/Animations.h"
#include "app/ui/effects/LoadingIndicators.h"
#include "app/ui/kit/button/ButtonCompanions.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/button/CustomTransition.h"
#include "app/ui/kit/layout/CameraTilt.h"
#include "app/ui/kit/layout/DragHandlers.h"
#include "app/ui/kit/layout/ExpansionToggle.h"
#include "app/ui/kit/layout/SafeArea.h"
#include "app/ui/kit/paging/PageControl.h"
#include "app/ui/kit/paging/PagingScrollviewController.h"
#include "app/ui/kit/paging/ViewController.h"
#include "app/ui/kit/text/HyperLinkText.h"
#include "app/ui/kit/text/TextForms.h"
#include "app/ui/kit/text/Typography.h"
#include "app/user/UserManager.h"
#include "app/webview/WebViewManager.h"
#include "platform/Components.h"

namespace KIVO {

void RegisterAppComponents() {
  engine::RegisterEngineComponents();
}

}  // namespace KIVO

// Each type under the name that templates, scenes and models give it.
namespace AudioBase {
KIVO_DATA_ASSET(AudioContainer);
}  // namespace AudioBase

namespace KIVO {
KIVO_COMPONENT(AudioManager);
KIVO_COMPONENT(AnalyticsManager);
KIVO_COMPONENT(SendClickEventLog);
KIVO_METHOD(SendClickEventLog, SendClickedInputDevice);
KIVO_METHOD(SendClickEventLog, SendViewdInputDeviceTab);
}  // namespace KIVO

namespace KIVO::Common::UI {
KIVO_DATA_ASSET(FrameData);
}  // namespace KIVO::Common::UI

namespace KIVO {
KIVO_COMPONENT(UIManager);
KIVO_DATA_ASSET(AppConfig);
KIVO_COMPONENT(NetworkManager);
KIVO_DATA_ASSET(UrlList);
KIVO_DATA_ASSET(AppStatus);
KIVO_COMPONENT(Popup_AlertOneButton);
KIVO_COMPONENT(Controller_AlertOneButton);
KIVO_COMPONENT(Popup_AlertTwoButton);
KIVO_COMPONENT(Controller_AlertTwoButton);
KIVO_COMPONENT(Popup_LoadingNilo);
KIVO_COMPONENT(Popup_LoadingTek);
KIVO_COMPONENT(Controller_LoadingNilo);
KIVO_COMPONENT(Controller_LoadingTek);
KIVO_METHOD(Controller_LoadingTek, OnAnimationEnded);
KIVO_COMPONENT(Popup_ContentLoading);
KIVO_COMPONENT(Controller_ContentLoading);
KIVO_COMPONENT(Popup_BasicWaiting);
KIVO_COMPONENT(Controller_BasicWaiting);
KIVO_COMPONENT(Popup_MessageWaiting);
KIVO_COMPONENT(Controller_MessageWaiting);
KIVO_COMPONENT(Popup_Progress);
KIVO_COMPONENT(Controller_Progress);
KIVO_COMPONENT(Popup_MediaSelect);
KIVO_COMPONENT(Controller_MediaSelect);
KIVO_COMPONENT(Popup_KebabMenu);
KIVO_COMPONENT(Popup_Toast);
KIVO_COMPONENT(Model_Toast);
KIVO_COMPONENT(Controller_Toast);
KIVO_COMPONENT(Popup_TwoBtnDefault);
KIVO_COMPONENT(Controller_TwoBtnDefault);
KIVO_COMPONENT(Popup_TwoBtnFinish);
KIVO_COMPONENT(Controller_TwoBtnFinish);
KIVO_COMPONENT(Popup_TwoBtnTextInput);
KIVO_COMPONENT(Model_TwoBtnTextInput);
KIVO_COMPONENT(Controller_TwoBtnTextInput);
KIVO_COMPONENT(Popup_TwoBtnTimerRecord);
KIVO_COMPONENT(Controller_TwoBtnTimerRecord);
KIVO_COMPONENT(ResourceManager);
KIVO_COMPONENT(Controller_AppStart);
KIVO_COMPONENT(Model_AppStart);
KIVO_COMPONENT(Page_AppStart);
KIVO_COMPONENT(Popup_ResourceDownload);
KIVO_COMPONENT(Controller_ResourceDownload);
KIVO_COMPONENT(Popup_AdditionalResourcesDownload);
KIVO_COMPONENT(Controller_AdditionalResourcesDownload);
KIVO_COMPONENT(Page_LearningMain);
KIVO_COMPONENT(Model_LearningMain);
KIVO_COMPONENT(Controller_LearningMain);
KIVO_COMPONENT(Popup_IntegratedMenu);
KIVO_COMPONENT(Controller_IntegratedMenu);
KIVO_COMPONENT(Controller_LobbyStart);
KIVO_COMPONENT(Model_LobbyStart);
KIVO_COMPONENT(Page_LobbyStart);
}  // namespace KIVO

namespace KIVO::Core {
KIVO_COMPONENT(AppInitializer);
}  // namespace KIVO::Core

namespace KIVO::Core::Title {
KIVO_COMPONENT(TitleSceneConfig);
}  // namespace KIVO::Core::Title

namespace KIVO {
KIVO_COMPONENT(LoadingAnimationController);
KIVO_METHOD(LoadingAnimationController, OnAnimationEnd);
KIVO_COMPONENT(LoadingCamera);
KIVO_COMPONENT(SimpleMoveAnimator);
KIVO_COMPONENT(GrayScale);
KIVO_COMPONENT(ImageAspectRatio);
KIVO_COMPONENT(LoadingCircle);
KIVO_COMPONENT(LoadingText);
KIVO_COMPONENT(BlinkImage);
KIVO_COMPONENT(ButtonScrollExtension);
KIVO_COMPONENT(DragUponButton);
KIVO_COMPONENT(ButtonInsideScroll);
}  // namespace KIVO

namespace DesignSystem {
KIVO_COMPONENT(CustomButton);
// The UI driver's dump shows it as a button.
inline const bool kCustomButtonDumped = engine::ui::ShowInDumpAs(
    "Button", [](const engine::GameObject* obj) -> const engine::Selectable* { return obj->GetComponent<CustomButton>(); });
}  // namespace DesignSystem

namespace KIVO {
KIVO_COMPONENT(CustomTransition);
KIVO_COMPONENT(ColorTransition);
KIVO_COMPONENT(ShadowTransition);
KIVO_COMPONENT(CameraTilt);
KIVO_COMPONENT(RotationIsolator);
KIVO_COMPONENT(ModalHandler);
KIVO_COMPONENT(UiHandler);
KIVO_COMPONENT(VerticalDraggable);
KIVO_COMPONENT(SimpleDraggableButton);
KIVO_COMPONENT(PointerDownHandler);
KIVO_COMPONENT(ExpansionToggle);
KIVO_COMPONENT(ChildrenTranfromChangeEventTransmitter);
KIVO_COMPONENT(SafeArea);
KIVO_COMPONENT(UIRocaterWith3D);
KIVO_COMPONENT(PageControl);
KIVO_COMPONENT(PagingScrollviewController);
KIVO_COMPONENT(ViewController);
KIVO_COMPONENT(HyperLinkText);
KIVO_COMPONENT(TextForm_TextField);
KIVO_COMPONENT(TextForm_FAQ);
KIVO_COMPONENT(ColorPreset);
KIVO_COMPONENT(Typography);
KIVO_COMPONENT(TypographySizeFitter);
KIVO_COMPONENT(UserManager);
KIVO_COMPONENT(WebViewManager);
}  // namespace KIVO
