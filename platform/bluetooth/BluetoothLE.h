// The Bluetooth LE central bridge (the central role only). Every callback arrives on a later frame.
// Scans report peripherals that advertise one of the asked services; connecting reports the peer's
// services and characteristics; a subscription delivers each board line as one notification; writes
// are logged with their bytes. Callbacks of a peripheral disconnected meanwhile are dropped.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine::bluetooth {

class BluetoothLE {
 public:
  using Done = std::function<void()>;
  using AddressCallback = std::function<void(const std::string& address)>;
  using ScanResult = std::function<void(const std::string& address, const std::string& name)>;
  using ServiceCallback = std::function<void(const std::string& address, const std::string& service)>;
  using CharacteristicCallback =
      std::function<void(const std::string& address, const std::string& service, const std::string& characteristic)>;
  using NotifyCallback =
      std::function<void(const std::string& address, const std::string& characteristic, const std::string& bytes)>;

  static void Initialize(bool asCentral, bool asPeripheral, Done onOk, std::function<void(const std::string&)> onError);
  static void DeInitialize(Done onDone);
  static bool isInitialized();

  // clearList forgets the peripherals found so far, so each is reported again (once).
  static void ScanForPeripheralsWithServices(const std::vector<std::string>& serviceUuids, ScanResult onResult,
                                             bool rssiOnly = false, bool clearList = true);
  static void StopScan();
  static bool isScanning();

  static void ConnectToPeripheral(const std::string& address, AddressCallback onConnect, ServiceCallback onService,
                                  CharacteristicCallback onCharacteristic, AddressCallback onDisconnect);
  static void DisconnectPeripheral(const std::string& address, AddressCallback onDone);
  static void DisconnectAll();

  static void SubscribeCharacteristicWithDeviceAddress(const std::string& address, const std::string& service,
                                                       const std::string& characteristic, NotifyCallback onNotify);
  static void WriteCharacteristic(const std::string& address, const std::string& service,
                                  const std::string& characteristic, const std::string& bytes, bool withResponse,
                                  AddressCallback onDone);
};

}  // namespace engine::bluetooth
