#include "server/server_command.h"

#include <CLI/CLI.hpp>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "server/api/game_server.h"
#include "server/core/server_core.h"
#include "server/core/server_log.h"
#include "server/store/store.h"

namespace server {
namespace {

constexpr const char* kDefaultDataDir = "velmora-data";

bool ParseListen(const std::string& text, std::string* host, int* port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  std::string h = text.substr(0, colon);
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  try {
    size_t used = 0;
    int p = std::stoi(text.substr(colon + 1), &used);
    if (used != text.size() - colon - 1 || p < 0 || p > 65535) return false;
    *host = h;
    *port = p;
  } catch (...) {
    return false;
  }
  return true;
}

bool ParseLevel(const std::string& s, LogLevel* level) {
  if (s == "debug")
    *level = LogLevel::Debug;
  else if (s == "info")
    *level = LogLevel::Info;
  else if (s == "warn")
    *level = LogLevel::Warn;
  else if (s == "error")
    *level = LogLevel::Error;
  else
    return false;
  return true;
}

int Serve(GameServerOptions options, std::ostream& out, std::ostream& err) {
  // Block the stop signals before any thread starts, so that they all inherit the mask and the
  // signals wait for sigwait below.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  GameServer server(std::move(options));
  std::string error;
  if (!server.Start(&error)) {
    err << "velmora-server: " << error << "\n";
    return 2;
  }
  out << "velmora-server: listening on " << server.baseUrl() << std::endl;
  int sig = 0;
  sigwait(&stop, &sig);
  ServerLog::Info("stopping on signal " + std::to_string(sig));
  server.Stop();
  return 0;
}

// ---- admin

struct AdminArgs {
  std::string dataDir = kDefaultDataDir;
  std::string db;
};

int Report(const Outcome& o, std::ostream& out, std::ostream& err, const std::string& done) {
  if (o.ok()) {
    out << done << "\n";
    return 0;
  }
  err << "velmora-server admin: " << o.msg << "\n";
  return o.verdict == Verdict::Failed ? 2 : 1;
}

std::unique_ptr<Store> OpenStore(const AdminArgs& a, std::ostream& err) {
  StoreOptions so;
  if (!a.db.empty()) {
    so.url = a.db;
  } else {
    std::error_code ec;
    std::filesystem::create_directories(a.dataDir, ec);
    so.url = SqliteFileIn(a.dataDir);
  }
  so.maxReaders = 2;
  std::string error;
  std::unique_ptr<Store> store = Store::Open(so, &error);
  if (!store) err << "velmora-server admin: " << error << "\n";
  return store;
}

}  // namespace

int RunServerCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Velmora game server and content server"};
  app.name("velmora-server");

  std::string listen = "127.0.0.1:7350";
  GameServerOptions options;
  options.dataDir = kDefaultDataDir;
  std::string level = "info";
  bool noAccessLog = false;
  app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 takes any free port")
      ->capture_default_str();
  auto* dataOpt =
      app.add_option("--data-dir", options.dataDir, "folder of the SQLite database velmora.db")
          ->capture_default_str();
  app.add_option("--db", options.dbUrl,
                 "postgresql://… to keep everything in PostgreSQL instead (put a password in "
                 "PGPASSWORD or ~/.pgpass, not in the URL)")
      ->excludes(dataOpt);
  auto* certOpt = app.add_option("--tls-cert", options.tlsCert, "certificate (PEM): serve HTTPS");
  auto* keyOpt =
      app.add_option("--tls-key", options.tlsKey, "private key (PEM) of the certificate");
  certOpt->needs(keyOpt);
  keyOpt->needs(certOpt);
  app.add_option("--assets", options.assetsDir,
                 "assets folder whose spec/balance.json a fresh database starts with");
  app.add_option("--threads", options.threads, "connections served at the same time")
      ->capture_default_str()
      ->check(CLI::Range(1, 4096));
  app.add_option("--trust-platform", options.core.trustedPlatforms,
                 "a sign-in platform whose auth_id a gateway in front has verified");
  app.add_option("--log-level", level, "debug, info, warn or error")->capture_default_str();
  app.add_flag("--no-access-log", noAccessLog, "no log line per request");

