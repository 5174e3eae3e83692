#pragma once

#include <iosfwd>
#include <string>

// `velmora balance validate FILE`: prints the row count of every table and every problem a
// designer must fix before publishing. Answers the exit status: 0 clean, 1 problems, 2 the file
// cannot be read.
int RunBalanceValidate(const std::string& path, std::ostream& out, std::ostream& err);
