// The desktop display against a notification service on a private session bus.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libnotify/notify.h>

#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services/local_notifications.h"
#include "tests/support/fixtures.h"

namespace {

// GLib checks calls and replies against these signatures, so they must agree with the format
// strings in OnCall. Notify, for example, takes eight inputs and returns one unsigned id.
constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// A notification service that records what it is asked, serving from its own thread.
class FakeNotificationService {
 public:
  // The parts of a Notify call that the test compares; icon, actions, hints and timeout are
  // dropped.
  struct Shown {
    std::string app, summary, body;
  };

  // Returns once the object and the bus name are in place on the service thread, so a client may
  // call as soon as this gives true. On false the destructor still releases whatever was created.
  bool Start() {
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);  // also points this process's session bus at it
    GError* error = nullptr;
    // A separate connection, not the shared one that g_bus_get_sync hands out, makes the service a
    // peer of its own although the client lives in the same process.
    conn_ = g_dbus_connection_new_for_address_sync(
        g_test_dbus_get_bus_address(bus_),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!conn_) return Fail(error);
    // A context of its own lets the service answer while the test thread is blocked in a
    // synchronous call.
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    std::promise<bool> registered;
    std::future<bool> ready = registered.get_future();
    thread_ = std::thread([this, &registered] {
      // GLib delivers an object's method calls to the context that was the thread's default when
      // the object was registered, so this push has to come before Register().
      g_main_context_push_thread_default(context_);
      bool ok = Register();
      registered.set_value(ok);
      if (ok) g_main_loop_run(loop_);
      g_main_context_pop_thread_default(context_);
    });
    // Waiting here also keeps the promise, a local that the thread uses by reference, in scope
    // until the result has been set.
    return ready.get();
  }

  // Tears down in dependency order: the loop is told to quit and the thread joined before the
  // objects it uses are released, and the bus goes last because the connection runs over it. The
  // checks for null cover a Start() that stopped early.
  ~FakeNotificationService() {
    if (thread_.joinable()) {
      g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      }, loop_);
      thread_.join();
    }
    if (conn_) g_object_unref(conn_);
    if (loop_) g_main_loop_unref(loop_);
    if (context_) g_main_context_unref(context_);
    if (info_) g_dbus_node_info_unref(info_);
    if (bus_) {
      g_test_dbus_down(bus_);
      g_object_unref(bus_);
    }
  }

  // Returns a copy made under the lock, since OnCall may append from the service thread while the
  // caller reads.
  std::vector<Shown> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }
  std::vector<guint32> closed() {
    std::lock_guard lock(mutex_);
    return closed_;
  }

 private:
  // Records a test failure and takes over the error, freeing it; a null error is accepted. The
  // constant false lets callers return the result directly.
  bool Fail(GError* error) {
    ADD_FAILURE() << (error ? error->message : "no reason");
    if (error) g_error_free(error);
    return false;
  }

  bool Register() {
    GError* error = nullptr;
    info_ = g_dbus_node_info_new_for_xml(kInterface, &error);
    if (!info_) return Fail(error);
    static const GDBusInterfaceVTable vtable = {&FakeNotificationService::OnCall, nullptr, nullptr, {}};
    // The object is registered before the name is requested, so a client that finds the name also
    // finds the object behind it. A registration id of 0 means failure.
    if (g_dbus_connection_register_object(conn_, "/org/freedesktop/Notifications", info_->interfaces[0],
                                          &vtable, this, nullptr, &error) == 0)
      return Fail(error);
    GVariant* reply = g_dbus_connection_call_sync(
        conn_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.Notifications", 0u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply) return Fail(error);
    guint32 answer = 0;
    g_variant_get(reply, "(u)", &answer);
    g_variant_unref(reply);
    // With no request flags, a name that already has an owner puts this connection in a queue and
    // gives another answer, which counts as a failed start.
    return answer == 1;  // the primary owner
  }

  // Runs on the service thread, with the instance passed as the registered user data. Each branch
  // has to send a reply, or a synchronous caller would wait until its timeout. The last branch
  // serves GetServerInformation, the one method of the interface not tested for by name.
  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* params, GDBusMethodInvocation* invocation, gpointer self) {
    auto* s = static_cast<FakeNotificationService*>(self);
    std::string m = method;
    if (m == "Notify") {
      const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
      guint32 replaces = 0;
      // The & formats borrow the strings from params without copying, so nothing here is freed and
      // the record below makes its own copies. The null pointers skip the actions, the hints and
      // the timeout.
      g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, nullptr,
                    nullptr, nullptr);
      guint32 id;
      {
        std::lock_guard lock(s->mutex_);
        s->shown_.push_back({app, summary, body});
        // The id is the count after the append, so the first notification gets 1 and none gets 0.
        // The record is complete before the reply goes out, so a caller that has its answer will
        // find it in shown().
        id = static_cast<guint32>(s->shown_.size());
      }
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    } else if (m == "CloseNotification") {
      guint32 id = 0;
      g_variant_get(params, "(u)", &id);
      {
        std::lock_guard lock(s->mutex_);
        s->closed_.push_back(id);
      }
      // A null value sends an empty reply, which matches a method without outputs.
      g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (m == "GetCapabilities") {
      const gchar* caps[] = {"body", nullptr};
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else {
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "velmora", "1", "1.2"));
    }
  }

  GTestDBus* bus_ = nullptr;
  GDBusConnection* conn_ = nullptr;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GDBusNodeInfo* info_ = nullptr;
  std::thread thread_;
  // Guards shown_ and closed_, which the service thread writes and the test thread reads.
  std::mutex mutex_;
  std::vector<Shown> shown_;
  std::vector<guint32> closed_;
};

class DesktopNotificationsTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::LocalNotifications::ResetForTests();
  }
  void TearDown() override {
    engine::LocalNotifications::ResetForTests();
    WorldTest::TearDown();
  }
};

TEST_F(DesktopNotificationsTest, ADueNotificationReachesTheDesktopAndCancellingClosesIt) {
  if (!std::filesystem::exists("/usr/bin/dbus-daemon")) GTEST_SKIP() << "no dbus-daemon";
  FakeNotificationService service;
  // The service must be up before the client initialises, because starting it is what points the
  // process at the private bus.
  ASSERT_TRUE(service.Start());

  using engine::LocalNotifications;
  ASSERT_TRUE(LocalNotifications::Initialize());
  ASSERT_TRUE(LocalNotifications::RegisterNotificationChannel({"TIME_REWARD", "TIME_REWARD", "TIME_REWARD", 4}));
  engine::LocalNotification n;
  n.title = "오프라인 보상 완료";
  n.text = "지금 오프라인 보상을 받으시고 전장에 복귀하세요!!";
  n.fireTimeMillis = clock().UtcNowMillis() + 1000;
  n.channelId = "TIME_REWARD";
  ASSERT_GT(LocalNotifications::SendNotification(n), 0);

  EXPECT_EQ(LocalNotifications::ShowDue(), 0) << "not yet due";
  // The clock now stands exactly at the fire time, so a notification is due at that millisecond
  // and not only after it.
  clock().AdvanceSeconds(1);
  EXPECT_EQ(LocalNotifications::ShowDue(), 1);
  EXPECT_TRUE(LocalNotifications::DisplayAvailable());
  auto shown = service.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].app, "Velmora");
  EXPECT_EQ(shown[0].summary, n.title);
  EXPECT_EQ(shown[0].body, n.text);

  LocalNotifications::CancelAllNotifications();
  // The fake gave the first notification id 1, so this shows that the client kept the id from the
  // reply and passed it back when cancelling.
  EXPECT_EQ(service.closed(), std::vector<guint32>{1});
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  notify_uninit();  // lets go of the session bus, which the service's end waits for
}

}  // namespace