  // Operations on the store; a running server sees their effect with its next request.
  CLI::App* admin = app.add_subcommand("admin", "operations on the server's data");
  AdminArgs a;
  auto* adminData =
      admin->add_option("--data-dir", a.dataDir, "folder of velmora.db")->capture_default_str();
  admin->add_option("--db", a.db, "postgresql://… instead of a data folder")->excludes(adminData);
  admin->require_subcommand(1);

  std::string file;
  CLI::App* publish = admin->add_subcommand("publish",
                                            "check a balance document and publish it "
                                            "as the next spec version");
  publish->add_option("FILE", file, "the balance document")->required();

  std::string onOff;
  CLI::App* maintenance = admin->add_subcommand("maintenance", "switch maintenance on or off");
  maintenance->add_option("STATE", onOff, "on or off")
      ->required()
      ->check(CLI::IsMember({"on", "off"}));

  int number = 0;
  CLI::App* minVersion = admin->add_subcommand("min-version", "lowest app version that may play");
  minVersion->add_option("VERSION", number)->required();
  CLI::App* latestVersion =
      admin->add_subcommand("latest-version", "newest app version number, sent as app_version");
  latestVersion->add_option("VERSION", number)->required();

  std::string markAction;
  CLI::App* nonStore = admin->add_subcommand(
      "not-from-store", "mark an app version as not from the store (status 6), or unmark it");
  nonStore->add_option("ACTION", markAction, "mark or unmark")
      ->required()
      ->check(CLI::IsMember({"mark", "unmark"}));
  nonStore->add_option("VERSION", number)->required();

  MailDraft mail;
  CLI::App* mailCmd = admin->add_subcommand("mail", "send a mail with a reward to an account");
  mailCmd->add_option("UID", mail.uid)->required();
  mailCmd->add_option("--title", mail.title)->required();
  mailCmd->add_option("--desc", mail.desc);
  mailCmd->add_option("--reward-type", mail.rewardType)->required();
  mailCmd->add_option("--reward-id", mail.rewardId);
  mailCmd->add_option("--reward-count", mail.rewardCount)->required();
  mailCmd->add_option("--days", mail.days, "days until it expires (default 30)");
  mailCmd->add_option("--sender-uid", mail.senderUid);
  mailCmd->add_option("--sender-nickname", mail.senderNickname);

  CLI::App* ban = admin->add_subcommand("ban", "ban an account and end its sessions");
  ban->add_option("UID", number)->required();
  CLI::App* unban = admin->add_subcommand("unban", "lift a ban");
  unban->add_option("UID", number)->required();

  std::string configKey, configValue, configFilter, configType;
  CLI::App* config = admin->add_subcommand("config", "configuration entries sent to the game");
  config->require_subcommand(1);
  CLI::App* configSet = config->add_subcommand("set", "add or replace an entry");
  configSet->add_option("KEY", configKey)->required();
  configSet->add_option("VALUE", configValue)->required();
  auto* filterOpt = configSet->add_option("--filter", configFilter);
  auto* typeOpt = configSet->add_option("--type", configType);
  CLI::App* configUnset = config->add_subcommand("unset", "remove an entry");
  configUnset->add_option("KEY", configKey)->required();
  CLI::App* configList = config->add_subcommand("list", "list the entries");

