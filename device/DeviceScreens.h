// The device library's screens and components, registered wherever this header is included: the
// kivo shell includes it so that `open` reaches the device screens and their templates build. The
// Bluetooth link adds its folders' headers here.
#pragma once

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
