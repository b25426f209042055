// Every device screen that a template, scene or model names, registered here under its template name
// rather than in its header, so that a unit which includes the header builds no registration. A program
// that links the library statically calls RegisterDeviceComponents(), which pulls this unit, and those of the
// libraries it stands on, into the program; in a shared library they register at load.
#include "device/DeviceScreens.h"

#include "device/serial/SerialMonitor.h"                      // page 49
#include "device/serial/SerialMonitorPlugin.h"
#include "device/upload/ArduinoSketchUploader.h"
#include "device/upload/CodeUploader.h"
#include "device/upload/popups/CompileMonitor.h"              // no key
#include "device/upload/popups/ScanPopups.h"                  // popup 93; the scan effect has no key
#include "device/upload/popups/SelectSketchUploaderBoard.h"   // no key
#include "device/bluetooth/Bluetooth.h"                       // BluetoothManager on the screens that use Bluetooth
#include "device/bluetooth/le/BluetoothVersion4.h"            // popups 66 and 67
#include "device/bluetooth/remote/RemoteController.h"         // page 23
#include "blocks/BlocksComponents.h"

namespace KIVO {

void RegisterDeviceComponents() {
  RegisterBlocksComponents();
}

}  // namespace KIVO

// Each type under the name that templates, scenes and models give it.
namespace KIVO {
KIVO_COMPONENT(BluetoothManager);
KIVO_COMPONENT(Popup_BluetoothVersion4ShowDevices);
KIVO_COMPONENT(Controller_BluetoothVersion4ShowDevices);
KIVO_COMPONENT(Popup_BluetoothWaiting);
KIVO_COMPONENT(Controller_BluetoothWaiting);
KIVO_COMPONENT(Page_RemoteController);
KIVO_COMPONENT(Controller_RemoteController);
KIVO_COMPONENT(RemoteControllerButton);
KIVO_COMPONENT(Page_SerialMonitor);
KIVO_COMPONENT(Controller_SerialMonitor);
KIVO_COMPONENT(SerialMonitorPlugin);
KIVO_COMPONENT(ArduinoSketchUploader);
KIVO_COMPONENT(CodeUploader);
KIVO_COMPONENT(Popup_CompileMonitor);
KIVO_COMPONENT(Controller_CompileMonitor);
KIVO_COMPONENT(Popup_ScanEffect);
KIVO_COMPONENT(Controller_ScanEffect);
KIVO_COMPONENT(Popup_ScanComplete);
KIVO_COMPONENT(Controller_ScanComplete);
KIVO_COMPONENT(Popup_SelectSketchUploaderBoard);
KIVO_COMPONENT(Model_SelectSketchUploaderBoard);
KIVO_COMPONENT(Controller_SelectSketchUploaderBoard);
}  // namespace KIVO
