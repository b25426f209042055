// Every device screen and component: including each header registers its types under their template names
// (KIVO_COMPONENT). A program that links the library statically calls RegisterDeviceComponents(), which pulls this
// unit, and with it every registration, into the program; in a shared library they register at load.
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

namespace KIVO {

void RegisterDeviceComponents() {}

}  // namespace KIVO
