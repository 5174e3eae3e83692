/*
 * Turns a parsed command line into one operation on the store and an exit status. The constructor
 * registers a CLI11 subcommand for each row of a table, and the options write straight into one
 * shared argument record. Once the program has parsed its command line, Run opens the store,
 * builds a ServerCore over it and calls the handler of the row whose subcommand was parsed.
 * Handlers read the record as it stands, so required options and permitted words are enforced
 * during parsing, not here.
 */
#include "server/admin_commands.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "server/core/server_core.h"
#include "server/store/store.h"

namespace server {
namespace {

// What the commands read from the command line.
struct AdminArgs {
  std::string file;
  std::string state;  // on/off, mark/unmark
  int number = 0;     // a version or an account
  MailRow mail;
  int days = 0;
  std::string key, value, filter, type;
  // Set while "config set" registers its options; ConfigSet asks them whether the option was
  // given, which the text alone cannot tell.
  const CLI::Option* filterOpt = nullptr;
  const CLI::Option* typeOpt = nullptr;
};

// What a handler works with, all by reference, so it is valid only during the Run call that builds
// it.
struct AdminRun {
  ServerCore& core;
  const Store& store;
  const AdminArgs& a;
  std::ostream& out;
  std::ostream& err;

  // The caller builds done before knowing the outcome; it is printed only on success. A Failed
  // verdict gives 2, any other outcome that is not ok gives 1.
  int Report(const Outcome& o, const std::string& done) const {
    if (o.ok()) {
      out << done << "\n";
      return 0;
    }
    err << "velmora-server admin: " << o.msg << "\n";
    return o.verdict == Verdict::Failed ? 2 : 1;
  }
};

int Publish(const AdminRun& r) {
  // Binary mode passes the document's bytes on unchanged.
  std::ifstream in(r.a.file, std::ios::binary);
  if (!in) {
    r.err << "velmora-server admin: cannot read " << r.a.file << "\n";
    return 2;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  Result<PublishResult> p = r.core.balance().Publish(ss.str());
  if (!p.ok()) {
    // Report is not used here because a rejected document also brings a list of problems, printed
    // one to a line below the message. The exit status follows the same split as in Report.
    r.err << "velmora-server admin: " << r.a.file << " not published: " << p.outcome.msg << "\n";
    for (const std::string& problem : p.value.problems) r.err << "  - " << problem << "\n";
    return p.outcome.verdict == Verdict::Failed ? 2 : 1;
  }
  r.out << "published " << r.a.file << " as spec version " << p.value.version << "\n";
  return 0;
}

int Maintenance(const AdminRun& r) {
  // Parsing has already limited the word to on or off, so whatever is not "on" means off.
  return r.Report(r.core.config().SetMaintenance(r.a.state == "on"), "maintenance " + r.a.state);
}

int MinVersion(const AdminRun& r) {
  return r.Report(r.core.config().SetMinVersion(r.a.number),
                  "minimum version " + std::to_string(r.a.number));
}

int LatestVersion(const AdminRun& r) {
  return r.Report(r.core.config().SetLatestVersion(r.a.number),
                  "latest version " + std::to_string(r.a.number));
}

int NotFromStore(const AdminRun& r) {
  // As with maintenance, parsing lets only mark or unmark through, so false means unmark.
  bool mark = r.a.state == "mark";
  return r.Report(r.core.config().SetNonStoreVersion(r.a.number, mark),
                  "version " + std::to_string(r.a.number) +
                      (mark ? " marked as not from the store" : " no longer marked"));
}

int Mail(const AdminRun& r) {
  Result<int> sent = r.core.postBox().Send(r.a.mail, r.a.days);
  // The text is put together even when sending failed; Report then drops it and prints the
  // outcome's message.
  return r.Report(sent.outcome, "mail " + std::to_string(sent.value) + " sent to " +
                                    std::to_string(r.a.mail.uid));
}

int Ban(const AdminRun& r) {
  return r.Report(r.core.accounts().SetBanned(r.a.number, true),
                  "account " + std::to_string(r.a.number) + " banned");
}

int Unban(const AdminRun& r) {
  return r.Report(r.core.accounts().SetBanned(r.a.number, false),
                  "account " + std::to_string(r.a.number) + " unbanned");
}

int ConfigSet(const AdminRun& r) {
  std::optional<std::string> filter, type;
  // count() is zero when the option was absent; PutEntry then gets no value at all instead of an
  // empty text.
  if (r.a.filterOpt->count()) filter = r.a.filter;
  if (r.a.typeOpt->count()) type = r.a.type;
  return r.Report(r.core.config().PutEntry(r.a.key, r.a.value, filter, type),
                  "config " + r.a.key + " set");
}

int ConfigUnset(const AdminRun& r) {
  return r.Report(r.core.config().DeleteEntry(r.a.key), "config " + r.a.key + " removed");
}

int ConfigList(const AdminRun& r) {
  Result<ServerConfig> c = r.core.config().Config();
  // The outcome is known not to be ok, so the empty success text is never printed.
  if (!c.ok()) return r.Report(c.outcome, "");
  // One tab-separated line per entry: id, key, value, filter, type. A null filter or type prints
  // as "-", which keeps the number of columns constant.
  for (const ConfigData& e : c.value.config)
    r.out << e.id << "\t" << e.key.str() << "\t" << e.value.str() << "\t"
          << (e.filter.IsNull() ? "-" : e.filter.str()) << "\t"
          << (e.type.IsNull() ? "-" : e.type.str()) << "\n";
  return 0;
}

int Status(const AdminRun& r) {
  Result<OperatorSettings> got = r.core.config().Settings();
  if (!got.ok()) return r.Report(got.outcome, "");
  const OperatorSettings& s = got.value;
  r.out << "store           " << r.store.description() << "\n"
        << "spec version    " << (s.specVersion ? std::to_string(*s.specVersion) : "none") << "\n"
        << "maintenance     " << (s.maintenance ? "on" : "off") << "\n"
        << "min version     " << s.minVersion << "\n"
        << "latest version  " << s.latestVersion << "\n"
        << "not from store  ";
  // The separator goes in front of each version but the first, so 3 and 7 print as "3, 7".
  for (size_t i = 0; i < s.nonStoreVersions.size(); ++i)
    r.out << (i ? ", " : "") << s.nonStoreVersions[i];
  r.out << (s.nonStoreVersions.empty() ? "none\n" : "\n");
  return 0;
}

// One row of the command table. Both functions are plain pointers, so a lambda used here cannot
// capture and must reach everything through its parameters.
struct AdminCommand {
  bool config;  // one of the "config" commands
  const char* name;
  const char* help;
  // Called once, while the command line is set up. It binds options to fields of a, which must
  // therefore stay in place until parsing is over.
  void (*options)(CLI::App& cmd, AdminArgs& a);
  int (*run)(const AdminRun& r);
};

void Version(CLI::App& cmd, AdminArgs& a) {
  cmd.add_option("VERSION", a.number)->required();
}
void Account(CLI::App& cmd, AdminArgs& a) {
  cmd.add_option("UID", a.number)->required();
}
void ConfigKey(CLI::App& cmd, AdminArgs& a) {
  cmd.add_option("KEY", a.key)->required();
}
void NoOptions(CLI::App&, AdminArgs&) {}

// A new command needs only a row here and its functions. Rows may share a field, as min-version
// and ban share number, because require_subcommand(1) admits exactly one command per run.
const AdminCommand kCommands[] = {
    {false, "publish", "check a balance document and publish it as the next spec version",
     [](CLI::App& cmd, AdminArgs& a) {
       cmd.add_option("FILE", a.file, "the balance document")->required();
     },
     Publish},
    {false, "maintenance", "switch maintenance on or off",
     [](CLI::App& cmd, AdminArgs& a) {
       cmd.add_option("STATE", a.state, "on or off")
           ->required()
           ->check(CLI::IsMember({"on", "off"}));
     },
     Maintenance},
    {false, "min-version", "lowest app version that may play", Version, MinVersion},
    {false, "latest-version", "newest app version number, sent as app_version", Version,
     LatestVersion},
    {false, "not-from-store", "mark an app version as not from the store (status 6), or unmark it",
     [](CLI::App& cmd, AdminArgs& a) {
       cmd.add_option("ACTION", a.state, "mark or unmark")
           ->required()
           ->check(CLI::IsMember({"mark", "unmark"}));
       // Positionals are filled in the order they are added, so ACTION comes before VERSION:
       // "not-from-store mark 12".
       Version(cmd, a);
     },
     NotFromStore},
    {false, "mail", "send a mail with a reward to an account",
     [](CLI::App& cmd, AdminArgs& a) {
       cmd.add_option("UID", a.mail.uid)->required();
       cmd.add_option("--title", a.mail.title)->required();
       cmd.add_option("--desc", a.mail.body);
       cmd.add_option("--reward-type", a.mail.rewardType)->required();
       cmd.add_option("--reward-id", a.mail.rewardId);
       cmd.add_option("--reward-count", a.mail.rewardCount)->required();
       cmd.add_option("--days", a.days, "days until it expires (default 30)");
       cmd.add_option("--sender-uid", a.mail.senderUid);
       cmd.add_option("--sender-nickname", a.mail.senderNickname);
     },
     Mail},
    {false, "ban", "ban an account and end its sessions", Account, Ban},
    {false, "unban", "lift a ban", Account, Unban},
    {true, "set", "add or replace an entry",
     [](CLI::App& cmd, AdminArgs& a) {
       // KEY has to be added before VALUE for the same reason.
       ConfigKey(cmd, a);
       cmd.add_option("VALUE", a.value)->required();
       a.filterOpt = cmd.add_option("--filter", a.filter);
       a.typeOpt = cmd.add_option("--type", a.type);
     },
     ConfigSet},
    {true, "unset", "remove an entry", ConfigKey, ConfigUnset},
    {true, "list", "list the entries", NoOptions, ConfigList},
    {false, "status", "show the operator's settings", NoOptions, Status},
};

}  // namespace

// CLI11 keeps references to the fields of where and args, so they live on the heap at a fixed
// address.
struct AdminCommands::Impl {
  CLI::App* admin = nullptr;
  StoreLocation where;
  AdminArgs args;
  // The App pointers belong to the command line given to the constructor, which must outlive this
  // object; the row pointers lead into the static table.
  std::vector<std::pair<CLI::App*, const AdminCommand*>> commands;
};

AdminCommands::AdminCommands(CLI::App& app, const char* defaultDataDir)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  // Must come before the option is added: capture_default_str takes the value held at that moment
  // as the default shown in the help.
  m.where.dataDir = defaultDataDir;
  m.admin = app.add_subcommand("admin", "operations on the server's data");
  auto* dataOpt = m.admin->add_option("--data-dir", m.where.dataDir, "folder of velmora.db")
                      ->capture_default_str();
  // Giving both --db and --data-dir is a parse error, so at most one location comes from the user.
  m.admin->add_option("--db", m.where.dbUrl, "postgresql://… instead of a data folder")
      ->excludes(dataOpt);
  // Exactly one command must follow; "admin" alone fails during parsing. The config group below
  // has the same rule.
  m.admin->require_subcommand(1);
  CLI::App* config = m.admin->add_subcommand("config", "configuration entries sent to the game");
  config->require_subcommand(1);
  for (const AdminCommand& c : kCommands) {
    CLI::App* parent = c.config ? config : m.admin;
    CLI::App* cmd = parent->add_subcommand(c.name, c.help);
    c.options(*cmd, m.args);
    m.commands.emplace_back(cmd, &c);
  }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
AdminCommands::~AdminCommands() = default;

bool AdminCommands::parsed() const {
  return impl_->admin->parsed();
}

int AdminCommands::Run(std::ostream& out, std::ostream& err) {
  Impl& m = *impl_;
  StoreOptions so;
  so.maxReaders = 2;
  std::string error;
  std::unique_ptr<Store> store = Store::OpenAt(m.where, so, &error);
  if (!store) {
    err << "velmora-server admin: " << error << "\n";
    return 2;
  }
  // Built on the store by reference and declared after it, so it is destroyed first.
  ServerCore core(*store, CoreOptions{});
  // For "config set" both config and set count as parsed, but only set is in this list, so the
  // right handler runs.
  for (const auto& [cmd, c] : m.commands)
    if (cmd->parsed()) return c->run(AdminRun{core, *store, m.args, out, err});
  // Reached when Run is called although no listed command was parsed.
  err << "velmora-server admin: nothing to do\n";
  return 2;
}

}  // namespace server