  CLI::App* status = admin->add_subcommand("status", "show the operator's settings");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err) == 0 ? 0 : 2;
  }

  LogLevel lv = LogLevel::Info;
  if (!ParseLevel(level, &lv)) {
    err << "velmora-server: --log-level is debug, info, warn or error\n";
    return 2;
  }
  ServerLog::SetLevel(lv);

  if (!admin->parsed()) {
    if (!ParseListen(listen, &options.host, &options.port)) {
      err << "velmora-server: --listen wants HOST:PORT, e.g. 127.0.0.1:7350\n";
      return 2;
    }
    options.accessLog = !noAccessLog;
    if (!options.dbUrl.empty()) options.dataDir.clear();
    return Serve(std::move(options), out, err);
  }

  std::unique_ptr<Store> store = OpenStore(a, err);
  if (!store) return 2;
  ServerCore core(*store, CoreOptions{});

  if (publish->parsed()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      err << "velmora-server admin: cannot read " << file << "\n";
      return 2;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    Result<PublishResult> r = core.balance().Publish(ss.str());
    if (!r.ok()) {
      err << "velmora-server admin: " << file << " not published: " << r.outcome.msg << "\n";
      for (const std::string& p : r.value.problems) err << "  - " << p << "\n";
      return r.outcome.verdict == Verdict::Failed ? 2 : 1;
    }
    out << "published " << file << " as spec version " << r.value.version << "\n";
    return 0;
  }
  if (maintenance->parsed())
    return Report(core.config().SetMaintenance(onOff == "on"), out, err, "maintenance " + onOff);
  if (minVersion->parsed())
    return Report(core.config().SetMinVersion(number), out, err,
                  "minimum version " + std::to_string(number));
  if (latestVersion->parsed())
    return Report(core.config().SetLatestVersion(number), out, err,
                  "latest version " + std::to_string(number));
  if (nonStore->parsed())
    return Report(
        core.config().SetNonStoreVersion(number, markAction == "mark"), out, err,
        "version " + std::to_string(number) +
            (markAction == "mark" ? " marked as not from the store" : " no longer marked"));
  if (mailCmd->parsed()) {
    Result<int> r = core.postBox().Send(mail);
    return Report(r.outcome, out, err,
                  "mail " + std::to_string(r.value) + " sent to " + std::to_string(mail.uid));
  }
  if (ban->parsed())
    return Report(core.accounts().SetBanned(number, true), out, err,
                  "account " + std::to_string(number) + " banned");
  if (unban->parsed())
    return Report(core.accounts().SetBanned(number, false), out, err,
                  "account " + std::to_string(number) + " unbanned");
  if (configSet->parsed()) {
    std::optional<std::string> f, t;
    if (filterOpt->count()) f = configFilter;
    if (typeOpt->count()) t = configType;
    return Report(core.config().PutEntry(configKey, configValue, f, t), out, err,
                  "config " + configKey + " set");
  }
  if (configUnset->parsed())
    return Report(core.config().DeleteEntry(configKey), out, err,
                  "config " + configKey + " removed");
  if (configList->parsed()) {
    Result<ServerConfig> r = core.config().Config();
    if (!r.ok()) return Report(r.outcome, out, err, "");
    for (const ConfigData& c : r.value.config)
      out << c.id << "\t" << c.key.str() << "\t" << c.value.str() << "\t"
          << (c.filter.IsNull() ? "-" : c.filter.str()) << "\t"
          << (c.type.IsNull() ? "-" : c.type.str()) << "\n";
    return 0;
  }
  if (status->parsed()) {
    Result<OperatorSettings> r = core.config().Settings();
    if (!r.ok()) return Report(r.outcome, out, err, "");
    const OperatorSettings& s = r.value;
    out << "store           " << store->description() << "\n"
        << "spec version    " << (s.specVersion ? std::to_string(*s.specVersion) : "none") << "\n"
        << "maintenance     " << (s.maintenance ? "on" : "off") << "\n"
        << "min version     " << s.minVersion << "\n"
        << "latest version  " << s.latestVersion << "\n"
        << "not from store  ";
    for (size_t i = 0; i < s.nonStoreVersions.size(); ++i)
      out << (i ? ", " : "") << s.nonStoreVersions[i];
    out << (s.nonStoreVersions.empty() ? "none\n" : "\n");
    return 0;
  }
  err << "velmora-server admin: nothing to do\n";
  return 2;
}

}  // namespace server
