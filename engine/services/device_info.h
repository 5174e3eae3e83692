#pragma once

#include <string>

namespace engine {

// Facts about the application and the device it runs on, as a phone's platform reports them.
class DeviceInfo {
 public:
  // The application's version text ("1.0.0"): the setting "app_version", else the build's.
  static std::string AppVersion();
  // The operating system family: "linux", "windows", "macos", ...
  static std::string Platform();
  // Whether this is an iPhone-class device (never, on a desktop).
  static bool IsIPhone() { return false; }
  // The system's language tag as the environment gives it ("ko_KR.UTF-8"), or empty.
  static std::string SystemLanguage();
  // The machine's model name, or "PC" when the system does not say.
  static std::string DeviceModel();
  // The operating system as text: "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0 x86_64)".
  static std::string OperatingSystem();
  // This installation's identifier: 32 hexadecimal digits made at random the first time and
  // kept in the file "device_id" of the data folder, so each data folder is one device. A
  // folder that cannot be written to gets an identifier for this run only (with a warning).
  static std::string DeviceUniqueIdentifier();
  // Forgets the identifier read so far (a test that changes the data folder).
  static void ResetForTests();
};

}  // namespace engine
