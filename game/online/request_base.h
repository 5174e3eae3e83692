#pragma once

#include <string>

#include "engine/json/nullable_string.h"

// The envelope every request body carries. `uid` is the signed-in account number (0 before
// sign-in or where a call sends no id); `v`, `p` and `d` are the app version number, the
// platform and the device id, stamped when the record is made.
struct InfoBase {
  int uid = 0;

  InfoBase() = default;
  explicit InfoBase(int id) : uid(id) {}

  template <class V>
  void Fields(V& v) {
    v("uid", uid);
  }
};

struct RequestBase : InfoBase {
  int v = 0;
  engine::NullableString p;
  engine::NullableString d;

  RequestBase() { Init(); }
  explicit RequestBase(int id) : InfoBase(id) { Init(); }

  // Fills v, p and d from the facts of this device (see SetDeviceFacts).
  void Init();

  // The facts every request made from now on is stamped with. The game sets them once at start
  // from the device; until then requests carry version 0 and null texts.
  static void SetDeviceFacts(int version, std::string platform, std::string deviceId);

  template <class V>
  void Fields(V& vis) {
    InfoBase::Fields(vis);
    vis("v", v);
    vis("p", p);
    vis("d", d);
  }
};

// The envelope every answer carries: 200 is success; other values are the endpoint's own codes.
struct ResponseBase {
  int code = 0;
  engine::NullableString msg;

  template <class V>
  void Fields(V& v) {
    v("code", code);
    v("msg", msg);
  }
};

// The result of every game-server call, handed to its caller with the call's payload.
enum class NetworkState : int {
  None = 0,
  NORMAL = 1,      // the exchange succeeded (and, where the call judges it, code was 200)
  ERROR = 2,       // it failed, or code was not 200 where the call judges it
  NEED_LOGIN = 3,  // never produced
  DUPLICATED = 4,  // a save identical to the last one sent: nothing was sent
};

// Result codes shared by the game and the server.
enum class NetworkCode : int {
  Duplicated_Device_ID = 70000,  // the account was signed in again on another device
};
