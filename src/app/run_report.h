#pragma once
// The balance report's table: one line per autoplay run in DIR/runs.csv,
// written as each run ends (a session cut short keeps the runs it played).
// tools/balance/report.py plays many sessions, merges their tables and
// draws the plots (docs/balance.md).

#include <fstream>
#include <string>

#include "app/autoplay.h"

namespace dh::app {

class RunReport {
 public:
  // The table's first line: the column names.
  static std::string Header();
  // One run's line, without the line end.
  static std::string Row(const AutoplayOptions& session, int index, const RunRecord& run);

  // Makes DIR if need be and starts DIR/runs.csv anew with its header;
  // false with `error` saying why when it cannot.
  bool Open(const std::string& dir, std::string& error);
  bool IsOpen() const { return _file.is_open(); }
  // Appends one run and flushes it to the file.
  void Write(const AutoplayOptions& session, int index, const RunRecord& run);

 private:
  std::ofstream _file;
};

}  // namespace dh::app
