// What both Bluetooth links share: the abstract link `Bluetooth`, the `BluetoothManager` (a scene
// component of each screen that uses Bluetooth) that owns one link of each kind and routes commands
// to the chosen one, and the chunked transmission of a long text with its progress popup. The board
// messages the links receive are read by device/bluetooth/BoardMessage.h.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class BluetoothManager;
class Popup_Progress;

class Bluetooth {
 public:
  enum class VERSION { VERSION_2 = 0, VERSION_4 = 1 };
  enum class CONNECTION_STATE { CONNECTED = 0, DISCONNECTED = 1 };
  // What a link shows for its device name when it has none.
  static constexpr const char* NO_DEVICE_NAME = "Bluetooth";

  virtual ~Bluetooth() = default;
  virtual void Initialize() = 0;
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  virtual void SendCommand(const std::string& command) = 0;
  virtual void ShowBluetoothDevices() = 0;
  virtual bool IsInitialized() const = 0;
  virtual std::string GetBluetoothName() const = 0;

 protected:
  // Brings the platform's Bluetooth up in the central role only; onUp runs once it is up. A failed
  // start is ignored: nothing is shown and the link stays uninitialised.
  static void InitializeCentral(std::function<void()> onUp);
};

class BluetoothManager : public engine::Behaviour {
 public:
  static constexpr const char* CONNECTOR_NAME = "BtConnector";

  engine::Event<> BluetoothConnectionStateChanged;

  void Initialize();
  // Registers link under version; Initialize registers the two real links this way.
  void SetBluetooth(Bluetooth::VERSION version, std::shared_ptr<Bluetooth> link);
  void OnClickBluetooth(Bluetooth::VERSION version);
  void Disconnect();
  void DestroyConnector();
  std::string GetBluetoothName() const;
  Bluetooth* GetBluetooth() const { return _currentBluetooth.get(); }
  // The link registered under version, or null before Initialize.
  Bluetooth* GetBluetooth(Bluetooth::VERSION version) const;
  void SendString(const std::string& text);
  // Starts the chunked transmission of text as a routine of this manager.
  void SendCommand(const std::string& text);
  void StopSendCommand();
  bool IsBluetoothConnected() const { return _bluetoothConnectionState == Bluetooth::CONNECTION_STATE::CONNECTED; }
  bool IsSending() const { return static_cast<bool>(sendCommandRoutine) && sendCommandRoutine.IsRunning(); }

  // Runs then on this manager's frame loop once task has ended (nothing if the manager goes first).
  void RunAfter(engine::Task<> task, std::function<void()> then);

  Bluetooth::CONNECTION_STATE BluetoothConnectionState() const { return _bluetoothConnectionState; }
  // Stores a different state and raises the event; the same state does nothing.
  void SetBluetoothConnectionState(Bluetooth::CONNECTION_STATE state);

 protected:
  virtual void OnBluetoothConnectionStateChanged();

 private:
  engine::Routine SendCommandRoutine(std::string text);
  // The progress popup shows the failure and stays open with its OK button.
  void FailTransmission();

  Bluetooth::CONNECTION_STATE _bluetoothConnectionState = Bluetooth::CONNECTION_STATE::DISCONNECTED;
  std::map<Bluetooth::VERSION, std::shared_ptr<Bluetooth>> _bluetoothDictionary;
  std::shared_ptr<Bluetooth> _currentBluetooth;
  engine::Coroutine sendCommandRoutine;
  // Held only while a transmission runs.
  engine::Ref<Popup_Progress> popup_Progress;
};

}  // namespace KIVO
