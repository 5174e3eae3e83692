#pragma once

#include <string>

#include "server/store/store.h"

namespace server {

class PostgresStore : public Store {
 public:
  PostgresStore(std::string url, const StoreOptions& options);
  ~PostgresStore() override;

 protected:
  std::unique_ptr<SqlConnection> Connect(bool readOnly, std::string* error) override;

 private:
  std::string url_;
};

}  // namespace server
