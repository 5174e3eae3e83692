#include "server/server_command.h"

#include <CLI/CLI.hpp>
#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "server/admin_commands.h"
#include "server/core/server_log.h"
#include "server/game_server.h"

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

// What one client can make the server hold, and for how long.
void AddLimitOptions(CLI::App& app, HttpLimits& l) {
  auto bytes = CLI::Range(size_t{1024}, size_t{1} << 32);
  app.add_option("--max-header-bytes", l.maxHeaderBytes, "request line and headers")
      ->capture_default_str()
      ->check(bytes);
  app.add_option("--max-body-bytes", l.maxBodyBytes, "body of a signed-in call")
      ->capture_default_str()
      ->check(bytes);
  app.add_option("--max-anonymous-body-bytes", l.maxAnonymousBodyBytes,
                 "body of a call without a token (version, config, time, auth/login)")
      ->capture_default_str()
      ->check(bytes);
  app.add_option("--max-body-bytes-in-flight", l.maxBodyBytesInFlight,
                 "bodies being received or answered, all connections together")
      ->capture_default_str()
      ->check(bytes);
  app.add_option("--max-connections", l.maxConnections, "connections open at once")
      ->capture_default_str()
      ->check(CLI::Range(1, 1000000));
  app.add_option("--max-connections-per-address", l.maxConnectionsPerAddress,
                 "connections open at once from one address")
      ->capture_default_str()
      ->check(CLI::Range(1, 1000000));
  app.add_option("--header-timeout-ms", l.headerTimeoutMs,
                 "time for a request's line and headers to arrive")
      ->capture_default_str()
      ->check(CLI::Range(50, 3600000));
  app.add_option("--body-timeout-ms", l.bodyTimeoutMs, "time for a request's body to arrive")
      ->capture_default_str()
      ->check(CLI::Range(50, 3600000));
  app.add_option("--idle-timeout", l.idleTimeoutSeconds,
                 "seconds a connection may stay silent (0: for ever)")
      ->capture_default_str()
      ->check(CLI::Range(0, 86400));
}

// What one player or address can make the server keep.
void AddPlayerLimitOptions(CLI::App& app, CoreOptions& o) {
  auto count = CLI::Range(0, 1000000);
  app.add_option("--sessions-kept-per-account", o.sessionsKeptPerAccount,
                 "superseded tokens an account keeps (they answer 70000)")
      ->capture_default_str()
      ->check(count);
  app.add_option("--session-prune-minutes", o.sessionPruneMinutes,
                 "how often superseded tokens older than 30 days are forgotten")
      ->capture_default_str()
      ->check(CLI::Range(1, 100000));
  app.add_option("--ranking-grace-seconds", o.rankingGraceSeconds,
                 "how long a week or day that has ended still takes scores")
      ->capture_default_str()
      ->check(CLI::Range(0, 86400));
  app.add_option("--ranking-keys-per-player", o.rankingKeysPerPlayer,
                 "ranking keys one player may score under per board and period")
      ->capture_default_str()
      ->check(CLI::Range(1, 1000000));
  app.add_option("--custom-log-bytes", o.customLogBytes, "size of one logs/custom record")
      ->capture_default_str()
      ->check(CLI::Range(64, 1 << 20));
  app.add_option("--custom-logs-per-minute", o.customLogsPerMinute,
                 "logs/custom calls per player and minute (0: no limit)")
      ->capture_default_str()
      ->check(count);
  app.add_option("--new-accounts-per-address-minute", o.newAccountsPerAddressMinute,
                 "accounts created per network address and minute (0: no limit)")
      ->capture_default_str()
      ->check(count);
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
  app.add_option("--threads", options.threads, "requests worked on at the same time")
      ->capture_default_str()
      ->check(CLI::Range(1, 4096));
  app.add_option("--event-threads", options.eventThreads,
                 "threads reading and writing the connections")
      ->capture_default_str()
      ->check(CLI::Range(1, 64));
  AddLimitOptions(app, options.limits);
  AddPlayerLimitOptions(app, options.core);
  app.add_option("--trust-platform", options.core.trustedPlatforms,
                 "a sign-in platform whose auth_id a gateway in front has verified");
  app.add_option("--log-level", level, "debug, info, warn or error")->capture_default_str();
  app.add_flag("--no-access-log", noAccessLog, "no log line per request");

  AdminCommands admin(app, kDefaultDataDir);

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

  if (admin.parsed()) return admin.Run(out, err);
  if (!ParseListen(listen, &options.host, &options.port)) {
    err << "velmora-server: --listen wants HOST:PORT, e.g. 127.0.0.1:7350\n";
    return 2;
  }
  options.accessLog = !noAccessLog;
  options.releaseMemory = true;
  if (!options.dbUrl.empty()) options.dataDir.clear();
  return Serve(std::move(options), out, err);
}

}  // namespace server
