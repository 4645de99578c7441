#pragma once
// Event lines: one JSON object per line, kept in memory in the order they were
// sent and appended to a file in the profile directory. Each line is flushed
// as it is written, so a crash loses nothing written before. Both are
// bounded: the file rotates past 1 MiB and the memory keeps the latest lines.

#include <deque>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/files.h"

namespace dh::sdk {

// Keys keep the order they were added in, so lines read as they were sent.
using OrderedJson = nlohmann::ordered_json;

class JsonLinesFile {
 public:
  // An empty path keeps nothing on disk.
  explicit JsonLinesFile(std::string path, size_t maxBytes = RotatingFile::kDefaultMaxBytes);
  void Append(const OrderedJson& line);
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
  RotatingFile _out;
  bool _warned = false;
};

// Every statistics and design event of the run, across the SDKs, in order.
// The file copy of a line also carries the wall-clock time ("at"), because
// the files outlive runs; the memory copy does not, so that two runs of the
// same scenario dump the same lines.
class EventJournal {
 public:
  // Hundreds of runs' worth: a session never holds more, however long.
  static constexpr size_t kDefaultMaxLines = 10000;

  explicit EventJournal(size_t maxLines = kDefaultMaxLines) : _maxLines(maxLines) {}
  void Add(const OrderedJson& line, JsonLinesFile& file);
  // The latest lines, oldest first; older ones are only in the files.
  const std::deque<OrderedJson>& Lines() const { return _lines; }
  // Every line added so far, those no longer kept included: the first kept
  // line is the (Sent() - Lines().size())th sent.
  size_t Sent() const { return _sent; }
  // The lines as text, one JSON object per line.
  std::string Dump() const;

 private:
  size_t _maxLines;
  std::deque<OrderedJson> _lines;
  size_t _sent = 0;
};

// "2024-05-01T12:00:00Z".
std::string UtcTimestamp();

}  // namespace dh::sdk
